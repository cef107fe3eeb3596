/*
 * Each typed line goes through parseTypedLine, which returns a TypedAction describing what should
 * happen: wire lines to send, an echo for a window, a shortcut to expand or a spectator start.
 * Most tests are tables of input and expected outcome, fed with a TypedContext that stands for the
 * window the line was typed in. The rest check the helpers around the parser: splitting pasted
 * text, the input history and nick completion, the last two of which keep state between calls.
 */
#include "chat/typed/TypedCommands.h"

#include <gtest/gtest.h>

using namespace tavik::chat;

namespace {

// Every kind of window gets the same user, alice with the prefix "@", so a row's outcome depends
// on the line and the window kind alone. The only shortcut is an exact upper-case "J".
TypedContext context(TypedWindow kind)
{
    TypedContext c;
    c.channel = kind == TypedWindow::Channel ? QStringLiteral("#cards")
                : kind == TypedWindow::Query ? QStringLiteral("bob")
                                             : QStringLiteral("SERVERMESSAGES");
    c.ownNick = QStringLiteral("alice");
    c.ownPrefix = QStringLiteral("@");
    c.hasNicks = true;
    c.isShortcut = [](const QString& word) { return word == QLatin1String("J"); };
    return c;
}

// An empty wire means that nothing may be sent. The last three fields count only when echoKey is
// set.
struct Row {
    const char* name;
    TypedWindow kind;
    QString line;
    QStringList wire;
    QString echoKey; // empty: no echo
    QString echoText;
    int echoType;
    // Expected true where the echo belongs to the nick named in /msg or /privmsg, false where it
    // stays in the window typed in.
    bool query;
};

} // namespace

