// The session assembly as programs build it: every hook of its parts is set, the seat code answers
// through the take-back in front of it, an assembled client loads a card record it misses from its
// host through the program's card cache, and a host with two clients goes down in every order
// without touching what is already gone.
#include "session/assembly/SessionAssembly.h"
#include "session/testing/RecordingDealer.h"
#include "session/testing/RecordingView.h"
#include "session/testing/ScriptedRng.h"
#include "session/tests/NetTestLoop.h"

#include "foundation/RegKeys.h"
#include "foundation/crypto/Security.h"
#include "foundation/db/QueryTemplates.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/log/SecretMask.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/HttpGet.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

using namespace tavik;
using namespace tavik::session;
using tests::settle;
using tests::waitUntil;

namespace {

// A card of the installed starter database.
constexpr qint32 kDbCard = 50615021;

// One program around its session: the services a program lends, the assembly, and on request
// the exchange over a card database (none: a database that holds nothing).
struct Program {
    explicit Program(const QString& name)
    {
        flags.extendTo(32);
        session = std::make_unique<assembly::SessionAssembly>(assembly::SessionServices{
            screen, records, rng, view, view, view, program, dealer, texts, plain, flags, clock, security, mask,
            [this](const QString& l) { log.append(l); }});
        session->net.own.name = name;
        session->net.own.id = foundation::Security::NewChallenge();
        session->control.settings.dataFolder = dir.path();
        session->control.settings.ipAddressSite.clear();
    }
    ~Program()
    {
        session.reset();
        if (QSqlDatabase::contains(connection)) {
            { QSqlDatabase::database(connection, false).close(); }
            QSqlDatabase::removeDatabase(connection);
        }
    }

    void withExchange(bool cards)
    {
        if (cards) {
            const QString file = dir.filePath(QStringLiteral("Cards.mdb"));
            ASSERT_TRUE(QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/Cards.mdb"), file));
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
        }
        session->attachExchange({folder, QString(), QString(), keys, http,
                                 [this] { return QSqlDatabase::database(connection, false); }, &templates, 5000});
    }
    void withAdmin()
    {
        session->attachAdmin({folder,
                              {false, [] { return QString(); }},
                              [this](int id) { return flags.FeatureEnabled(id); },
                              [](foundation::TextId, int, const QStringList&) {},
                              [](foundation::TextId, const QStringList&) {}});
    }
    quint16 host()
    {
        session->control.settings.localPort = QStringLiteral("0");
        return session->control.startHosting() ? session->control.listeningPort() : 0;
    }
    bool join(quint16 port)
    {
        std::optional<bool> joined;
        session->control.connectTo(QStringLiteral("127.0.0.1"), port, QString(), 0, [&](bool ok) { joined = ok; });
        return waitUntil([&] { return joined.has_value(); }, 10000) && *joined;
    }

    QTemporaryDir dir;
    platform::DataFolder folder{dir.path()};
    platform::SettingsStore store{dir.filePath(QStringLiteral("registry.ini")), QString()};
    platform::Protect protect{dir.filePath(QStringLiteral("protect.key"))};
    foundation::RegKeys keys{store, protect};
    platform::HttpGet http;
    QString connection = QStringLiteral("assembly_test_%1").arg(quintptr(this));
    foundation::db::QueryTemplates templates = foundation::db::QueryTemplates::Raw();

    foundation::ScreenScale screen;
    foundation::NullTableServices noTable{foundation::LogLine()};
    foundation::CardInfoCache records{noTable};
    model::ScriptedRng rng;
    view::RecordingView view;
    assembly::HeadlessProgram program{foundation::LogLine()};
    links::RecordingDealer dealer;
    foundation::PlainTexts plain;
    apply::PlainTableTexts texts{plain};
    foundation::FeatureFlags flags;
    platform::Clock clock;
    foundation::SecretMask mask;
    foundation::Security security{foundation::Security::defaultSharedKey()};
    QStringList log;
    std::unique_ptr<assembly::SessionAssembly> session;
};

// Runs work on a thread of its own with its own event loop: a host there answers while a client
// here waits inside a dispatch, as two programs would.
class Worker {
public:
    Worker()
    {
        thread_.start();
        context_.moveToThread(&thread_);
    }
    ~Worker()
    {
        thread_.quit();
        thread_.wait();
    }
    void run(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(&context_, work, Qt::BlockingQueuedConnection);
    }

private:
    QThread thread_;
    QObject context_;
};

class Assembly : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureCoreApp(); }
};

