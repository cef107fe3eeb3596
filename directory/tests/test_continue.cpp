/*
 * Checks that a long CTCP reply cut by ContinueCodec::split comes back whole from a Reassembler. A
 * payload goes through split with a wire encoder, the clock and the last id used; linesOf cuts the
 * result at CRLF, ctcpText strips header and markers, and received feeds the rest to a fresh
 * Reassembler until it reports Complete. The id tells which form split chose: 0 for one plain
 * NOTICE, otherwise the number shared by the chunks and their closing DONE. The later tests skip
 * the codec and feed hand-written CONTINUE texts to check joining, caps and eviction.
 */
#include "directory/ContinueCodec.h"
#include "directory/Reassembler.h"

#include "chat/irc/IrcText.h"

#include <gtest/gtest.h>

using namespace tavik::directory;
using tavik::chat::LineEncoding;
using tavik::chat::IrcText::encode;

namespace {

const QChar kMark(1);
const qint64 kNow = 1117030000;

// The encoder decides how many bytes a character costs on a line: the euro sign takes one here and
// three in utf8().
QByteArray cp1252(const QString& line)
{
    return encode(line, LineEncoding::Cp1252);
}

QByteArray utf8(const QString& line)
{
    return line.toUtf8();
}

QStringList linesOf(const ContinueCodec::Split& split)
{
    return split.lines.split(QStringLiteral("\r\n"));
}

// The CTCP text of a line "NOTICE nick :\x01...\x01", without its markers.
QString ctcpText(const QString& line)
{
    // The first " :" is the one that ends the header, since a nick holds no blank; a later " :" in
    // the payload stays in the text.
    QString text = line.mid(line.indexOf(QStringLiteral(" :")) + 2);
    text.remove(kMark);
    return text;
}

// The payload as the other side gets it: a single NOTICE as it is, chunks through a reassembler.
QString received(const ContinueCodec::Split& split)
{
    if (split.id == 0)
        return ctcpText(split.lines);
    Reassembler joiner;
    for (const QString& line : linesOf(split)) {
        // The sender's name is arbitrary but must be the same for each chunk, because buffers are
        // kept per network, nick and id.
        const Reassembler::Result r = joiner.feed(0, QStringLiteral("ann"), ctcpText(line));
        if (r.outcome == Reassembler::Outcome::Complete)
            return r.text;
        EXPECT_EQ(r.outcome, Reassembler::Outcome::Consumed) << line.toStdString();
    }
    // The failure is recorded here because the empty result alone could satisfy a caller that
    // expects an empty text.
    ADD_FAILURE() << "no DONE line";
    return {};
}

} // namespace

TEST(ContinueCodec, OneNoticeUpToTheMessageLengthThenChunksEndingInDone)
{
    // The limit for a single NOTICE counts the payload alone: 244 characters still go as one,
    // although header and markers bring the line to 258.
    const QString fits(244, QLatin1Char('a'));
    const auto one = ContinueCodec::split(QStringLiteral("bob"), fits, 245, kNow, 0, cp1252);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->id, 0);
    EXPECT_EQ(one->lines, QStringLiteral("NOTICE bob :\x01") + fits + kMark);

    const QString longer = fits + QLatin1Char('z');
    const auto split = ContinueCodec::split(QStringLiteral("bob"), longer, 245, kNow, 0, cp1252);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->id, kNow);
    const QStringList lines = linesOf(*split);
    ASSERT_EQ(lines.size(), 3);
    // The literal is broken after \x01 because a hex escape takes every hex digit that follows,
    // and the C of CONTINUE is one.
    const QString head = QStringLiteral("NOTICE bob :\x01"
                                        "CONTINUE 1117030000 ");
    // The first chunk fills its line to one byte below the message length.
    EXPECT_EQ(lines[0].size(), 244);
    EXPECT_TRUE(lines[0].startsWith(head));
    // The header takes 33 characters and the closing marker 1, so the first chunk carries 210 of
    // the 245; this line must hold the other 35, ending in z.
    EXPECT_EQ(lines[1], head + longer.mid(lines[0].size() - head.size() - 1) + kMark);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("z\x01")));
    EXPECT_EQ(lines[2], QStringLiteral("NOTICE bob :\x01"
                                       "CONTINUE 1117030000 DONE\x01"));
}

