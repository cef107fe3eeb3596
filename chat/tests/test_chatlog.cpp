/*
 * Pins down what a chat window's log leaves on disk: the file name, the bytes of each line and
 * which file is current after a rotation. Fixture tests build windows over a temporary folder with
 * a frozen clock, write lines through them, then compare the files with exact bytes.
 * UseAdvancedLog is set before the windows meant to run under it are created. Files carry over
 * from step to step within a test, so the order of the writes is part of what is checked.
 */
#include "chat/logs/ChatLog.h"
#include "chat/settings/ChatSettings.h"
#include "chat/tests/test_chatsettings_env.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::chat;
using namespace tavik::chat::testing;
using Kind = ChatLog::Kind;

namespace {

// An evening hour with one-digit minutes and seconds shows both the 12-hour clock and the zero
// padding: 23:05:09 becomes 11:05:09 PM.
const QDateTime kNow(QDate(2026, 12, 16), QTime(23, 5, 9));
// 23 bytes long, tab included; the size checks below count with that.
const QByteArray kPrefix = "12/16/2026 11:05:09 PM\t";
const QString kDatedCards = QStringLiteral("CH_cards12-16-2026_11-05-09_PM.log");

struct ChatLogTest : ::testing::Test {
    ChatEnv env;
    ChatSettings settings{env.reg};

    void SetUp() override { settings.UseAdvancedLog = true; }

