// The theme applied to a window, and the kit's shared windows: question, progress, folder,
// splash, About and the tray icon.

#include "foundation/RegKeys.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/sysinfo/WinVersion.h"
#include "lookfeel/theme/ApplyTheme.h"
#include "lookfeel/theme/ThemeFile.h"
#include "lookfeel/widgets/GButton.h"
#include "lookfeel/widgets/Shape.h"
#include "lookfeel/widgets/TrayIcon.h"
#include "lookfeel/windows/AboutWindow.h"
#include "lookfeel/windows/AskWindow.h"
#include "lookfeel/windows/ProgressBarWindow.h"
#include "lookfeel/windows/SelectFolderWindow.h"
#include "lookfeel/windows/SplashWindow.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"
#include "tests/lib/Shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "lookfeel/tests/GuiTestApp.h"

#include <memory>
#include <ostream>

using namespace tavik;
using namespace tavik::lookfeel;

namespace {

// Checks what ApplyTheme does to a window full of controls, and how the kit's windows and the tray
// icon answer input. The fixture builds one KitServices over a temporary settings store, scripted
// prompts and callbacks that record instead of act. A test first loads a theme into the shared
// theme member, then either calls ApplyTheme on a window from fixtureWindow or opens a kit window
// that reads its texts and services from kit. Loading has to come first, because ApplyTheme takes
// its colours, fonts and pictures from that member. The tests of layout, percentages and tray
// messages mostly call plain functions and compare numbers.
class KitTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since Qt allows no widget before the
    // application object exists.
    static void SetUpTestSuite() { testsupport::ensureApp(); }

    // Declared first because members are built in this order: store and protect take their paths
    // from it. It is also destroyed last, so the folder goes only after the objects that use files
    // in it.
    QTemporaryDir dir;
    platform::DataFolder share{TAVIK_SHARE_DIR};
    // Both settings files lie in the temporary folder, so each test starts with empty settings and
    // leaves the user's own alone.
    platform::SettingsStore store{dir.filePath(QStringLiteral("registry.ini")), dir.filePath(QStringLiteral("m.ini"))};
    platform::Protect protect{dir.filePath(QStringLiteral("protect.key"))};
    foundation::RegKeys reg{store, protect};
    platform::ScriptedPrompts prompts{QString()};
    // The loaders below fill this object in place. The theming callback in kit reaches it through
    // the captured fixture, so it applies whatever theme is loaded at the time of the call.
    ThemeSettings theme;
    QStringList opened;
    // Comes after the members its initialiser uses. The text callback renders an id as T and the
    // number, so an expected caption such as T5058 shows which id a window asked for.
    KitServices kit{tavikProduct(),
                    [](int id) { return QStringLiteral("T%1").arg(id); },
                    theme,
                    share,
                    prompts,
                    [this](QWidget* w) { ApplyTheme(w, theme, share); },
                    {},
                    [this](const QString& target) {
                        // Only notes the target and reports success, so a test can check what
                        // would have been opened without starting another program.
                        opened << target;
                        return true;
                    },
                    [] { return QStringLiteral("Ann"); },
                    {}};

    // The first installed theme, with themes on.
    void loadInstalledTheme(bool useThemes = true)
    {
        // Has to be stored before LoadTheme runs, because the environment handed to it reads
        // settings through reg. The value is the word True or False, not a number.
        reg.set(QStringLiteral("UseThemes"), useThemes ? QStringLiteral("True") : QStringLiteral("False"));
        // Sorted by name, so that first() picks the same theme on each run with the same set of
        // files.
        const QStringList themes = QDir(TAVIK_SHARE_DIR + QStringLiteral("/Themes")).entryList({QStringLiteral("*.rgb")}, QDir::Files, QDir::Name);
        // ASSERT_ macros need a function returning void, and they leave only this helper: the test
        // that called it still goes on.
        ASSERT_FALSE(themes.isEmpty());
        const ThemeEnv env{reg, share, share.root(), QLocale::c(), [](int) { return 0; }, [](const QString&) {}};
        // The path is joined with backslashes, unlike the QDir path above, so this also relies on
        // LoadTheme coping with them on every platform.
        LoadTheme(theme, env, share.root() + QStringLiteral("\\Themes\\") + themes.first());
        ASSERT_TRUE(theme.ThemeLoaded);
    }

