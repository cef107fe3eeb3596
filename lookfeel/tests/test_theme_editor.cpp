// The theme editor on a data folder with the installed themes, driven as a user would: bars,
// colour and font dialogs, picture lists, Load, Default, OK and Cancel.

#include "foundation/RegKeys.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/color/PickColor.h"
#include "lookfeel/theme/ApplyTheme.h"
#include "lookfeel/theme/ThemeFile.h"
#include "lookfeel/theme/ThemeSettings.h"
#include "lookfeel/widgets/GButton.h"
#include "lookfeel/windows/SoundsWindow.h"
#include "lookfeel/windows/ThemeBarRow.h"
#include "lookfeel/windows/ThemeEditor.h"
#include "lookfeel/windows/ThemeWindows.h"
#include "platform/Cp1252.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"
#include "tests/lib/Shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "lookfeel/tests/GuiTestApp.h"

#include <functional>
#include <map>

using namespace tavik;
using namespace tavik::lookfeel;
using tavik::lookfeel::testsupport::driveModal;

namespace {

// Copies a folder with its subfolders. Directories are listed too, because QFile::copy creates
// none.
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The remainder keeps its leading slash: with /share/Themes as the source,
        // /share/Themes/a.rgb leaves /a.rgb to append.
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// A file that cannot be opened gives an empty string, so a check that some text is absent also
// passes when the file is missing.
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? platform::Cp1252::decode(f.readAll()) : QString();
}

// Returns nothing because ASSERT_TRUE needs a void function. A failure ends this helper but not
// the test that called it.
void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(platform::Cp1252::encode(text));
}

// Counts the calls, so a test can tell whether the editor asked its host to reload pictures and
// how often.
struct CountingHost : ThemeEditorHost {
    int backgrounds = 0;
    int buttons = 0;
    void loadBackground() override { ++backgrounds; }
    void loadButtons() override { ++buttons; }
};

