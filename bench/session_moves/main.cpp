// Prints:
//  1. M messages applied per second on the host of a full table (10 players with 75 cards each,
//     33 spectators, 42 peers that discard what they get), the moves cycling library, hand,
//     play and graveyard, parse, checks and forwarding included;
//  2. the cost of one such move without forwarding (a host without peers);
//  3. the milliseconds to write that table's card state as messages (C per card, zone
//     contents, PLAY) and to apply them to a table with the same seats, and whether the shared
//     sections of the two dumps are equal;
//  4. one full-table join: the host's time to build and encode the join batch of a newcomer
//     (the session's own batch), and the newcomer's time to apply it;
//  5. one whole seat request over loopback between two assembled sessions: from the newcomer's
//     connect to its last applied message of the batch (connection, handshake, request, checks,
//     batch, sending and applying), and the host's share of it.

#include "session/apply/TableTexts.h"
#include "session/assembly/SessionAssembly.h"
#include "session/dispatch/TableStack.h"
#include "session/dump/TableDump.h"
#include "session/links/Dealer.h"
#include "session/testing/FakeSessionLinks.h"
#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/testing/ScriptedRng.h"
#include "session/model/TableState.h"
#include "session/net/MaskRules.h"
#include "session/net/SessionNet.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Wire.h"
#include "session/view/NullView.h"

#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/crypto/Security.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/log/SecretMask.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace tavik;
using session::proto::MessageBuilder;

namespace {

constexpr int kPlayers = 10;
constexpr int kSpectators = 33;
constexpr int kCardsEach = 75;
constexpr int kPeers = kPlayers - 1 + kSpectators;

// One table of the benchmark with everything it runs on.
struct Table {
    foundation::ScreenScale screen;
    session::model::MemoryCardInfoProvider traits;
    session::model::ScriptedRng rng;
    session::model::TableState table{screen, traits, rng, kPlayers - 1, kSpectators - 1};
    session::view::NullView view{foundation::LogLine()};
    session::links::FakeSessionLinks links;
    session::links::NullDealer dealer;
    foundation::PlainTexts plain;
    foundation::FeatureFlags flags;
    platform::Clock clock;
    foundation::NullTableServices nullServices{foundation::LogLine()};
    foundation::CardInfoCache records{nullServices};
    session::apply::PlainTableTexts texts{plain};
    session::dispatch::TableStack stack{
        {table, view, view, links, dealer, texts, plain, flags, clock, foundation::LogLine(), &records, nullptr}};

