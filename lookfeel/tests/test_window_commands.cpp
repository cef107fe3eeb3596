// The window commands of the automation socket: keys, paths, arguments, menus, and driving real
// windows (the question window through its buttons and through answers).

#include "foundation/RegKeys.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/automation/UiParse.h"
#include "lookfeel/automation/WindowCommands.h"
#include "lookfeel/theme/ThemeSettings.h"
#include "lookfeel/widgets/GButton.h"
#include "platform/Automation.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "lookfeel/tests/GuiTestApp.h"

#include <ostream>

using namespace tavik;
using namespace tavik::lookfeel;
using namespace tavik::lookfeel::automation;

// Pins the key syntax of parseKeys: chords are split at spaces, and each chord is modifiers joined
// by "+" with exactly one key at the end. Names match in any letter case, and text that breaks the
// syntax gives an empty result, not a partial list.
TEST(UiParse, KeysWithoutRegardToCase)
{
    struct Case {
        const char* text;
        std::vector<QKeyCombination> keys;
    };
    // A "kp_" prefix adds KeypadModifier to the ordinary key, so "KP_Add" and "plus" both give
    // Key_Plus and differ only in the modifier. The plus key needs a word because "+" is the
    // separator.
    const Case cases[] = {
        {"ctrl+d", {QKeyCombination(Qt::ControlModifier, Qt::Key_D)}},
        {"Ctrl+S", {QKeyCombination(Qt::ControlModifier, Qt::Key_S)}},
        {"KP_Add", {QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus)}},
        {"kp_7", {QKeyCombination(Qt::KeypadModifier, Qt::Key_7)}},
        {"plus", {QKeyCombination(Qt::Key_Plus)}},
        {"shift+F5 Escape", {QKeyCombination(Qt::ShiftModifier, Qt::Key_F5), QKeyCombination(Qt::Key_Escape)}},
        {"ALT+Control+pgdn", {QKeyCombination(Qt::AltModifier | Qt::ControlModifier, Qt::Key_PageDown)}},
    };
    for (const Case& c : cases) {
        const auto keys = parseKeys(QLatin1String(c.text));
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(keys) << c.text;
        EXPECT_EQ(*keys, c.keys) << c.text;
    }
    // In turn: no key, a modifier without a key, an unknown modifier, one past F35 (Qt's last
    // function key), an unknown keypad name, and two letters where one key is due.
    for (const char* bad : {"", "ctrl+", "hyper+a", "F36", "kp_nothing", "ctrl+ab"})
        EXPECT_FALSE(parseKeys(QLatin1String(bad))) << bad;
    // keyText gives the text a chord would type: Shift+A types a capital, while Ctrl+A types
    // nothing and gives an empty string.
    EXPECT_EQ(keyText(QKeyCombination(Qt::ShiftModifier, Qt::Key_A)), QStringLiteral("A"));
    EXPECT_EQ(keyText(QKeyCombination(Qt::ControlModifier, Qt::Key_A)), QString());
}

