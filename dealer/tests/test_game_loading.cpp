// Loading a game on one machine: its own copy, a missing or different copy fetched from the
// owner, names that are no plain file of the games folder, and who gets the answers.

#include "DealerHarness.h"

#include "dealer/game/GameFile.h"

#include "session/tests/NetTestLoop.h"

#include "foundation/text/Escape.h"
#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using dealer::testing::DealerHarness;

namespace {

const QString kGame = QStringLiteral("GAME:Duel\r\nDECK: 1=Stock\r\nSTATE: Play,64\r\nSTARTINGSTATE: Play\r\n"
                                     "MESSAGESECTION:\r\nWELCOME: Hi\r\n");

// A client at seat 1 of a table of three whose owner will be seat 0, with a games folder.
class GameLoading : public ::testing::Test {
protected:
    DealerHarness h;
    QStringList& questions = h.view.questions;
    bool& yes = h.view.answerYes;
    QTemporaryDir dir;
    QString games;
    void SetUp() override
    {
        session::tests::ensureCoreApp();
        h.core().handlers.prompts = &h.view;
        games = dir.path() + QStringLiteral("/Games");
        QDir().mkpath(games);
        h.program.games = games;
        h.program.ownVersion = QStringLiteral("2.0.0");
        h.dealer.context().downloadWaitMs = 50;
        h.table.LocalSeat = 1;
        h.links.isClient = true;
    }
    void write(const QString& file, const QString& text)
    {
        QFile f(games + QLatin1Char('/') + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::Cp1252::encode(text));
    }
    QString loadGame(const QString& name, const QString& text)
    {
        return QStringLiteral("=DEALER;SP=0;DC=LOADGAME;GAMENAME=%1;FILESIZE=%2;CHK=%3")
            .arg(name)
            .arg(text.size())
            .arg(dealer::gameChecksum(text));
    }
    QStringList toHost(const char* dc) const
    {
        QStringList out;
        for (const QString& m : h.links.toServer)
            if (m.contains(QStringLiteral(";DC=") + QString::fromLatin1(dc)))
                out << m;
        return out;
    }
};

TEST_F(GameLoading, OwnCopyLoadsAndReportsLoaded)
{
    write(QStringLiteral("sample duel.GAME"), kGame);
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame), -1);
    EXPECT_EQ(h.st().StartingIndex, 0);
    EXPECT_EQ(h.st().info(QStringLiteral("GAMESTARTER")), u"PLAYER:Player 1:0");
    EXPECT_EQ(h.st().dealerDeck(0)->GetName(), u"Stock");
    EXPECT_EQ(h.st().PlayerStates[1], u"64");
    EXPECT_EQ(h.st().GameName, u"Sample Duel");
    EXPECT_TRUE(h.st().Unofficial);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(toHost("DEALERLOADED"), QStringList{u"=DEALER;SP=1;DC=DEALERLOADED"_qs});
    EXPECT_TRUE(h.st().DealerLoaded[1]);
    EXPECT_FALSE(h.st().DealerActive); // seats 0 and 2 have not reported
    h.run(QStringLiteral("=DEALER;SP=0;DC=DEALERLOADED"), -1);
    h.run(QStringLiteral("=DEALER;SP=2;DC=DEALERLOADED"), -1);
    EXPECT_TRUE(h.st().DealerActive);
}

TEST_F(GameLoading, MissingCopyDeclinedOrUnplainNameAnswersFileNotFound)
{
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame), -1);
    EXPECT_EQ(questions, QStringList{u"yesno:Game file missing"_qs});
    EXPECT_EQ(toHost("LOADFAILED"),
              QStringList{u"=DEALER;SP=1;DC=LOADFAILED;R=File Not Found;GAMENAME=Sample Duel"_qs});

    questions.clear();
    h.links.toServer.clear();
    yes = true;
    h.run(QStringLiteral("=DEALER;SP=0;DC=LOADGAME;GAMENAME=../../etc/passwd;FILESIZE=1;CHK=x"), -1);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(toHost("LOADFAILED").size(), 1);
    // A seat without a player answers nothing.
    h.links.toServer.clear();
    h.run(QStringLiteral("=DEALER;SP=4;DC=LOADGAME;GAMENAME=Sample Duel;FILESIZE=1;CHK=x"), -1);
    EXPECT_TRUE(h.links.toServer.isEmpty());
}

