/*
 * Checks the text of outgoing IRC lines, as pairs of a composed line and the result wanted. The
 * composing functions first drop CR, LF and NUL from their arguments and then look at the words:
 * one that must stand alone is refused if it is empty or has a blank in it, and the refused line
 * is an empty string. Trailing texts are less strict and may be empty or hold blanks and colons.
 */
#include "chat/irc/IrcCompose.h"

#include <gtest/gtest.h>

using namespace tavik::chat;

// Every composed line is one line, and a parameter that would shift the words refuses the line.
TEST(IrcCompose, CleansTextsAndRefusesBrokenWords)
{
    // The NUL is built from a QChar, because a string made from a plain literal would end before
    // it.
    const QString cr = QStringLiteral("\r"), lf = QStringLiteral("\n"), nul = QString(QChar(0));
    // Cleaning before checking decides several cases. A target of only CR and LF becomes empty and
    // is refused, while "#a\r\nQUIT" becomes the single word "#aQUIT" and passes. In the same way
    // "pw\r\nQUIT" stays inside one IDENTIFY line. A comma is no blank, so "#a,#b" is one
    // parameter. The results have no line end, since that is added when the line is sent.
    const struct {
        QString composed;
        const char* expected; // "" : refused
    } cases[] = {
        {IrcCompose::privmsg(QStringLiteral("#c"), QStringLiteral("hi")), "PRIVMSG #c :hi"},
        // A ':' first in the trailing text stays text; blanks in it are fine.
        {IrcCompose::privmsg(QStringLiteral("#c"), QStringLiteral(":) a :b")), "PRIVMSG #c ::) a :b"},
        {IrcCompose::privmsg(QStringLiteral("#c"), QString()), "PRIVMSG #c :"},
        // CR, LF and NUL never start a second line.
        {IrcCompose::privmsg(QStringLiteral("#c"), QStringLiteral("a") + cr + lf + QStringLiteral("QUIT :x") + nul),
         "PRIVMSG #c :aQUIT :x"},
        {IrcCompose::privmsg(QStringLiteral("bo") + lf + QStringLiteral("b"), QStringLiteral("x")), "PRIVMSG bob :x"},
        // Empty or blank targets.
        {IrcCompose::privmsg(QString(), QStringLiteral("x")), ""},
        {IrcCompose::privmsg(cr + lf, QStringLiteral("x")), ""},
        {IrcCompose::notice(QStringLiteral("#a #b"), QStringLiteral("x")), ""},
        {IrcCompose::notice(QStringLiteral("bob"), QStringLiteral("x")), "NOTICE bob :x"},
        {IrcCompose::join(QStringLiteral("#a,#b")), "JOIN #a,#b"},
        {IrcCompose::join(QStringLiteral("#a"), QStringLiteral("key")), "JOIN #a key"},
        {IrcCompose::join(QStringLiteral("#a"), QStringLiteral("two keys")), ""},
        {IrcCompose::join(QStringLiteral("#a\r\nQUIT")), "JOIN #aQUIT"},
        {IrcCompose::part(QStringLiteral("#a"), QStringLiteral("site :Product : 1.0")), "PART #a :site :Product : 1.0"},
        {IrcCompose::quit(QStringLiteral("bye")), "QUIT :bye"},
        {IrcCompose::nick(QStringLiteral("ann_")), "NICK ann_"},
        {IrcCompose::nick(QString()), ""},
        {IrcCompose::nick(QStringLiteral("ann bob")), ""},
        {IrcCompose::user(QStringLiteral("tavikchat"), QStringLiteral("0"), QStringLiteral("srv"), QStringLiteral("a@b")),
         "USER tavikchat 0 srv :a@b"},
        {IrcCompose::user(QStringLiteral("tavikchat"), QStringLiteral("0"), QString(), QStringLiteral("a")), ""},
        {IrcCompose::pong(QStringLiteral("srv.example")), "PONG :srv.example"},
        {IrcCompose::silence(QStringLiteral("bob"), true), "SILENCE +bob"},
        {IrcCompose::silence(QStringLiteral("bob"), false), "SILENCE -bob"},
        {IrcCompose::silence(QString(), true), ""},
        {IrcCompose::ctcpRequest(QStringLiteral("bob"), QStringLiteral("VERSION")), "PRIVMSG bob :\x01VERSION\x01"},
        {IrcCompose::ctcpReply(QStringLiteral("bob"), QStringLiteral("VERSION Tavik\r\n")), "NOTICE bob :\x01VERSION Tavik\x01"},
        {IrcCompose::identify(QStringLiteral("pw") + cr + lf + QStringLiteral("QUIT")), "PRIVMSG NickServ :IDENTIFY pwQUIT"},
        {IrcCompose::identify(QString()), "PRIVMSG NickServ :IDENTIFY "},
        {IrcCompose::registerNick(QStringLiteral("pw"), QStringLiteral("a@b") + lf), "PRIVMSG NickServ :REGISTER pw a@b"},
        {IrcCompose::typed(QStringLiteral("WHOIS"), QStringLiteral("bob  x")), "WHOIS bob  x"},
        {IrcCompose::typed(QStringLiteral("LIST"), QString()), "LIST"},
        {IrcCompose::typed(QStringLiteral("MODE"), QStringLiteral("#a\r\n+o bob")), "MODE #a+o bob"},
    };
    // A null and an empty QString compare equal, so it does not matter which of the two a refusal
    // returns. The expected text is printed to tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.composed, QString::fromLatin1(c.expected)) << c.expected;
}