// Sets up the editor over a temporary copy of the installed folders, with its own registry store
// and scripted file prompts. The kit and the window set work on the one theme member, so tests see
// live edits there and compare them with a fresh read of the file.
class ThemeEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::ensureApp(); }

    void SetUp() override
    {
        // Copied because the tests add and delete theme files, which must not touch the installed
        // ones.
        for (const char* folder : {"Themes", "Buttons", "Images", "Sounds"})
            copyTree(TAVIK_SHARE_DIR + QStringLiteral("/") + QLatin1String(folder), dir.filePath(QLatin1String(folder)));
        // Sorted by name so that the first and second theme are the same on each run. Two are
        // needed because the Load test starts from one and reads the other.
        themes = QDir(dir.filePath(QStringLiteral("Themes"))).entryList({QStringLiteral("*.rgb")}, QDir::Files, QDir::Name);
        ASSERT_GE(themes.size(), 2);
        firstTheme = root() + QStringLiteral("\\Themes\\") + themes.first();
        reg.set(QStringLiteral("UseThemes"), QStringLiteral("True"));
        // The path is kept in two places: the registry holds the saved choice and the theme holds
        // the one in use. They start equal, and several tests check which of them an action moves.
        reg.set(QStringLiteral("ThemePath"), firstTheme);
        theme.ThemePath = firstTheme;
        loadInto(theme, firstTheme);
    }

    // The editor has to go before the members it works with. Deleting null does nothing, which
    // covers a test that opened no editor or closed it with Cancel.
    void TearDown() override { delete editorWindow(); }

    QString root() const { return dir.path(); }

    // Sets the path after loading, so the target also records where its values came from. The
    // start, the editor's load service and the expected values all go through this one function.
    void loadInto(ThemeSettings& target, const QString& path)
    {
        const ThemeEnv env{reg, data, root(), QLocale(), [](int) { return 0; }, [](const QString&) {}};
        LoadTheme(target, env, path);
        target.ThemePath = path;
    }

    // Loads into a new object, so the result shows what the file says, untouched by edits the
    // editor has previewed in the shared theme.
    ThemeSettings fileTheme(const QString& path)
    {
        ThemeSettings fresh;
        loadInto(fresh, path);
        return fresh;
    }

    ThemeEditor* editorWindow() const { return windows.existingEditor(); }

    // Gives back the existing editor if there is one. The host is set before the window is shown.
    ThemeEditor& open()
    {
        ThemeEditor& editor = windows.editor(nullptr);
        editor.setHost(&host);
        editor.show();
        return editor;
    }

    // Null when there is no editor, or no child with this name and type, so callers can assert on
    // the result.
    template <typename T>
    T* child(const char* name) const
    {
        return editorWindow() ? editorWindow()->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    // A missing button ends just this helper and marks the test as failed; the caller carries on.
    void click(const char* name)
    {
        auto* b = child<GButton>(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Bars 0, 1 and 2 are red, green and blue. Packing them as a RoleColor lets a row be compared
    // with a theme role in one step.
    static RoleColor bars(const ThemeBarRow& row)
    {
        return RoleColor{qint16(row.bar(0)->value()), qint16(row.bar(1)->value()), qint16(row.bar(2)->value())};
    }

    // Declared first because the folder, the stores and the key file below take their paths from
    // it while they are being built.
    QTemporaryDir dir;
    platform::DataFolder data{dir.path()};
    platform::SettingsStore store{dir.filePath(QStringLiteral("registry.ini")), dir.filePath(QStringLiteral("m.ini"))};
    platform::Protect protect{dir.filePath(QStringLiteral("protect.key"))};
    // Refers to the store and the protector, so both must be declared above it.
    foundation::RegKeys reg{store, protect};
    platform::ScriptedPrompts prompts{QString()};
    ThemeSettings theme;
    QStringList themes;
    QString firstTheme;
    int editorApplies = 0;
    int themeLoads = 0;
    int appliedToAll = 0;
    QStringList errors;
    QString customColors;
    CountingHost host;
    // Texts with a meaning for the button pictures, looked up by number. Other numbers give a
    // made-up text such as T5, so a missing entry shows up plainly.
    const std::map<int, QString> styleTexts{{7009, QStringLiteral("Default")},   {7010, QStringLiteral("Red.bmp")},
                                            {7011, QStringLiteral("Blue.bmp")},  {7012, QStringLiteral("Default.bmp")},
                                            {7019, QStringLiteral("Black.bmp")}, {7020, QStringLiteral("Green.bmp")},
                                            {7021, QStringLiteral("White.bmp")}};
    KitServices kit{tavikProduct(),
                    [this](int id) {
                        const auto it = styleTexts.find(id);
                        return it != styleTexts.end() ? it->second : QStringLiteral("T%1").arg(id);
                    },
                    theme,
                    data,
                    prompts,
                    [this](QWidget* w) {
                        // Counts just the applies to the editor window itself. Each one is a
                        // preview of the theme being edited.
                        if (w->objectName() == QLatin1String("frmTheme"))
                            ++editorApplies;
                        ApplyTheme(w, theme, data);
                    },
                    {},
                    {},
                    {},
                    {}};
    ColorChooserContext colors{{}, [this] { return customColors; }, [this](const QString& v) { customColors = v; }};
    // Declared last, so it is destroyed before the kit, the colours and the registry it was given.
    // Its three functions count or collect the calls and, for loading and applying, also do the
    // real work.
    ThemeWindows windows{kit, ThemeServices{reg, colors,
                                            [this](const QString& path) {
                                                ++themeLoads;
                                                loadInto(theme, path);
                                            },
                                            [this] {
                                                ++appliedToAll;
                                                for (QWidget* w : QApplication::topLevelWidgets())
                                                    ApplyTheme(w, theme, data);
                                            },
                                            [this](const QString& message) { errors << message; }}};
};

TEST_F(ThemeEditorTest, OpeningShowsTheFileWithOnePreview)
{
    ThemeEditor& editor = open();
    const ThemeSettings file = fileTheme(firstTheme);
    // Checked first because the loop indexes a row for each role.
    ASSERT_EQ(editor.rows().size(), size_t(kColorRoles));
    for (int r = 0; r < kColorRoles; ++r)
        EXPECT_EQ(bars(*editor.rows()[size_t(r)]), file.roles[size_t(r)]) << roleName(ColorRole(r));
    // Filling the editor moves many bars, and each move by a user causes a preview. Opening must
    // hold these back and apply the theme once at the end.
    EXPECT_EQ(editorApplies, 1);

    QStringList expected{QStringLiteral("No Image")};
    // The folder is sorted without regard to letter case, and No Image comes before the pictures.
    // Index 0 therefore means no picture, which another test relies on.
    expected += QDir(dir.filePath(QStringLiteral("Buttons"))).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const char* name : {"cmdButtonStyle", "cmdButtonRollOver"}) {
        auto* list = child<QComboBox>(name);
        ASSERT_TRUE(list);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        EXPECT_EQ(items, expected) << name;
    }
    EXPECT_EQ(child<QComboBox>("cmdButtonStyle")->currentText(), file.ButtonStyle);

    const QString text = readFile(dir.filePath(QStringLiteral("Themes/") + themes.first()));
    for (const char* box : {"txtButtonFont", "txtGridFont", "txtTextFont"}) {
        // The font box must show the text exactly as the file has it, up to the line end, so that
        // saving an unedited theme does not alter the line.
        const QString line = QStringLiteral("-%1:%2\r\n").arg(QLatin1String(box), child<QLineEdit>(box)->text());
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
    // The sound set is filled from the same theme.
    EXPECT_EQ(windows.sounds().values().sounds[0], file.SoundPhase);
    testlib::saveShot(editor, QStringLiteral("frmTheme"));
}

TEST_F(ThemeEditorTest, ABarPreviewsItsChannel)
{
    ThemeEditor& editor = open();
    auto* bar = child<QScrollBar>("HScrollRedBG");
    ASSERT_TRUE(bar);
    // Home takes the bar to its minimum whatever the theme had, so forty single steps end at
    // exactly 40.
    QTest::keyClick(bar, Qt::Key_Home);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(theme.role(ColorRole::BG).red, 40);
    const RoleColor bg = theme.role(ColorRole::BG);
    const QImage shot = editor.grab().toImage();
    // Pixel (2, 2) lies in the bare corner of the window, so it shows the background as drawn and
    // proves that the preview reached the screen. Green and blue must keep their old values.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(40, bg.green, bg.blue));
}

TEST_F(ThemeEditorTest, GridFontChangesOnlyTheGridFont)
{
    open();
    auto* grid = child<QLineEdit>("txtGridFont");
    auto* button = child<QLineEdit>("txtButtonFont");
    const QString buttonBefore = button->text();
    const auto buttonFontBefore = theme.ButtonFont;
    const QString gridBefore = grid->text();

    QString title;
    int startSize = 0;
    // The click opens a modal dialog and returns when that closes, so driveModal has to run the
    // click itself.
    ASSERT_TRUE(driveModal<QFontDialog>([&] { QTest::mouseClick(grid, Qt::LeftButton); },
                                        [&](QFontDialog& d) {
                                            title = d.windowTitle();
                                            startSize = d.currentFont().pointSize();
                                            // The first round is cancelled: it shows the title and
                                            // the starting size, and that a rejected dialog leaves
                                            // the box alone.
                                            d.reject();
                                        }));
    EXPECT_EQ(title, QStringLiteral("Choose Grid Font"));
    EXPECT_EQ(startSize, int(fileTheme(firstTheme).GridFont->size));
    EXPECT_EQ(grid->text(), gridBefore);

    ASSERT_TRUE(driveModal<QFontDialog>([&] { QTest::mouseClick(grid, Qt::LeftButton); },
                                        [](QFontDialog& d) {
                                            QFont f = d.currentFont();
                                            f.setPointSize(17);
                                            f.setItalic(true);
                                            // Two properties are changed together, so the stored
                                            // font must carry both the size and the slant.
                                            d.setCurrentFont(f);
                                            d.accept();
                                        }));
    ASSERT_TRUE(theme.GridFont);
    EXPECT_EQ(theme.GridFont->size, 17);
    EXPECT_TRUE(theme.GridFont->italic);
    // The box shows the font's own text form, the same kind of text that the theme file stores.
    EXPECT_EQ(grid->text(), theme.GridFont->text(QLocale()));
    EXPECT_EQ(button->text(), buttonBefore);
    EXPECT_EQ(theme.ButtonFont, buttonFontBefore);
}

TEST_F(ThemeEditorTest, PictureListsAndColourButtons)
{
    open();
    auto* style = child<QComboBox>("cmdButtonStyle");
    // Setting the index from code sends the same change signal as a user's choice, so the theme
    // follows at once.
    style->setCurrentIndex(style->findText(QStringLiteral("Red.bmp")));
    EXPECT_EQ(theme.ButtonStyle, QStringLiteral("Red.bmp"));
    ASSERT_TRUE(theme.ButtonPicture);
    EXPECT_FALSE(theme.ButtonPicture->isNull());
    // Choosing No Image must also drop the loaded picture. A name without a picture, or a picture
    // without a name, would leave the two fields at odds.
    style->setCurrentIndex(0);
    EXPECT_EQ(theme.ButtonStyle, QStringLiteral("No Image"));
    EXPECT_FALSE(theme.ButtonPicture);

    ASSERT_TRUE(driveModal<QColorDialog>([&] { click("cmdBackPickColor"); },
                                         [](QColorDialog& d) {
                                             d.setCurrentColor(QColor(10, 20, 30));
                                             d.accept();
                                         }));
    const RoleColor expected{10, 20, 30};
    EXPECT_EQ(theme.role(ColorRole::Back), expected);
    // The picked colour has to reach both the theme and the three bars. Bars left behind would
    // write the old colour back at the next move.
    EXPECT_EQ(bars(*editorWindow()->rows()[size_t(ColorRole::Back)]), expected);
    EXPECT_FALSE(customColors.isEmpty()); // the chooser stored its custom colours
}

TEST_F(ThemeEditorTest, OkSavesReloadsAndHides)
{
    ThemeEditor& editor = open();
    child<QScrollBar>("HScrollGreenCol")->setValue(77);
    const QString mine = dir.filePath(QStringLiteral("Themes/mine.rgb"));
    // OK asks for a file name, so the answer has to be waiting before the click.
    prompts.queueAnswer(mine);
    click("cmdOK");

    // Read as raw bytes so that the end mark and its line break are checked exactly as written.
    const QByteArray bytes = [&] {
        QFile f(mine);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("-END-\r\n"));
    const QStringList lines = platform::Cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    QStringList colourLines;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("-HScroll")))
            colourLines << line;
    // Twelve colour roles with three channels each. The next three checks fix the order: red,
    // green and blue within a role, from the first role to the last.
    ASSERT_EQ(colourLines.size(), 36);
    EXPECT_EQ(colourLines.first(), QStringLiteral("-HScrollRedCol-:%1").arg(theme.role(ColorRole::Col).red));
    EXPECT_EQ(colourLines.at(1), QStringLiteral("-HScrollGreenCol-:77"));
    EXPECT_EQ(colourLines.last(), QStringLiteral("-HScrollBlueGridText-:%1").arg(theme.role(ColorRole::GridText).blue));
    EXPECT_TRUE(lines.contains(QStringLiteral("-chkEnableSounds:1")));
    // The picture path is written with the folder mark in place of the data folder's path. The
    // nine sounds below follow the same rule.
    EXPECT_EQ(lines.filter(QStringLiteral("-txtBackground:<IMAGES>")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^-txtSound\\w+:<SOUNDS>"))).size(), 9);
    // Whether themes are used belongs to the registry and not to a theme file. The random card
    // backs leave no line while their box is not ticked.
    EXPECT_TRUE(lines.filter(QStringLiteral("chkUseThemes")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("chkRandomCardback")).isEmpty());

    // A completed save moves the saved choice to the new file.
    EXPECT_EQ(reg.get(QStringLiteral("ThemePath")), mine);
    // Reading the file into a fresh object shows that nothing was lost on the way, as the shared
    // theme was itself reloaded by OK.
    const ThemeSettings reread = fileTheme(mine);
    EXPECT_EQ(reread.roles, theme.roles);
    EXPECT_EQ(reread.GridFont, theme.GridFont);
    EXPECT_EQ(reread.ButtonStyle, theme.ButtonStyle);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(host.backgrounds, 1);
    EXPECT_EQ(host.buttons, 1);
    EXPECT_EQ(appliedToAll, 1);

    // Shown again as it was left: no new load.
    const int loads = themeLoads;
    // Changes the theme behind the editor's back. If asking for the editor filled it again, the
    // bar would show 5; it must still show 77.
    theme.role(ColorRole::Col).green = 5;
    EXPECT_EQ(&windows.editor(nullptr), &editor);
    EXPECT_EQ(themeLoads, loads);
    EXPECT_EQ(child<QScrollBar>("HScrollGreenCol")->value(), 77);
}

TEST_F(ThemeEditorTest, OkWithTheSaveCancelledThemesEveryWindowAndStaysOpen)
{
    // A second top-level window shows whether the theme is applied beyond the editor.
    QWidget other;
    other.setObjectName(QStringLiteral("frmOther"));
    other.show();
    ThemeEditor& editor = open();
    child<QScrollBar>("HScrollBlueBG")->setValue(3);
    const QStringList before = QDir(dir.filePath(QStringLiteral("Themes"))).entryList(QDir::Files);
    // An empty answer means the save prompt was cancelled. The edited colours are still applied to
    // every window for now, but no file is written, the registry keeps its path and the editor
    // stays open.
    prompts.queueAnswer(QString());
    click("cmdOK");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Themes"))).entryList(QDir::Files), before);
    // The blue value 3 was set on the bar a few lines up, so it can have come just from the
    // unsaved edit.
    EXPECT_EQ(other.palette().color(QPalette::Window).blue(), 3);
    EXPECT_EQ(reg.get(QStringLiteral("ThemePath")), firstTheme);
    EXPECT_EQ(host.buttons, 0);
}

TEST_F(ThemeEditorTest, CancelDropsTheEditsAndTheEditor)
{
    open();
    child<QScrollBar>("HScrollRedText")->setValue(1);
    windows.sounds().show();
    click("cmdCancel");
    // The editor is deleted later, not inside its own button handler. No event loop runs here, so
    // the pending deletion has to be sent by hand before the editor can be expected gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Bar moves had already changed the shared theme, so Cancel has to load the file again to undo
    // them.
    EXPECT_EQ(theme.roles, fileTheme(firstTheme).roles);
    EXPECT_EQ(editorWindow(), nullptr);
    // The sound window belongs to the same editing session and must close along with the editor.
    EXPECT_FALSE(windows.sounds().isVisible());
}

TEST_F(ThemeEditorTest, LoadTakesTheFileForThisRunAndTonesThePicture)
{
    QString text = readFile(dir.filePath(QStringLiteral("Themes/") + themes.at(1)));
    // The pattern stops before the line break, so the value is replaced and the file's line
    // endings stay intact.
    text.replace(QRegularExpression(QStringLiteral("-cmdButtonStyle:[^\\r\\n]*")), QStringLiteral("-cmdButtonStyle:Red.bmp"));
    const QString red = dir.filePath(QStringLiteral("Themes/red.rgb"));
    writeFile(red, text);
    // Starts with themes switched off, to show that loading one switches them on.
    reg.set(QStringLiteral("UseThemes"), QStringLiteral("False"));
    open();
    prompts.queueAnswer(red);
    click("cmdLoad");
    EXPECT_EQ(reg.get(QStringLiteral("UseThemes")), QStringLiteral("True"));
    // Load does not save the choice: the registry keeps the first theme while the theme in use
    // points to the loaded file. Compare OK, which moves the registry path.
    EXPECT_EQ(reg.get(QStringLiteral("ThemePath")), firstTheme);
    EXPECT_EQ(theme.ThemePath, red);
    const RoleColor tone{174, 87, 100};
    // The colour goes with the loaded button picture, and the bars must show the same values as
    // the theme.
    EXPECT_EQ(theme.role(ColorRole::Picture), tone);
    EXPECT_EQ(bars(*editorWindow()->rows()[size_t(ColorRole::Picture)]), tone);
    EXPECT_EQ(child<QComboBox>("cmdButtonStyle")->currentText(), QStringLiteral("Red.bmp"));
}

TEST_F(ThemeEditorTest, DefaultReturnsToTheBuiltInTheme)
{
    // The smallest theme file, just the end mark. It is there so that the test can see Default
    // delete it.
    writeFile(dir.filePath(QStringLiteral("Themes/default.rgb")), QStringLiteral("-END-\r\n"));
    open();
    click("cmdDefault");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Themes/default.rgb"))));
    EXPECT_FALSE(theme.ThemeLoaded);
    // The registry names a file that no longer exists, and with no file to load the built-in
    // colours stay in force.
    EXPECT_TRUE(reg.get(QStringLiteral("ThemePath")).endsWith(QStringLiteral("default.rgb")));
    EXPECT_EQ(reg.get(QStringLiteral("UseThemes")), QStringLiteral("True"));
    EXPECT_EQ(host.buttons, 1);
    EXPECT_EQ(child<QComboBox>("cmdButtonStyle")->currentText(), QStringLiteral("White.bmp"));
    EXPECT_EQ(theme.role(ColorRole::Col), builtinRole(ColorRole::Col));
}

TEST_F(ThemeEditorTest, UntickedRandomCardBacksWriteNoLineButStayOnForTheRun)
{
    QString text = readFile(dir.filePath(QStringLiteral("Themes/") + themes.first()));
    // The line goes in before the end mark, so that it is part of the theme's content.
    text.replace(QStringLiteral("-END-"), QStringLiteral("-chkRandomCardback:1\r\n-END-"));
    const QString random = dir.filePath(QStringLiteral("Themes/random.rgb"));
    writeFile(random, text);
    // Just the path is changed here. The tick found below shows that opening the editor loads the
    // file at that path.
    theme.ThemePath = random;
    open();
    auto* tick = child<QCheckBox>("chkRandomCardback");
    ASSERT_TRUE(tick->isChecked());
    tick->setChecked(false);
    const QString mine = dir.filePath(QStringLiteral("Themes/mine.rgb"));
    prompts.queueAnswer(mine);
    click("cmdOK");
    // An unticked box is written as no line at all, not as a zero. The reload after saving finds
    // nothing that would switch the setting off, so it stays on in memory until the program ends.
    EXPECT_FALSE(readFile(mine).contains(QStringLiteral("chkRandomCardback")));
    EXPECT_TRUE(theme.RandomCardBack);
}

TEST_F(ThemeEditorTest, AFailedSaveIsReportedAndWritesNothing)
{
    ThemeEditor& editor = open();
    // The folder Themes/missing does not exist, so the file cannot be created.
    const QString target = dir.filePath(QStringLiteral("Themes/missing/ro.rgb"));
    prompts.queueAnswer(target);
    click("cmdOK");
    // Exactly one message, and none of the steps that follow a good save: the editor stays open
    // with the edits, the registry keeps its path and the host reloads no buttons.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(reg.get(QStringLiteral("ThemePath")), firstTheme);
    EXPECT_EQ(host.buttons, 0);
}

} // namespace
