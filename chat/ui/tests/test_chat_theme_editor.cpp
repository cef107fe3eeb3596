// The chat theme editor offscreen, driven as a user would: samples and the colour chooser, the
// font dialogs, the colour dialog's custom colours, Load, Default, OK and Cancel, with the file
// dialogs answered by script.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/settings/ChatSettings.h"
#include "chat/tests/test_chatsettings_env.h"
#include "chat/theme/ChatTheme.h"
#include "chat/ui/ChatThemeApply.h"
#include "chat/ui/ChatThemeEditor.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/ChatWindow.h"
#include "chat/ui/main/MainWindow.h"
#include "foundation/RegKeys.h"
#include "foundation/Texts.h"
#include "lookfeel/tests/GuiTestApp.h"
#include "lookfeel/widgets/GButton.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"
#include "tests/lib/Shots.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

using lookfeel::testsupport::driveModal;

// Drives the chat theme editor with synthetic mouse clicks and checks what each step leaves in the
// live theme, the theme file and the stored settings. The editor works on the fixture's own theme,
// so an edit shows up in theme before OK is clicked. open() must run before child(), sample(),
// click() or bar(), because they search inside the editor. Answers for the file dialogs are queued
// in prompts before the click that needs them. everyWindow counts the editor's requests to theme
// the chat windows, and onEveryWindow lets a test carry such a request out.
struct ChatThemeEditorTest : ::testing::Test {
    static void SetUpTestSuite() { lookfeel::testsupport::ensureApp(); }

    testing::ChatEnv env;
    ChatSettings settings{env.reg};
    ChatTheme theme;
    IrcColorTable colors = LoadIrcColors();
    platform::ScriptedPrompts prompts{QString()};
    lookfeel::ColorChooserContext chooser = chatColorChooser(env.reg);
    int everyWindow = 0;
    std::function<void()> onEveryWindow;
    std::unique_ptr<ChatThemeEditors> editors;

    ChatThemeEditorTest()
    {
        settings.WriteLog = false;
        // Keeps a time stamp out of added chat lines, since the operator test compares the first
        // text fragment of a line with the whole message.
        settings.TimeStampChat = false;
        settings.ThemePath = storedPath(QStringLiteral("Default.TavikCTheme"));
        LoadChatTheme(theme, ChatThemeEnv{env.reg, env.data, QLocale()}, settings.ThemePath);
    }
    // The editor has to go while the theme, settings and prompts it was given still exist. When a
    // test has already seen it unloaded, editor() is null and the delete does nothing.
    ~ChatThemeEditorTest() override { delete editor(); }

    // A theme path as the program stores it: the program folder, "\Themes\" and the name.
    QString storedPath(const QString& name) const { return env.data.root() + QStringLiteral("\\Themes\\") + name; }
    // The same theme file as the test reaches it on disk, with forward slashes. Tests write and
    // check files through this form, while storedPath() gives the backslash form that goes into
    // the settings, so the two strings differ for one file.
    QString themeFile(const QString& name) const { return env.path(QStringLiteral("Themes/") + name); }

    ChatThemeEditor& open()
    {
        editors = std::make_unique<ChatThemeEditors>(ChatThemeEditorServices{theme,
                                                                             colors,
                                                                             env.data,
                                                                             env.reg,
                                                                             settings,
                                                                             prompts,
                                                                             {},
                                                                             chooser,
                                                                             [this] {
                                                                                 ++everyWindow;
                                                                                 // The count goes up before this check, so it is
                                                                                 // right even in tests that set no callback. Calling
                                                                                 // an empty std::function would throw.
                                                                                 if (onEveryWindow)
                                                                                     onEveryWindow();
                                                                             }},
                                                     nullptr);
        editors->showChatThemeEditor(QString());
        EXPECT_TRUE(editor() && editor()->isVisible());
        return *editor();
    }
    // Null before open() and again once the editor has been deleted, which is what the destructor
    // and unloaded() rely on.
    ChatThemeEditor* editor() const { return editors ? editors->editor() : nullptr; }
    // Deletes what the editor left to the event loop; true when the editor is gone.
    bool unloaded() const
    {
        // No event loop runs between the steps of a test, so a deferred deletion would stay
        // pending. Asking for this event type by name makes Qt deliver it here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !editor();
    }