TEST(ContinueCodec, IdsNeverRepeatWithinOneSecond)
{
    const QString payload(600, QLatin1Char('x'));
    qint64 last = 0;
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        const auto split = ContinueCodec::split(QStringLiteral("bob"), payload, 245, kNow, last, cp1252);
        ASSERT_TRUE(split);
        ids << split->id;
        // The caller has to hand the last id back for the next split. With the clock still at
        // kNow, a last id of kNow gives kNow + 1.
        last = split->id;
    }
    EXPECT_EQ(ids, (QList<qint64>{kNow, kNow + 1, kNow + 2}));
    // A later second starts from the clock again.
    EXPECT_EQ(ContinueCodec::split(QStringLiteral("bob"), payload, 245, kNow + 10, last, cp1252)->id, kNow + 10);
}

// Every payload comes back equal, whatever its length and characters, and no line passes the
// message length in the wire's bytes.
TEST(ContinueCodec, SplitThenJoinGivesThePayloadBack)
{
    const QString pieces = QStringLiteral("ab:c %d\u00e9f \u20ac ");
    const struct {
        const char* name;
        ContinueCodec::WireEncoder encoder;
        QString extra; // characters only this wire carries
    } wires[] = {{"cp1252", cp1252, QString()}, {"utf8", utf8, QStringLiteral("\u4e2d\U0001D11E")}};
    for (const auto& wire : wires) {
        const QString alphabet = pieces + wire.extra;
        for (int length : {0, 1, 200, 244, 245, 246, 500, 1000, 2999, 3000}) {
            QString payload;
            for (int i = 0; payload.size() < length; ++i)
                payload += alphabet.at(i % alphabet.size());
            payload.truncate(length);
            // Half a surrogate pair has no UTF-8 form and could not come back equal. This happens
            // at length 2999 on the utf8 wire: its alphabet has 15 units, and the last index,
            // 2998, falls on unit 13, the high half.
            if (payload.size() && payload.back().isHighSurrogate())
                payload.chop(1);
            const auto split = ContinueCodec::split(QStringLiteral("bob"), payload, 245, kNow, 0, wire.encoder);
            ASSERT_TRUE(split) << wire.name << length;
            EXPECT_EQ(received(*split), payload) << wire.name << " " << length;
            if (split->id != 0) {
                // Measured in encoded bytes with header and markers included. A single NOTICE is
                // left out because its whole line may be longer than 244.
                for (const QString& line : linesOf(*split))
                    EXPECT_LE(wire.encoder(line).size(), 244) << wire.name << " " << length;
            }
        }
    }
}

// A chunk must never begin with "DONE " (it would read as the end): the cut before it moves.
TEST(ContinueCodec, AChunkNeverReadsAsTheEnd)
{
    const QString head = QStringLiteral("NOTICE bob :\x01"
                                        "CONTINUE 1117030000 \x01");
    const int room = 244 - int(head.size());
    for (const QString& tail : {QStringLiteral("DONE and more"), QStringLiteral("DONE")}) {
        const QString payload = QString(room, QLatin1Char('a')) + tail;
        const auto split = ContinueCodec::split(QStringLiteral("bob"), payload, 245, kNow, 0, cp1252);
        ASSERT_TRUE(split);
        EXPECT_EQ(received(*split), payload) << tail.toStdString();
    }
    // Only a payload that itself begins so cannot be helped: its first chunk ends the message.
    const auto first = ContinueCodec::split(
        QStringLiteral("bob"), QStringLiteral("DONE ") + QString(300, QLatin1Char('a')), 245, kNow, 0, cp1252);
    ASSERT_TRUE(first);
    // The first chunk's third word is DONE, so the joiner completes at once with nothing collected
    // and the text is empty.
    EXPECT_EQ(received(*first), QString());
}

