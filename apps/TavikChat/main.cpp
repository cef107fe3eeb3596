// TavikChat: the start-up of the chat program in its order (single instance, program folder,
// predecessor import, language, colours, settings, chat theme, version and splash, card lists,
// setup, the main window with the IRC core, a link from the command line), then the event loop.
// With TAVIK_AUTOMATION set the program also serves its automation socket.
#include "apps/TavikChat/ChatAutomation.h"
#include "apps/TavikChat/DccWindows.h"
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/core/SingleInstance.h"
#include "chat/lang/ChatLanguageTexts.h"
#include "chat/settings/ImportPredecessor.h"
#include "chat/settings/LoadChatSettings.h"
#include "chat/shell/ChatVersion.h"
#include "chat/theme/ChatTheme.h"
#include "chat/ui/ChatThemeApply.h"
#include "chat/ui/ChatThemeEditor.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/ConnectionsDialog.h"
#include "chat/ui/main/MainWindow.h"
#include "directory/DirectoryCore.h"
#include "foundation/RegKeys.h"
#include "foundation/startup/CommandLine.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/WidgetPrompts.h"
#include "lookfeel/color/OleColor.h"
#include "lookfeel/windows/AboutWindow.h"
#include "lookfeel/windows/SplashWindow.h"
#include "platform/Automation.h"
#include "platform/DataFolder.h"
#include "platform/Process.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>

#include <unistd.h>

using namespace tavik;
using namespace tavik::chat;

namespace {

// The duties of later parts in start-up, each optional.
struct StartupHooks {
    // Step 12 (no command line): the local card lists, then the cards absent from the database.
    std::function<void()> loadCardLists;
    // Step 13 (ChatPassword or Email empty): the setup dialog, modal, Tag "1".
    std::function<void()> setupDialog;
};

QString configRoot()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config;
}

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QString::number(::getuid());
    return user;
}

// 1. A copy already runs: it takes the link, and this start ends without needing a display.
SingleInstance::Result askRunningCopy(int argc, char* argv[], const QString& instanceName)
{
    QCoreApplication probe(argc, argv);
    return SingleInstance::handOver(instanceName,
                                    foundation::Startup::ProgramCommandLine(probe.arguments().mid(1)).trimmed());
}

void setUpApplication(QApplication& app)
{
    lookfeel::initKitStyle(app);
    app.setApplicationName(QStringLiteral("TavikChat"));
    app.setApplicationVersion(ChatAppVersion());
    // The main window ends the program after its shutdown.
    app.setQuitOnLastWindowClosed(false);
}

// 1. One copy per user and folders: a later start hands its link over and ends. False: this
// start ends.
bool becomeTheOnlyCopy(SingleInstance& instance, SingleInstance::Result first, const QString& instanceName,
                       const QString& commandLine, bool headless)
{
    SingleInstance::Result result = first;
    if (first != SingleInstance::Result::AlreadyRunning)
        result = instance.start(instanceName, commandLine);
    switch (result) {
    case SingleInstance::Result::Forwarded:
        return false;
    case SingleInstance::Result::AlreadyRunning:
        if (!headless)
            QMessageBox::information(nullptr, SingleInstance::alreadyRunningTitle(), SingleInstance::alreadyRunningText());
        return false;
    case SingleInstance::Result::Failed:
    case SingleInstance::Result::First:
        break;
    }
    return true;
}

// 2. The program folder, filled from the installed data.
bool fillProgramFolder(const platform::DataFolder& data)
{
    if (!data.seed(platform::DataFolder::installedDataDir()).ok) {
        qWarning("TavikChat cannot fill its program folder %s", qPrintable(data.root()));
        return false;
    }
    QDir::setCurrent(data.root());
    return true;
}