    // Finds a control by object name. Controls that share a name are told apart by their "index"
    // property, and a negative index takes the first match. A miss records a failure and returns
    // null, so a caller that goes on to use the pointer crashes after the name has been reported.
    template <typename T>
    T* child(const char* name, int index = -1) const
    {
        for (T* w : editor()->findChildren<T*>(QLatin1String(name))) {
            if (index < 0 || w->property("index").toInt() == index)
                return w;
        }
        ADD_FAILURE() << name << ' ' << index;
        return nullptr;
    }
    // The index of a sample is also its text type: sample(2) belongs to theme.ChatTextColors[2]
    // and sample(11) to theme.typeFont(11).
    QLineEdit* sample(int type) const { return child<QLineEdit>("ChatText", type); }
    void click(const char* name) const { QTest::mouseClick(child<lookfeel::GButton>(name), Qt::LeftButton); }
    int bar(const char* name) const { return child<QScrollBar>(name)->value(); }

    static QColor textColour(const QWidget* w) { return w->palette().color(QPalette::Text); }
};

TEST_F(ChatThemeEditorTest, AnOperatorColourIsSavedAndRendered)
{
    ChatThemeEditor& editor = open();
    QWidget* chooserFrame = child<QWidget>("FraColorChooser");
    EXPECT_FALSE(chooserFrame->isVisible());
    // The left click selects the type, and that selection is what brings up the colour chooser.
    // The colour click further down needs it to know which type to change.
    QTest::mouseClick(sample(2), Qt::LeftButton);
    EXPECT_EQ(sample(2)->text(), QStringLiteral("Operator Text"));
    EXPECT_EQ(editor.selectedType(), 2);
    EXPECT_TRUE(chooserFrame->isVisible());
    testlib::saveShot(editor, QStringLiteral("frmChatTheme"));

    // Chooser cell 4 stands for IRC colour 4, which is red in the loaded table. The click writes 4
    // to the sample's tag and to theme.ChatTextColors[2], then ends the selection, so
    // selectedType() falls back to -1 and the chooser hides.
    QTest::mouseClick(child<QLineEdit>("txtColor", 4), Qt::LeftButton);
    EXPECT_EQ(textColour(sample(2)), QColor(255, 0, 0));
    EXPECT_EQ(sample(2)->property("tag").toString(), QStringLiteral("4"));
    EXPECT_EQ(theme.ChatTextColors[2], 4);
    EXPECT_EQ(editor.selectedType(), -1);
    EXPECT_FALSE(chooserFrame->isVisible());

    const QString file = themeFile(QStringLiteral("t1.TavikCTheme"));
    // The save dialog runs inside the click on OK, so its answer must be waiting beforehand.
    prompts.queueAnswer(file);
    click("cmdOK");
    const QByteArray bytes = testing::fileBytes(file);
    // The line breaks on both sides make this match a whole line: type 2 with colour 4.
    EXPECT_TRUE(bytes.contains("\r\n-ChatTextColor-2:4\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n-HScrollRedBack-:"));
    // These role names must not get into the file. The hyphen matters in "Col-": without it the
    // search would also hit the "Color" in the ChatTextColor lines.
    for (const char* role : {"Col-", "Frame-", "Picture-"})
        EXPECT_FALSE(bytes.contains(role)) << role;
    EXPECT_TRUE(bytes.endsWith("\r\n-END-\r\n"));
    // OK stores the path just as the dialog returned it, not in the backslash form of
    // storedPath().
    EXPECT_EQ(env.stored(foundation::kChatSettingsKey, QStringLiteral("ThemePath")), file);
    EXPECT_EQ(env.stored(foundation::kChatSettingsKey, QStringLiteral("UseThemes")), QStringLiteral("True"));
    EXPECT_EQ(everyWindow, 1);
    EXPECT_TRUE(unloaded());

    // The theme in force is the saved file's: an operator line renders in IRC colour 4.
    ChatWindowContext context{theme, colors, settings, env.data, nullptr, nullptr, [](const QUrl&) {}, {}};
    ChatWindow window(context, ChatLog::Kind::Query);
    // The last argument is the text type. Type 2 now maps to colour 4, and the colour table turns
    // that into the red checked below.
    window.AddText(QStringLiteral("<op> kick them"), false, 2);
    const QTextFragment line = window.txtIncoming->document()->lastBlock().begin().fragment();
    EXPECT_EQ(line.text(), QStringLiteral("<op> kick them"));
    EXPECT_EQ(line.charFormat().foreground().color(), QColor(255, 0, 0));
}

