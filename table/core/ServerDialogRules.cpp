/*
 * Supplies the hosting and connection dialogs with their starting values, checks what is typed and
 * turns the server options into setting rows. Settings are reached only through the reader passed
 * in and nothing is written here: the caller stores the rows from serverOptionRows, and
 * readServerOptions looks up the same names, so the two lists must stay in step.
 */
#include "table/core/ServerDialogRules.h"

#include "foundation/TextId.h"
#include "foundation/Texts.h"

#include <algorithm>

namespace tavik::table::core {

namespace {

// Case and outer blanks do not matter; other texts, "1" included, count as false.
bool isTrue(const QString& value)
{
    return value.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

std::optional<quint16> portNumber(const QString& text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok);
    // Parsed wider than 16 bits, so 70000 is refused here instead of wrapping to 4464 in the cast.
    if (!ok || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<quint16>(value);
}

ConnectStart connectStart(const SettingReader& read)
{
    ConnectStart s;
    s.address = read(QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
    s.port = read(QStringLiteral("PORT"), QStringLiteral("1001"));
    s.password = read(QStringLiteral("Password"), kNoPassword);
    // The placeholder must not reach the dialog as a real password.
    if (s.password == kNoPassword)
        s.password.clear();
    // This choice is stored as "1", unlike the "True"/"False" of the server options.
    s.spectator = read(QStringLiteral("SpectatorMode"), QStringLiteral("0")).trimmed() == QLatin1String("1");
    return s;
}

int connectSelection(const QStringList& keys, int selectedRow, const QString& typedAddress, const QString& port)
{
    if (selectedRow >= 0 && selectedRow < keys.size())
        return selectedRow;
    if (keys.isEmpty())
        return -1;
    // Keys must match the whole "address:port" text exactly; indexOf gives -1 when none does.
    return int(keys.indexOf(typedAddress + QLatin1Char(':') + port));
}

HostAnswer hostAnswer(const QString& password, const QString& localIp, const QString& portBox)
{
    return {password, localIp, portBox.isEmpty() ? QStringLiteral("1001") : portBox};
}

ServerOptions readServerOptions(const SettingReader& read, const ServerOptions& inForce)
{
    const auto flag = [&read](const char* name, bool inForce) {
        return isTrue(read(QLatin1String(name), trueFalse(inForce)));
    };
    ServerOptions o;
    o.allowCommands = flag("AllowCommands", inForce.allowCommands);
    o.startMinimized = flag("StartMinimized", inForce.startMinimized);
    o.startAsSpec = flag("StartAsSpec", inForce.startAsSpec);
    o.startAtLoad = flag("StartAtLoad", inForce.startAtLoad);
    o.minimizeToTray = flag("MinimizeToTray", inForce.minimizeToTray);
    o.serverPass = read(QStringLiteral("ServerPass"), inForce.serverPass);
    bool ok = false;
    const int kick = read(QStringLiteral("KickInactiveInX"), QString::number(inForce.kickInactiveInX)).trimmed().toInt(&ok);
    // A number out of range is clamped (20 becomes 12, -3 becomes 0); unreadable text falls back
    // to the value in force.
    o.kickInactiveInX = std::clamp(ok ? kick : inForce.kickInactiveInX, 0, kKickTimeEntries - 1);
    return o;
}

QList<std::pair<QString, QString>> serverOptionRows(const ServerOptions& o)
{
    return {{QStringLiteral("AllowCommands"), trueFalse(o.allowCommands)},
            {QStringLiteral("StartMinimized"), trueFalse(o.startMinimized)},
            {QStringLiteral("StartAsSpec"), trueFalse(o.startAsSpec)},
            {QStringLiteral("StartAtLoad"), trueFalse(o.startAtLoad)},
            {QStringLiteral("MinimizeToTray"), trueFalse(o.minimizeToTray)},
            {QStringLiteral("ServerPass"), o.serverPass},
            {QStringLiteral("KickInactiveInX"), QString::number(o.kickInactiveInX)}};
}

QStringList kickTimeEntries(const foundation::Texts& texts)
{
    QStringList out{texts.text(foundation::TextId(5035))};
    const QString minutes = texts.text(foundation::TextId(5036));
    // The index times five is the minutes, so entry 3 reads 15 and the last, 12, reads 60.
    for (int i = 1; i < kKickTimeEntries; ++i)
        out.append(QString::number(5 * i) + QLatin1Char(' ') + minutes);
    return out;
}

HostingEntries hostingEntries(bool hosting, bool connectedClient)
{
    HostingEntries e;
    // A connected client cannot serve, but keeps both connect and disconnect as long as it is not
    // hosting.
    e.serve = !connectedClient;
    e.serverStatus = hosting;
    e.stopServing = hosting;
    e.connect = !hosting;
    e.disconnect = !hosting;
    return e;
}

} // namespace tavik::table::core
