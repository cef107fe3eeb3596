#include "chat/irc/IrcLine.h"
#include "chat/irc/IrcText.h"
#include "chat/irc/LineFramer.h"

#include <gtest/gtest.h>

using namespace tavik::chat;

namespace {

struct TokenCase {
    const char* line;
    const char* prefix;
    const char* command;
    QStringList params;
    bool trailing;
    QStringList words;     // middle words
    const char* trailingText;
    const char* nick;
    const char* address;
};

QString s(const char* text) { return QString::fromUtf8(text); }

QList<QByteArray> lines(const FramedLines& f)
{
    QList<QByteArray> out;
    for (qsizetype i = 0; i < f.size(); ++i)
        out.append(f.at(i).toByteArray());
    return out;
}

} // namespace

TEST(IrcLine, TokenizesBothDialects)
{
    const TokenCase cases[] = {
        // ngircd
        {":127.0.0.1 001 ann :Welcome to the Internet Relay Network ann!~tavikchat@localhost", "127.0.0.1", "001",
         {s("ann"), s("Welcome to the Internet Relay Network ann!~tavikchat@localhost")}, true,
         {s("127.0.0.1"), s("001"), s("ann")}, "Welcome to the Internet Relay Network ann!~tavikchat@localhost", "127.0.0.1", ""},
        {":127.0.0.1 324 ann #cards +lnt 10", "127.0.0.1", "324", {s("ann"), s("#cards"), s("+lnt"), s("10")}, false,
         {s("127.0.0.1"), s("324"), s("ann"), s("#cards"), s("+lnt"), s("10")}, "", "127.0.0.1", ""},
        {":bob!~bob@::1 JOIN :#cards", "bob!~bob@::1", "JOIN", {s("#cards")}, true, {s("bob!~bob@::1"), s("JOIN")}, "#cards",
         "bob", "~bob@::1"},
        // inspircd: ":" before every last parameter
        {":irc.example 324 ann #cards :+nt", "irc.example", "324", {s("ann"), s("#cards"), s("+nt")}, true,
         {s("irc.example"), s("324"), s("ann"), s("#cards")}, "+nt", "irc.example", ""},
        {":bob!bob@2001:db8::5 MODE #cards +o :ann", "bob!bob@2001:db8::5", "MODE", {s("#cards"), s("+o"), s("ann")}, true,
         {s("bob!bob@2001:db8::5"), s("MODE"), s("#cards"), s("+o")}, "ann", "bob", "bob@2001:db8::5"},
        {"SILENCE +bob!*@*", "", "SILENCE", {s("+bob!*@*")}, false, {s(""), s("SILENCE"), s("+bob!*@*")}, "", "", ""},
        // no ":" at all, missing params, extra blanks, trailing holding ":" and " :"
        {"PING", "", "PING", {}, false, {s(""), s("PING")}, "", "", ""},
        {":srv  NOTICE   ann  :a :b c ", "srv", "NOTICE", {s("ann"), s("a :b c ")}, true, {s("srv"), s("NOTICE"), s("ann")},
         "a :b c ", "srv", ""},
        {":srv 005 ann :", "srv", "005", {s("ann"), s("")}, true, {s("srv"), s("005"), s("ann")}, "", "srv", ""},
        // IRCv3 tags are dropped; "nick@host" gives nick and host
        {"@time=2024-01-01T00:00:00Z;msgid=x :bob!b@h PRIVMSG #t :hi", "bob!b@h", "PRIVMSG", {s("#t"), s("hi")}, true,
         {s("bob!b@h"), s("PRIVMSG"), s("#t")}, "hi", "bob", "b@h"},
        {"@a=b  PING :x", "", "PING", {s("x")}, true, {s(""), s("PING")}, "x", "", ""},
        {":coolguy@127.0.0.1 PRIVMSG #t :hi", "coolguy@127.0.0.1", "PRIVMSG", {s("#t"), s("hi")}, true,
         {s("coolguy@127.0.0.1"), s("PRIVMSG"), s("#t")}, "hi", "coolguy", "127.0.0.1"},
        {"", "", "", {}, false, {s(""), s("")}, "", "", ""},
    };
    // One line tokenized over and over, as the core does, must read as a fresh one each time.
    IrcLine reused;
    QStringList previous;
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.line);
        const IrcLine l = parseIrcLine(s(c.line));
        reused.raw = s(c.line);
        const QStringList held = reused.params; // a copy kept from the line before stays as it was
        tokenizeIrcLine(reused);
        EXPECT_EQ(reused.prefix(), l.prefix());
        EXPECT_EQ(reused.command, l.command);
        EXPECT_EQ(reused.known, l.known);
        EXPECT_EQ(reused.numeric, l.numeric);
        EXPECT_EQ(reused.params, l.params);
        EXPECT_EQ(reused.hasTrailing, l.hasTrailing);
        EXPECT_EQ(reused.sourceNick, l.sourceNick);
        EXPECT_EQ(reused.sourceAddress, l.sourceAddress);
        EXPECT_EQ(held, previous);
        previous = l.params;
        EXPECT_EQ(l.prefix(), s(c.prefix));
        EXPECT_EQ(l.command, s(c.command));
        EXPECT_EQ(l.params, c.params);
        EXPECT_EQ(l.hasTrailing, c.trailing);
        QStringList words;
        for (int i = 0; i < l.wordCount(); ++i)
            words.append(l.word(i));
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(l.trailing(), s(c.trailingText));
        EXPECT_EQ(l.sourceNick, s(c.nick));
        EXPECT_EQ(l.sourceAddress, s(c.address));
        EXPECT_TRUE(l.word(-1).isEmpty());
        EXPECT_TRUE(l.word(99).isEmpty());
    }
}

