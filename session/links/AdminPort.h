#pragma once

#include <QString>

#include <optional>

namespace tavik::session::links {

// What the SRVCOMMAND applier and the connection code need of the session's administration
// commands, which sit above them: the host's handling of a received command, whether a
// connection holds a seat, a command-only administrator's presence and the end of hosting.
class AdminPort {
public:
    virtual ~AdminPort() = default;

    // seated: the connection (or the local user) holds a seat; authenticated: the handshake of
    // the connection succeeded; client: none for the local user.
    virtual void HandleSrvCommand(const QString& value, std::optional<int> client, bool seated,
                                  bool authenticated) = 0;
    // The connection holds a player or spectator seat of the table.
    virtual bool holdsSeat(int connection) const = 0;
    // A command-only administrator (one without a seat) is connected.
    virtual bool commandOnlyAdminConnected() const = 0;
    // This machine stopped hosting.
    virtual void hostingStopped() = 0;
};

} // namespace tavik::session::links