TEST_F(ChatThemeEditorTest, SampleFonts)
{
    open();
    // A right click titles the font dialog after the sample and starts from the type's font.
    QString title;
    int startSize = 0;
    // driveModal takes the action that opens the dialog and a handler that works on it while it is
    // open. The handler has to end the dialog with reject() or accept(), as the click does not
    // return before that. The values to check are copied out to locals.
    ASSERT_TRUE(driveModal<QFontDialog>([&] { QTest::mouseClick(sample(11), Qt::RightButton); },
                                        [&](QFontDialog& d) {
                                            title = d.windowTitle();
                                            startSize = d.currentFont().pointSize();
                                            d.reject();
                                        }));
    EXPECT_EQ(title, QStringLiteral("Choose Join Text"));
    // The theme's size is cut to a whole number to compare with pointSize(), which is an int.
    EXPECT_EQ(startSize, int(theme.typeFont(11).size));
    EXPECT_EQ(sample(11)->text(), QStringLiteral("Join Text"));
    EXPECT_EQ(editor()->selectedType(), -1); // a right click selects nothing

    // In the built-in theme the types and the text font are one font.
    ASSERT_TRUE(driveModal<QFontDialog>([&] { QTest::mouseClick(sample(0), Qt::RightButton); },
                                        [](QFontDialog& d) {
                                            QFont f = d.currentFont();
                                            // Only the size changes, so the checks can follow 17
                                            // through the shared font: it is set through type 0
                                            // and then read from TextFont, from sample 19 and from
                                            // the "|17|" field of the font's text form.
                                            f.setPointSize(17);
                                            d.setCurrentFont(f);
                                            d.accept();
                                        }));
    EXPECT_EQ(theme.TextFont->size, 17);
    EXPECT_EQ(sample(19)->font().pointSize(), 17);
    EXPECT_TRUE(child<QLineEdit>("txtTextFont")->text().contains(QStringLiteral("|17|")));
    EXPECT_EQ(sample(0)->text(), QStringLiteral("Normal Text"));
}

TEST_F(ChatThemeEditorTest, DefaultDeletesTheFileAndShowsTheBuiltInTheme)
{
    const QString file = themeFile(QStringLiteral("Default.TavikCTheme"));
    ASSERT_TRUE(testing::writeBytes(file, "-HScrollRedTextBG-:200\r\n-ChatTextColor-0:4\r\n-END-\r\n"));
    // The constructor loaded the theme before this file existed, so it has to be loaded again. The
    // path in settings is the backslash form of the file just written.
    LoadChatTheme(theme, ChatThemeEnv{env.reg, env.data, QLocale()}, settings.ThemePath);
    open();
    EXPECT_EQ(bar("HScrollRedTextBG"), 200);
    EXPECT_EQ(textColour(sample(0)), QColor(255, 0, 0));

    click("cmdDefault");
    EXPECT_FALSE(QFileInfo::exists(file));
    // A second theme supplies the expected values, so the checks on the background follow the
    // built-in theme if its numbers change.
    ChatTheme builtIn;
    LoadChatTheme(builtIn, ChatThemeEnv{env.reg, env.data, QLocale()}, QString());
    EXPECT_EQ(theme.role(ChatRole::TextBG), builtIn.role(ChatRole::TextBG));
    EXPECT_EQ(bar("HScrollRedTextBG"), builtIn.role(ChatRole::TextBG).red);
    EXPECT_EQ(textColour(sample(0)), QColor(255, 255, 255));
    // Default puts the backslash form in the settings even though the file it names has just been
    // deleted.
    EXPECT_EQ(env.stored(foundation::kChatSettingsKey, QStringLiteral("ThemePath")),
              storedPath(QStringLiteral("Default.TavikCTheme")));
    EXPECT_FALSE(env.stored(foundation::kChatSettingsKey, QStringLiteral("UseThemes"))); // left alone
    EXPECT_TRUE(editor()->isVisible());
}