TEST(UiParse, PathsArgumentsAndMenuSteps)
{
    // A path is a window name followed by elements after slashes. ":1" is split off as the
    // element's index and does not stay in its name.
    const auto path = parseUiPath(QStringLiteral("frmAsk/cmdButton:1"));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->window, QStringLiteral("frmAsk"));
    ASSERT_EQ(path->elements.size(), 1u);
    EXPECT_EQ(path->elements[0].name, QStringLiteral("cmdButton"));
    EXPECT_EQ(path->elements[0].index, 1);
    // A window name alone is a valid path with no elements, which is how a command addresses the
    // window itself.
    EXPECT_EQ(parseUiPath(QStringLiteral("table"))->elements.size(), 0u);
    // A path fails as a whole on an empty window name, an empty element, or an index that is
    // negative or not a number.
    for (const char* bad : {"", "/x", "frm//x", "frm/x:-1", "frm/x:y"})
        EXPECT_FALSE(parseUiPath(QLatin1String(bad))) << bad;

    struct Arg {
        const char* text;
        UiArg::Kind kind;
        int a, b;
    };
    // One or two whole numbers become One or Two, with spaces around them ignored. Everything else
    // that is not empty is Text, even "1,2,3", so three numbers are no error here. Numbers that a
    // kind does not use stay 0.
    const Arg args[] = {{"", UiArg::Kind::None, 0, 0},       {"3", UiArg::Kind::One, 3, 0},
                        {"2,5", UiArg::Kind::Two, 2, 5},     {" 10 , 20 ", UiArg::Kind::Two, 10, 20},
                        {"Forest", UiArg::Kind::Text, 0, 0}, {"1,2,3", UiArg::Kind::Text, 0, 0}};
    for (const Arg& a : args) {
        const UiArg arg = parseUiArg(QLatin1String(a.text));
        EXPECT_EQ(arg.kind, a.kind) << a.text;
        EXPECT_EQ(arg.a, a.a) << a.text;
        EXPECT_EQ(arg.b, a.b) << a.text;
    }
    // parseNumbers wants exactly the given count: three numbers pass, negative ones included, and
    // two where three are due give an empty result.
    EXPECT_EQ(parseNumbers(QStringLiteral("1,2,-3"), 3), (std::vector<int>{1, 2, -3}));
    EXPECT_FALSE(parseNumbers(QStringLiteral("1,2"), 3));

    // A step matches a menu entry by object name or by caption without its "&", in any letter
    // case. The match covers the whole word, so "Gam" does not find "&Game", and an entry without
    // an object name can still be found by its caption.
    EXPECT_TRUE(matchesMenuStep(QStringLiteral("mnuGame"), QStringLiteral("&Game"), QStringLiteral("MNUGAME")));
    EXPECT_TRUE(matchesMenuStep(QStringLiteral("mnuGame"), QStringLiteral("&Game"), QStringLiteral("game")));
    EXPECT_TRUE(matchesMenuStep(QString(), QStringLiteral("E&xit"), QStringLiteral("Exit")));
    EXPECT_FALSE(matchesMenuStep(QStringLiteral("mnuGame"), QStringLiteral("&Game"), QStringLiteral("Gam")));
}

namespace {

// Drives the commands in process: requests go straight to Automation::handle as JSON, with no
// socket between. The order of the members matters, since C++ builds them from top to bottom: data
// needs dir's path, and kit is built from theme, data and prompts.
class DriveWindows : public ::testing::Test {
protected:
    // Runs before the first fixture object of the suite is built, so the application exists before
    // any member or window does.
    static void SetUpTestSuite() { testsupport::ensureApp(); }

    QTemporaryDir dir;
    platform::DataFolder data{dir.path()};
    platform::ScriptedPrompts prompts{QString()};
    ThemeSettings theme;
    KitServices kit{tavikProduct(), {}, theme, data, prompts, {}, {}, {}, {}, {}};
    platform::Automation automation{QStringLiteral("Tavik"), QStringLiteral("1.3.533")};
    UiAutomation ui;

    void SetUp() override
    {
        // The kit and the automation get the same prompts object.
        automation.setPrompts(&prompts);
        registerKitOpeners(ui, kit);
        registerWindowCommands(automation, ui);
    }

    // Sends one command and returns its reply. The first word becomes "cmd" and the others "args":
    // {"ui", "frmAsk/cmdButton:1", "click"} is sent as cmd "ui" with two arguments. The list must
    // not be empty, as first() requires an element.
    QJsonObject run(const QStringList& words)
    {
        QJsonObject request{{QStringLiteral("cmd"), words.first()}};
        request.insert(QStringLiteral("args"), QJsonArray::fromStringList(words.mid(1)));
        return automation.handle(QJsonDocument(request).toJson(QJsonDocument::Compact));
    }