TEST(IrcLine, PositionalReadsIgnoreTheColon)
{
    const IrcLine ng = parseIrcLine(QStringLiteral(":srv 333 ann #cards bob 1700000000"));
    const IrcLine in = parseIrcLine(QStringLiteral(":srv 333 ann #cards bob :1700000000"));
    for (const IrcLine* l : {&ng, &in}) {
        EXPECT_EQ(l->arg(3), QStringLiteral("#cards"));
        EXPECT_EQ(l->arg(5), QStringLiteral("1700000000"));
        EXPECT_TRUE(l->arg(6).isEmpty());
        EXPECT_TRUE(l->lastParam(5).isEmpty()); // read as a word: no text left
        EXPECT_EQ(l->lastParam(4), QStringLiteral("1700000000"));
    }
    // The last parameter is the text with or without its ":".
    EXPECT_EQ(parseIrcLine(QStringLiteral(":a!b@c PRIVMSG #c oneword")).lastParam(2), QStringLiteral("oneword"));
    EXPECT_TRUE(parseIrcLine(QStringLiteral(":a!b@c PRIVMSG #c")).lastParam(2).isEmpty());
}

TEST(LineFramer, SplitsAtEveryLineEndAndHoldsTheRest)
{
    LineFramer f;
    // The welcome split over two chunks is one line.
    EXPECT_EQ(f.feed(":srv 001 ann :Wel").size(), 0);
    EXPECT_EQ(lines(f.feed("come\r\n")), QList<QByteArray>{":srv 001 ann :Welcome"});
    // PING and 372 in one chunk both come out.
    EXPECT_EQ(lines(f.feed("PING :abc\r\n:srv 372 ann :- hi\r\n")), (QList<QByteArray>{"PING :abc", ":srv 372 ann :- hi"}));
    // LF alone, CR alone, an empty middle line.
    EXPECT_EQ(lines(f.feed("a\nb\rc\r\n\r\nd\r\n")), (QList<QByteArray>{"a", "b", "c", "d"}));
    // A chunk ending in CR then one starting with LF gives no empty line.
    EXPECT_EQ(lines(f.feed("e\r")), QList<QByteArray>{"e"});
    EXPECT_EQ(f.feed("\n").size(), 0);
    EXPECT_EQ(f.pending(), 0);
}

