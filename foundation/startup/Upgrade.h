#pragma once

#include <QString>

namespace tavik::platform {
class DataFolder;
class Prompts;
class ProgressReporter;
} // namespace tavik::platform

namespace tavik::foundation {

class RegKeys;

namespace Startup {

// Where the predecessor Corvath and Tavik keep what the upgrade reads and writes.
inline const QString kUpgradeMarker = QStringLiteral("Corvath_Upgrade");
inline const QString kCorvathInstallKey = QStringLiteral("Software\\Corvath");
inline const QString kTavikInstallKey = QStringLiteral("Software\\Tavik");
inline const QString kInstallDirName = QStringLiteral("Install_Dir");
inline const QString kCorvathSettingsKey = QStringLiteral("Software\\VB and VBA Program Settings\\Corvath\\Settings\\");
inline const QString kCorvathSizesKey = QStringLiteral("Software\\VB and VBA Program Settings\\Corvath\\Sizes\\");

// The one-time take-over of a Corvath installation: its settings are copied into Tavik's keys,
// its database and large pictures can move into Tavik's db folder, and its user files are copied.
// Runs before the log and the language texts exist, so its questions are fixed English texts.
// Every failing registry or file operation is skipped; the marker is written in any case.
class Upgrade {
public:
    Upgrade(RegKeys& regKeys, const platform::DataFolder& folder, platform::Prompts& prompts,
            platform::ProgressReporter& progress, int twipsPerPixel = 15);

    // True when the installation has been taken over, now or at an earlier start.
    bool UpgradeOldInstall();

private:
    void copySettings();
    void copyFiles(const QString& oldDir, const QString& newDir);
    QString local(const QString& stored) const;
    bool copyFile(const QString& from, const QString& to) const;
    bool copyFolder(const QString& from, const QString& to) const;

    RegKeys& m_regKeys;
    const platform::DataFolder& m_folder;
    platform::Prompts& m_prompts;
    platform::ProgressReporter& m_progress;
    int m_twipsPerPixel;
    QString m_oldDir;
    QString m_newDir;
};

} // namespace Startup
} // namespace tavik::foundation