    // The built-in theme (no theme file), as a first start has it.
    void loadBuiltinTheme()
    {
        const ThemeEnv env{reg, share, share.root(), QLocale::c(), [](int) { return 0; }, [](const QString&) {}};
        // No ThemeLoaded check follows here, in contrast to the loader above.
        LoadTheme(theme, env, share.root() + QStringLiteral("\\Themes\\none.rgb"));
    }

    // The colour comes out fully opaque, so it compares equal only to a palette entry that is
    // opaque too.
    static QColor rgb(const RoleColor& c) { return QColor(c.red, c.green, c.blue); }

    template <typename T>
    static T* add(QWidget* parent, const char* name)
    {
        // The parent owns the widget, so callers keep the plain pointer only as long as the window
        // lives. The object name is what the tests search by, and part of what ApplyTheme decides
        // by.
        auto* w = new T(parent);
        w->setObjectName(QLatin1String(name));
        return w;
    }

    // One control of each kind, named as the system names them.
    static std::unique_ptr<QWidget> fixtureWindow(const char* name)
    {
        auto window = std::make_unique<QWidget>();
        // The window's name matters as much as those of its controls: with themes off, frmConnect
        // stays plain while frmMain and frmTheme are still themed.
        window->setObjectName(QLatin1String(name));
        window->resize(420, 300);
        add<QLabel>(window.get(), "lblName")->setText(QStringLiteral("Name"));
        add<QLineEdit>(window.get(), "txtName");
        // A text box with a label's name. The first test expects the label background here, which
        // shows that the name can outweigh the kind of control.
        add<QLineEdit>(window.get(), "lblBoxTitle");
        add<QComboBox>(window.get(), "cboDeck");
        add<QListWidget>(window.get(), "lstLog");
        add<QTreeWidget>(window.get(), "lvwDecks");
        auto* grid = add<QTableWidget>(window.get(), "grdCards");
        grid->setColumnCount(2);
        auto* rich = add<QTextEdit>(window.get(), "rtfChat");
        // One coloured word and one plain word, so that the theme has an explicit colour to
        // override.
        rich->setHtml(QStringLiteral("<span style=\"color:#ff0000\">red</span> text"));
        add<QCheckBox>(window.get(), "chkSound")->setText(QStringLiteral("Sound"));
        add<QRadioButton>(window.get(), "optA");
        add<QGroupBox>(window.get(), "fraTheme");
        add<QPushButton>(window.get(), "cmdGo")->setText(QStringLiteral("Go"));
        add<GButton>(window.get(), "cmdOK")->setCaption(QStringLiteral("OK"));
        // The counterpart of cmdOK: a button of the same class that must show a plain colour and
        // get no picture.
        add<GButton>(window.get(), "cmdBackPickColor");
        add<Shape>(window.get(), "Shape1");
        // A bare QWidget doesn't tell what kind of control it stands for, so the vbType property
        // says it. The same goes for the frame below.
        add<QWidget>(window.get(), "picAvatar")->setProperty("vbType", QStringLiteral("PictureBox"));
        auto* card = add<QFrame>(window.get(), "imgCard");
        card->setProperty("vbType", QStringLiteral("PictureBox"));
        // Sits inside imgCard and not directly in the window, to prove that theming doesn't reach
        // into that picture box.
        add<QLabel>(card, "lblTitle");
        for (const char* box : {"txtButtonFont", "txtGridFont", "txtTextFont"})
            add<QLineEdit>(window.get(), box);
        auto* layout = new QGridLayout(window.get());
        int i = 0;
        // Direct children only: a full search would also return lblTitle and the inner parts of
        // lists and text boxes, and the layout would pull them out of their parents. Three go in a
        // row, so the fifth child, with i at 4, lands in row 1, column 1.
        for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            layout->addWidget(child, i / 3, i % 3);
            ++i;
        }
        return window;
    }
};

} // namespace

