// Start-up of Tavik, as far as it is built: the data folder, the settings, the log and its first
// lines. With TAVIK_AUTOMATION set the program then serves its automation socket until "quit";
// otherwise it ends here, until the table window exists.
#include "foundation/AppContext.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/SettingValue.h"
#include "foundation/startup/StartLines.h"
#include "platform/Automation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace tavik;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tavik"));
    app.setApplicationVersion(foundation::Startup::AppVersion());

    // The working folder becomes the program folder, filled from the installed data.
    platform::DataFolder dataFolder(platform::DataFolder::defaultRoot());
    dataFolder.seedFrom(platform::DataFolder::installedDataDir());
    QDir::setCurrent(dataFolder.root());

    platform::SettingsStore settings(platform::SettingsStore::defaultUserFile(),
                                     platform::SettingsStore::defaultMachineFile());
    platform::Protect protect(platform::Protect::defaultKeyFile());
    foundation::RegKeys regKeys(settings, protect);
    platform::Clock clock;
    foundation::PlainTexts texts;
    std::unique_ptr<platform::Prompts> prompts = platform::makeHeadlessPrompts();
    platform::HttpGet http;

    // The log.
    foundation::Log log(dataFolder.resolve(platform::Folder::Logs));
    log.setNow([&clock] { return clock.now(); });
    foundation::LogSettings logSettings;
    logSettings.useAdvancedLog
        = foundation::Startup::BoolSetting(regKeys.get(QStringLiteral("UseAdvancedLog"), QStringLiteral("False")), false);
    logSettings.makeLog = foundation::Startup::WholeNumber(regKeys.get(QStringLiteral("MakeLog"), QStringLiteral("1")));
    log.setSettings(logSettings);
    log.OpenLog();

    foundation::ErrorReporter errors(log, *prompts);
    foundation::WinTools::ShellOpener shell(foundation::processStarter(), errors, texts);
    foundation::AppContext context{dataFolder, settings, protect, regKeys, log, texts, *prompts,
                                   clock,      errors,   shell,   http};

    foundation::Startup::WriteStartLines(context.log, dataFolder.root(),
                                         QFileInfo(QCoreApplication::applicationFilePath()).fileName(), clock.now());

    const QString socketPath = platform::Automation::pathFromEnvironment();
    if (socketPath.isEmpty())
        return 0;

    platform::Automation automation(QStringLiteral("Tavik"), foundation::Startup::AppVersion());
    automation.setPrompts(&context.prompts);
    automation.setQuitHook([] { QCoreApplication::quit(); });
    if (!automation.listen(socketPath)) {
        log.WriteLog(QStringLiteral("Automation socket failed: ") + socketPath);
        return 1;
    }
    return app.exec();
}
