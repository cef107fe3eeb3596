/*
 * Packs a seat's avatar file into an IMAGE message and routes it by the part this machine plays in
 * the session. SendAllAvatars goes through SendAvatar, which takes the text from AvatarMessage,
 * which finds the file through AvatarPath; a seat without a readable file drops out silently.
 * Seats are asked from the table on each call and nothing is cached here.
 */
#include "foundation/cards/Avatars.h"

#include "foundation/TableServices.h"
#include "foundation/text/Escape.h"
#include "foundation/text/TextHelpers.h"
#include "platform/Cp1252.h"
#include "platform/DataFolder.h"

#include <QFile>
#include <QFileInfo>

namespace tavik::foundation {

Avatars::Avatars(const platform::DataFolder& programFolder, TableServices& table)
    : m_programFolder(programFolder)
    , m_table(table)
{
}

QString Avatars::AvatarPath(int seat) const
{
    const TableServices::SeatInfo info = m_table.playerSeat(seat);
    if (!info.occupied)
        return {};
    const QString file = seat == m_table.localSeat()
                             ? QStringLiteral("Avatar.jpg")
                             : QStringLiteral("AV_") + SafeFileName(info.name) + QStringLiteral(".jpg");
    return m_programFolder.resolve(platform::Folder::Avatars + u'/' + file);
}

std::optional<QString> Avatars::AvatarMessage(int seat) const
{
    const QString path = AvatarPath(seat);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size is judged on what is read, so a file that grows meanwhile cannot exceed the cap.
    QByteArray bytes = file.read(kMaxBytes + 1);
    // One byte beyond the cap was requested to make an oversized file show: 10,241 bytes read
    // empties the data, exactly 10,240 are sent whole.
    if (bytes.size() > kMaxBytes)
        bytes.clear();
    return QStringLiteral("=IMAGE;I=") + QString::number(seat) + QStringLiteral(";ID=AVATAR;DATA=")
           + EscapeField(platform::Cp1252::decode(bytes));
}

void Avatars::SendAvatar(int seat, std::optional<int> connection)
{
    const std::optional<QString> message = AvatarMessage(seat);
    if (!message)
        return;
    if (m_table.isHosting() && connection) {
        if (*connection == m_table.playerSeat(seat).connection)
            return;
        m_table.serverSend(*connection, *message);
    } else if (m_table.isConnectedClient()) {
        m_table.clientSend(*message);
    } else {
        // A host called without a connection ends here too, unless it is also connected as a
        // client.
        m_table.execute(*message);
    }
}

void Avatars::SendAllAvatars(int connection)
{
    for (int seat = 0; seat <= m_table.maxPlayerIndex(); ++seat) {
        const TableServices::SeatInfo info = m_table.playerSeat(seat);
        // Checked before the call to spare reading the file; SendAvatar compares connections only
        // after building the message, and only when hosting.
        if (info.occupied && info.connection != connection)
            SendAvatar(seat, connection);
    }
}

} // namespace tavik::foundation