    // Seats as the host sees them: player k on connection k (the host's own seat 0 on none),
    // spectator k on connection 10 + k.
    Table()
    {
        links.isServing = true;
        links.keepSent = false;
        for (int s = 0; s < kPlayers; ++s) {
            auto* p = table.LoadPlayer(s, 7710, 2200);
            p->Name = QStringLiteral("Player %1").arg(s + 1);
            p->tcpClient = static_cast<qint16>(s);
        }
        for (int s = 0; s < kSpectators; ++s) {
            auto* p = table.LoadSpectator(s);
            p->Name = QStringLiteral("Spectator %1").arg(s + 1);
            p->tcpClient = static_cast<qint16>(kPlayers + s);
        }
        for (int c = 1; c <= kPeers; ++c)
            links.addConnection(c);
        table.LocalSeat = 0;
    }
};

void dealCards(Table& t)
{
    for (int s = 0; s < kPlayers; ++s) {
        QStringList contents;
        for (int k = 0; k < kCardsEach; ++k) {
            const int number = s * kCardsEach + k + 1;
            t.stack.execute(MessageBuilder(u"C").number(u"ID", 1000 + k).number(u"I", number).number(u"P", s).toString());
            contents.append(QString::number(number));
        }
        t.stack.execute(MessageBuilder(u"LIBRARY").number(u"P", s).text(u"CONTENTS", contents.join(u',')).toString());
    }
}

// The next move of a seat's cycle: library to hand, hand to play, play to graveyard, and the
// graveyard back to the library once the library is empty.
QString nextMove(Table& t, int seat, int step)
{
    auto* p = t.table.Player(seat);
    MessageBuilder m(u"M");
    m.number(u"SP", seat);
    switch (step % 3) {
    case 0:
        if (p->Library->GetCount() == 0)
            return MessageBuilder(u"M").number(u"SP", seat).word(u"F", u"GRAVEYARD").word(u"T", u"LIBRARY")
                .number(u"P", seat).number(u"S", seat).number(u"C", p->Graveyard->GetCount()).toString();
        return m.word(u"F", u"LIBRARY").word(u"T", u"HAND").number(u"P", seat).number(u"S", seat).toString();
    case 1:
        return m.word(u"F", u"HAND").word(u"T", u"PLAY").number(u"P", seat).number(u"S", seat).number(u"I", 1)
            .number(u"X", 2000 + 1200 * seat).number(u"Y", 6000).toString();
    default: {
        qint32 inPlay = 0;
        for (const auto& [n, c] : t.table.Cards.All()) {
            if (c->InPlay && c->GetPlayerIndex() == seat) {
                inPlay = n;
                break;
            }
        }
        return m.word(u"F", u"PLAY").word(u"T", u"GRAVEYARD").number(u"P", seat).number(u"S", inPlay).toString();
    }
    }
}

// One assembled session of the seat-request step, with the services a program lends it.
struct Program {
    explicit Program(const QString& name)
    {
        flags.extendTo(32);
        session = std::make_unique<session::assembly::SessionAssembly>(session::assembly::SessionServices{
            screen, records, rng, view, view, view, program, dealer, texts, plain, flags, clock, security, mask,
            foundation::LogLine()});
        session->net.own.name = name;
        session->net.own.id = foundation::Security::NewChallenge();
        session->control.settings.dataFolder = dir.path();
        session->control.settings.ipAddressSite.clear();
    }
    ~Program() { session.reset(); }

