#pragma once

#include "session/links/SessionLinks.h"

namespace tavik::session::apply {
class SeatExchange;
}

namespace tavik::session::net {

class ClientLink;
class HostServer;

// The dispatcher's links on real sockets: the host's server and the client's link to its host.
class NetLinks final : public links::SessionLinks {
public:
    NetLinks(HostServer& host, ClientLink& client) : host_(host), client_(client) {}

    bool serving() const override;
    bool connected() const override;
    void clientSend(const QString& message) override;
    void serverSend(int connection, const QString& message, bool yield) override;
    void sendBatch(int connection, const QStringList& messages) override;
    int highestConnectionIndex() const override;
    bool isConnected(int connection) const override;
    bool isAuthenticated(int connection) const override;
    qint64 authDeadline(int connection) const override;
    void disconnectClient(int connection, const QString& reason) override;
    void leaveServer() override;
    apply::SeatExchange* seatExchange() override { return exchange; }

    // The seat exchange of the session that owns these links.
    apply::SeatExchange* exchange = nullptr;

private:
    HostServer& host_;
    ClientLink& client_;
};

} // namespace tavik::session::net
