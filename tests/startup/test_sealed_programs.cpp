// Sealed play between three Tavik programs on loopback with the dealer test cards: Hal hosts, Ann
// and Sam join; Hal proposes from the set chooser, Ann accepts and Sam refuses, and the play does
// not start; proposed again and accepted by both, it starts on every machine with Hal's lists.
#include "ProgramHarness.h"

using namespace tavik::program_test;

namespace {

// The dealer test cards alone in the user's card database, before the first start.
bool seedDealerCards(const User& u)
{
    const QString source = TAVIK_SOURCE_DIR;
    if (!QDir().mkpath(u.dir.filePath(QStringLiteral("db"))))
        return false;
    QProcess gen;
    gen.start(kBin + QStringLiteral("/carddb-gen"),
              {QStringLiteral("db"), QStringLiteral("--out"), u.dir.filePath(QStringLiteral("db/Cards.mdb")),
               QStringLiteral("--password"), QStringLiteral("k5?z27wq_?"), QStringLiteral("--schema"),
               source + QStringLiteral("/data/db/schema.sql"), QStringLiteral("--seed"),
               source + QStringLiteral("/tests/data/db/dealer.sql")});
    return gen.waitForFinished(30000) && gen.exitStatus() == QProcess::NormalExit && gen.exitCode() == 0;
}

QStringList screen()
{
    return {QStringLiteral("-X"),  QStringLiteral("1024"), QStringLiteral("-Y"),
            QStringLiteral("768"), QStringLiteral("-RES"), QStringLiteral("1024")};
}

// A third user joins the host's table at that port as seat 2.
bool joinAsThird(const User& host, const User& u, QProcess& program, int port, const QString& name)
{
    u.setAnswers({QStringLiteral("1")});
    u.keepSeatWhenClosing();
    u.start(program, QStringList{QStringLiteral("-NAME"), name} + screen()
                         + QStringList{QStringLiteral("-CONNECT"), QStringLiteral("127.0.0.1:%1:pw").arg(port)});
    return waitFor([&] { return seatOf(tableState(host), 2).value("name").toString() == name; });
}

int count(const User& u, const QString& text)
{
    return static_cast<int>(u.file(QStringLiteral("Logs/Tavik.log")).count(text));
}

QJsonObject chooser(const User& u)
{
    return reply(u, {QStringLiteral("view"), QStringLiteral("frmSealed")})
        .value("window")
        .toObject()
        .value("state")
        .toObject();
}

void ui(const User& u, const QString& path, const QString& action, const QString& arg = QString())
{
    QStringList args{QStringLiteral("ui"), path, action};
    if (!arg.isEmpty())
        args << arg;
    const QJsonObject r = reply(u, args);
    EXPECT_TRUE(r.value("ok").toBool()) << QJsonDocument(r).toJson().constData();
}

// Hal's proposal from the player menu: one starter and two boosters of Sample Alpha.
void propose(const User& hal)
{
    ui(hal, QStringLiteral("table/mnuPlayerSealedDeck"), QStringLiteral("trigger"));
    ASSERT_TRUE(waitFor([&] { return chooser(hal).value("okEnabled").toBool(); }))
        << hal.ctl({QStringLiteral("view")}).constData();
    ui(hal, QStringLiteral("frmSealed/lstStarterSet"), QStringLiteral("select"), QStringLiteral("Sample Alpha"));
    ui(hal, QStringLiteral("frmSealed/cmdAddStarter"), QStringLiteral("click"));
    ui(hal, QStringLiteral("frmSealed/lstBoosterSet"), QStringLiteral("select"), QStringLiteral("Sample Alpha"));
    ui(hal, QStringLiteral("frmSealed/cmdAddBooster"), QStringLiteral("click"));
    ui(hal, QStringLiteral("frmSealed/cmdAddBooster"), QStringLiteral("click"));
    ASSERT_TRUE(waitFor([&] {
        const QJsonObject c = chooser(hal);
        return c.value("starterList").toString() == u"Sample Alpha"
               && c.value("boosterList").toString() == u"Sample Alpha,Sample Alpha";
    })) << QJsonDocument(chooser(hal)).toJson().constData();
    ui(hal, QStringLiteral("frmSealed/cmdOkay"), QStringLiteral("click"));
}

// Answers the question once it is open on screen.
bool answer(const User& u, const QString& text)
{
    const bool open = waitFor([&] {
        for (const QJsonValue& w : reply(u, {QStringLiteral("view")}).value("windows").toArray())
            if (w.toObject().value("name").toString() == u"question")
                return true;
        return false;
    });
    return open && reply(u, {QStringLiteral("answer"), text}).value("answered").toBool();
}

} // namespace

TEST_F(ProgramTest, SealedPlayBetweenThreePrograms)
{
    User hal;
    User ann;
    User sam;
    ASSERT_TRUE(seedDealerCards(hal) && seedDealerCards(ann) && seedDealerCards(sam));
    QProcess halProgram;
    QProcess annProgram;
    QProcess samProgram;
    const int port = hostAndJoin(hal, halProgram, ann, annProgram, QStringLiteral("Hal"), QStringLiteral("Ann"));
    ASSERT_GT(port, 0);
    ASSERT_TRUE(joinAsThird(hal, sam, samProgram, port, QStringLiteral("Sam")));

    const QString proposes = QStringLiteral("Hal proposes sealed play");
    const QString joins = QStringLiteral("Ann joins the sealed play");
    const QString declines = QStringLiteral("Sam declines the sealed play");
    const QString notStarting = QStringLiteral("The sealed play of Hal does not start");
    const QString starts = QStringLiteral("The sealed play starts");

    propose(hal);
    EXPECT_TRUE(answer(ann, QStringLiteral("yes")));
    EXPECT_TRUE(answer(sam, QStringLiteral("no")));
    for (const User* u : {&hal, &ann, &sam})
        EXPECT_TRUE(waitFor([&] { return count(*u, notStarting) == 1; }))
            << u->file(QStringLiteral("Logs/Tavik.log")).toStdString();
    for (const User* u : {&hal, &ann, &sam}) {
        // Hal applies no request of his own.
        EXPECT_EQ(count(*u, proposes), u == &hal ? 0 : 1);
        const QString log = u->file(QStringLiteral("Logs/Tavik.log"));
        const qsizetype joined = log.indexOf(joins);
        const qsizetype declined = log.indexOf(declines);
        const qsizetype refused = log.indexOf(notStarting);
        EXPECT_TRUE(joined >= 0 && joined < declined && declined < refused) << log.toStdString();
        EXPECT_EQ(count(*u, starts), 0);
    }

    // Again, and both accept: the play starts once on every machine, with Hal's lists.
    propose(hal);
    EXPECT_TRUE(answer(ann, QStringLiteral("yes")));
    EXPECT_TRUE(answer(sam, QStringLiteral("yes")));
    for (const User* u : {&hal, &ann, &sam}) {
        EXPECT_TRUE(waitFor([&] { return count(*u, starts) == 1; }))
            << u->file(QStringLiteral("Logs/Tavik.log")).toStdString();
        EXPECT_EQ(dumpLine(*u, QStringLiteral("dealer lists ")),
                  QStringLiteral("dealer lists starter=\"Sample Alpha\" booster=\"Sample Alpha,Sample Alpha\""));
    }
    QThread::msleep(300);
    for (const User* u : {&hal, &ann, &sam})
        EXPECT_EQ(count(*u, starts), 1);

    sam.close(samProgram);
    ann.close(annProgram);
    hal.close(halProgram);
}
