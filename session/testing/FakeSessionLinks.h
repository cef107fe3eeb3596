#pragma once

#include "session/links/SessionLinks.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <functional>

namespace tavik::session::links {

// Links for tests and tools: connections are entries in a table; everything sent is recorded
// (or discarded, for benchmarks).
class FakeSessionLinks final : public SessionLinks {
public:
    struct Connection {
        bool connected = true;
        bool authenticated = true;
        qint64 deadline = 0;
    };

    bool isServing = false;
    bool isClient = false;
    bool keepSent = true; // false: what is sent is counted only
    QMap<int, Connection> connections;

    QStringList toServer;                 // clientSend
    QList<QPair<int, QString>> sent;      // serverSend (connection, text)
    QList<bool> yields;                   // the yield flag of each serverSend
    QList<QPair<int, QString>> dropped;   // disconnectClient (connection, reason)
    int leaves = 0;
    qint64 sendCount = 0;
    // Runs after each serverSend with yield (stands for the events that run meanwhile).
    std::function<void()> onYield;

    // A connected connection with the given handshake state.
    void addConnection(int index, bool authenticated = true, qint64 deadline = 0)
    {
        connections.insert(index, {true, authenticated, deadline});
    }
    QList<int> sentTo(const QString& text) const
    {
        QList<int> to;
        for (const auto& s : sent)
            if (s.second == text)
                to.append(s.first);
        return to;
    }
    void clearRecords()
    {
        toServer.clear();
        sent.clear();
        yields.clear();
        dropped.clear();
        leaves = 0;
        sendCount = 0;
    }

    bool serving() const override { return isServing; }
    bool connected() const override { return isClient; }
    void clientSend(const QString& message) override
    {
        ++sendCount;
        if (keepSent)
            toServer.append(message);
    }
    void serverSend(int connection, const QString& message, bool yield) override
    {
        if (!isConnected(connection))
            return;
        ++sendCount;
        if (keepSent) {
            sent.append({connection, message});
            yields.append(yield);
        }
        if (yield && onYield)
            onYield();
    }
    int highestConnectionIndex() const override { return connections.isEmpty() ? 0 : connections.lastKey(); }
    bool isConnected(int connection) const override
    {
        const auto it = connections.constFind(connection);
        return it != connections.constEnd() && it->connected;
    }
    bool isAuthenticated(int connection) const override
    {
        const auto it = connections.constFind(connection);
        return it != connections.constEnd() && it->authenticated;
    }
    qint64 authDeadline(int connection) const override
    {
        const auto it = connections.constFind(connection);
        return it == connections.constEnd() ? 0 : it->deadline;
    }
    void disconnectClient(int connection, const QString& reason) override
    {
        dropped.append({connection, reason});
        connections.remove(connection);
    }
    void leaveServer() override
    {
        ++leaves;
        isClient = false;
    }
};

} // namespace tavik::session::links