// The stores and the boxes of the program: widgets, or headless prompts for tests.
struct Services {
    platform::SettingsStore store{platform::SettingsStore::defaultUserFile(), platform::SettingsStore::defaultMachineFile()};
    platform::Protect protect{platform::Protect::defaultKeyFile()};
    foundation::RegKeys reg{store, protect};
    std::unique_ptr<platform::Prompts> prompts;
    lookfeel::WidgetPrompts* widgetPrompts = nullptr;

    explicit Services(bool headless)
    {
        if (headless) {
            prompts = platform::makeHeadlessPrompts();
            return;
        }
        auto owned = std::make_unique<lookfeel::WidgetPrompts>();
        widgetPrompts = owned.get();
        widgetPrompts->setChooserOnTop(true);
        prompts = std::move(owned);
    }
};

// 6.-7. The settings with the networks, and the command shortcuts they load.
void loadSettings(ChatContext& context, const QString& commandLine, directory::DirectoryState& directoryState)
{
    ChatLoadHooks loadHooks;
    loadHooks.createSharedTables = [&directoryState] { directoryState.createSharedTables(); };
    loadHooks.loadCommandShortcuts = [&context] {
        LoadCommandShortcuts(context.data, context.commandShortcuts);
        SaveCommandShortcuts(context.data, context.commandShortcuts);
    };
    LoadChatSettings(context, commandLine, loadHooks);
}

foundation::WinTools::StartDetached detachedStarter()
{
    return [](const QString& program, const QStringList& args, const QString& folder) {
        return platform::Process::startDetached(program, args, folder);
    };
}

// The kit's services under the chat theme and language.
lookfeel::KitServices kitServices(lookfeel::ThemeSettings& kitTheme, const ChatTheme& theme, const IrcColorTable& colors,
                                  const platform::DataFolder& data, Services& services, ChatLanguageTexts& language,
                                  ChatUi& chatUi, ChatContext& context)
{
    lookfeel::KitServices kit{lookfeel::tavikChatProduct(),
                              language.lookup(),
                              kitTheme,
                              data,
                              *services.prompts,
                              [&theme, &data, &colors](QWidget* w) { ApplyChatTheme(w, theme, data, colors); },
                              [&language](QWidget* w) { lookfeel::LocalizeForm(w, language.lookup()); },
                              [&chatUi](const QString& target) { return chatUi.ShellOpen(target, QString(), QString(), false); },
                              [&context] { return context.CurrentNicks.value(0); },
                              [](const QString& text) { return text; }};
    kit.product.version = ChatAppVersion();
    return kit;
}

// 9.-13. The version step with its splash, the card lists (only without a command line), and the
// setup dialog before the main window while the password or the e-mail is missing.
void versionAndSetup(ChatContext& context, lookfeel::KitServices& kit, const QString& commandLine)
{
    QPointer<lookfeel::SplashWindow> splash;
    if (ChatVersionStep(context)) {
        splash = new lookfeel::SplashWindow(kit);
        splash->show();
        QCoreApplication::processEvents();
    }
    StartupHooks startup;
    if (commandLine.isEmpty() && startup.loadCardLists)
        startup.loadCardLists();
    if ((context.settings.ChatPassword.isEmpty() || context.settings.Email.isEmpty()) && startup.setupDialog) {
        if (splash)
            splash->close();
        startup.setupDialog();
    }
}

// The main window's theme and background, from the chat theme.
MainWindowHooks mainWindowHooks(const ChatTheme& theme, const platform::DataFolder& data, const IrcColorTable& colors)
{
    MainWindowHooks hooks;
    hooks.applyTheme = [&theme, &data, &colors](QWidget* w) { ApplyChatTheme(w, theme, data, colors); };
    hooks.mdiBackground = [&theme]() -> std::optional<QColor> {
        if (!chatWindowThemed(QStringLiteral("frmMDIMain"), theme))
            return std::nullopt;
        const std::optional<lookfeel::OleColor> c = chatWindowBackground(QStringLiteral("frmMDIMain"), theme);
        if (!c)
            return std::nullopt;
        return QColor(lookfeel::redOf(*c), lookfeel::greenOf(*c), lookfeel::blueOf(*c));
    };
    return hooks;
}

