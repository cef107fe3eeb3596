#include "session/net/ServerInfoFile.h"

#include "session/model/TableState.h"

#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace tavik::session::net::ServerInfoFile {

namespace {

QString field(QString text)
{
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    }
    return text;
}

} // namespace

QString line(const ServerInfo& info)
{
    const QStringList fields{field(info.address),
                             QString::number(info.port),
                             field(info.gamePassword),
                             field(info.adminPassword),
                             QString::number(info.players),
                             QString::number(info.spectators),
                             field(info.version),
                             QString::number(info.virtualWidth),
                             QString::number(info.maxPlayerIndex),
                             QString::number(info.maxSpectatorIndex)};
    return fields.join(u'\t') + QStringLiteral("\r\n");
}

QString path(const QString& folder, quint16 port, bool refresh)
{
    return QDir(folder).filePath(QStringLiteral("Server") + QString::number(port)
                                 + (refresh ? QStringLiteral(".rsi") : QStringLiteral(".svi")));
}

void countSeats(const model::TableState& table, ServerInfo& info)
{
    info.players = 0;
    info.spectators = 0;
    for (qint16 i = 0; i <= table.MaxPlayerIndex(); ++i) {
        if (table.Player(i))
            ++info.players;
    }
    for (qint16 i = 0; i <= table.MaxSpectatorIndex(); ++i) {
        if (table.Spectator(i))
            ++info.spectators;
    }
    info.maxPlayerIndex = table.MaxPlayerIndex();
    info.maxSpectatorIndex = table.MaxSpectatorIndex();
}

bool write(const QString& folder, quint16 port, bool refresh, const std::optional<ServerInfo>& info)
{
    const QString file = path(folder, port, refresh);
    if (QFile::exists(file) && !QFile::remove(file))
        return false;
    if (!info)
        return true;
    QFile out(file);
    // NewOnly with owner-only permissions: the file is created 0600, never an existing one
    // (or a link someone placed there) reopened.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray bytes = platform::Cp1252::encode(line(*info));
    const bool ok = out.write(bytes) == bytes.size();
    out.close();
    return ok && out.error() == QFileDevice::NoError;
}

} // namespace tavik::session::net::ServerInfoFile
