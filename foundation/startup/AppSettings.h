#pragma once

#include <QJsonObject>
#include <QString>

namespace tavik::foundation {

class RegKeys;

// The settings in force while Tavik runs, read at start-up from Tavik's settings key and the
// command line. The fields of stored settings are named exactly like their setting values
// (ResoutionWidth and ServerInfomationInterval included); the defaults are those of a missing
// value.
struct AppSettings {
    inline static const QString kDefaultServerPass = QStringLiteral("7k8m9n0p1r2s");
    inline static const QString kDefaultIPAddressSite = QStringLiteral("https://api.ipify.org");

    // Stored settings, in the order start-up reads them.
    bool UseAdvancedLog = false;
    int MakeLog = 1;
    bool UseThemes = false;
    QString PlayerName = QStringLiteral("Player1");
    QString ThemePath; // program folder + "\Themes\default.rgb"
    bool ShowSplash = false;
    bool AutoSave = false;
    int ResoutionWidth = 1152; // VirtualWidth
    int Male = 1;
    int MessageLevel = 3;
    bool TimeStampChat = false;
    bool CheckPublicIP = false;
    QString IPAddressSite = kDefaultIPAddressSite;
    QString SquelchList;
    int KickInactiveInX = 4;
    QString Version;
    QString SearchDir;  // program folder + "\search"
    QString CDImageDir;
    QString DecksPath;  // program folder + "\decks"
    bool AvatarsEnabled = true;
    bool AllowCommands = false;
    bool StartAsSpec = false;
    QString ServerPass = kDefaultServerPass;
    bool StartMinimized = false;
    bool StartAtLoad = false;
    bool MinimizeToTray = false;
    int DisconnectSetting = 4;
    QString Password;
    QString LocalIP;
    QString LocalPort;
    bool MakeServerInfoFile = false;
    int ServerInfomationInterval = 2;

    // Values start-up fills that are not stored.
    QString StoredPlayerName = QStringLiteral("Player1"); // PlayerName before "-NAME"
    int ScreenWidthPx = 0;
    int ScreenHeightPx = 0;
    int MaxPlayerIndex = 5;
    int MaxSpectatorIndex = 15;
    QString KeptCommandLine;
    bool DeckEditorOnly = false;
    int ExtraInstances = 0;
    QString StartPort;
    bool SpectateRequested = false; // the spectator flag of the connect request of the third pass
    bool TableWindowStarted = false;
    QString DatabaseDir;   // "-DIR"
    QString ImageDir;      // "-IMGDIR"
    bool SearchDirGiven = false; // "-SRHDIR" was given: SearchDir is not read

    // The state as JSON for the automation socket; the two passwords appear only as their
    // digests.
    QJsonObject toJson() const;
};

namespace Startup {

// Typed reads of one setting under Tavik's settings key. A value that is missing gives the
// default; one that cannot be converted leaves the field as it was.
// Booleans: "True"/"False" in any case, or a number (non-zero is True).
void ReadBool(const RegKeys& regKeys, const QString& name, bool defaultValue, bool& field);
// Whole numbers: the number at the start of the text (0 when there is none), rounded to the
// nearest whole number, halves to even.
void ReadNumber(const RegKeys& regKeys, const QString& name, int defaultValue, int& field);
void ReadText(const RegKeys& regKeys, const QString& name, const QString& defaultValue, QString& field);

} // namespace Startup
} // namespace tavik::foundation