TEST_F(ChatThemeEditorTest, LoadTakesTheFileForTheRunAndCancelGoesBackToIt)
{
    ASSERT_TRUE(
        testing::writeBytes(themeFile(QStringLiteral("Mine.TavikCTheme")), "-HScrollRedBack-:120\r\n-END-\r\n"));
    // Starting from a stored "False" shows that the "True" found below was written by Load.
    env.setUserValue(foundation::kChatSettingsKey, QStringLiteral("UseThemes"), QStringLiteral("False"));
    open();
    prompts.queueAnswer(themeFile(QStringLiteral("Mine.TavikCTheme")));
    click("cmdLoad");
    EXPECT_EQ(settings.ThemePath, themeFile(QStringLiteral("Mine.TavikCTheme")));
    EXPECT_FALSE(env.stored(foundation::kChatSettingsKey, QStringLiteral("ThemePath"))); // stored only by OK
    EXPECT_EQ(env.stored(foundation::kChatSettingsKey, QStringLiteral("UseThemes")), QStringLiteral("True"));
    EXPECT_TRUE(theme.UseThemes);
    EXPECT_EQ(bar("HScrollRedBack"), 120);

    // Moving the bar changes the live theme at once, from 120 to 10. Cancel must then restore 120,
    // the value of the file loaded in this session, and not the theme that was in force when the
    // editor opened.
    child<QScrollBar>("HScrollRedBack")->setValue(10);
    EXPECT_EQ(theme.role(ChatRole::Back).red, 10);
    click("cmdCancel");
    EXPECT_EQ(theme.role(ChatRole::Back).red, 120);
    // Neither Load nor Cancel asks for the chat windows to be themed.
    EXPECT_EQ(everyWindow, 0);
    EXPECT_TRUE(unloaded());
}

TEST_F(ChatThemeEditorTest, ACancelledColourDialogStoresTheCustomColoursRaw)
{
    open();
    const ChatRgb before = theme.role(ChatRole::Button);
    ASSERT_TRUE(driveModal<QColorDialog>([&] { click("cmdButtonPickColor"); },
                                         [](QColorDialog& d) {
                                             // Qt keeps the custom colours in static storage
                                             // shared by the whole process, so all 16 are set here
                                             // to clear what an earlier dialog may have left.
                                             for (int i = 0; i < 16; ++i)
                                                 QColorDialog::setCustomColor(i, QColor(Qt::black));
                                             QColorDialog::setCustomColor(0, QColor(1, 2, 3));
                                             // A colour is chosen and then rejected, so the Button
                                             // role must stay as it was although the custom
                                             // colours are still stored.
                                             d.setCurrentColor(QColor(9, 9, 9));
                                             d.reject();
                                         }));
    EXPECT_EQ(theme.role(ChatRole::Button), before);
    // Sixteen colours of four characters each make 64. Colour 0 is red 1, green 2, blue 3 and a
    // zero, and the black ones are four zeros, so the fourth character does not carry the alpha of
    // 255.
    QString expected(64, QChar(0));
    expected[0] = QChar(1);
    expected[1] = QChar(2);
    expected[2] = QChar(3);
    EXPECT_EQ(env.stored(foundation::kChatSettingsKey, QStringLiteral("CustomColors")), expected);

    // A fresh settings store reads the zero characters back, and the next dialog starts with them.
    platform::SettingsStore store(env.store.userFile(), env.store.machineFile());
    platform::Protect protect(env.config + QStringLiteral("/Velmar/protect.key"));
    foundation::RegKeys fresh(store, protect);
    lookfeel::ColorChooserContext next = chatColorChooser(fresh);
    EXPECT_EQ(next.readCustomColors(), expected);
    // White here means that the (1, 2, 3) offered below can come only from the stored string.
    QColorDialog::setCustomColor(0, QColor(Qt::white)); // the dialog's own memory is not what counts
    QColor offered;
    ASSERT_TRUE(driveModal<QColorDialog>([&] { PickChatColor(lookfeel::rgbColor(1, 1, 1), next); },
                                         [&](QColorDialog& d) {
                                             offered = QColorDialog::customColor(0);
                                             d.reject();
                                         }));
    EXPECT_EQ(offered, QColor(1, 2, 3));
}