TEST(TypedCommands, LinesBecomeWireLinesAndEchoes)
{
    const auto Q = TypedWindow::Query;
    const auto S = TypedWindow::Server;
    const auto C = TypedWindow::Channel;
    const QString serverOnly = QStringLiteral("*** Text is only sent from channel and query windows");
    const std::vector<Row> rows{
        {"join", Q, "/join #x", {"JOIN #x"}, {}, {}, 0, false},
        {"raw always adds the blank", Q, "/quit", {"QUIT "}, {}, {}, 0, false},
        {"raw keeps the rest", C, "/mode #x", {"MODE #x"}, {}, {}, 0, false},
        {"query text", Q, "hi there", {"PRIVMSG bob :hi there"}, "bob", "<alice> hi there", 0, false},
        {"channel text", C, "hi", {"PRIVMSG #cards :hi"}, "#cards", "<@alice> hi", 1, false},
        {"server text is not sent", S, "hello", {}, "SERVERMESSAGES", serverOnly, 19, false},
        {"server action is not sent", S, "/me waves", {}, "SERVERMESSAGES", serverOnly, 19, false},
        {"action in a query", Q, "/me waves", {"PRIVMSG bob :\x01" "ACTION waves\x01"}, "bob", "* alice waves", 0, false},
        {"msg cut at @", S, "/msg obs@irc.x hi you", {"PRIVMSG obs@irc.x :hi you"}, "obs", "<alice> hi you", 0, true},
        {"privmsg", C, "/PRIVMSG obs hi", {"PRIVMSG obs :hi"}, "obs", "<alice> hi", 0, true},
        {"msg without text", Q, "/msg obs", {}, "bob", "*** Usage: /msg <nick> <text>", 19, false},
        {"msg with an empty text", Q, "/msg obs ", {}, "bob", "*** Usage: /msg <nick> <text>", 19, false},
        {"password hidden", Q, "/msg NickServ identify s3cret", {"PRIVMSG NickServ :identify s3cret"},
         "NickServ", "<alice> identify ****", 0, true},
        {"any services nick, any case", Q, "/msg quessa@services.x REGISTER pw a@b", {"PRIVMSG quessa@services.x :REGISTER pw a@b"},
         "quessa", "<alice> REGISTER ****", 0, true},
        {"other words shown", Q, "/msg ChanServ info #x", {"PRIVMSG ChanServ :info #x"}, "ChanServ", "<alice> info #x", 0, true},
        {"no secret to a plain nick", Q, "/msg bob identify pw", {"PRIVMSG bob :identify pw"}, "bob", "<alice> identify pw", 0, true},
        {"tj without a rest", Q, "/tj", {}, {}, {}, 0, false},
        {"lone slash", Q, "/", {}, {}, {}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TypedAction a = parseTypedLine(row.line, row.kind, context(row.kind));
        EXPECT_EQ(a.wire, row.wire);
        // An assertion, so a wrong row ends the test before the echo is looked into.
        ASSERT_EQ(a.echo.has_value(), !row.echoKey.isEmpty());
        if (a.echo) {
            EXPECT_EQ(a.echo->windowKey, row.echoKey);
            EXPECT_EQ(a.echo->text, row.echoText);
            EXPECT_EQ(a.echo->type, row.echoType);
            EXPECT_EQ(a.echo->query, row.query);
        }
        EXPECT_FALSE(a.shortcut);
    }
}

// With hasNicks false a channel line yields neither wire nor echo, so the user is not shown text
// that never left.
TEST(TypedCommands, ChannelWithoutNicksSendsNothing)
{
    TypedContext c = context(TypedWindow::Channel);
    c.hasNicks = false;
    for (const QString& line : {QStringLiteral("hi"), QStringLiteral("/me waves")}) {
        const TypedAction a = parseTypedLine(line, TypedWindow::Channel, c);
        EXPECT_TRUE(a.wire.isEmpty());
        EXPECT_FALSE(a.echo);
    }
}

TEST(TypedCommands, ShortcutsComeAfterTheBuiltInWords)
{
    TypedContext c = context(TypedWindow::Query);
    // Claims every word as a shortcut, so the loop at the end proves that /me, /msg and /tj are
    // decided before this is heeded. The word comes back in upper case, "j" as "J", while the rest
    // keeps its spelling.
    c.isShortcut = [](const QString&) { return true; };
    const TypedAction j = parseTypedLine(QStringLiteral("/j #cards key"), TypedWindow::Query, c);
    ASSERT_TRUE(j.shortcut);
    EXPECT_EQ(j.shortcut->word, QStringLiteral("J"));
    EXPECT_EQ(j.shortcut->rest, QStringLiteral("#cards key"));
    EXPECT_TRUE(j.wire.isEmpty());
    for (const QString& line : {QStringLiteral("/me x"), QStringLiteral("/msg a b"), QStringLiteral("/tj h")})
        EXPECT_FALSE(parseTypedLine(line, TypedWindow::Query, c).shortcut) << line.toStdString();
}

TEST(TypedCommands, SpectatorStartForms)
{
    struct Case {
        QString rest;
        QStringList arguments; // empty: nothing happens
        QString shown;
    };
    const QString as = QStringLiteral(" as a Spectator");
    const std::vector<Case> cases{
        {"10.0.0.5", {"-Connect", "10.0.0.5:1001", "-Spectate"}, "*** You are Connecting to 10.0.0.5" + as},
        {"h:2000", {"-Connect", "h:2000", "-Spectate"}, "*** You are Connecting to h:2000" + as},
        {"h:", {"-Connect", "h:1001", "-Spectate"}, "*** You are Connecting to h:1001" + as},
        {"10.0.0.5::1024", {"-RES", "1024", "-Connect", "10.0.0.5:1001", "-Spectate"},
         "*** You are Connecting to 10.0.0.5:1001 at Resolution 1024" + as},
        {"h:7::", {}, {}},
        {"h:7:", {"-Connect", "h:7", "-Spectate"}, "*** You are Connecting to h:7 at Resolution " + as},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest.toStdString());
        const auto s = spectatorStart(c.rest);
        ASSERT_EQ(s.has_value(), !c.arguments.isEmpty());
        if (s) {
            EXPECT_EQ(s->arguments, c.arguments);
            EXPECT_EQ(s->shown, c.shown);
        }
        // The same rest through the parser, in upper case this time: a spectator start is set
        // exactly when spectatorStart returns one, and nothing goes to the wire either way.
        const TypedAction a = parseTypedLine(QStringLiteral("/TJ ") + c.rest, TypedWindow::Query, context(TypedWindow::Query));
        EXPECT_TRUE(a.wire.isEmpty());
        EXPECT_EQ(a.spectator.has_value(), s.has_value());
    }
}