TEST_F(Assembly, LeavesNoHookUnsetAndNamesTheOneLeftOut)
{
    Program p(QStringLiteral("Hal"));
    p.withAdmin();
    p.withExchange(false);
    EXPECT_EQ(p.session->unsetHooks(), QStringList());

    // A hook of each part, emptied as a forgetful assembly would leave it.
    assembly::SessionAssembly& s = *p.session;
    const struct {
        std::function<void()> forget;
        const char* name;
    } cases[] = {
        {[&] { s.ticker.hooks.downloadMissingPictures = {}; }, "SessionTicker.downloadMissingPictures"},
        {[&] { s.control.hooks.store = {}; }, "SessionControl.store"},
        {[&] { s.net.hooks.onLeft = {}; }, "SessionNet.onLeft"},
        {[&] { s.net.seats().replies.hooks.onSeatReply = {}; }, "SeatReplies.onSeatReply"},
        {[&] { s.net.host().hooks.closed = {}; }, "HostServer.closed"},
        {[&] { s.net.client().hooks.overflow = {}; }, "ClientLink.overflow"},
        {[&] { s.stack.core.handlers.AutoSaveGame = {}; }, "HandlerState.AutoSaveGame"},
        {[&] { s.exchange()->exchange.images.pictureStored = {}; }, "ImageExchange.pictureStored"},
    };
    QStringList forgotten;
    for (const auto& c : cases) {
        c.forget();
        forgotten << QString::fromLatin1(c.name);
        EXPECT_EQ(s.unsetHooks(), forgotten);
    }
}

// A hook the assembly left empty is reported where it is needed instead of being skipped in
// silence: the program's seat reply at the join (the client is seated all the same), the leave
// handling when the host goes.
TEST_F(Assembly, AnEmptiedSessionHookIsReportedWhereItIsNeeded)
{
    struct Case {
        const char* name;
        std::function<void(assembly::SessionAssembly&)> forget;
        QString check;
    };
    const Case cases[] = {
        {"seat reply", [](assembly::SessionAssembly& s) { s.net.seats().replies.hooks.onSeatReply = {}; },
         QStringLiteral("check failed: hooks.onSeatReply, session/net/SeatReplies.cpp:")},
        {"left", [](assembly::SessionAssembly& s) { s.net.hooks.onLeft = {}; },
         QStringLiteral("check failed: hooks.onLeft, session/net/SessionNet.cpp:")},
    };
    static QStringList checks;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
            if (QByteArray(c.category) == "tavik.check")
                checks.append(m);
        });
    const auto restore = qScopeGuard([&] { qInstallMessageHandler(previous); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = std::make_unique<Program>(QStringLiteral("Hal"));
        Program client(QStringLiteral("Ann"));
        c.forget(*client.session);
        ASSERT_TRUE(client.join(host->host()));
        EXPECT_EQ(client.session->table.LocalSeat, 1);
        host.reset();
        ASSERT_TRUE(waitUntil([&] { return !client.session->net.links().connected(); }, 3000));
        settle(30);
        ASSERT_EQ(checks.size(), 1);
        EXPECT_TRUE(checks[0].startsWith(c.check)) << checks[0].toStdString();
        checks.clear();
    }
}

// The take-back of kept seats stands in front of the connection code's seat exchange: what the
// table services and the parse ask of the seat code still reaches the connection code.
TEST_F(Assembly, SeatCodeAnswersThroughTheTakeBackInFront)
{
    Program p(QStringLiteral("Ann"));
    assembly::SessionAssembly& s = *p.session;
    EXPECT_FALSE(s.tableServices.adminConnectPending());
    EXPECT_FALSE(s.stack.parse.alertedServer());
    EXPECT_FALSE(s.stack.parse.isBannedVersion(QStringLiteral("1.2.3")));

    s.net.seats().handshake.adminConnect = true;
    s.net.seats().replies.alertedServer = true;
    s.net.seats().gate.hooks.isBannedVersion = [](const QString& v) { return v == u"1.2.3"; };
    EXPECT_TRUE(s.tableServices.adminConnectPending());
    EXPECT_TRUE(s.stack.parse.alertedServer());
    EXPECT_TRUE(s.stack.parse.isBannedVersion(QStringLiteral("1.2.3")));
    EXPECT_FALSE(s.stack.parse.isBannedVersion(QStringLiteral("1.2.4")));
}

