#pragma once

// One whole machine of a loopback test driven through the session's control: its table, timer
// and connect/leave, with a data folder of its own; as a host it takes kept seats back. The
// session is the assembled one of NetNode.

#include "session/tests/NetNode.h"
#include "session/tests/NetTestLoop.h"

#include <QTemporaryDir>

#include <optional>

namespace tavik::session::tests {

struct Machine {
    explicit Machine(const QString& name, view::TablePrompts* prompts = nullptr)
        : node(name, foundation::Security::defaultSharedKey(), prompts)
    {
        control.settings.dataFolder = dir.path();
        control.settings.ipAddressSite.clear();
        control.giveUpStepLimitMs = 3000;
    }
    NetNode node;
    net::TakeBackExchange& takeBack = node.session.takeBack;
    net::SessionTicker& ticker = node.session.ticker;
    net::SessionControl& control = node.session.control;
    QTemporaryDir dir;

    bool logged(const QString& start) const
    {
        for (const QString& l : node.tableLines())
            if (l.startsWith(start))
                return true;
        return false;
    }
    const model::TableState& table() const { return node.table; }

    // Connects to a host on loopback as a player (or a spectator) and waits for the outcome.
    bool joinHost(quint16 port, bool spectator = false)
    {
        std::optional<bool> joined;
        control.connectTo(QStringLiteral("127.0.0.1"), port, QString(), spectator ? 1 : 0,
                          [&](bool ok) { joined = ok; });
        if (!waitUntil([&] { return joined.has_value(); }, 10000))
            return false;
        settle(50);
        return *joined;
    }
};

} // namespace tavik::session::tests
