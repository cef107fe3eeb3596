/*
 * Keeps what is known about one channel participant: the game servers received from them and the
 * modes they hold. Both tables are created on first use, so a participant without servers or extra
 * modes carries none. The five usual member modes live in plain flags, and the member-mode
 * functions send other letters to the modes table.
 */
#include "chat/core/UserInformation.h"

namespace tavik::chat {

namespace {
QString serverKey(const QString& ip, const QString& port) { return ip + QLatin1Char(':') + port; }
} // namespace

void clsUserInformation::AddServer(const QString& Serverip, const QString& ServerPort, const QString& SPassword,
                                   const QString& AdminPassword)
{
    if (!m_servers)
        m_servers.emplace();
    ParticipantServer s;
    s.Serverip = Serverip;
    s.ServerPort = ServerPort;
    s.Password = SPassword;
    s.AdminPassword = AdminPassword;
    // A second add of the same ip and port replaces the whole record, so its TCPClientIndex is
    // back at -1.
    m_servers->insert(serverKey(Serverip, ServerPort), s);
}

void clsUserInformation::RemoveServer(const QString& Serverip, const QString& ServerPort)
{
    if (m_servers)
        m_servers->remove(serverKey(Serverip, ServerPort));
}

const ParticipantServer* clsUserInformation::GetServer(const QString& Serverip, const QString& ServerPort) const
{
    if (!m_servers)
        return nullptr;
    const auto it = m_servers->constFind(serverKey(Serverip, ServerPort));
    // The pointer leads into the table, so don't keep it across a later add or remove.
    return it == m_servers->constEnd() ? nullptr : &it.value();
}

bool clsUserInformation::ModeCheck(const QString& Mode)
{
    if (!m_modes) {
        m_modes.emplace();
        return false;
    }
    return m_modes->contains(Mode);
}

bool clsUserInformation::ModeAdd(const QString& Mode)
{
    if (!m_modes)
        m_modes.emplace();
    if (!m_modes->contains(Mode))
        m_modes->insert(Mode, Mode);
    return true;
}

bool clsUserInformation::ModeRemove(const QString& Mode)
{
    if (!m_modes) {
        m_modes.emplace();
        return true;
    }
    return m_modes->remove(Mode) > 0;
}

bool clsUserInformation::holdsMemberMode(QChar mode) const
{
    switch (mode.unicode()) {
    case u'q':
        return Owner;
    case u'a':
        return Admin;
    case u'o':
        return Oped;
    case u'h':
        return HOped;
    case u'v':
        return Voiced;
    default:
        // This reads without creating the table, which keeps the function const; no table means
        // the mode isn't held.
        return m_modes && m_modes->contains(QString(mode));
    }
}

void clsUserInformation::setMemberMode(QChar mode, bool on)
{
    switch (mode.unicode()) {
    case u'q':
        Owner = on;
        break;
    case u'a':
        Admin = on;
        break;
    case u'o':
        Oped = on;
        break;
    case u'h':
        HOped = on;
        break;
    case u'v':
        Voiced = on;
        break;
    // Switching off an unlisted letter leaves a missing table missing; switching it on creates the
    // table.
    default:
        if (on)
            ModeAdd(QString(mode));
        else if (m_modes)
            m_modes->remove(QString(mode));
        break;
    }
}

} // namespace tavik::chat