    // The clock is replaced before any line is written, because line prefixes and dated file names
    // are compared with the text of kNow.
    std::unique_ptr<ChatLog> window(Kind kind, const QString& tag, const QString& caption = QString())
    {
        auto log = std::make_unique<ChatLog>(env.data, settings, kind, tag, caption);
        log->setClock([] { return kNow; });
        return log;
    }
    QString logFile(const QString& name) const { return env.path(QStringLiteral("Logs/") + name); }
    QStringList logFiles() const
    {
        return QDir(env.path(QStringLiteral("Logs"))).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

TEST(ChatLogNames, NameBases)
{
    struct Case {
        Kind kind;
        QString tag;
        QString caption;
        QString base;
    };
    // The tag gives the name, except for Other, which takes the caption. Characters are replaced
    // one for one: colon and slash become a dash; star, bar and blank become an underscore, so the
    // star and blank in the fourth row give two. Dots stay, and ../../etc ends as ..-..-etc, a
    // single name with no folder part.
    const Case cases[] = {
        {Kind::Channel, QStringLiteral("#cards"), QStringLiteral("#cards [+nt]"), QStringLiteral("CH_cards")},
        {Kind::Query, QStringLiteral("a|b"), QString(), QStringLiteral("PM_a_b")},
        {Kind::Query, QStringLiteral("SERVERMESSAGES"), QStringLiteral("irc.one"), QStringLiteral("SV_SERVERMESSAGES")},
        {Kind::Query, QStringLiteral("we:ird* nick name"), QString(), QStringLiteral("PM_we-ird__nick_name")},
        {Kind::DccChat, QStringLiteral("pal"), QString(), QStringLiteral("DCC_pal")},
        {Kind::Other, QString(), QStringLiteral("Channel List"), QStringLiteral("Channel_List")},
        {Kind::Query, QStringLiteral("../../etc"), QString(), QStringLiteral("PM_..-..-etc")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatLog::nameBase(c.kind, c.tag, c.caption), c.base) << c.tag.toStdString();
}

TEST_F(ChatLogTest, LinesCarryTheDateExceptInDccChats)
{
    auto channel = window(Kind::Channel, QStringLiteral("#cards"));
    channel->WriteLogLine(QStringLiteral("<amy> hi"));
    channel->WriteLogLine(QStringLiteral("caf\u00e9"));
    EXPECT_EQ(fileBytes(logFile(QStringLiteral("CH_cards.log"))),
              kPrefix + "<amy> hi\r\n" + kPrefix + "caf\xe9\r\n");
    // The count is 16 while the file holds 62 bytes, because the two 23-byte prefixes are left
    // out.
    EXPECT_EQ(channel->FileByteCount(), 8 + 2 + 4 + 2); // without the date

    auto dcc = window(Kind::DccChat, QStringLiteral("pal"));
    dcc->WriteLogLine(QStringLiteral("hello"));
    EXPECT_EQ(fileBytes(logFile(QStringLiteral("DCC_pal.log"))), QByteArray("hello\r\n"));

    // Every server-messages window shares one file.
    auto sv1 = window(Kind::Query, QStringLiteral("SERVERMESSAGES"), QStringLiteral("one"));
    sv1->WriteLogLine(QStringLiteral("x"));
    EXPECT_EQ(sv1->currentFile(), logFile(QStringLiteral("SV_SERVERMESSAGES.log")));
}

TEST_F(ChatLogTest, PasswordsNeverReachTheFile)
{
    auto query = window(Kind::DccChat, QStringLiteral("NickServ"));
    for (const char* line : {"-> PRIVMSG NickServ :IDENTIFY s3cret", "PASS s3cret", "NICKSERV identify alice s3cret"})
        query->WriteLogLine(QString::fromLatin1(line));
    const QByteArray file = fileBytes(logFile(QStringLiteral("DCC_NickServ.log")));
    EXPECT_FALSE(file.contains("s3cret")) << file.constData();
    // The command word stays and the password alone is replaced, so the line is masked rather than
    // dropped.
    EXPECT_TRUE(file.contains("IDENTIFY ****"));
}

TEST_F(ChatLogTest, RotationAtFiveMillionBytes)
{
    const QString current = logFile(QStringLiteral("CH_cards.log"));
    // The window takes the existing size as its starting count, so two short lines are enough to
    // cross the limit.
    ASSERT_TRUE(writeBytes(current, QByteArray(4'999'990, 'x')));
    auto log = window(Kind::Channel, QStringLiteral("#cards"));

    log->WriteLogLine(QStringLiteral("first"));      // 4,999,997
    EXPECT_EQ(log->currentFile(), current);
    log->WriteLogLine(QStringLiteral("second line")); // crosses: rotated, dated file opened
    // The crossing line brings the count to 5,000,010 and still goes into the old file before the
    // rotation. The real size is 46 more, for the two prefixes.
    EXPECT_EQ(QFileInfo(logFile(QStringLiteral("CH_cards1.log"))).size(),
              4'999'990 + 2 * kPrefix.size() + 5 + 11 + 4);
    EXPECT_FALSE(QFileInfo::exists(current));
    EXPECT_EQ(log->currentFile(), logFile(kDatedCards));

    log->WriteLogLine(QStringLiteral("third")); // the one line of the dated file
    EXPECT_EQ(fileBytes(logFile(kDatedCards)), kPrefix + "third\r\n");
    EXPECT_EQ(log->currentFile(), current);     // the next line starts BASE.log again

    log->WriteLogLine(QStringLiteral("fourth")); // the count is still high: reopened at the real size
    // 23 + 8 = 31 includes the prefix, which shows that the count was read from the file; counting
    // the text alone would give 8.
    EXPECT_EQ(log->FileByteCount(), kPrefix.size() + 8);
    log->WriteLogLine(QStringLiteral("fifth"));
    EXPECT_EQ(fileBytes(current), kPrefix + "fourth\r\n" + kPrefix + "fifth\r\n");
    EXPECT_EQ(fileBytes(logFile(kDatedCards)), kPrefix + "third\r\n");
    EXPECT_EQ(logFiles(), (QStringList{QStringLiteral("CH_cards.log"), QStringLiteral("CH_cards1.log"), kDatedCards}));
}

TEST_F(ChatLogTest, NineGenerationsAtMost)
{
    auto log = window(Kind::Channel, QStringLiteral("#cards"));
    // Each rotation moves the generations up by one and drops the ninth, so of rounds 0 to 11 the
    // last nine remain, from 11 in file 1 to 3 in file 9.
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(writeBytes(logFile(QStringLiteral("CH_cards.log")), QByteArray::number(round)));
        log->RotateChatLogs();
    }
    QStringList expected;
    for (int n = 1; n <= 9; ++n)
        expected << QStringLiteral("CH_cards%1.log").arg(n);
    EXPECT_EQ(logFiles(), expected);
    EXPECT_EQ(fileBytes(logFile(QStringLiteral("CH_cards1.log"))), QByteArray("11"));
    EXPECT_EQ(fileBytes(logFile(QStringLiteral("CH_cards9.log"))), QByteArray("3"));

    // Reaching the limit by opening rotates too.
    QFile big(logFile(QStringLiteral("CH_cards.log")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets the length without writing the content. A size equal to the limit is already enough to
    // rotate.
    ASSERT_TRUE(big.resize(ChatLog::kRotateBytes));
    big.close();
    log->WriteLogLine(QStringLiteral("after"));
    EXPECT_EQ(QFileInfo(logFile(QStringLiteral("CH_cards1.log"))).size(), ChatLog::kRotateBytes);
    EXPECT_EQ(fileBytes(logFile(QStringLiteral("CH_cards9.log"))), QByteArray("4"));
    // Nine generations, the dated file with the line, and the fresh current file the high count
    // reopened at once.
    EXPECT_EQ(logFiles().size(), 11);
    EXPECT_EQ(QFileInfo(logFile(QStringLiteral("CH_cards.log"))).size(), 0);
    EXPECT_EQ(fileBytes(logFile(kDatedCards)), kPrefix + "after\r\n");
}

TEST_F(ChatLogTest, ASharedBaseFallsBackToTheDatedFile)
{
    // Both windows must be alive together: the first holds the base file, so the second finds it
    // taken.
    auto first = window(Kind::Query, QStringLiteral("SERVERMESSAGES"));
    auto second = window(Kind::Query, QStringLiteral("SERVERMESSAGES"));
    first->WriteLogLine(QStringLiteral("one"));
    second->WriteLogLine(QStringLiteral("two"));
    EXPECT_EQ(first->currentFile(), logFile(QStringLiteral("SV_SERVERMESSAGES.log")));
    EXPECT_EQ(second->currentFile(), logFile(QStringLiteral("SV_SERVERMESSAGES12-16-2026_11-05-09_PM.log")));
    EXPECT_EQ(fileBytes(first->currentFile()), kPrefix + "one\r\n");
    EXPECT_EQ(fileBytes(second->currentFile()), kPrefix + "two\r\n");

    // Without advanced logs there is no fallback: the second window keeps no log.
    settings.UseAdvancedLog = false;
    auto plain1 = window(Kind::Channel, QStringLiteral("#x"));
    auto plain2 = window(Kind::Channel, QStringLiteral("#x"));
    plain1->WriteLogLine(QStringLiteral("kept"));
    plain2->WriteLogLine(QStringLiteral("lost"));
    EXPECT_TRUE(plain2->currentFile().isEmpty());
    EXPECT_EQ(fileBytes(logFile(QStringLiteral("CH_x.log"))), kPrefix + "kept\r\n");
}

TEST_F(ChatLogTest, WithoutAdvancedLogsAReopenEmptiesTheLog)
{
    settings.UseAdvancedLog = false;
    // The window is a temporary that dies at the end of the statement, which frees the file for
    // the next one; kept alive, it would block the base name.
    window(Kind::Channel, QStringLiteral("#cards"))->WriteLogLine(QStringLiteral("old"));
    window(Kind::Channel, QStringLiteral("#cards"))->WriteLogLine(QStringLiteral("new"));
    EXPECT_EQ(fileBytes(logFile(QStringLiteral("CH_cards.log"))), kPrefix + "new\r\n");

    // With them, a reopen appends.
    settings.UseAdvancedLog = true;
    window(Kind::Channel, QStringLiteral("#cards"))->WriteLogLine(QStringLiteral("more"));
    EXPECT_EQ(fileBytes(logFile(QStringLiteral("CH_cards.log"))), kPrefix + "new\r\n" + kPrefix + "more\r\n");
}