TEST_F(KitTest, AppliesAnInstalledThemeByKindAndName)
{
    loadInstalledTheme();
    auto window = fixtureWindow("frmConnect");
    QLabel* untouched = window->findChild<QLabel*>(QStringLiteral("lblTitle"));
    ApplyTheme(window.get(), theme, share);

    // The result of findChild is used unchecked, so a name that fixtureWindow doesn't create would
    // crash the test instead of failing it.
    auto colour = [&](const char* name, QPalette::ColorRole role) {
        return window->findChild<QWidget*>(QLatin1String(name))->palette().color(role);
    };
    EXPECT_EQ(colour("lblName", QPalette::Window), rgb(theme.role(ColorRole::LabelBG)));
    EXPECT_EQ(colour("lblName", QPalette::WindowText), rgb(theme.role(ColorRole::LabelText)));
    // A child label doesn't paint its Window colour unless it fills its background, so the right
    // palette alone would not be visible.
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblName"))->autoFillBackground());
    EXPECT_EQ(colour("txtName", QPalette::Base), rgb(theme.role(ColorRole::TextBG)));
    EXPECT_EQ(colour("txtName", QPalette::Text), rgb(theme.role(ColorRole::Text)));
    EXPECT_EQ(colour("lblBoxTitle", QPalette::Base), rgb(theme.role(ColorRole::LabelBG)));
    EXPECT_EQ(colour("cboDeck", QPalette::Base), rgb(theme.role(ColorRole::TextBG)));
    EXPECT_EQ(colour("lvwDecks", QPalette::Base), rgb(theme.role(ColorRole::TextBG)));
    // Grids take the Back role, where lists and combo boxes take the text background.
    EXPECT_EQ(colour("grdCards", QPalette::Base), rgb(theme.role(ColorRole::Back)));
    EXPECT_EQ(colour("cmdGo", QPalette::Button), rgb(theme.role(ColorRole::Button)));
    EXPECT_EQ(colour("fraTheme", QPalette::Window), rgb(theme.role(ColorRole::Frame)));
    EXPECT_EQ(colour("picAvatar", QPalette::Window), rgb(theme.role(ColorRole::Picture)));
    EXPECT_EQ(window->palette().color(QPalette::Window), rgb(theme.role(ColorRole::BG)));
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("txtName"))->font().family(), theme.TextFont->name);
    // The header's underline is set through a style sheet, so it is looked for in that text and
    // not in the header's font.
    EXPECT_TRUE(window->findChild<QTableWidget*>(QStringLiteral("grdCards"))
                    ->horizontalHeader()
                    ->styleSheet()
                    .contains(QStringLiteral("underline")));

    auto* ok = window->findChild<GButton*>(QStringLiteral("cmdOK"));
    EXPECT_FALSE(ok->Picture().isNull());
    EXPECT_FALSE(ok->RollOverPic().isNull());
    EXPECT_TRUE(ok->Stretch());
    EXPECT_EQ(ok->RollOverMode(), 1);
    EXPECT_EQ(ok->font().family(), theme.ButtonFont->name);
    auto* colourButton = window->findChild<GButton*>(QStringLiteral("cmdBackPickColor"));
    // With no picture, the button's own back colour is what shows. It is compared as one packed
    // number, hence rgbColor in place of the rgb helper.
    EXPECT_TRUE(colourButton->Picture().isNull());
    EXPECT_EQ(colourButton->BackColor(), rgbColor(theme.role(ColorRole::Button).red, theme.role(ColorRole::Button).green,
                                                  theme.role(ColorRole::Button).blue));
    auto* shape = window->findChild<Shape*>(QStringLiteral("Shape1"));
    EXPECT_TRUE(shape->FillBack());

    // The rich text box's own colours turn light grey.
    QTextCursor cursor(window->findChild<QTextEdit*>(QStringLiteral("rtfChat"))->document());
    // A cursor reports the format of the character before it, so position 1 reads the first letter
    // of the red word. Position 0 has no character in front.
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(200, 200, 200));
    // Qt sets these attributes when a widget is given its own palette or font. Comparing colours
    // would not do, since a child can inherit changed ones from its parent.
    EXPECT_FALSE(untouched->testAttribute(Qt::WA_SetPalette)); // inside imgCard: left alone
    EXPECT_FALSE(untouched->testAttribute(Qt::WA_SetFont));
    window->show();
    testlib::saveShot(*window, QStringLiteral("theme-fixture"));
}

