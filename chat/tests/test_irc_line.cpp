#include "chat/irc/IrcLine.h"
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
        {"", "", "", {}, false, {s(""), s("")}, "", "", ""},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.line);
        const IrcLine l = parseIrcLine(s(c.line));
        EXPECT_EQ(l.prefix, s(c.prefix));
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
        EXPECT_TRUE(l->trailingAfter(5).isEmpty()); // read as a word: no trailing text left
    }
    EXPECT_EQ(in.trailingAfter(4), QStringLiteral("1700000000"));
}

TEST(LineFramer, SplitsAtEveryLineEndAndHoldsTheRest)
{
    LineFramer f;
    // The welcome split over two chunks is one line.
    EXPECT_TRUE(f.feed(":srv 001 ann :Wel").isEmpty());
    EXPECT_EQ(f.feed("come\r\n"), QList<QByteArray>{":srv 001 ann :Welcome"});
    // PING and 372 in one chunk both come out.
    EXPECT_EQ(f.feed("PING :abc\r\n:srv 372 ann :- hi\r\n"), (QList<QByteArray>{"PING :abc", ":srv 372 ann :- hi"}));
    // LF alone, CR alone, an empty middle line.
    EXPECT_EQ(f.feed("a\nb\rc\r\n\r\nd\r\n"), (QList<QByteArray>{"a", "b", "c", "d"}));
    // A chunk ending in CR then one starting with LF gives no empty line.
    EXPECT_EQ(f.feed("e\r"), QList<QByteArray>{"e"});
    EXPECT_TRUE(f.feed("\n").isEmpty());
    EXPECT_EQ(f.pending(), 0);
}

TEST(LineFramer, CapsAnUnfinishedLine)
{
    LineFramer f;
    const QByteArray block(40 * 1024, 'x');
    EXPECT_TRUE(f.feed(block).isEmpty());
    EXPECT_EQ(f.pending(), block.size());
    EXPECT_TRUE(f.feed(block).isEmpty()); // over 64 KiB: dropped
    EXPECT_EQ(f.pending(), 0);
    EXPECT_EQ(f.takeDropped(), 2 * block.size());
    // The rest of the over-long line is dropped too; the next line comes through whole.
    EXPECT_EQ(f.feed("tail\r\nnext\r\n"), QList<QByteArray>{"next"});
    EXPECT_EQ(f.takeDropped(), 4);
    // Exactly the cap is still held.
    EXPECT_TRUE(f.feed(QByteArray(LineFramer::kMaxPending, 'y')).isEmpty());
    EXPECT_EQ(f.feed("\n").value(0).size(), LineFramer::kMaxPending);
}
