/*
 * Checks how command shortcuts are turned into IRC lines, from the bare expansion up to typed
 * input and the files on disk. expandShortcut works on a table, a word, its arguments, a channel
 * and the answers given so far, and returns lines, echoes, log lines and a flag for a missing
 * answer. The core builds on it: it asks for the answers one after another, shows the echoes and
 * hands the finished lines to a callback. The line runner uses the same table for text typed after
 * a slash.
 */
#include "chat/ChatContext.h"
#include "chat/shortcuts/CommandShortcuts.h"
#include "test_irc_support.h"

#include <QFileInfo>

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

// Builds the definitions shared by the tests. Some refer to others by name: TN ends in W, N runs L
// and J, and CA and CB call each other to form a circle.
CommandShortcuts table()
{
    CommandShortcuts t;
    const std::pair<const char*, const char*> defs[] = {
        {"J", "join <C>"},
        {"K", "kick <C> $1 <MSG>"},
        {"K2", "kick <C> <MSG> $1"},
        {"L", "list/join #cards"},
        {"E", "<ECHO>privmsg <C> :hello"},
        {"T", "privmsg $1 :$2/privmsg <C> :<MSG>"},
        {"W", "privmsg <c> :<MSG>"},
        {"TN", "whois $2/W"},
        {"N", " L / J "},
        {"B", "privmsg <C> :%2bold%2"},
        {"P", "x %0 %10 %13 %300 % y%z"},
        {"D", "say $5 $x"},
        {"M", "x a<msg>b <MSG>"},
        {"CA", "CB"},
        {"CB", "CA"},
    };
    for (const auto& [name, def] : defs)
        t.add(QString::fromLatin1(name), QString::fromLatin1(def));
    return t;
}

} // namespace

TEST(CommandShortcuts, ExpandsDefinitionsIntoIrcLines)
{
    const CommandShortcuts t = table();
    struct Case {
        const char* word;
        const char* args;
        QString want;
    };
    // In K, $1 takes "bob", so <MSG> starts after it and gives "go away"; in K2, <MSG> comes
    // before any number is taken and gives all of "bob go away". T takes $1 and $2 and leaves
    // "there" for its second piece. W inside TN starts again and sees "a b c". An unknown word
    // such as XYZ comes back with its arguments, without a line end. The split literal in B keeps
    // the "b" of "bold" out of the hex escape.
    const Case cases[] = {
        {"J", "", QStringLiteral("JOIN #cards\r\n")},
        {"K", "bob go away", QStringLiteral("KICK #cards bob go away\r\n")},
        {"K2", "bob go away", QStringLiteral("KICK #cards bob go away bob\r\n")},
        {"L", "", QStringLiteral("LIST\r\nJOIN #cards\r\n")},
        {"XYZ", "a b", QStringLiteral("XYZ a b")},
        // The taken number carries from piece to piece; a nested expansion counts afresh.
        {"T", "bob hi there", QStringLiteral("PRIVMSG bob :hi\r\nPRIVMSG #cards :there\r\n")},
        {"TN", "a b c", QStringLiteral("WHOIS b\r\nPRIVMSG #cards :a b c\r\n")},
        {"N", "", QStringLiteral("LIST\r\nJOIN #cards\r\nJOIN #cards\r\n")},
        {"B", "", QStringLiteral("PRIVMSG #cards :\x02" "bold\x02\r\n")},
        // Codes that would cut or split the line, codes above 255 and a bare "%" stay.
        {"P", "", QStringLiteral("X %0 %10 %13 %300 % y%z\r\n")},
        {"D", "a b", QStringLiteral("SAY $5 $x\r\n")},
        // "<MSG>" is found in upper case only, then replaced in any case.
        {"M", "1 2", QStringLiteral("X a<msg>b 1 2\r\n")},
    };
    for (const Case& c : cases) {
        const ShortcutExpansion e =
            expandShortcut(t, QString::fromLatin1(c.word), QString::fromLatin1(c.args), QStringLiteral("#cards"), {});
        EXPECT_EQ(e.result, c.want) << c.word;
        EXPECT_FALSE(e.needsAnswer);
        EXPECT_TRUE(e.logLines.isEmpty()) << c.word;
    }
    CommandShortcuts m;
    // Here the upper-case form comes first, so the lower-case one after it is replaced too:
    // "A<MSG>b<msg>" with "1 2" gives "A1 2b1 2". In the table's M the lower-case one stands
    // before it and stays.
    m.add(QStringLiteral("M"), QStringLiteral("x A<MSG>b<msg>"));
    EXPECT_EQ(expandShortcut(m, QStringLiteral("M"), QStringLiteral("1 2"), QString(), {}).result, QStringLiteral("X A1 2b1 2\r\n"));
}