// OK whose save is cancelled keeps the editor open and still themes the open chat windows.
TEST_F(ChatThemeEditorTest, OkWithTheSaveCancelledThemesTheChatWindows)
{
    // The chat side gets the prompts of env, while the editor asks the fixture's own prompts, so
    // the two do not take each other's answers.
    ChatContext ctx{env.data, env.reg, env.prompts};
    ctx.settings.WriteLog = false;
    auto net = std::make_unique<IrcNetwork>();
    net->setName(QStringLiteral("Local"));
    ctx.networks.add(std::move(net));
    ctx.CurrentNicks = {QStringLiteral("alice")};
    ChatWindowContext windows{theme, colors, ctx.settings, env.data, nullptr, nullptr, [](const QUrl&) {}, {}};
    foundation::PlainTexts texts;
    ChatUi ui{env.prompts, texts, [](const QString&, const QStringList&, const QString&) { return true; }};
    ui.theme = chatThemeHooks(theme, env.data, colors);
    MainWindowHooks hooks;
    hooks.applyTheme = [this](QWidget* w) { ApplyChatTheme(w, theme, env.data, colors); };
    hooks.mdiBackground = [] { return std::optional<QColor>(); };
    hooks.trayAvailable = [] { return false; };
    auto main = std::make_unique<MainWindow>(ctx, windows, ui, hooks);
    ChatCore core(ctx, main->sink());
    // With the timers off, the core acts only on the line the test feeds it.
    core.setTimersRunning(false);
    main->setCore(&core);
    main->Load();
    main->show();
    // A private message from obs to alice, the current nick on network 0, opens the query window
    // looked up next.
    core.ChatExecute(0, ":obs!o@h PRIVMSG alice :hi\r\n");
    ChatWindow* query = main->area().FindChannel(0, QStringLiteral("obs"));
    ASSERT_TRUE(query);
    // Does the real work behind the editor's request. It refers to locals of this test, so the
    // editor must not outlive them.
    onEveryWindow = [&] { themeEveryWindow(*main, ui.theme); };

    open();
    // Sets the red part of the text background. The open query window takes it over only when OK
    // runs the callback above.
    child<QScrollBar>("HScrollRedTextBG")->setValue(90);
    EXPECT_NE(query->txtIncoming->palette().color(QPalette::Base).red(), 90); // the preview is the editor's
    click("cmdOK");                                                           // no answer: the save dialog is cancelled
    EXPECT_EQ(everyWindow, 1);
    EXPECT_FALSE(unloaded());
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(query->txtIncoming->palette().color(QPalette::Base).red(), 90);
    // A Themes folder may exist, but it must hold no file.
    EXPECT_FALSE(QDir(env.path(QStringLiteral("Themes"))).exists()
                 && !QDir(env.path(QStringLiteral("Themes"))).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(env.stored(foundation::kChatSettingsKey, QStringLiteral("ThemePath")));

    // Deleted here because the fixture's destructor runs after the locals captured by
    // onEveryWindow are gone.
    delete editor();
}

} // namespace
} // namespace tavik::chat