TEST_F(KitTest, PlainModeAndTheThemeEditorsGuard)
{
    loadInstalledTheme(false);
    auto plain = fixtureWindow("frmConnect");
    // Taken before theming. It also serves as the baseline for the editor window further down,
    // because fixtureWindow builds the label alike each time.
    const QPalette label = plain->findChild<QLabel*>(QStringLiteral("lblName"))->palette();
    ApplyTheme(plain.get(), theme, share);
    EXPECT_EQ(plain->findChild<QLabel*>(QStringLiteral("lblName"))->palette(), label);
    EXPECT_TRUE(plain->findChild<GButton*>(QStringLiteral("cmdOK"))->Picture().isNull());

    // Themes are still off here, yet the main window's button gets a picture and white text.
    auto main = fixtureWindow("frmMain");
    ApplyTheme(main.get(), theme, share);
    EXPECT_FALSE(main->findChild<GButton*>(QStringLiteral("cmdOK"))->Picture().isNull()); // Default.bmp
    EXPECT_EQ(main->findChild<GButton*>(QStringLiteral("cmdOK"))->ForeColor(), 0xFFFFFFu);

    auto editor = fixtureWindow("frmTheme");
    // While this property is true, ApplyTheme has to leave the window alone, both the colours and
    // the font boxes checked below.
    editor->setProperty("Applying", true);
    ApplyTheme(editor.get(), theme, share);
    EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("lblName"))->palette(), label);
    EXPECT_TRUE(editor->findChild<QLineEdit*>(QStringLiteral("txtGridFont"))->text().isEmpty());
    // With the flag down the same call colours the label and writes the grid font's description
    // into its box. The flag must also read false afterwards, or the next call would be skipped.
    editor->setProperty("Applying", false);
    ApplyTheme(editor.get(), theme, share);
    EXPECT_NE(editor->findChild<QLabel*>(QStringLiteral("lblName"))->palette(), label);
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("txtGridFont"))->text(), theme.GridFont->text(QLocale()));
    EXPECT_FALSE(editor->property("Applying").toBool());
}

TEST_F(KitTest, AskLayoutKeepsEqualMargins)
{
    const AskLayout three = askLayout(3);
    // Buttons are 81 wide and start 87 apart, which leaves gaps of 6: 8, 95, 182. The last one
    // ends at 263, and a margin of 8 makes the inner width 271 and the label width 255.
    EXPECT_EQ(three.buttonX, (std::vector<int>{8, 95, 182}));
    EXPECT_EQ(three.innerWidth - (182 + 81), 8);
    EXPECT_EQ(three.labelWidth, three.innerWidth - 16);
    EXPECT_EQ(askLayout(1).buttonX, std::vector<int>{8});
}

