// Messages on the wire: the builder, the Windows-1252 frame text and the framer.

#include "FakeParseContext.h"

#include "session/proto/Framer.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/MessageParser.h"
#include "session/proto/Wire.h"

#include "foundation/random/Mt19937.h"
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

using namespace tavik::session;
using namespace tavik::session::testing;
using proto::Framer;
using proto::MessageBuilder;
using proto::Origin;

namespace {

// Stops at the first NUL, so it suits plain text only. Data with NULs inside must use the overload
// below.
QByteArray bytes(const char* text)
{
    return QByteArray(text);
}

// Takes the length from the view, so NULs inside are kept. The literals need the sv suffix for
// this: "=A\0"sv is three bytes, whereas without it the other overload would give two.
QByteArray bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

using namespace std::string_view_literals;

// Fields come out in the order of the calls. A true flag is written as -1 and a false one as 0. In
// texts the characters = ; % # become %3D %3B %25 %23, so that they cannot be taken for syntax.
TEST(MessageBuilder, WritesFieldsInOrderAndEscapesTexts)
{
    const QString move = MessageBuilder(u"M")
                             .number(u"SP", 0)
                             .word(u"F", u"LIBRARY")
                             .word(u"T", u"HAND")
                             .number(u"I", -3)
                             .flag(u"MALE", true)
                             .flag(u"X", false)
                             .toString();
    EXPECT_EQ(move, QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;I=-3;MALE=-1;X=0"));

    const QString request = MessageBuilder(u"GETPLAYERINDEX", MessageBuilder::CommandForm::CmdKey)
                                .text(u"NAME", QStringLiteral("a=b;c%d#e"))
                                .toString();
    EXPECT_EQ(request, QStringLiteral("CMD=GETPLAYERINDEX;NAME=a%3Db%3Bc%25d%23e"));

    // A word that would break the field syntax is escaped, never written raw.
    const QString odd = MessageBuilder(u"M").word(u"F", u"HAND;C=99").toString();
    // The semicolon and equals sign are escaped, so C=99 remains part of the value of F and does
    // not become a field of its own.
    EXPECT_EQ(odd, QStringLiteral("=M;F=HAND%3BC%3D99"));
}

TEST(MessageBuilder, ParsesBackToTheSameValues)
{
    // Holds the separators, the escape character itself, a quote and a letter outside ASCII, so a
    // missed escape on either side changes the result.
    const QString name = QStringLiteral("Zoë; the \"=#%\" 100%");
    FakeParseContext ctx;
    const auto f = proto::parseMessage(
        MessageBuilder(u"LOADPLAYER").number(u"I", 2).text(u"NAME", name).text(u"EMPTY", QString()).toString(),
        std::nullopt, ctx);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Command, QStringLiteral("LOADPLAYER"));
    EXPECT_EQ(f->I, 2);
    EXPECT_EQ(f->value(QStringLiteral("NAME")), name);
    // An empty text still writes its key, so the receiver can tell an empty field from an absent
    // one.
    EXPECT_TRUE(f->contains(QStringLiteral("EMPTY")));
}

// The accented e becomes byte E9 and the euro sign byte 80. The last character has no place in
// Windows-1252 and becomes a question mark, so that loss shows after decoding as well.
TEST(Wire, FramesAreWindows1252WithOneNul)
{
    const QString name = QStringLiteral("Ren\u00e9e \u20ac5 \u4e16");
    const QByteArray frame = proto::encodeFrame(QStringLiteral("=N;NAME=") + name);
    // The literal is split after \xe9 and \x80 because a hex escape takes in all hex digits that
    // follow; the "e" and the "5" would otherwise become part of the number.
    EXPECT_EQ(frame, bytes("=N;NAME=Ren\xe9" "e \x80" "5 ?\0"sv));
    // decodeFrame is given the text without its closing NUL, as the framer hands messages out,
    // hence the chop.
    EXPECT_EQ(proto::decodeFrame(frame.chopped(1)), QStringLiteral("=N;NAME=Ren\u00e9e \u20ac5 ?"));

    // A NUL that slipped into a message ends it: the rest never becomes a second message.
    const QByteArray cut = proto::encodeFrame(QStringLiteral("=H;T=a") + QChar(u'\0') + QStringLiteral("=KICK"));
    EXPECT_EQ(cut, bytes("=H;T=a\0"sv));
}

// Follows the data through builder, frame, framer, decoder and parser. Byte 0 is the hard one: it
// must leave the builder escaped, because encodeFrame cuts a message at a raw NUL.
TEST(Wire, AllByteValuesSurviveTheWholePath)
{
    QByteArray picture;
    for (int b = 0; b < 256; ++b)
        picture.append(static_cast<char>(b));
    // Picture bytes travel as the characters of their Windows-1252 bytes, escaped.
    const QString message = MessageBuilder(u"PIC")
                                .number(u"I", 1)
                                .text(u"DATA", tavik::platform::Cp1252::decode(picture))
                                .text(u"NAME", QStringLiteral("\u00e9\u20ac\u0416"))
                                .toString();
    const QByteArray wire = proto::encodeFrame(message) + proto::encodeFrame(QStringLiteral("=NEXT"));

    // Arrives in small pieces.
    Framer framer(proto::kFrameCapAfterAuth);
    QList<QByteArray> received;
    // Steps of 7 bytes fall inside messages and escapes, so the framer has to join the pieces. The
    // last piece may be shorter, as mid() stops at the end.
    for (qsizetype at = 0; at < wire.size(); at += 7) {
        const auto r = framer.feed(wire.mid(at, 7));
        ASSERT_FALSE(r.overflow);
        received += r.messages;
    }
    // Must hold before at(0) and at(1) are used below.
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(framer.pendingSize(), 0);

    FakeParseContext ctx;
    const auto f = proto::parseMessage(proto::decodeFrame(received.at(0)), 3, ctx);
    ASSERT_TRUE(f);
    // The received text differs from the sent one just where the Cyrillic letter turned into a
    // question mark. The replacement works on a copy because replace() changes the string it is
    // called on.
    EXPECT_EQ(f->Raw, QString(message).replace(QChar(u'\u0416'), QLatin1Char('?')));
    EXPECT_EQ(tavik::platform::Cp1252::encode(f->value(QStringLiteral("DATA"))), picture);
    EXPECT_EQ(f->value(QStringLiteral("NAME")), QStringLiteral("\u00e9\u20ac?"));
    EXPECT_EQ(proto::decodeFrame(received.at(1)), QStringLiteral("=NEXT"));
}

struct Feed {
    QList<QByteArray> messages;
    bool overflow = false;
};

// Feeds the chunks in order and joins the results. An overflow in one chunk stays set in the sum.
// The framer belongs to the caller, who can still ask for its pending size afterwards.
Feed feedAll(Framer& framer, const QList<QByteArray>& chunks)
{
    Feed out;
    for (const QByteArray& chunk : chunks) {
        const auto r = framer.feed(chunk);
        out.messages += r.messages;
        out.overflow = out.overflow || r.overflow;
    }
    return out;
}

TEST(Framer, SplitsAtEachNulAndKeepsTheTail)
{
    struct Case {
        const char* what;
        QList<QByteArray> chunks;
        QList<QByteArray> messages;
        // Bytes left in the framer after the last chunk: for "=D;X" without a NUL that is 4.
        qsizetype pending;
    };
    const Case cases[] = {
        {"one message in two parts", {bytes("=H;T=he"), bytes("llo\0"sv)}, {bytes("=H;T=hello")}, 0},
        {"nothing before the NUL", {bytes("=H;T=he")}, {}, 7},
        {"three and an incomplete fourth", {bytes("=A\0=B\0=C\0=D;X"sv)}, {bytes("=A"), bytes("=B"), bytes("=C")}, 4},
        {"a lone NUL is an empty message", {bytes("\0"sv)}, {QByteArray()}, 0},
        {"keep-alives between messages", {bytes("\0=A\0\0"sv)}, {QByteArray(), bytes("=A"), QByteArray()}, 0},
        {"the NUL alone in its own chunk", {bytes("=A"), bytes("\0"sv)}, {bytes("=A")}, 0},
        {"empty chunks change nothing", {QByteArray(), bytes("=A\0"sv), QByteArray()}, {bytes("=A")}, 0},
    };
    for (const Case& c : cases) {
        // A cap of 64 is far above the longest case, so overflow plays no part here, and a new
        // framer keeps one case from leaving its tail to the next.
        Framer framer(64);
        const Feed f = feedAll(framer, c.chunks);
        EXPECT_EQ(f.messages, c.messages) << c.what;
        EXPECT_FALSE(f.overflow) << c.what;
        EXPECT_EQ(framer.pendingSize(), c.pending) << c.what;
    }
}

TEST(Framer, CapOnTheKeptTail)
{
    constexpr qsizetype cap = 16;
    {
        Framer framer(cap);
        // The cap itself is still allowed: 16 bytes fit into a cap of 16, and the NUL that ends
        // them does not count.
        EXPECT_FALSE(framer.feed(QByteArray(cap, 'x')).overflow);
        EXPECT_EQ(framer.pendingSize(), cap);
        // The message of exactly the cap is handed out once its NUL comes.
        const auto r = framer.feed(bytes("\0"sv));
        EXPECT_EQ(r.messages, QList<QByteArray>{QByteArray(cap, 'x')});
    }
    {
        Framer framer(cap);
        // 15 bytes are kept, then two more make 17, one over the cap.
        EXPECT_FALSE(framer.feed(QByteArray(cap - 1, 'x')).overflow);
        const auto r = framer.feed(bytes("yz"));
        EXPECT_TRUE(r.overflow);
        EXPECT_TRUE(framer.overflowed());
        EXPECT_EQ(framer.pendingSize(), 0); // the over-long data is not kept
        // Once over the cap the framer hands out nothing until reset.
        const auto later = framer.feed(bytes("\0=A\0"sv));
        EXPECT_TRUE(later.overflow);
        EXPECT_TRUE(later.messages.isEmpty());
        // Clears the overflow state, after which messages are handed out again.
        framer.reset();
        EXPECT_EQ(framer.feed(bytes("=A\0"sv)).messages, QList<QByteArray>{bytes("=A")});
    }
    {
        // Complete messages in front of an over-cap tail are still handed out, in order.
        Framer framer(cap);
        QByteArray chunk = bytes("=A\0=B\0"sv);
        chunk += QByteArray(cap + 1, 'x');
        const auto r = framer.feed(chunk);
        EXPECT_EQ(r.messages, (QList<QByteArray>{bytes("=A"), bytes("=B")}));
        EXPECT_TRUE(r.overflow);
    }
    {
        // A complete message longer than the cap counts like an over-cap tail, however it arrives.
        Framer framer(cap);
        QByteArray chunk = bytes("=A\0"sv);
        chunk += QByteArray(cap + 1, 'x');
        chunk += bytes("\0=C\0"sv);
        const auto r = framer.feed(chunk);
        // "=A" was complete before the 17 bytes and is delivered. "=C" comes after them and is
        // dropped, although it is short and complete.
        EXPECT_EQ(r.messages, QList<QByteArray>{bytes("=A")});
        EXPECT_TRUE(r.overflow);
    }
    {
        // The owner raises the cap after authentication.
        Framer framer(proto::kFrameCapBeforeAuth);
        EXPECT_FALSE(framer.feed(QByteArray(proto::kFrameCapBeforeAuth, 'x')).overflow);
        // Raising the cap keeps the bytes already waiting. The next 100 would go over the old cap
        // but fit the new one, and both parts are counted together.
        framer.setCap(proto::kFrameCapAfterAuth);
        EXPECT_FALSE(framer.feed(QByteArray(100, 'x')).overflow);
        EXPECT_EQ(framer.pendingSize(), proto::kFrameCapBeforeAuth + 100);
    }
}

} // namespace