// The About window, and the boxes' owner.
void completeMainWindow(MainWindow& main, ChatUi& chatUi, lookfeel::KitServices& kit, Services& services,
                        const QString& commandLine)
{
    chatUi.setOwner(&main);
    MainWindowHooks withAbout = main.hooks();
    withAbout.about = [&kit, &main] {
        lookfeel::AboutWindow window(kit, &main);
        window.exec();
    };
    main.setHooks(withAbout);
    if (services.widgetPrompts)
        services.widgetPrompts->setParent(&main);
    main.setCommandLine(commandLine);
}

// The Connections dialog, one for the program's life (the main window owns it): File,
// Connections... shows it, and its Save and Apply end in the main window's ApplyNetworks.
void addConnectionsDialog(MainWindow& main, ChatContext& context, ChatUi& chatUi, const ChatLanguageTexts& language)
{
    auto* dialog = new ConnectionsDialog({context.networks, context.data, chatUi, language, [&main] { main.ApplyNetworks(); }},
                                         &main);
    MainWindowHooks hooks = main.hooks();
    hooks.connections = [dialog, &main] { dialog->ShowModeless(&main); };
    main.setHooks(hooks);
}

// The chat theme editor, one at a time: File, Theme... shows it without waiting. Its OK themes
// every window, and the kit's windows (splash, About) follow the chat theme again.
struct ThemeEditorParts {
    lookfeel::ColorChooserContext chooser;
    std::unique_ptr<ChatThemeEditors> editors;

    void add(MainWindow& main, ChatTheme& theme, const IrcColorTable& colors, const platform::DataFolder& data,
             Services& services, ChatContext& context, const ChatLanguageTexts& language, const ChatUi& chatUi,
             lookfeel::ThemeSettings& kitTheme)
    {
        chooser = chatColorChooser(services.reg);
        auto everyWindow = [&main, &chatUi, &kitTheme, &theme, &data] {
            kitTheme = kitThemeOf(theme, chatButtonPicture(theme.ButtonStyle, data),
                                  chatButtonPicture(theme.ButtonRollOver, data));
            themeEveryWindow(main, chatUi.theme);
        };
        editors = std::make_unique<ChatThemeEditors>(
            ChatThemeEditorServices{theme, colors, data, services.reg, context.settings, *services.prompts,
                                    language.lookup(), chooser, everyWindow},
            &main);
        MainWindowHooks hooks = main.hooks();
        hooks.themeEditor = [this] { editors->showChatThemeEditor(QString()); };
        main.setHooks(hooks);
    }
};

// 16. A link handed over by a second start, or on the command line; 17. the main window.
void startMainWindow(MainWindow& main, ChatCore& core, SingleInstance& instance, QApplication& app,
                     const QString& commandLine)
{
    main.setCore(&core);
    main.Load();
    QObject::connect(&instance, &SingleInstance::received, &core, [&core](const QString& line) { core.handOverLink(line); });
    QObject::connect(&main, &MainWindow::finished, &app, [] { QCoreApplication::exit(0); });
    if (!commandLine.isEmpty())
        core.handOverLink(commandLine);
    main.show();
}

// The automation socket when TAVIK_AUTOMATION names one; false when it cannot listen.
struct Automation {
    std::unique_ptr<platform::Automation> socket;
    std::unique_ptr<ChatAutomation> commands;