TEST(CommandShortcuts, EchoesAnswersAndCircles)
{
    const CommandShortcuts t = table();
    const ShortcutExpansion echo = expandShortcut(t, QStringLiteral("E"), QString(), QStringLiteral("#cards"), {});
    EXPECT_EQ(echo.result, QStringLiteral("PRIVMSG #cards :hello\r\n"));
    // The echo is the finished line, with its line end; shortcutEchoText then cuts it down to the
    // words shown to the user.
    EXPECT_EQ(echo.echoes, QStringList{echo.result});
    EXPECT_EQ(shortcutEchoText(echo.result), QStringLiteral("hello"));

    CommandShortcuts q;
    q.add(QStringLiteral("Q"), QStringLiteral("privmsg <C> :$?"));
    // With no answers the caller is told to ask. One empty answer, as in the next check, counts as
    // given and leaves the text empty.
    EXPECT_TRUE(expandShortcut(q, QStringLiteral("Q"), QString(), QStringLiteral("#c"), {}).needsAnswer);
    EXPECT_EQ(expandShortcut(q, QStringLiteral("Q"), QString(), QStringLiteral("#c"), {QString()}).result,
              QStringLiteral("PRIVMSG #c :\r\n"));

    const ShortcutExpansion circle = expandShortcut(t, QStringLiteral("CA"), QString(), QString(), {});
    // A circle yields no lines at all, not the part expanded before the limit, and reports itself
    // once, under the name the user called.
    EXPECT_EQ(circle.result, QString());
    ASSERT_EQ(circle.logLines.size(), 1);
    EXPECT_TRUE(circle.logLines.at(0).startsWith(QLatin1String("command shortcut CA nests more than 8 deep")))
        << circle.logLines.at(0).toStdString();
}

TEST(CommandShortcuts, CoreAsksForVariablesAndEchoes)
{
    CoreRig rig(QStringLiteral("alice"));
    rig.ctx.commandShortcuts = table();
    rig.ctx.commandShortcuts.add(QStringLiteral("Q"), QStringLiteral("privmsg <C> :$? and $?"));
    // The literal is split after the hex escape because the "A" of "ACTION" would otherwise be
    // read as one more hex digit.
    rig.ctx.commandShortcuts.add(QStringLiteral("A"), QStringLiteral("<echo>privmsg <C> :\x01" "ACTION waves\x01"));

    QStringList done;
    const auto collect = [&done](const QString& lines) { done.append(lines); };
    rig.core->ExpandShortcut(0, QStringLiteral("E"), QString(), QStringLiteral("#cards"), collect);
    EXPECT_EQ(done, QStringList{QStringLiteral("PRIVMSG #cards :hello\r\n")}) << "done runs before the call returns";
    EXPECT_TRUE(rig.has(QStringLiteral("echo|<alice> hello")));

    done.clear();
    rig.core->ExpandShortcut(0, QStringLiteral("Q"), QString(), QStringLiteral("#cards"), collect);
    // Nothing is handed over while an answer is missing, so a half-filled line cannot be sent.
    EXPECT_TRUE(done.isEmpty());
    // The questions come one at a time under rising numbers: the second appears only after the
    // first is answered.
    ASSERT_TRUE(rig.has(QStringLiteral("ask|1||Exter Varible")));
    ASSERT_TRUE(rig.sink.answer(1, QStringLiteral("one")));
    ASSERT_TRUE(rig.has(QStringLiteral("ask|2||Exter Varible")));
    ASSERT_TRUE(rig.sink.answer(2, QStringLiteral("two")));
    // The answers fill the two $? from left to right.
    EXPECT_EQ(done, QStringList{QStringLiteral("PRIVMSG #cards :one and two\r\n")});

    // An echoed CTCP goes to the CTCP hand-off as the own nick, after routing to the channel.
    rig.core->ExpandShortcut(0, QStringLiteral("A"), QString(), QStringLiteral("#cards"), collect);
    EXPECT_TRUE(rig.has(QStringLiteral("ctcp|0|alice|PRIVMSG|\x01" "ACTION waves\x01")));
    EXPECT_TRUE(rig.has(QStringLiteral("open|0|channel|#cards")));
    // The same text must not also appear as an ordinary echo line.
    EXPECT_FALSE(rig.has(QStringLiteral("echo|<alice> \x01" "ACTION waves\x01")));
}