TEST(LineFramer, CapsEveryLine)
{
    LineFramer f;
    const QByteArray block(40 * 1024, 'x');
    EXPECT_EQ(f.feed(block).size(), 0);
    EXPECT_EQ(f.pending(), block.size());
    EXPECT_EQ(f.feed(block).size(), 0); // over 64 KiB unfinished: dropped
    EXPECT_EQ(f.pending(), 0);
    EXPECT_EQ(f.takeDroppedLines(), 1);
    // The rest of the over-long line is dropped too, and not counted again.
    EXPECT_EQ(lines(f.feed("tail\r\nnext\r\n")), QList<QByteArray>{"next"});
    EXPECT_EQ(f.takeDroppedLines(), 0);
    // A complete 100 KiB line inside one chunk is dropped as one line; its neighbours stay.
    EXPECT_EQ(lines(f.feed("a\r\n" + QByteArray(100 * 1024, 'z') + "\r\nb\r\n")), (QList<QByteArray>{"a", "b"}));
    EXPECT_EQ(f.takeDroppedLines(), 1);
    // The start of a line held from an earlier chunk counts towards the cap.
    EXPECT_EQ(f.feed(QByteArray(60 * 1024, 'w')).size(), 0);
    EXPECT_EQ(lines(f.feed(QByteArray(8 * 1024, 'w') + "\r\nafter\r\n")), QList<QByteArray>{"after"});
    EXPECT_EQ(f.takeDroppedLines(), 1);
    // Exactly the cap is still a line.
    EXPECT_EQ(f.feed(QByteArray(LineFramer::kMaxLine, 'y')).size(), 0);
    EXPECT_EQ(f.feed("\n").at(0).size(), LineFramer::kMaxLine);
}

TEST(IrcText, DecodesUtf8WhenValidElseWindows1252)
{
    const struct {
        QByteArray in;
        QString out;
    } cases[] = {
        {"plain", QStringLiteral("plain")},
        {"Gr\xc3\xbc\xc3\x9f" "e", QStringLiteral("Grüße")},
        {"caf\xe9", QStringLiteral("café")},
        {"\x80 \x93quoted\x94", QStringLiteral("€ “quoted”")},
        {"bad \xc0\xaf overlong", QString::fromUtf8("bad \xc3\x80\xc2\xaf overlong")}, // overlong "/" is not UTF-8
        {"surrogate \xed\xa0\x80", QString::fromUtf8("surrogate \xc3\xad\xc2\xa0\xe2\x82\xac")},
        {"cut \xe2\x82", QString::fromUtf8("cut \xc3\xa2\xe2\x80\x9a")},
        {QByteArray("a\0b\0", 4), QStringLiteral("ab")},
        // Past the first 16 bytes (read 16 at a time): plain, Windows-1252, UTF-8 and NUL.
        {"0123456789abcdef0123456789", QStringLiteral("0123456789abcdef0123456789")},
        {"0123456789abcdef caf\xe9", QStringLiteral("0123456789abcdef café")},
        {"0123456789abcdefGr\xc3\xbc\xc3\x9f" "e 0123456789", QStringLiteral("0123456789abcdefGrüße 0123456789")},
        {QByteArray("0123456789abcdef0123\0" "456789abcdef", 33), QStringLiteral("0123456789abcdef0123456789abcdef")},
    };
    // The receive path decodes every line into one text; a copy of the line before stays as it was.
    QString reused = QStringLiteral("a longer text left over from the line before this one");
    for (const auto& c : cases) {
        EXPECT_EQ(IrcText::decode(c.in), c.out) << c.in.toHex().constData();
        const QString before = reused;
        const QString beforeText = QString(before.constData(), before.size());
        IrcText::decodeInto(c.in, reused);
        EXPECT_EQ(reused, c.out) << c.in.toHex().constData();
        EXPECT_EQ(before, beforeText);
    }
}

TEST(IrcText, EncodesWindows1252WhenItFitsElseUtf8)
{
    EXPECT_EQ(IrcText::encode(QStringLiteral("é"), LineEncoding::Auto), QByteArray("\xe9"));
    EXPECT_EQ(IrcText::encode(QStringLiteral("€"), LineEncoding::Auto), QByteArray("\x80"));
    EXPECT_EQ(IrcText::encode(QStringLiteral("Ж"), LineEncoding::Auto), QByteArray("\xd0\x96"));
    EXPECT_EQ(IrcText::encode(QStringLiteral("é Ж"), LineEncoding::Auto), QByteArray("\xc3\xa9 \xd0\x96"));
    EXPECT_EQ(IrcText::encode(QStringLiteral("é Ж"), LineEncoding::Cp1252), QByteArray("\xe9 ?"));
}
