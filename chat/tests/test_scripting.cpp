#include "chat/scripting/Scripting.h"

#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tavik::chat;

namespace {

const QString fixtures = TAVIK_FIXTURES + QStringLiteral("/scripts/");

QList<QStringList> actionsOf(const ScriptTable& table)
{
    QList<QStringList> lines;
    for (const clsScriptLine& line : table)
        lines.append(line.ActionList);
    return lines;
}

TEST(ScriptFiles, LoadsEachFixtureIntoItsLines)
{
    struct Case {
        const char* file;
        QList<QStringList> lines;
        QStringList keywords;
    };
    const QList<Case> cases = {
        // Every kind of comment, "REMIND" and "Remind me" included.
        {"AllComments.Tavik", {}, {}},
        // Two continued lines and a third make one line without the markers.
        {"Continued.Tavik",
         {{"<MENUITEM>One", "<SEND>Two", "<SHOW>Three"}, {"<SEND>after"}},
         {"MENUITEM", "SEND"}},
        // From the first "|<TAG>" on, the rest is one action; "<TAG>" at the start is not a tail.
        {"TagTail.Tavik",
         {{"<MENUITEM>Kick", "<SEND>/kick", "<TAG>a|b||c|"}, {"<TAG>first", "<SEND>x"}},
         {"MENUITEM", "TAG"}},
        // A comment's "<_>" joins nothing: the next line stands alone.
        {"Remind.Tavik", {{"<SEND>kept"}, {"<SEND>not joined"}}, {"SEND", "SEND"}},
        // Empty lines and empty actions are dropped; lines without a leading keyword are not added;
        // a "<_>" on the last line joins the empty piece after the final line end.
        {"EmptyPieces.Tavik",
         {{"<MENUITEM>A", "<SEND>b"}, {"<SEND>lead"}, {"<SEND>last"}},
         {"MENUITEM", "SEND", "SEND"}},
        // LF line ends and no line end after the last line.
        {"LineFeeds.Tavik",
         {{"<FORM>Ask", "<LABEL>Name"}, {QStringLiteral("<SEND>done \u00e9\u20ac")}},
         {"FORM", "SEND"}},
        {"Missing.Tavik", {}, {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ScriptTable table = modScripting::LoadScriptFile(fixtures + QLatin1String(c.file));
        EXPECT_EQ(actionsOf(table), c.lines);
        QStringList keywords;
        for (const clsScriptLine& line : table)
            keywords.append(line.LineKeyword);
        EXPECT_EQ(keywords, c.keywords);
    }
}

TEST(ScriptFiles, ParsesOneLine)
{
    struct Case {
        QString text;
        QStringList actions;
        QString keyword;
    };
    const QList<Case> cases = {
        {"<SEND>hello|<SHOW>x", {"<SEND>hello", "<SHOW>x"}, "SEND"},
        {"<MENUITEM>a|<TAG>b|<TAG>c", {"<MENUITEM>a", "<TAG>b|<TAG>c"}, "MENUITEM"},
        {"|<TAG>only", {"<TAG>only"}, "TAG"},
        {"||<SET>x||", {"<SET>x"}, "SET"},
        {"no keyword", {"no keyword"}, ""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const clsScriptLine line = modScripting::ParseScriptLine(c.text);
        EXPECT_EQ(line.ActionList, c.actions);
        EXPECT_EQ(line.LineKeyword, c.keyword);
    }
}

TEST(ScriptFiles, ActionIndexesStayInsideTheList)
{
    clsScriptLine line;
    EXPECT_EQ(line.actLbound(), 0);
    EXPECT_EQ(line.actUbound(), -1);
    EXPECT_EQ(line.Actions(0), QString());

    line.Add(QStringLiteral("<SEND>a"));
    line.Add(QStringLiteral("<SHOW>b"));
    EXPECT_EQ(line.actUbound(), 1);
    EXPECT_EQ(line.Actions(1), QStringLiteral("<SHOW>b"));
    EXPECT_EQ(line.Actions(2), QString());
    EXPECT_EQ(line.Actions(-1), QString());

    // A line never grows beyond what a 16-bit index reaches.
    clsScriptLine big;
    for (int i = 0; i < clsScriptLine::MaxActions + 5; ++i)
        big.Add(QStringLiteral("<SEND>x"));
    EXPECT_EQ(big.ActionList.size(), clsScriptLine::MaxActions);
    EXPECT_EQ(big.actUbound(), clsScriptLine::MaxActions - 1);
    EXPECT_EQ(big.Actions(big.actUbound()), QStringLiteral("<SEND>x"));
}

TEST(ScriptFiles, KeywordsOfActions)
{
    EXPECT_EQ(modScripting::ActionKeyword(QStringLiteral("<CONFIRM>Sure?")), QStringLiteral("CONFIRM"));
    EXPECT_EQ(modScripting::ActionKeyword(QStringLiteral("no close")), QString());
    EXPECT_TRUE(modScripting::IsKnownKeyword(QStringLiteral("MENUITEMTREE")));
    EXPECT_FALSE(modScripting::IsKnownKeyword(QStringLiteral("menuitem")));
    EXPECT_FALSE(modScripting::IsKnownKeyword(QString()));

    // Walking lines runs nothing; odd input, including the empty text of a menu item, is harmless.
    modScripting::RunScriptLine(QString());
    modScripting::RunScriptLine(QStringLiteral("<>|>|<"));
    modScripting::RunScript(modScripting::LoadScriptFile(fixtures + QStringLiteral("TagTail.Tavik")));
}

TEST(ScriptFiles, LoadScriptsReadsTheScriptsFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The folder and file are found without regard to letter case.
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("scripts")));
    ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("Startup.Tavik"), root.path() + QStringLiteral("/scripts/startup.tavik")));
    ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("Continued.Tavik"), root.path() + QStringLiteral("/scripts/ChannelPopup.Tavik")));

    tavik::platform::DataFolder data(root.path());
    modScripting scripts(data);
    EXPECT_TRUE(scripts.StartupScript.isEmpty()); // nothing is read until asked
    scripts.LoadScripts();

    EXPECT_EQ(actionsOf(scripts.StartupScript), QList<QStringList> {{"<COMMAND>/join #tavik"}});
    EXPECT_EQ(scripts.ChannelPopupScript.size(), 2);
    EXPECT_TRUE(scripts.UserListPopupScript.isEmpty());

    // Two instances keep their own tables.
    tavik::platform::DataFolder empty(root.path() + QStringLiteral("/none"));
    modScripting other(empty);
    other.LoadScripts();
    EXPECT_TRUE(other.StartupScript.isEmpty());
    EXPECT_EQ(scripts.StartupScript.size(), 1);
}

} // namespace