// Breaks are LF, CR and the NUL character. Empty pieces vanish, blanks at the end of the input are
// cut, and leading blanks of a line stay, so "\r\n  hi" yields "  hi".
TEST(TypedCommands, InputIsSplitAtEveryLineBreak)
{
    EXPECT_EQ(splitTypedInput(QStringLiteral("a\nb\rc")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(splitTypedInput(QStringLiteral("\r\n  hi\r\n\r\nQUIT :x  ")), (QStringList{"  hi", "QUIT :x"}));
    EXPECT_EQ(splitTypedInput(QStringLiteral("\nb")), (QStringList{"b"}));
    // The length is given because a plain C string would end at the NUL under test.
    EXPECT_EQ(splitTypedInput(QString::fromUtf8("a\0b", 3)), (QStringList{"a", "b"}));
    EXPECT_TRUE(splitTypedInput(QStringLiteral("   ")).isEmpty());
    // A pasted second line stays text of the query, never a command of its own.
    TypedContext c = context(TypedWindow::Query);
    QStringList wire;
    for (const QString& line : splitTypedInput(QStringLiteral("hi\nQUIT :x")))
        wire << parseTypedLine(line, TypedWindow::Query, c).wire;
    EXPECT_EQ(wire, (QStringList{"PRIVMSG bob :hi", "PRIVMSG bob :QUIT :x"}));
}

TEST(TypedCommands, HistoryWalk)
{
    InputHistory h;
    EXPECT_EQ(h.up(), QString());
    h.store(QStringLiteral("a"));
    h.store(QStringLiteral("\nb")); // the line break left by the first Enter
    // True steps up, false steps down. Up stops at the oldest entry and repeats it; down past the
    // newest gives an empty text and stays there.
    const std::vector<std::pair<bool, QString>> walk{
        {true, "\nb"}, {true, "a"}, {true, "a"}, {false, "\nb"}, {false, ""}, {false, ""},
    };
    for (const auto& [up, expected] : walk)
        EXPECT_EQ(up ? h.up() : h.down(), expected);
}

// Candidates come in list order, not sorted, and without their "@" or "+". After the last one the
// typed text returns and the walk starts over: "Jo" gives John, Joe, Joanna, Jo, John. "jo"
// matches as well but "JO" does not, so the match is not simply blind to case. A line break at the
// very start is dropped, one further in is kept.
TEST(TypedCommands, CompletionWalksTheNickList)
{
    const QStringList nicks{"@John", "+Joe", "Joanna", "bob"};
    const QString symbols = QStringLiteral("@+");
    struct Case {
        QString typed;
        QStringList steps;
    };
    const std::vector<Case> cases{
        {"Jo", {"John", "Joe", "Joanna", "Jo", "John"}},
        {"jo", {"John", "Joe", "Joanna", "jo"}},
        {"JO", {"JO", "JO"}},
        {"hi Jo", {"hi John", "hi Joe"}},
        {"\nb", {"bob", "b"}},
        {"x\nJoa", {"x\nJoanna", "x\nJoa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Completion completion;
        QString text = c.typed;
        for (const QString& expected : c.steps) {
            // The result is fed back as the next input, as in a text box. Completion therefore has
            // to remember the word first typed, since "John" by itself would never lead on to
            // "Joe".
            text = completion.step(text, nicks, symbols);
            EXPECT_EQ(text, expected);
        }
    }
    Completion completion;
    EXPECT_EQ(completion.step(QStringLiteral("\n"), nicks, symbols), QString());
    EXPECT_EQ(completion.step(QStringLiteral("Jo"), nicks, symbols), QStringLiteral("John"));
    // Without the reset "John" would count as the next step of the walk and give "Joe"; after it,
    // it is a newly typed word that matches only itself.
    completion.reset();
    EXPECT_EQ(completion.step(QStringLiteral("John"), nicks, symbols), QStringLiteral("John"));
}
