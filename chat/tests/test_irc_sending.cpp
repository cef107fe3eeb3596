// The way out under load: long messages cut to the line limit, the paced queue with its urgent
// lines, the refusal of text past the cap, and automatic requests behind a long queue.
#include "chat/irc/IrcConnection.h"
#include "chat/irc/IrcSplit.h"
#include "test_irc_support.h"

#include <QTest>

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

// The bytes of a line as a server relays it: prefix, line, CR LF.
int relayed(const QString& line, int prefix)
{
    return prefix + int(line.toUtf8().size()) + 2;
}

// The text of each part after "CMD target :", with a CTCP frame taken off.
QString bodyOf(const QString& line, bool ctcp)
{
    QString body = line.mid(line.indexOf(QLatin1String(" :")) + 2);
    if (ctcp) {
        EXPECT_TRUE(body.startsWith(QStringLiteral("\x01"
                                                   "ACTION ")))
            << body.toStdString();
        EXPECT_TRUE(body.endsWith(QChar(1)));
        body = body.mid(8, body.size() - 9);
    }
    return body;
}

struct SendTest : ::testing::Test {
    CoreRig rig;
    FakeServer fake;

    void SetUp() override
    {
        rig.net().addServer(QStringLiteral("127.0.0.1"));
        rig.net().addPort(fake.port());
    }
    void login()
    {
        rig.core->fileConnectNetwork_Click(0);
        ASSERT_TRUE(fake.waitFor("USER "));
        fake.send(":127.0.0.1 001 ann :Welcome ann!~tavikchat@localhost\r\n");
        ASSERT_TRUE(waitUntil([&] { return rig.net().connected(); }, 3000));
        fake.received.clear();
        fake.pieces.clear();
    }
};

} // namespace

TEST(IrcSplit, LongMessagesLeaveInPartsWithinTheLineLimit)
{
    const QString word = QStringLiteral("word ");
    const QString colour = QStringLiteral("\x03"
                                          "12,04");
    struct Case {
        const char* name;
        QString command;
        QString text;
        bool ctcp;
    } cases[] = {
        {"blanks", QStringLiteral("PRIVMSG #cards :"), word.repeated(685), false}, // 3,425 bytes
        {"no blank, two-byte letters", QStringLiteral("NOTICE bob :"), QString(1500, QChar(0x00E9)), false},
        {"no blank, four-byte letters", QStringLiteral("PRIVMSG bob :"), QStringLiteral("\U0001F0A1").repeated(700),
         false},
        {"colour codes", QStringLiteral("PRIVMSG #cards :"), (colour + QStringLiteral("ab")).repeated(400), false},
        {"action", QStringLiteral("PRIVMSG #cards :"), word.repeated(300), true},
    };
    const int prefix = IrcSplit::prefixBytes(QStringLiteral("ann"), QStringLiteral("~tavikchat"), QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString line = c.command
                             + (c.ctcp ? QStringLiteral("\x01"
                                                        "ACTION ")
                                             + c.text + QChar(1)
                                       : c.text);
        const QStringList parts = IrcSplit::splitMessage(line, prefix);
        ASSERT_GT(parts.size(), 1);
        QString joined;
        for (const QString& p : parts) {
            EXPECT_LE(relayed(p, prefix), IrcSplit::kLineBytes);
            EXPECT_TRUE(p.startsWith(c.command));
            const QString body = bodyOf(p, c.ctcp);
            // No part ends inside a character or a colour code.
            EXPECT_FALSE(body.back().isHighSurrogate());
            const qsizetype mark = body.lastIndexOf(QChar(3));
            EXPECT_TRUE(mark < 0 || body.size() - mark >= 6) << body.mid(mark).toStdString();
            joined += body;
        }
        EXPECT_EQ(joined, c.text);
    }
    // A short message and any other command stay whole.
    for (const QString& same :
         {QStringLiteral("PRIVMSG #cards :hello"), QStringLiteral("TOPIC #cards :") + word.repeated(200)})
        EXPECT_EQ(IrcSplit::splitMessage(same, prefix), QStringList{same});
}

