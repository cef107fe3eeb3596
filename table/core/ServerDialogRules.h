#pragma once

// The rules of the hosting and connection entries and of their three dialogs, without widgets:
// what the dialogs start with, what they accept, what they store and which entries are enabled.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace tavik::foundation {
class Texts;
}

namespace tavik::table::core {

// Reads a stored setting: name and default; the value as text.
using SettingReader = std::function<QString(const QString& name, const QString& defaultValue)>;

// A port the dialogs accept: a whole number from 1 to 65535 (outer spaces ignored).
std::optional<quint16> portNumber(const QString& text);

// The stored game password's default, which stands for an empty password.
inline const QString kNoPassword = QStringLiteral("(No password)");

// What the connect dialog starts with: the last address, port, password and spectator choice.
struct ConnectStart {
    QString address;
    QString port;
    QString password;
    bool spectator = false;
};
ConnectStart connectStart(const SettingReader& read);

// The connect dialog's selection handling (a click in the name box, a change of its text, its
// activation): the row to select. A selected row stays; with none, the typed address and port
// select their key when the list holds it; else none (-1).
int connectSelection(const QStringList& keys, int selectedRow, const QString& typedAddress, const QString& port);

// What the host dialog gives back; an empty port box gives "1001".
struct HostAnswer {
    QString password;
    QString localIp;
    QString localPort;
};
HostAnswer hostAnswer(const QString& password, const QString& localIp, const QString& portBox);

// The server options dialog's values.
struct ServerOptions {
    bool allowCommands = false;
    bool startMinimized = false;
    bool startAsSpec = false;
    bool startAtLoad = false;
    bool minimizeToTray = false;
    QString serverPass;
    int kickInactiveInX = 0; // index of the time list
};
inline constexpr int kKickTimeEntries = 13;
// The stored values, each with the value in force as its default (so a reopened dialog shows
// what its last OK stored). An index outside the time list becomes the nearest entry.
ServerOptions readServerOptions(const SettingReader& read, const ServerOptions& inForce);
// The settings rows OK stores, in order: the five Booleans as "True"/"False", ServerPass and
// KickInactiveInX as a number.
QList<std::pair<QString, QString>> serverOptionRows(const ServerOptions& options);
// The time list: text 5035 ("never"), then 5 x i, a space and text 5036 for i = 1..12.
QStringList kickTimeEntries(const foundation::Texts& texts);

// Which hosting and connection entries of the GAME menu are enabled.
struct HostingEntries {
    bool serve = true;
    bool serverStatus = false;
    bool stopServing = false;
    bool connect = true;
    bool disconnect = true;
};
HostingEntries hostingEntries(bool hosting, bool connectedClient);

} // namespace tavik::table::core