TEST_F(Assembly, ScriptPauseAndCardStateWithoutATableWindow)
{
    Program p(QStringLiteral("Hal"));
    // A lone machine still pauses: rounds of 1 ms, no socket to read.
    QElapsedTimer t;
    t.start();
    p.session->net.sleepRounds(60);
    EXPECT_GE(t.elapsed(), 60);
    EXPECT_LT(t.elapsed(), 3000);

    // The dealer's card state without a table window: one log line, nothing sent or shown.
    p.log.clear();
    p.session->tableServices.cardAttack(1007, 4);
    EXPECT_EQ(p.log, QStringList{QStringLiteral("Card state 4 for card 1007: no table window")});
    EXPECT_TRUE(p.view.lines.isEmpty());
}

TEST_F(Assembly, ClientCacheAsksTheHostForAMissingRecord)
{
    std::unique_ptr<Program> host;
    Worker worker;
    // The host goes on its own thread, also when the test stops early.
    const auto stopHost = qScopeGuard([&] { worker.run([&] { host.reset(); }); });
    quint16 port = 0;
    bool hostKnows = false;
    worker.run([&] {
        host = std::make_unique<Program>(QStringLiteral("Hal"));
        host->withExchange(true);
        port = host->host();
        // The host's cache reads its own database through its session (a host answers from
        // its cache, as the cards on its table are there).
        hostKnows = host->records.GetCardInfo(kDbCard) != nullptr;
    });
    ASSERT_NE(port, 0);
    ASSERT_TRUE(hostKnows);

    Program client(QStringLiteral("Ann"));
    client.withExchange(false);
    ASSERT_TRUE(client.join(port));
    ASSERT_FALSE(client.records.IsCardInfoCached(kDbCard));

    // The program's cache, as any window reads it: bound to the session, it asks the host.
    const foundation::CardInfoPtr record = client.records.GetCardInfo(kDbCard);
    ASSERT_TRUE(record) << client.log.join(u'\n').toStdString() << "\nhost:\n"
                        << host->log.join(u'\n').toStdString();
    EXPECT_EQ(record->CardID, kDbCard);
    EXPECT_FALSE(record->CardTitle.isEmpty());

    // Without its session the cache loads nothing any more.
    client.session.reset();
    EXPECT_FALSE(client.records.GetCardInfo(kDbCard + 1));
}

TEST_F(Assembly, HostAndTwoClientsGoDownInEveryOrder)
{
    std::array<int, 3> order{0, 1, 2};
    do {
        std::array<std::unique_ptr<Program>, 3> p{std::make_unique<Program>(QStringLiteral("Hal")),
                                                  std::make_unique<Program>(QStringLiteral("Ann")),
                                                  std::make_unique<Program>(QStringLiteral("Bob"))};
        for (auto& m : p)
            m->withExchange(false);
        const quint16 port = p[0]->host();
        ASSERT_NE(port, 0);
        ASSERT_TRUE(p[1]->join(port));
        ASSERT_TRUE(p[2]->join(port));
        const QString when = QStringLiteral("order %1%2%3").arg(order[0]).arg(order[1]).arg(order[2]);
        for (int gone : order) {
            const model::PlayerSeat* seat = p[0] ? p[0]->session->table.Player(p[gone]->session->table.LocalSeat) : nullptr;
            const int connection = seat && gone != 0 ? seat->tcpClient : 0;
            p[gone].reset();
            if (gone == 0) {
                // The clients learn that their host went.
                for (int c : {1, 2}) {
                    if (p[c]) {
                        EXPECT_TRUE(waitUntil([&] { return !p[c]->session->net.links().connected(); }, 3000))
                            << when.toStdString();
                    }
                }
            } else if (p[0]) {
                // The host closes the connection of the seat that went.
                EXPECT_GT(connection, 0) << when.toStdString();
                EXPECT_TRUE(waitUntil([&] { return !p[0]->session->net.links().isConnected(connection); }, 3000))
                    << when.toStdString();
            }
            settle(30);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

} // namespace