// A payload's line ends, NULs and markers never reach the wire: no second IRC line, no early end
// of the CTCP text, whether it goes as one NOTICE or in chunks.
TEST(ContinueCodec, APayloadCannotBreakItsLines)
{
    const QString bad = QStringLiteral("a\r\nQUIT :x\x01" "b") + QChar(0) + QStringLiteral("c\n");
    const auto one = ContinueCodec::split(QStringLiteral("bob"), bad, 245, kNow, 0, cp1252);
    ASSERT_TRUE(one);
    // The forbidden characters are dropped and not replaced, so the words on either side close up:
    // a and QUIT become aQUIT.
    EXPECT_EQ(one->lines, QStringLiteral("NOTICE bob :\x01"
                                         "aQUIT :xbc\x01"));

    // With 210 payload characters to a line, 300 of filler put the bad characters inside the
    // second chunk, away from both ends of the message.
    const QString filler(300, QLatin1Char('f'));
    const auto split = ContinueCodec::split(QStringLiteral("bob"), filler + bad + filler, 245, kNow, 0, cp1252);
    ASSERT_TRUE(split);
    for (const QString& line : linesOf(*split)) {
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')) || line.contains(QChar(0)))
            << line.toStdString();
        // Exactly the opening and the closing marker; a third would end the CTCP text early for
        // the receiver.
        EXPECT_EQ(line.count(kMark), 2) << line.toStdString();
    }
    EXPECT_EQ(received(*split), filler + QStringLiteral("aQUIT :xbc") + filler);
}

TEST(ContinueCodec, ANickLeavingNoRoomFails)
{
    // The nick alone is longer than the 244 bytes of a chunk line, so no payload character would
    // fit and split has to report an error.
    EXPECT_FALSE(
        ContinueCodec::split(QString(260, QLatin1Char('n')), QString(300, QLatin1Char('a')), 245, kNow, 0, cp1252));
}

namespace {

struct Fed {
    int network;
    const char* nick;
    const char* text;
};

// Feeds the lines; the texts of the completed messages, in order.
QStringList feedAll(Reassembler& joiner, std::initializer_list<Fed> lines)
{
    // Consumed feeds add nothing, and passed texts get a prefix, so one list shows both what came
    // out and by which way.
    QStringList done;
    for (const Fed& f : lines) {
        const auto r = joiner.feed(f.network, QString::fromLatin1(f.nick), QString::fromLatin1(f.text));
        if (r.outcome == Reassembler::Outcome::Complete)
            done << r.text;
        else if (r.outcome == Reassembler::Outcome::Pass)
            done << QStringLiteral("pass:") + r.text;
    }
    return done;
}

} // namespace