TEST(CommandShortcuts, TypedLinesRunThroughTheShortcuts)
{
    CoreRig rig(QStringLiteral("alice"));
    QStringList sent;
    rig.sendTo([&sent](int, const QString& line) { sent.append(line); });
    rig.ctx.commandShortcuts = table();
    // The table has "J" and "K", so a typed word matches in either case.
    rig.core->lineRunner().run(0, QStringLiteral("#cards"), QStringLiteral("/j"));
    rig.core->lineRunner().run(0, QStringLiteral("#cards"), QStringLiteral("/k bob go away"));
    // This word is no shortcut, so it takes the ordinary command path, which puts the colon before
    // "p1".
    rig.core->lineRunner().run(0, QStringLiteral("#cards"), QStringLiteral("/privmsg obs p1"));
    // Plain text has no target in the server window: it adds nothing to sent and leaves a notice
    // instead.
    rig.core->lineRunner().run(0, ChatWindowModel::kServerMessages, QStringLiteral("hello"));
    EXPECT_EQ(sent, (QStringList{QStringLiteral("JOIN #cards"), QStringLiteral("KICK #cards bob go away"),
                                 QStringLiteral("PRIVMSG obs :p1")}));
    EXPECT_TRUE(rig.has(QStringLiteral("text|0|SERVERMESSAGES|19|*** Text is only sent from channel and query windows")));
}

TEST(CommandShortcuts, LoadMergesDefaultsOnceAndSaveWritesTableOrder)
{
    ChatEnv env;
    // Covers a second tab, which ends the definition so that "extra" is dropped, and lines without
    // a tab or without content, which are skipped.
    ASSERT_TRUE(writeBytes(env.path(QStringLiteral("commandsc.lst")), "J\tjoin <C>\r\nK\tmine\textra\r\nno tab\r\n\r\n"));
    // K is already defined and keeps "mine", L is new and is added, and M is lost because its line
    // has no end.
    ASSERT_TRUE(writeBytes(env.path(QStringLiteral("dfltsccmds.lst")), "K\tdefault\r\nL\tlist\r\nM\tunfinished"));
    CommandShortcuts t;
    LoadCommandShortcuts(env.data, t);
    EXPECT_EQ(t.entries(), (QList<CommandShortcuts::Entry>{{QStringLiteral("J"), QStringLiteral("join <C>")},
                                                           {QStringLiteral("K"), QStringLiteral("mine")},
                                                           {QStringLiteral("L"), QStringLiteral("list")}}));
    // The defaults file goes once it is merged, so a shortcut the user deletes later does not
    // return at the next start.
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("dfltsccmds.lst"))));

    // Both accented letters must leave as single bytes, 0xC9 and 0xE9, not as UTF-8 pairs.
    t.add(QStringLiteral("\xC9T"), QStringLiteral("privmsg <C> :caf\xE9"));
    ASSERT_TRUE(SaveCommandShortcuts(env.data, t));
    EXPECT_EQ(fileBytes(env.path(QStringLiteral("commandsc.lst"))),
              QByteArray("J\tjoin <C>\r\nK\tmine\r\nL\tlist\r\n\xC9T\tprivmsg <C> :caf\xE9\r\n"));

    ChatEnv fresh;
    // t still holds four entries, so the zero below shows that loading replaces the table even if
    // there was no file.
    LoadCommandShortcuts(fresh.data, t);
    EXPECT_EQ(t.size(), 0);
    EXPECT_TRUE(QFileInfo::exists(fresh.path(QStringLiteral("commandsc.lst")))) << "a missing file is created empty";
}