TEST_F(KitTest, AskReturnsTheAnswer)
{
    struct Case {
        const char* label;
        std::function<void(AskWindow&)> act;
        int expected;
    };
    // A button answers with its place counted from one, so button(1) gives 2. Escape gives -1 and
    // the close box 0. An answer through the prompts is matched to a caption regardless of case,
    // so cancel gives 3.
    const Case cases[] = {
        {"second button", [](AskWindow& a) { QTest::mouseClick(a.button(1), Qt::LeftButton); }, 2},
        {"escape", [](AskWindow& a) { QTest::keyClick(&a, Qt::Key_Escape); }, -1},
        {"close box", [](AskWindow& a) { a.close(); }, 0},
        {"answer from outside", [this](AskWindow&) { prompts.answerOldest(QStringLiteral("cancel")); }, 3},
    };
    for (const Case& c : cases) {
        AskWindow ask(kit, nullptr);
        // Init doesn't return until the question is answered, so the action is queued beforehand
        // and runs once Init processes events. Shift+Escape goes first: if it counted as Escape,
        // Init would return -1 and the other cases would fail.
        QTimer::singleShot(0, &ask, [&ask, &c] {
            QTest::keyClick(&ask, Qt::Key_Escape, Qt::ShiftModifier); // stays open
            c.act(ask);
        });
        EXPECT_EQ(ask.Init(QString(), QStringLiteral("Keep this deck?"), QStringLiteral("Yes;No;Cancel")), c.expected)
            << c.label;
        // Init was given an empty first text, and the window is then titled Tavik.
        EXPECT_EQ(ask.windowTitle(), QStringLiteral("Tavik"));
        EXPECT_EQ(ask.buttonCount(), 3);
        // The same position askLayout(3) gives for its third button.
        EXPECT_EQ(ask.button(2)->x(), 182);
        // However the window was answered, its question must be gone from the prompts, or a later
        // answerOldest would hit a stale one.
        EXPECT_FALSE(prompts.hasOpenQuestions());
    }
}

TEST_F(KitTest, ProgressShowsItsPercentage)
{
    // The value is held between 0 and the maximum before dividing: 50 of 200 is 25.00%, 300 counts
    // as 200 and -3 as 0. A maximum of 0 gives an empty text and no division by zero.
    EXPECT_EQ(percentText(50, 200), QStringLiteral("25.00%"));
    EXPECT_EQ(percentText(300, 200), QStringLiteral("100.00%"));
    EXPECT_EQ(percentText(-3, 200), QStringLiteral("0.00%"));
    EXPECT_EQ(percentText(5, 0), QString());

    FrmProgressBar bar(kit);
    bar.SetMax(200);
    bar.SetProgress(50);
    EXPECT_EQ(bar.percent(), QStringLiteral("25.00%"));
    bar.SetProgress(200);
    bar.IncProgress(); // full: nothing more
    EXPECT_EQ(bar.value(), 200);
    EXPECT_EQ(bar.percent(), QStringLiteral("100.00%"));
    bar.SetText(QStringLiteral("Importing"));
    EXPECT_EQ(bar.statusText(), QStringLiteral("Importing"));

    FrmProgressBar empty(kit);
    empty.SetMax(0);
    empty.SetProgress(5);
    // With a maximum of 0 the value can't leave 0, and the text is 0% without decimals, unlike the
    // 0.00% of a real range.
    EXPECT_EQ(empty.value(), 0);
    EXPECT_EQ(empty.percent(), QStringLiteral("0%"));
}

TEST_F(KitTest, FolderChooserFillsItsBox)
{
    QDir(dir.path()).mkpath(QStringLiteral("chosen"));
    const QString chosen = dir.filePath(QStringLiteral("chosen"));
    // Declared outside the block below so that it outlives the window, which holds a plain pointer
    // to it.
    QLineEdit box;
    box.setText(QStringLiteral("before"));
    {
        SelectFolderWindow folder(kit);
        folder.PathTextBox = &box;
        folder.setFolder(chosen);
        folder.show();
        QTest::mouseClick(folder.findChild<QPushButton*>(QStringLiteral("cmdCancelButton")), Qt::LeftButton);
        EXPECT_EQ(box.text(), QStringLiteral("before"));
        // The same window is shown again after Cancel and still has the folder set before, so OK
        // now writes that path.
        folder.show();
        QTest::mouseClick(folder.findChild<QPushButton*>(QStringLiteral("cmdOKButton")), Qt::LeftButton);
        EXPECT_EQ(box.text(), chosen);
        EXPECT_FALSE(folder.isVisible());
    }
    SelectFolderWindow untargeted(kit);
    untargeted.show();
    // Without a box to fill, OK must still put the window away. The spy is attached before the
    // click to catch a signal sent during it.
    QSignalSpy accepted(&untargeted, &QDialog::accepted);
    QTest::mouseClick(untargeted.findChild<QPushButton*>(QStringLiteral("cmdOKButton")), Qt::LeftButton);
    EXPECT_FALSE(untargeted.isVisible());
    EXPECT_EQ(accepted.count(), 0); // only hidden
    // The number of drives depends on the machine, so only a lower bound can be checked.
    EXPECT_GE(untargeted.drives()->count(), 1);
}