TEST(Reassembler, JoinsChunksByNetworkSenderAndId)
{
    const struct {
        const char* name;
        std::initializer_list<Fed> lines;
        QStringList expected;
    } cases[] = {
        {"chunks join without a separator, inner blanks kept",
         {{0, "bob", "CONTINUE 7 SERVER LIST a "}, {0, "bob", "CONTINUE 7 b  c"}, {0, "bob", "CONTINUE 7 DONE"}},
         {"SERVER LIST a b  c"}},
        {"a DONE never seen gives nothing", {{0, "bob", "CONTINUE 8 DONE"}}, {""}},
        {"two senders with one id stay apart",
         {{0, "bob", "CONTINUE 9 from bob"},
          {0, "cat", "CONTINUE 9 from cat"},
          {0, "bob", "CONTINUE 9 DONE"},
          {0, "cat", "CONTINUE 9 DONE"}},
         {"from bob", "from cat"}},
        {"two networks with one id stay apart",
         {{0, "bob", "CONTINUE 9 zero"}, {1, "bob", "CONTINUE 9 one"}, {1, "bob", "CONTINUE 9 DONE"}},
         {"one"}},
        {"the sender's nick is folded",
         {{0, "Bob", "CONTINUE 3 x"}, {0, "bob", "CONTINUE 3 y"}, {0, "BOB", "CONTINUE 3 DONE"}},
         {"xy"}},
        {"DONE removes: a later chunk starts a new message",
         {{0, "bob", "CONTINUE 4 first"},
          {0, "bob", "CONTINUE 4 DONE"},
          {0, "bob", "CONTINUE 4 second"},
          {0, "bob", "CONTINUE 4 DONE"}},
         {"first", "second"}},
        {"CONTINUE in another case is an ordinary text",
         {{0, "bob", "continue 5 x"}, {0, "bob", "VERSION"}},
         {"pass:continue 5 x", "pass:VERSION"}},
        {"the third word decides DONE",
         {{0, "bob", "CONTINUE 6 DONEX"}, {0, "bob", "CONTINUE 6 DONE later"}},
         {"DONEX"}},
    };
    for (const auto& c : cases) {
        // A new joiner for each case, since the cases reuse ids and one of them leaves a buffer
        // open.
        Reassembler joiner;
        EXPECT_EQ(feedAll(joiner, c.lines), c.expected) << c.name;
    }
}

TEST(Reassembler, CapsMessagesAndOpenBuffers)
{
    Reassembler joiner;
    // One message past its cap is dropped whole: its further chunks and its DONE give nothing.
    const QString big = QStringLiteral("CONTINUE 1 ") + QString(Reassembler::kMaxMessageChars, QLatin1Char('a'));
    EXPECT_EQ(joiner.feed(0, QStringLiteral("bob"), big).outcome, Reassembler::Outcome::Consumed);
    joiner.feed(0, QStringLiteral("bob"), QStringLiteral("CONTINUE 1 b"));
    joiner.feed(0, QStringLiteral("bob"), QStringLiteral("CONTINUE 1 c"));
    // The first chunk already has kMaxMessageChars characters, so b takes the message past the
    // cap. Had c opened a new buffer under the same id, this DONE would return c.
    EXPECT_EQ(joiner.feed(0, QStringLiteral("bob"), QStringLiteral("CONTINUE 1 DONE")).text, QString());

    // A network keeps its newest open messages; the oldest goes first.
    for (int id = 100; id < 100 + Reassembler::kMaxOpenPerNetwork + 1; ++id)
        joiner.feed(0, QStringLiteral("bob"), QStringLiteral("CONTINUE %1 m%1").arg(id));
    joiner.feed(1, QStringLiteral("bob"), QStringLiteral("CONTINUE 100 other"));
    // The loop opened one message more than the limit, so id 100 was evicted. Its DONE then gives
    // an empty text, while 101 still returns m101, which shows that only the oldest went.
    EXPECT_EQ(joiner.openCount(0), Reassembler::kMaxOpenPerNetwork);
    EXPECT_EQ(joiner.feed(0, QStringLiteral("bob"), QStringLiteral("CONTINUE 100 DONE")).text, QString());
    EXPECT_EQ(joiner.feed(0, QStringLiteral("bob"), QStringLiteral("CONTINUE 101 DONE")).text, QStringLiteral("m101"));

    // A closed connection takes its network's buffers only.
    joiner.dropNetwork(0);
    EXPECT_EQ(joiner.openCount(0), 0);
    // Id 100 was also open on network 1; neither the eviction nor the drop on network 0 may touch
    // it.
    EXPECT_EQ(joiner.feed(1, QStringLiteral("bob"), QStringLiteral("CONTINUE 100 DONE")).text, QStringLiteral("other"));
}