    // The names of the windows that "view" lists when it is given no path. A reply without
    // "windows" gives an empty list.
    QStringList windows()
    {
        QStringList names;
        for (const QJsonValue& w : run({QStringLiteral("view")}).value(QStringLiteral("windows")).toArray())
            names << w.toObject().value(QStringLiteral("name")).toString();
        return names;
    }
};

} // namespace

TEST_F(DriveWindows, QuestionAnsweredByItsButtonAndByAnswer)
{
    EXPECT_TRUE(run({QStringLiteral("open"), QStringLiteral("frmAsk"), QStringLiteral("Tavik"), QStringLiteral("Keep?"),
                     QStringLiteral("Yes;No")})
                    .value(QStringLiteral("ok"))
                    .toBool());
    // QTRY_VERIFY runs the event loop until the condition holds or its timeout ends, so the window
    // may appear or go after the command has already replied.
    QTRY_VERIFY(windows().contains(QStringLiteral("frmAsk")));
    const QJsonObject view = run({QStringLiteral("view"), QStringLiteral("frmAsk")});
    // The reply is searched as text, so the test does not depend on where in the view the question
    // stands.
    EXPECT_TRUE(QJsonDocument(view).toJson().contains("\"Keep?\""));
    EXPECT_TRUE(run({QStringLiteral("ui"), QStringLiteral("frmAsk/cmdButton:1"), QStringLiteral("click")})
                    .value(QStringLiteral("ok"))
                    .toBool());
    // The first question must be gone before the second opens: both are called "frmAsk", and the
    // next wait could otherwise be met by the old window.
    QTRY_VERIFY(!windows().contains(QStringLiteral("frmAsk")));

    run({QStringLiteral("open"), QStringLiteral("frmAsk"), QStringLiteral("Tavik"), QStringLiteral("Again?"),
         QStringLiteral("Yes;No")});
    QTRY_VERIFY(windows().contains(QStringLiteral("frmAsk")));
    // The second way to close the question: "answer" names the button's caption and needs no path
    // to it.
    EXPECT_TRUE(run({QStringLiteral("answer"), QStringLiteral("No")}).value(QStringLiteral("answered")).toBool());
    QTRY_VERIFY(!windows().contains(QStringLiteral("frmAsk")));

    // The path that worked above fails once its window has closed, and "open" fails for a name
    // without an opener.
    EXPECT_FALSE(run({QStringLiteral("ui"), QStringLiteral("frmAsk/cmdButton:1"), QStringLiteral("click")})
                     .value(QStringLiteral("ok"))
                     .toBool());
    EXPECT_FALSE(run({QStringLiteral("open"), QStringLiteral("frmNothing")}).value(QStringLiteral("ok")).toBool());
}

