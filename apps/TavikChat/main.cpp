// TavikChat: the start-up of the chat program in its order (single instance, program folder,
// predecessor import, language, colours, settings, chat theme, version and splash, card lists,
// setup, the main window with the IRC core, a link from the command line), then the event loop.
// With TAVIK_AUTOMATION set the program also serves its automation socket.
#include "apps/TavikChat/ChatAutomation.h"
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/core/SingleInstance.h"
#include "chat/lang/ChatLanguageTexts.h"
#include "chat/settings/ImportPredecessor.h"
#include "chat/settings/LoadChatSettings.h"
#include "chat/shell/ChatVersion.h"
#include "chat/theme/ChatTheme.h"
#include "chat/ui/ChatThemeApply.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/main/MainWindow.h"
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

} // namespace

int main(int argc, char* argv[])
{
    // 1. A copy already runs: it takes the link, and this start ends without needing a display.
    const QString instanceName = SingleInstance::serverName(
        userName(), platform::DataFolder::defaultRoot(), configRoot());
    SingleInstance::Result first = SingleInstance::Result::First;
    {
        QCoreApplication probe(argc, argv);
        first = SingleInstance::handOver(
            instanceName, foundation::Startup::ProgramCommandLine(probe.arguments().mid(1)).trimmed());
    }
    if (first == SingleInstance::Result::Forwarded)
        return 0;

    QApplication app(argc, argv);
    lookfeel::initKitStyle(app);
    app.setApplicationName(QStringLiteral("TavikChat"));
    app.setApplicationVersion(ChatAppVersion());
    // The main window ends the program after its shutdown.
    app.setQuitOnLastWindowClosed(false);
    const QString commandLine = foundation::Startup::ProgramCommandLine(app.arguments().mid(1)).trimmed();

    platform::DataFolder data(platform::DataFolder::defaultRoot());
    const QString socketPath = platform::Automation::pathFromEnvironment();
    const bool headless = !qEnvironmentVariableIsEmpty("TAVIK_PROMPTS") || !socketPath.isEmpty();

    // 1. One copy per user and folders: a later start hands its link over and ends.
    SingleInstance instance;
    if (first == SingleInstance::Result::AlreadyRunning) {
        if (!headless)
            QMessageBox::information(nullptr, SingleInstance::alreadyRunningTitle(), SingleInstance::alreadyRunningText());
        return 0;
    }
    switch (instance.start(instanceName, commandLine)) {
    case SingleInstance::Result::Forwarded:
        return 0;
    case SingleInstance::Result::AlreadyRunning:
        if (!headless)
            QMessageBox::information(nullptr, SingleInstance::alreadyRunningTitle(), SingleInstance::alreadyRunningText());
        return 0;
    case SingleInstance::Result::Failed:
    case SingleInstance::Result::First:
        break;
    }

    // 2. The program folder, filled from the installed data.
    const platform::DataFolder::SeedResult seeded = data.seed(platform::DataFolder::installedDataDir());
    if (!seeded.ok) {
        qWarning("TavikChat cannot fill its program folder %s", qPrintable(data.root()));
        return 1;
    }
    QDir::setCurrent(data.root());
    platform::SettingsStore store(platform::SettingsStore::defaultUserFile(), platform::SettingsStore::defaultMachineFile());
    platform::Protect protect(platform::Protect::defaultKeyFile());
    foundation::RegKeys reg(store, protect);
    std::unique_ptr<platform::Prompts> prompts;
    lookfeel::WidgetPrompts* widgetPrompts = nullptr;
    if (headless) {
        prompts = platform::makeHeadlessPrompts();
    } else {
        auto owned = std::make_unique<lookfeel::WidgetPrompts>();
        widgetPrompts = owned.get();
        widgetPrompts->setChooserOnTop(true);
        prompts = std::move(owned);
    }
    ChatContext context(data, reg, *prompts);

    // 4. The predecessor's settings, once.
    if (ImportPredecessorSettings(context) == ImportResult::MustExit)
        return 0;

    // 5. The language ("end program": the file is missing, the user was told).
    ChatLanguageTexts language(data, reg, *prompts, {});
    if (language.LoadChatLanguage() == ChatLanguageTexts::LoadResult::EndProgram)
        return 1;

    // 6.-8. Colours, settings (with the networks), the chat theme.
    const IrcColorTable colors = LoadIrcColors();
    ChatLoadHooks loadHooks;
    loadHooks.loadCommandShortcuts = [&context] {
        LoadCommandShortcuts(context.data, context.commandShortcuts);
        SaveCommandShortcuts(context.data, context.commandShortcuts);
    };
    LoadChatSettings(context, commandLine, loadHooks);
    ChatTheme theme;
    LoadChatTheme(theme, ChatThemeEnv{reg, data, QLocale()}, context.settings.ThemePath);

    const foundation::WinTools::StartDetached start = [](const QString& program, const QStringList& args,
                                                         const QString& folder) {
        return platform::Process::startDetached(program, args, folder);
    };
    ChatUi chatUi(*prompts, language, start);
    chatUi.theme = chatThemeHooks(theme, data, colors);
    language.setMessageBox([&chatUi](const QString& text, int buttons, const QString& title) {
        return chatUi.ShowMessageBox(text, buttons, title);
    });

    lookfeel::ThemeSettings kitTheme = kitThemeOf(theme, chatButtonPicture(theme.ButtonStyle, data),
                                                  chatButtonPicture(theme.ButtonRollOver, data));
    lookfeel::KitServices kit{lookfeel::tavikChatProduct(),
                              language.lookup(),
                              kitTheme,
                              data,
                              *prompts,
                              [&theme, &data, &colors](QWidget* w) { ApplyChatTheme(w, theme, data, colors); },
                              [&language](QWidget* w) { lookfeel::LocalizeForm(w, language.lookup()); },
                              [&chatUi](const QString& target) { return chatUi.ShellOpen(target, QString(), QString(), false); },
                              [&context] { return context.CurrentNicks.value(0); },
                              [](const QString& text) { return text; }};
    kit.product.version = ChatAppVersion();
    if (widgetPrompts)
        widgetPrompts->setKit(&kit);

    // 9.-11. The version step and the splash.
    QPointer<lookfeel::SplashWindow> splash;
    if (ChatVersionStep(context)) {
        splash = new lookfeel::SplashWindow(kit);
        splash->show();
        QCoreApplication::processEvents();
    }

    StartupHooks startup;
    // 12. Card lists, only without a command line.
    if (commandLine.isEmpty() && startup.loadCardLists)
        startup.loadCardLists();
    // 13. The setup dialog before the main window while the password or the e-mail is missing.
    if ((context.settings.ChatPassword.isEmpty() || context.settings.Email.isEmpty()) && startup.setupDialog) {
        if (splash)
            splash->close();
        startup.setupDialog();
    }

    // The main window and the IRC core behind it; Load runs before a link is handled.
    ChatWindowContext windows{theme, colors, context.settings, data, nullptr, &language, desktopLinkOpener(), {}};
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
    MainWindow main(context, windows, chatUi, hooks);
    chatUi.setOwner(&main);
    MainWindowHooks withAbout = main.hooks();
    withAbout.about = [&kit, &main] {
        lookfeel::AboutWindow window(kit, &main);
        window.exec();
    };
    main.setHooks(withAbout);
    if (widgetPrompts)
        widgetPrompts->setParent(&main);
    ChatCore core(context, main.sink());
    main.setCore(&core);
    main.setCommandLine(commandLine);
    main.Load();
    QObject::connect(&instance, &SingleInstance::received, &core, [&core](const QString& line) { core.handOverLink(line); });
    QObject::connect(&main, &MainWindow::finished, &app, [] { QCoreApplication::exit(0); });

    // 16. A link on the command line. 17. The main window.
    if (!commandLine.isEmpty())
        core.handOverLink(commandLine);
    main.show();

    std::unique_ptr<platform::Automation> automation;
    std::unique_ptr<ChatAutomation> chatAutomation;
    if (!socketPath.isEmpty()) {
        automation = std::make_unique<platform::Automation>(QStringLiteral("TavikChat"), ChatAppVersion());
        automation->setPrompts(prompts.get());
        automation->setQuitHook([&main] { main.close(); });
        chatAutomation = std::make_unique<ChatAutomation>(*automation, main, core, kit);
        if (!automation->listen(socketPath)) {
            qWarning("Automation socket failed: %s", qPrintable(socketPath));
            return 1;
        }
    }
    return app.exec();
}