namespace {

TEST(Framer, AnyChunkingGivesTheSameMessages)
{
    // A stream of short messages and keep-alives, cut into chunks of every size from 1 to 9.
    tavik::foundation::Mt19937 generator(7);
    QByteArray stream;
    QList<QByteArray> expected;
    for (int m = 0; m < 200; ++m) {
        QByteArray message;
        // Lengths run from 0 to 11, where 0 stands for a keep-alive. The bytes are drawn from 1 to
        // 255, since a NUL inside would split the message and spoil the expected list.
        const int length = generator.randomNumber(12);
        for (int i = 0; i < length; ++i)
            message.append(static_cast<char>(1 + generator.randomNumber(255)));
        expected.append(message);
        stream += message;
        stream.append('\0');
    }
    for (int chunk = 1; chunk <= 9; ++chunk) {
        // The longest message has 11 bytes, so a cap of 16 is never reached, however the stream is
        // cut.
        Framer framer(16);
        const Feed f = [&] {
            QList<QByteArray> chunks;
            for (qsizetype at = 0; at < stream.size(); at += chunk)
                chunks.append(stream.mid(at, chunk));
            return feedAll(framer, chunks);
        }();
        EXPECT_FALSE(f.overflow) << chunk;
        EXPECT_EQ(f.messages, expected) << chunk;
        // The stream ends with a NUL, so nothing may be left waiting.
        EXPECT_EQ(framer.pendingSize(), 0) << chunk;
    }
}

TEST(MessageParse, ArbitraryTextNeverBreaksTheParser)
{
    // Peer text is anything; the parser must take it whole. Built from the characters that
    // matter to the grammar and the keys with a meaning.
    const QStringList parts{QStringLiteral(";"), QStringLiteral("="), QStringLiteral("%"), QStringLiteral("%2"),
                            QStringLiteral("CMD"), QStringLiteral("C"), QStringLiteral("I"), QStringLiteral("B"),
                            QStringLiteral("TI"), QStringLiteral("MALE"), QStringLiteral("VER"),
                            QStringLiteral("MAXPLAYER"), QStringLiteral("MAXSPECTATOR"), QStringLiteral("-"),
                            QStringLiteral("99999"), QStringLiteral("7"), QStringLiteral("\u20ac"), QString(QChar(u'\0'))};
    tavik::foundation::Mt19937 generator(11);
    // One context serves all rounds, so limits set by one message are still in force when the next
    // is parsed.
    FakeParseContext ctx;
    ctx.alerted = true;
    ctx.activeVersion = QStringLiteral("1.3.533");
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int pieces = generator.randomNumber(14);
        for (int i = 0; i < pieces; ++i)
            text += parts.at(generator.randomNumber(int(parts.size())));
        // Odd rounds parse as origin -1 and even ones as origin 3, so both kinds of sender meet
        // the random text.
        const auto f = proto::parseMessage(text, round % 2 ? Origin(-1) : Origin(3), ctx);
        // Empty text, which comes up when no piece is drawn, is the one input without a result.
        // Anything else must parse, even a lone "%" or a NUL.
        ASSERT_EQ(f.has_value(), !text.isEmpty());
        if (f) {
            EXPECT_EQ(f->Raw, text);
        }
        // Checked after each message, because MAXPLAYER and MAXSPECTATOR can arrive with values
        // such as 99999, a bare minus or nothing. The player limit must stay within 1 to 9 and the
        // spectator limit within 0 to 32.
        const model::TableState& t = ctx.tableState;
        ASSERT_GE(t.MaxPlayerIndex(), 1);
        ASSERT_LE(t.MaxPlayerIndex(), 9);
        ASSERT_GE(t.MaxSpectatorIndex(), 0);
        ASSERT_LE(t.MaxSpectatorIndex(), 32);
    }
}

} // namespace