TEST_F(KitTest, SplashShowsTheProgramAndClosesOnAKey)
{
    loadBuiltinTheme();
    // On the heap because the splash deletes itself after a key press. The QPointer turns null
    // when that happens, and the wait below lets Qt carry out the deletion.
    auto* splash = new SplashWindow(kit);
    QPointer<SplashWindow> alive(splash);
    splash->show();
    EXPECT_EQ(splash->label("lblVersion")->text(), QStringLiteral("Version 1.3.533"));
    EXPECT_EQ(splash->label("lblLanguage")->text(), QStringLiteral("T2"));
    EXPECT_EQ(splash->label("lblPlayerName")->text(), QStringLiteral("Ann"));
    EXPECT_EQ(splash->label("lblWarning")->text(), QStringLiteral("T5058"));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    testlib::saveShot(*splash, QStringLiteral("splash"));
    QTest::keyClick(splash, Qt::Key_A);
    QTRY_VERIFY(!alive);

    // Changed before the second window is built, which then has a name too long for the usual font
    // size.
    kit.product.name = QStringLiteral("Tavik, the card table of many long evenings");
    SplashWindow longName(kit);
    QLabel* name = longName.label("lblProductName");
    // Measures the text itself and not the label, since a label can be wider or narrower than what
    // it shows. The text has to end at least 120 pixels before the frame's right edge.
    const int end = name->x() + QFontMetrics(name->font()).horizontalAdvance(name->text());
    EXPECT_LE(end, longName.frame()->x() + longName.frame()->width() - 120);
    EXPECT_LT(name->font().pointSizeF(), 32.25);
}

TEST_F(KitTest, AboutOpensItsLinks)
{
    // A program folder without a read-me: the link opens nothing and shows no box.
    platform::DataFolder empty{dir.path()};
    // Shares the recording callback with kit, so opened still collects the targets, but has the
    // temporary folder as its program folder. The theming callback is left empty, so this window
    // opens unthemed.
    KitServices noReadMe{kit.product, kit.texts, theme, empty, prompts, {}, {}, kit.shellOpen, kit.playerName, {}};
    auto* about = new AboutWindow(noReadMe, nullptr);
    QPointer<AboutWindow> alive(about);
    about->show();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("T5074 Tavik 1.3.533"));
    // The space between name and version must be encoded as %20 to be valid in a link.
    EXPECT_EQ(about->mailLink(), QStringLiteral("mailto:tavik@example.org?subject=Tavik%201.3.533"));
    QTest::mouseClick(about->link("lblReadMe"), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(about->link("lblMailMe"), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{about->mailLink()});
    QTest::keyClick(about, Qt::Key_Escape);
    QTRY_VERIFY(!alive);

    // The installed program folder has one; a theme loaded and wanted themes the box.
    loadInstalledTheme();
    // This one lives on the stack, so the test must not send it Escape, which made the window
    // above delete itself.
    AboutWindow installed(kit, nullptr);
    installed.show();
    testlib::saveShot(installed, QStringLiteral("about"));
    QTest::mouseClick(installed.link("lblReadMe"), Qt::LeftButton);
    // The mail link from the first half is still in the list, so only the last entry is compared.
    EXPECT_EQ(opened.last(), TAVIK_SHARE_DIR + QStringLiteral("/Tavik.htm"));
}