TEST_F(DriveWindows, ControlsMenusAndAliases)
{
    QMainWindow main;
    // The paths below reach this window both as "frmMain" and by the alias "table", so the object
    // name has to be this one.
    main.setObjectName(QStringLiteral("frmMain"));
    QMenu* game = main.menuBar()->addMenu(QStringLiteral("&Game"));
    game->setObjectName(QStringLiteral("mnuGame"));
    QAction* exitAction = game->addAction(QStringLiteral("E&xit"));
    exitAction->setObjectName(QStringLiteral("mnuExit"));
    QSignalSpy exits(exitAction, &QAction::triggered);
    auto* central = new QWidget;
    main.setCentralWidget(central);
    auto* list = new QListWidget(central);
    list->setObjectName(QStringLiteral("lstDecks"));
    list->addItems({QStringLiteral("Forest"), QStringLiteral("Island"), QStringLiteral("Swamp")});
    list->setGeometry(0, 0, 200, 120);
    auto* edit = new QLineEdit(central);
    edit->setObjectName(QStringLiteral("txtName"));
    edit->setGeometry(0, 130, 200, 24);
    auto* toggle = new GButton(central);
    toggle->setObjectName(QStringLiteral("cmdToggle"));
    // In this mode a click leaves the button's value at 1, as checked below, until "set" puts it
    // back to 0.
    toggle->setMode(1);
    toggle->setGeometry(0, 160, 80, 24);
    main.resize(300, 240);
    main.show();

    // The alias, menu steps by name and by caption.
    EXPECT_TRUE(run({QStringLiteral("ui"), QStringLiteral("table/Game/exit"), QStringLiteral("trigger")}).value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(run({QStringLiteral("ui"), QStringLiteral("frmMain/mnuGame/mnuExit"), QStringLiteral("click")}).value(QStringLiteral("ok")).toBool());
    // One trigger from each of the two commands above.
    QTRY_COMPARE(exits.count(), 2);

    // A list item can be named by its text or by its row counted from 0: "Island" is row 1, and
    // "2" selects "Swamp".
    run({QStringLiteral("ui"), QStringLiteral("table/lstDecks"), QStringLiteral("click"), QStringLiteral("Island")});
    QTRY_COMPARE(list->currentRow(), 1);
    run({QStringLiteral("ui"), QStringLiteral("table/lstDecks"), QStringLiteral("select"), QStringLiteral("2")});
    QTRY_COMPARE(list->currentRow(), 2);
    // Words after "set" are joined with a space, so "Ann" and "Lee" arrive as one text.
    run({QStringLiteral("ui"), QStringLiteral("table/txtName"), QStringLiteral("set"), QStringLiteral("Ann"), QStringLiteral("Lee")});
    QTRY_COMPARE(edit->text(), QStringLiteral("Ann Lee"));
    // Puts the cursor behind the last letter, so that the typed "!" is appended wherever "set"
    // left the cursor.
    run({QStringLiteral("ui"), QStringLiteral("table/txtName"), QStringLiteral("key"), QStringLiteral("end")});
    run({QStringLiteral("ui"), QStringLiteral("table/txtName"), QStringLiteral("type"), QStringLiteral("!")});
    QTRY_COMPARE(edit->text(), QStringLiteral("Ann Lee!"));
    run({QStringLiteral("ui"), QStringLiteral("table/cmdToggle"), QStringLiteral("click")});
    QTRY_COMPARE(toggle->Value(), 1);
    run({QStringLiteral("ui"), QStringLiteral("table/cmdToggle"), QStringLiteral("set"), QStringLiteral("0")});
    QTRY_COMPARE(toggle->Value(), 0);

    // A text that no item carries is reported as an error with its own message.
    const QJsonObject error = run({QStringLiteral("ui"), QStringLiteral("table/lstDecks"), QStringLiteral("click"), QStringLiteral("Plains")});
    EXPECT_EQ(error.value(QStringLiteral("error")).toString(), QStringLiteral("no such item"));
    // An unknown control, an unknown action and an unknown modifier each turn "ok" false.
    EXPECT_FALSE(run({QStringLiteral("ui"), QStringLiteral("table/nothing"), QStringLiteral("click")}).value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(run({QStringLiteral("ui"), QStringLiteral("table/txtName"), QStringLiteral("fly")}).value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(run({QStringLiteral("key"), QStringLiteral("hyper+x")}).value(QStringLiteral("ok")).toBool());

    // "grab" wants an absolute path and refuses a relative one. The picture is read back because a
    // file that cannot be loaded gives a null QImage of width 0.
    const QString shot = dir.filePath(QStringLiteral("A-table.png"));
    EXPECT_TRUE(run({QStringLiteral("grab"), QStringLiteral("table"), shot}).value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(QImage(shot).width() > 0);
    EXPECT_FALSE(run({QStringLiteral("grab"), QStringLiteral("table"), QStringLiteral("relative.png")}).value(QStringLiteral("ok")).toBool());

    // The window lives on the stack and is not set to delete itself on close, so closing only
    // hides it and it can still be asked.
    run({QStringLiteral("close"), QStringLiteral("table")});
    QTRY_VERIFY(!main.isVisible());
}