    QTemporaryDir dir;
    foundation::ScreenScale screen;
    foundation::NullTableServices noTable{foundation::LogLine()};
    foundation::CardInfoCache records{noTable};
    session::model::ScriptedRng rng;
    session::view::NullView view{foundation::LogLine()};
    session::assembly::HeadlessProgram program{foundation::LogLine()};
    session::links::NullDealer dealer;
    foundation::PlainTexts plain;
    session::apply::PlainTableTexts texts{plain};
    foundation::FeatureFlags flags;
    platform::Clock clock;
    foundation::SecretMask mask;
    foundation::Security security{foundation::Security::defaultSharedKey()};
    std::unique_ptr<session::assembly::SessionAssembly> session;
};

// Runs the event loop until done answers true or the limit passes.
bool waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Step 5: a host with the full table (its own seat 0, nine players and all but the last
// spectator seat held by connections that are gone), a newcomer asking for the last spectator
// seat. Prints the mean of the rounds.
void seatRequestStep()
{
    constexpr int kRounds = 5;
    double wholeMs = 0;
    double seatedMs = 0;
    double hostMs = 0;
    qint64 applied = 0;
    for (int r = 0; r < kRounds; ++r) {
        Program host(QStringLiteral("Player 1"));
        host.session->control.settings.localPort = QStringLiteral("0");
        if (!host.session->control.startHosting()) {
            std::printf("Whole seat request: the host could not listen\n");
            return;
        }
        auto& table = host.session->table;
        table.SetMaxPlayerIndex(kPlayers - 1);
        table.SetMaxSpectatorIndex(kSpectators - 1);
        for (int s = 1; s < kPlayers; ++s) {
            auto* p = table.LoadPlayer(s, 7710, 2200);
            p->Name = QStringLiteral("Player %1").arg(s + 1);
            p->tcpClient = static_cast<qint16>(200 + s);
        }
        for (int s = 0; s < kSpectators - 1; ++s) {
            auto* p = table.LoadSpectator(s);
            p->Name = QStringLiteral("Spectator %1").arg(s + 1);
            p->tcpClient = static_cast<qint16>(300 + s);
        }
        for (int s = 0; s < kPlayers; ++s) {
            QStringList contents;
            for (int k = 0; k < kCardsEach; ++k) {
                const int number = s * kCardsEach + k + 1;
                host.session->execute(
                    MessageBuilder(u"C").number(u"ID", 1000 + k).number(u"I", number).number(u"P", s).toString());
                contents.append(QString::number(number));
            }
            host.session->execute(
                MessageBuilder(u"LIBRARY").number(u"P", s).text(u"CONTENTS", contents.join(u',')).toString());
        }
        // The host's time inside its dispatches while the request runs.
        qint64 hostNs = 0;
        host.session->net.host().hooks.dispatch = [&host, &hostNs](int c, const QString& m) {
            QElapsedTimer t;
            t.start();
            const bool stop = host.session->stack.dispatcher.execute(m, c);
            hostNs += t.nsecsElapsed();
            return stop;
        };

        Program newcomer(QStringLiteral("Spectator %1").arg(kSpectators));
        const quint16 port = host.session->control.listeningPort();
        std::optional<bool> joined;
        const std::size_t cards = table.Cards.Count();
        QElapsedTimer timer;
        timer.start();
        double joinedAt = 0;
        newcomer.session->control.connectTo(QStringLiteral("127.0.0.1"), port, QString(), 1, [&](bool ok) {
            joined = ok;
            joinedAt = timer.nsecsElapsed() / 1e6;
        });
        const bool done = waitFor(
            [&] {
                return joined.has_value()
                    && (!*joined || (!newcomer.session->table.replaying && newcomer.session->table.Cards.Count() == cards));
            },
            20000);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!done || !*joined) {
            std::printf("Whole seat request: the newcomer was not seated\n");
            return;
        }
        wholeMs += ms / kRounds;
        seatedMs += joinedAt / kRounds;
        hostMs += hostNs / 1e6 / kRounds;
        applied = static_cast<qint64>(newcomer.session->table.Cards.Count());
    }
    std::printf("Whole seat request over loopback (a spectator joining the full table, %lld cards): %.2f ms from "
                "connect to the last applied message (seat reply at %.2f ms), the host dispatching for %.2f ms of it\n",
                static_cast<long long>(applied), wholeMs, seatedMs, hostMs);
}

// The card state of a table as messages: a C per card, the contents of every zone, a PLAY per
// card in play.
QStringList stateMessages(const session::model::TableState& t, const session::apply::TableCore& core)
{
    QStringList out;
    for (const auto& [n, c] : t.Cards.All()) {
        MessageBuilder m(u"C");
        m.number(u"ID", c->GetID()).number(u"I", n).number(u"P", c->GetPlayerIndex());
        if (c->Tapped)
            m.number(u"TAP", 1);
        if (!c->Counter.isEmpty())
            m.text(u"CNT", c->Counter);
        if (!c->Text.isEmpty())
            m.text(u"TXT", c->Text);
        if (c->IsToken)
            m.number(u"TOK", 1);
        out.append(m.toString());
    }
    for (qint16 s = 0; s <= t.MaxPlayerIndex(); ++s) {
        const auto* p = t.Player(s);
        if (!p)
            continue;
        const std::pair<const char16_t*, const session::model::Zone*> zones[] = {
            {u"LIBRARY", p->Library.get()}, {u"HAND", p->Hand.get()}, {u"GRAVEYARD", p->Graveyard.get()},
            {u"REMOVED", p->Removed.get()}, {u"TEMPSTACK", p->TempStack.get()}, {u"SIDEBOARD", p->Sideboard.get()}};
        for (const auto& [word, zone] : zones)
            out.append(MessageBuilder(word).number(u"P", s).text(u"CONTENTS", zone->GetContents()).toString());
    }
    for (const auto& [n, c] : t.Cards.All()) {
        if (c->InPlay)
            out.append(MessageBuilder(u"PLAY").number(u"I", n).number(u"X", core.centreX(c->Left))
                           .number(u"Y", core.centreY(c->Top)).number(u"S", c->State).toString());
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200000;

    auto host = std::make_unique<Table>();
    dealCards(*host);

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < moves; ++i) {
        const int seat = i % kPlayers;
        const int step = i / kPlayers;
        const QString text = nextMove(*host, seat, step);
        // Seat 0 is the host's own user; the others arrive on their connections.
        host->stack.execute(text, seat == 0 ? session::proto::Origin() : session::proto::Origin(seat));
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("M messages applied on the host: %d in %.3f s = %.0f per second (%lld sends to %d peers)\n", moves,
                seconds, moves / seconds, static_cast<long long>(host->links.sendCount), kPeers);

    {
        // The same moves on a host without peers: what one move costs besides forwarding.
        auto alone = std::make_unique<Table>();
        alone->links.connections.clear();
        dealCards(*alone);
        timer.restart();
        for (int i = 0; i < moves; ++i) {
            const int seat = i % kPlayers;
            alone->stack.execute(nextMove(*alone, seat, i / kPlayers),
                                 seat == 0 ? session::proto::Origin() : session::proto::Origin(seat));
        }
        const double aloneNs = double(timer.nsecsElapsed()) / moves;
        std::printf("One move without forwarding: %.2f us (%.0f per second)\n", aloneNs / 1000, 1e9 / aloneNs);
    }

    timer.restart();
    const QStringList state = stateMessages(host->table, host->stack.core);
    const double buildMs = timer.nsecsElapsed() / 1e6;

    auto copy = std::make_unique<Table>();
    copy->links.connections.clear();
    timer.restart();
    for (const QString& m : state)
        copy->stack.execute(m, foundation::Origin::FromHost);
    const double applyMs = timer.nsecsElapsed() / 1e6;

    const QStringList a = session::dump::dumpSection(session::dump::dumpTable(host->table), QStringLiteral("shared"));
    const QStringList b = session::dump::dumpSection(session::dump::dumpTable(copy->table), QStringLiteral("shared"));
    std::printf("Card state as %lld messages: built in %.2f ms, applied in %.2f ms; shared dumps %s\n",
                static_cast<long long>(state.size()), buildMs, applyMs, a == b ? "equal" : "DIFFER");
    if (a != b) {
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i] != b[i]) {
                std::printf("  first difference:\n  host: %s\n  copy: %s\n", qPrintable(a[i]), qPrintable(b[i]));
                break;
            }
        }
    }

    {
        // A full-table join: the newcomer takes the last spectator seat of the played table.
        foundation::Security security(foundation::Security::defaultSharedKey());
        foundation::SecretMask mask;
        session::net::addSessionMaskRules(mask);
        session::net::SessionNet net(security, mask, host->clock, foundation::LogLine());
        net.bind(host->stack.dispatcher, host->stack.core, nullptr, host->flags);
        constexpr int kRounds = 50;
        QByteArray wire;
        timer.restart();
        for (int r = 0; r < kRounds; ++r) {
            // As the host sends it: each message with its NUL, then the closing empty message.
            wire.clear();
            QStringList messages = net.seats().joinState.messages(kSpectators - 1, true);
            messages << QString();
            for (const QString& m : messages)
                wire += session::proto::encodeFrame(m);
        }
        const double joinMs = timer.nsecsElapsed() / 1e6 / kRounds;
        const QStringList batch = net.seats().joinState.messages(kSpectators - 1, true);

        double applyJoinMs = 0;
        for (int r = 0; r < 5; ++r) {
            auto newcomer = std::make_unique<Table>();
            newcomer->links.isServing = false;
            newcomer->links.connections.clear();
            newcomer->links.isClient = true;
            newcomer->table.LocalSeat = -1;
            newcomer->table.LocalSpectatorSeat = kSpectators - 1;
            timer.restart();
            for (const QString& m : batch)
                newcomer->stack.execute(m, foundation::Origin::FromHost);
            applyJoinMs += timer.nsecsElapsed() / 1e6 / 5;
        }
        std::printf("Full-table join (%d players x %d cards, %d spectators): host builds and encodes the batch of "
                    "%lld messages (%lld bytes) in %.2f ms; the newcomer applies it in %.2f ms\n",
                    kPlayers, kCardsEach, kSpectators, static_cast<long long>(batch.size()),
                    static_cast<long long>(wire.size()), joinMs, applyJoinMs);
    }
    seatRequestStep();
    return 0;
}