TEST(TrayIcon, TipsBalloonsAndClicks)
{
    // A tip is cut to 63 characters, while trayShowTip doesn't cut: 100 characters come back as
    // 102.
    EXPECT_EQ(trayTip(QString(100, QLatin1Char('x'))).size(), 63);
    EXPECT_EQ(trayShowTip(QString(100, QLatin1Char('x'))).size(), 102);
    // Seconds become milliseconds with a ceiling of 30000, so 45 is cut and 10 passes unchanged.
    EXPECT_EQ(balloonTimeoutMs(45), 30000);
    EXPECT_EQ(balloonTimeoutMs(10), 10000);
    WinVersionInfo other;
    // Icon 4 falls back to 1 on an unnamed system and is kept only for the version and service
    // pack filled in below.
    EXPECT_EQ(balloonIcon(4, other), 1);
    WinVersionInfo xp;
    xp.Name = QStringLiteral("Windows XP");
    xp.ServicePack = QStringLiteral("Service Pack 2");
    EXPECT_EQ(balloonIcon(4, xp), 4);
    EXPECT_EQ(balloonTitle(QString(80, QLatin1Char('t'))).size(), 63);

    struct Case {
        int message;
        int mode;
        TrayEvent event;
        int busyMs;
    };
    // The mode decides how a message is reported: 513 is MouseDown in mode 1 but MouseClick in
    // mode 0. Double clicks keep the icon busy for 15 ms and single ones for 5, while 512 raises
    // no event and no busy time.
    const Case cases[] = {{513, 1, TrayEvent::MouseDown, 5},  {514, 1, TrayEvent::MouseUp, 5},
                          {515, 1, TrayEvent::LDblClick, 15}, {518, 1, TrayEvent::RDblClick, 15},
                          {513, 0, TrayEvent::MouseClick, 5}, {512, 1, TrayEvent::None, 0}};
    for (const Case& c : cases) {
        const TrayEventOut out = trayEvent(c.message, c.mode);
        EXPECT_EQ(out.event, c.event) << c.message;
        EXPECT_EQ(out.busyMs, c.busyMs) << c.message;
    }
}

TEST_F(KitTest, TrayDropsTheCallbacksOfOneClick)
{
    Tray tray(QStringLiteral("Tavik"));
    tray.setEventMode(0);
    QSignalSpy clicks(&tray, &Tray::MouseClick);
    tray.callback(513);
    tray.callback(514); // within the busy time: dropped
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 513);
    // The comma expression sends a callback each time the macro evaluates it. Those within the
    // busy time are dropped, until one gets through and makes the count 2.
    QTRY_COMPARE_WITH_TIMEOUT((tray.callback(514), clicks.count()), 2, 1000);

    // A mode out of range is taken as 1.
    tray.setEventMode(7);
    EXPECT_EQ(tray.EventMode(), 1);
    QImage bitmap(100, 60, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    tray.setTrayImage(bitmap);
    // The 100 by 60 picture is brought to a square icon of 32 by 32.
    EXPECT_EQ(tray.iconOfImage().availableSizes().value(0), QSize(32, 32));
    EXPECT_FALSE(tray.IsVisible()); // nothing shown yet
    tray.Baloon(QStringLiteral("t"), QStringLiteral("m"), 5, 1); // harmless before Show

    ClsTrayIcon icon(QStringLiteral("Tavik"));
    icon.ShowBalloons = false;
    icon.InfoBaloon(QStringLiteral("Title"), QStringLiteral("Message"), 10, 1);
    // With balloons switched off, nothing may be recorded as shown.
    EXPECT_TRUE(icon.lastBalloon().title.isEmpty());
    icon.ShowBalloons = true;
    icon.InfoBaloon(QStringLiteral("Title"), QStringLiteral("Message"), 45, 4);
    EXPECT_EQ(icon.lastBalloon().timeoutMs, 30000);
    // The title gets a space in front. The timeout above is the 45 seconds cut to the limit.
    EXPECT_EQ(icon.lastBalloon().title, QStringLiteral(" Title"));
    // Without a notification area (offscreen, or X without a tray) Show leaves the flag False.
    tray.Show();
    EXPECT_EQ(tray.IsVisible(), QSystemTrayIcon::isSystemTrayAvailable());
    // Has to leave the flag false whether or not Show could set it.
    tray.Hide();
    EXPECT_FALSE(tray.IsVisible());
}