TEST_F(GameLoading, MissingCopyComesFromTheOwner)
{
    yes = true;
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame), -1);
    EXPECT_EQ(toHost("SENDGAME"), QStringList{u"=DEALER;SP=1;DC=SENDGAME;GAMENAME=Sample Duel"_qs});
    // Only the awaited name is stored, and only from the owner.
    h.run(QStringLiteral("=DEALER;SP=0;DC=GAMEFILE;DI=1;NAME=../evil;DATA=x"), -1);
    h.run(QStringLiteral("=DEALER;SP=0;DC=GAMEFILE;DI=1;NAME=Other;DATA=x"), -1);
    h.run(QStringLiteral("=DEALER;SP=2;DC=GAMEFILE;DI=1;NAME=Sample Duel;DATA=x"), -1);
    EXPECT_EQ(QDir(games).entryList(QDir::Files), QStringList{});
    h.run(QStringLiteral("=DEALER;SP=0;DC=GAMEFILE;DI=1;NAME=Sample Duel;DATA=") + foundation::EscapeField(kGame), -1);
    EXPECT_EQ(QDir(games).entryList(QDir::Files), QStringList{u"Sample Duel.Game"_qs});
    EXPECT_EQ(h.st().dealerDeck(0)->GetName(), u"Stock");
    EXPECT_EQ(toHost("DEALERLOADED").size(), 1);
}

TEST_F(GameLoading, DifferentCopyIsSetAsideBeforeTheDownload)
{
    write(QStringLiteral("Sample Duel.Game"), QStringLiteral("GAME:Old\r\nMESSAGESECTION:\r\n"));
    yes = true;
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame), -1);
    EXPECT_EQ(questions, QStringList{u"yesno:Game file different!"_qs});
    EXPECT_EQ(toHost("SENDGAME").size(), 1);
    const QStringList old = QDir(games).entryList({QStringLiteral("Sample Duel_*_old.Game")}, QDir::Files);
    ASSERT_EQ(old.size(), 1);
    // Nothing arrives in time: the load ends as for a missing file.
    for (int i = 0; i < 50 && toHost("LOADFAILED").isEmpty(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(toHost("LOADFAILED").size(), 1);

    // A declined download keeps the own copy and answers so.
    yes = false;
    h.links.toServer.clear();
    write(QStringLiteral("Sample Duel.Game"), QStringLiteral("GAME:Old\r\nMESSAGESECTION:\r\n"));
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame), -1);
    EXPECT_EQ(toHost("LOADFAILED"),
              QStringList{u"=DEALER;SP=1;DC=LOADFAILED;R=New Game Not Downloaded;GAMENAME=Sample Duel"_qs});
}

// A reset or a newer LOADGAME abandons a load that waits for its file: it answers nothing later.
TEST_F(GameLoading, AnAbandonedLoadSendsNothing)
{
    yes = true;
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame), -1);
    ASSERT_EQ(toHost("SENDGAME").size(), 1);
    h.run(QStringLiteral("=DEALER;SP=0;DC=UNLOADDEALER"), -1);
    write(QStringLiteral("Other.Game"), kGame);
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame), -1);
    h.run(loadGame(QStringLiteral("Other"), kGame), -1);
    QTest::qWait(150);
    EXPECT_TRUE(toHost("LOADFAILED").isEmpty());
    EXPECT_EQ(toHost("DEALERLOADED").size(), 1);
    EXPECT_EQ(h.st().GameName, u"Other");
}

// A games item announces its file: the name without ".game" in any case, the size in bytes and
// the digest of the decoded text up to the word (byte 0x80 counts as the low byte of its
// character, 0xAC).
TEST_F(GameLoading, GamesItemMessage)
{
    QFile f(games + QStringLiteral("/Sample Duel.GAME"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("GAME:A\x80\r\nmessagesection:\r\nX:1\r\n"));
    f.close();
    EXPECT_EQ(dealer::loadGameMessage(f.fileName(), 2),
              u"=DEALER;SP=2;DC=LOADGAME;GAMENAME=Sample Duel;FILESIZE=31;CHK=1e16bf3337259d0135d5215dd634f475"_qs);
}

// A host passes a LOADGAME on before it loads, so its DEALERLOADED follows the LOADGAME on every
// other machine, whether the LOADGAME is its own or came from a connection.
TEST_F(GameLoading, LoadGameIsPassedOnBeforeTheLoadersAnswer)
{
    h.links.isClient = false;
    h.table.LocalSeat = 0;
    h.host({1, 2});
    h.table.Player(2)->tcpClient = 2;
    write(QStringLiteral("Sample Duel.Game"), kGame);
    const auto wordsTo = [this](int connection) {
        QStringList out;
        for (const auto& s : h.links.sent)
            if (s.first == connection)
                out << s.second.section(u";DC="_qs, 1).section(u';', 0, 0);
        return out;
    };
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame));
    EXPECT_EQ(wordsTo(1), (QStringList{u"LOADGAME"_qs, u"DEALERLOADED"_qs}));
    // A loaded game is its owner's to replace: seat 2 loads once the host has unloaded it.
    h.run(QStringLiteral("=DEALER;SP=0;DC=UNLOADDEALER"));
    h.links.sent.clear();
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame).replace(u";SP=0;"_qs, u";SP=2;"_qs), 2);
    EXPECT_EQ(wordsTo(1), (QStringList{u"LOADGAME"_qs, u"DEALERLOADED"_qs}));
    EXPECT_EQ(h.st().StartingIndex, 2);
}

