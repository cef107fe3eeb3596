#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace tavik::chat {

// A game server received from a participant, as far as the participant record needs it. The
// game-server records of the directory build on these fields.
struct ParticipantServer {
    QString Serverip;
    QString ServerPort;
    QString Password;
    QString AdminPassword;
    int TCPClientIndex = -1; // no administration link
};

// One participant of a channel window.
class clsUserInformation {
public:
    bool Connected = false;
    QString Host;
    QString Server;
    QString Version;
    QString ClientRandom;
    QString ClientResponse;
    bool Voiced = false;
    bool Oped = false;
    bool HOped = false;
    bool Owner = false; // member mode q
    bool Admin = false; // member mode a
    bool IsCorvChat = false;
    bool IsTavikChat = false;
    bool Serving = false;
    bool ServerInvite = false;
    bool ServerAdmin = false;
    qint16 NetworkIndex = 0;

    // Servers by "ip:port".
    void AddServer(const QString& Serverip, const QString& ServerPort, const QString& SPassword,
                   const QString& AdminPassword);
    void RemoveServer(const QString& Serverip, const QString& ServerPort);
    const ParticipantServer* GetServer(const QString& Serverip, const QString& ServerPort) const;
    qsizetype serverCount() const { return m_servers ? m_servers->size() : 0; }

    bool ModeCheck(const QString& Mode);
    bool ModeAdd(const QString& Mode);
    bool ModeRemove(const QString& Mode);

    // Channel member modes: q, a, o, h and v are the flags above; any other letter a server
    // announces as a member mode is kept in the modes table.
    bool holdsMemberMode(QChar mode) const;
    bool holdsAnyMemberMode() const { return Owner || Admin || Oped || HOped || Voiced || (m_modes && !m_modes->isEmpty()); }
    void setMemberMode(QChar mode, bool on);

private:
    std::optional<QHash<QString, ParticipantServer>> m_servers;
    std::optional<QHash<QString, QString>> m_modes;
};

using UserInfoPtr = std::shared_ptr<clsUserInformation>;

} // namespace tavik::chat