    bool serve(const QString& socketPath, Services& services, MainWindow& main, ChatCore& core,
               lookfeel::KitServices& kit, const directory::DumpSubjects& dumps, DccWindows& dcc)
    {
        if (socketPath.isEmpty())
            return true;
        socket = std::make_unique<platform::Automation>(QStringLiteral("TavikChat"), ChatAppVersion());
        socket->setPrompts(services.prompts.get());
        socket->setQuitHook([&main] { main.close(); });
        commands = std::make_unique<ChatAutomation>(*socket, main, core, kit, dumps);
        commands->setMoreWindows([&dcc](const QString& name) { return dcc.find(name); });
        dcc.registerCommands(*socket);
        if (!socket->listen(socketPath)) {
            qWarning("Automation socket failed: %s", qPrintable(socketPath));
            return false;
        }
        return true;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const QString instanceName = SingleInstance::serverName(userName(), platform::DataFolder::defaultRoot(), configRoot());
    const SingleInstance::Result first = askRunningCopy(argc, argv, instanceName);
    if (first == SingleInstance::Result::Forwarded)
        return 0;

    QApplication app(argc, argv);
    const tavik::platform::TerminationSignals quitOnSignal; // SIGTERM, SIGINT: exec() returns 0
    setUpApplication(app);
    const QString commandLine = foundation::Startup::ProgramCommandLine(app.arguments().mid(1)).trimmed();
    platform::DataFolder data(platform::DataFolder::defaultRoot());
    const QString socketPath = platform::Automation::pathFromEnvironment();
    const bool headless = !qEnvironmentVariableIsEmpty("TAVIK_PROMPTS") || !socketPath.isEmpty();

    SingleInstance instance;
    if (!becomeTheOnlyCopy(instance, first, instanceName, commandLine, headless))
        return 0;
    if (!fillProgramFolder(data))
        return 1;
    Services services(headless);
    ChatContext context(data, services.reg, *services.prompts);

    // 4. The predecessor's settings, once.
    if (ImportPredecessorSettings(context) == ImportResult::MustExit)
        return 0;
    // 5. The language ("end program": the file is missing, the user was told).
    ChatLanguageTexts language(data, services.reg, *services.prompts, {});
    if (!language.LoadChatLanguage())
        return 1;
    // 6.-8. Colours, settings (with the networks), the chat theme.
    const IrcColorTable colors = LoadIrcColors();
    directory::DirectoryState directoryState;
    loadSettings(context, commandLine, directoryState);
    ChatTheme theme;
    LoadChatTheme(theme, ChatThemeEnv{services.reg, data, QLocale()}, context.settings.ThemePath);

    ChatUi chatUi(*services.prompts, language, detachedStarter());
    chatUi.theme = chatThemeHooks(theme, data, colors);
    language.setMessageBox([&chatUi](const QString& text, int buttons, const QString& title) {
        return chatUi.ShowMessageBox(text, buttons, title);
    });
    lookfeel::ThemeSettings kitTheme = kitThemeOf(theme, chatButtonPicture(theme.ButtonStyle, data),
                                                  chatButtonPicture(theme.ButtonRollOver, data));
    lookfeel::KitServices kit = kitServices(kitTheme, theme, colors, data, services, language, chatUi, context);
    if (services.widgetPrompts)
        services.widgetPrompts->setKit(&kit);
    versionAndSetup(context, kit, commandLine);

    // The main window and the IRC core behind it; Load runs before a link is handled.
    ChatWindowContext windows{theme, colors, context.settings, data, nullptr, &language, desktopLinkOpener(), {}};
    MainWindow main(context, windows, chatUi, mainWindowHooks(theme, data, colors));
    completeMainWindow(main, chatUi, kit, services, commandLine);
    addConnectionsDialog(main, context, chatUi, language);
    ThemeEditorParts themeEditor;
    themeEditor.add(main, theme, colors, data, services, context, language, chatUi, kitTheme);
    ChatCore core(context, main.sink());
    directory::DirectoryCore directory(core, directoryState);
    DccWindows dccWindows(core, directory.files(), chatUi);
    startMainWindow(main, core, instance, app, commandLine);

    Automation automation;
    if (!automation.serve(socketPath, services, main, core, kit, directory.dumps(), dccWindows))
        return 1;
    return app.exec();
}