TEST_F(SendTest, PaceBurstThenIntervalWithPongAhead)
{
    rig.core->setPace(3, 300);
    login();
    QString text;
    for (int i = 1; i <= 6; ++i)
        text += QStringLiteral("PRIVMSG #c :line %1\r\n").arg(i);
    text.chop(2);
    rig.core->SendData(0, text);
    ASSERT_TRUE(fake.waitFor("line 3\r\n"));
    QTest::qWait(50);
    EXPECT_FALSE(fake.received.contains("line 4"));
    // The server's PING is answered at once, ahead of the waiting lines.
    fake.send("PING :tok\r\n");
    ASSERT_TRUE(fake.waitFor("PONG :tok\r\n"));
    EXPECT_FALSE(fake.received.contains("line 4"));
    ASSERT_TRUE(fake.waitFor("line 6\r\n", 3000));
    const qsizetype pong = fake.received.indexOf("PONG");
    EXPECT_LT(pong, fake.received.indexOf("line 4"));
    // Every line arrived, in order.
    qsizetype at = -1;
    for (int i = 1; i <= 6; ++i) {
        const qsizetype next = fake.received.indexOf(QByteArray("line ") + QByteArray::number(i));
        EXPECT_GT(next, at) << i;
        at = next;
    }
}

TEST_F(SendTest, ATooLargePasteIsRefusedAndTheConnectionStays)
{
    rig.core->setPace(5, 1000);
    login();
    // Automatic requests are skipped behind a long queue; the user's own lines are not.
    QString paste;
    for (int i = 0; i < 20; ++i)
        paste += QStringLiteral("PRIVMSG #c :queued %1\r\n").arg(i);
    paste.chop(2);
    rig.core->SendData(0, paste);
    const int before = rig.core->connection(0)->queuedLines();
    EXPECT_FALSE(rig.core->connection(0)->send(QStringLiteral("PRIVMSG bob :\x01VERSION\x01"), LineEncoding::Auto,
                                               IrcConnection::Kind::Automatic));
    EXPECT_EQ(rig.core->connection(0)->queuedLines(), before);

    // 1.2 MB in one text: one message, nothing of it queued, still connected.
    QString big;
    const QString line = QStringLiteral("PRIVMSG #c :") + QString(300, QLatin1Char('x')) + QStringLiteral("\r\n");
    while (big.size() < 1'200'000)
        big += line;
    rig.core->SendData(0, big);
    EXPECT_EQ(rig.core->connection(0)->queuedLines(), before);
    EXPECT_EQ(rig.events.filter(QStringLiteral("text|0|SERVERMESSAGES|19|*** The text was not sent")).size(), 1);
    EXPECT_TRUE(rig.core->IsChatConnected(0));
    rig.core->setPace(5, 0);
    rig.core->SendData(0, QStringLiteral("PRIVMSG #c :after"));
    ASSERT_TRUE(fake.waitFor("PRIVMSG #c :after\r\n"));
    EXPECT_TRUE(rig.core->IsChatConnected(0));
}

TEST_F(SendTest, LongMessagesThroughTheCoreAreCut)
{
    rig.core->setPace(5, 0);
    login();
    const QString text = QStringLiteral("word ").repeated(685);
    rig.core->SendData(0, QStringLiteral("PRIVMSG #cards :") + text);
    ASSERT_TRUE(waitUntil([&] { return fake.received.count("\r\n") >= 7; }));
    QString joined;
    for (const QByteArray& l : fake.received.split('\n')) {
        if (l.isEmpty())
            continue;
        // The welcome named the own host.
        EXPECT_LE(l.size() + 1
                      + IrcSplit::prefixBytes(QStringLiteral("ann"), QStringLiteral("~tavikchat"),
                                              QStringLiteral("localhost")),
                  512);
        joined += QString::fromUtf8(l.mid(16, l.size() - 17));
    }
    EXPECT_EQ(joined, text);
}