// Files that are no game, or break a bound, are refused on the owner's machine before they are
// read: the log shows why, as written, and the dealer is unloaded; a good file loads afterwards.
TEST_F(GameLoading, FilesThatAreNoGameAreRefusedWithTheReason)
{
    h.links.isClient = false;
    h.table.LocalSeat = 0;
    QFile duel(TAVIK_SOURCE_DIR + QStringLiteral("/data/Games/Sample Duel.Game.txt"));
    ASSERT_TRUE(duel.open(QIODevice::ReadOnly));
    const QByteArray sample = duel.readAll().replace("\n", "\r\n");
    QByteArray noise(4096, '\0');
    quint32 x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x % 255 + 1); // no NUL: the entry rules must refuse it
    }
    const QByteArray good = platform::Cp1252::encode(kGame);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"random bytes", noise, "it has no messagesection"},
        {"an empty file", QByteArray(), "it has no messagesection"},
        {"a Sample Duel cut short", sample.left(sample.indexOf("messagesection") / 2), "it has no messagesection"},
        {"texts without a game entry", "X: 1\r\nmessagesection:\r\nX: 2\r\n",
         "no game entry before its messagesection"},
        {"an 8.7 MB file", good + QByteArray(8'700'000, 'x'), "larger than 1024 KiB"},
        {"a 100 KB line", "GAME:Long\r\nDEALERPLAYLOGIC:" + QByteArray(100'000, '1') + "\r\nmessagesection:\r\n",
         "a line of the game file is longer than 64 KiB"},
        {"a NUL in a name", QByteArray("GAME:Du\0el\r\nmessagesection:\r\n", 29), "the game file holds a NUL byte"},
        {"an entry that fails", "GAME:Duel\r\nDECK: 99=Far\r\nmessagesection:\r\n",
         "Error:DECK part names no dealer deck: 99=Far"},
    };
    const QString path = games + QStringLiteral("/Sample Duel.Game");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        h.view.lines.clear();
        h.run(dealer::loadGameMessage(path, 0));
        const QStringList lines = h.lines();
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines[0].startsWith(u"Error:"_qs)) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.reason))) << lines[0].toStdString();
        EXPECT_EQ(h.st().StartingIndex, -1) << "unloaded";
        EXPECT_FALSE(h.st().GameInfo.contains(u"GAMESTARTER"_qs));
    }
    write(QStringLiteral("Sample Duel.Game"), kGame);
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame));
    EXPECT_EQ(h.st().StartingIndex, 0);
    EXPECT_EQ(h.st().dealerDeck(0)->GetName(), u"Stock");
    EXPECT_TRUE(h.st().DealerLoaded[0]);
}

// A game file from the owner that is no game is not stored: the waiting load fails with the reason.
TEST_F(GameLoading, ReceivedFileThatIsNoGameIsNotStored)
{
    yes = true;
    h.run(loadGame(QStringLiteral("Sample Duel"), kGame), -1);
    ASSERT_EQ(toHost("SENDGAME").size(), 1);
    h.run(QStringLiteral("=DEALER;SP=0;DC=GAMEFILE;DI=1;NAME=Sample Duel;DATA=junk"), -1);
    EXPECT_EQ(QDir(games).entryList(QDir::Files), QStringList{});
    const QStringList failed = toHost("LOADFAILED");
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].contains(u"R=Error:the file is no game"_qs)) << failed[0].toStdString();
    // The wait is over: nothing more is answered when it would have run out.
    QTest::qWait(100);
    EXPECT_EQ(toHost("LOADFAILED").size(), 1);
}

} // namespace
