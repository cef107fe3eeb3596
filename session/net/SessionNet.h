#pragma once

#include "session/apply/SeatLoading.h"
#include "session/net/ClientLink.h"
#include "session/net/HostServer.h"
#include "session/net/NetLinks.h"
#include "session/net/NetSeatExchange.h"
#include "session/net/SeatContext.h"
#include "session/net/TimerSuspend.h"

#include "foundation/HookList.h"
#include "foundation/TableServices.h"
#include "foundation/startup/AppVersion.h"

#include <QObject>
#include <QString>

#include <functional>

namespace tavik::foundation {
class Features;
class FeatureFlags;
class SecretMask;
class Security;
} // namespace tavik::foundation
namespace tavik::platform {
class Clock;
}
namespace tavik::session::links {
class MessageExecutor;
}
namespace tavik::session::apply {
class TableCore;
}
namespace tavik::session::exchange {
class CardExchange;
}

namespace tavik::session::net {

// One table's connections: the host's server, the client's link, the dispatcher's links and
// their wiring to the dispatcher, and the seat exchange that the links hand to the appliers.
// Build it first, build the table stack on links(), then bind() the stack.
class SessionNet final : public QObject {
public:
    struct Hooks {
        // Called after the client left its host (closed by the host or over the frame cap).
        std::function<void()> onLeft;

        void listHooks(foundation::HookList& list) const { list.required("onLeft", onLeft); }
    };

    SessionNet(const foundation::Security& security, const foundation::SecretMask& mask,
               const platform::Clock& clock, foundation::LogLine log, QObject* parent = nullptr);

    NetLinks& links() { return links_; }
    HostServer& host() { return host_; }
    ClientLink& client() { return client_; }
    TimerSuspend& timerSuspend() { return suspend_; }
    // The handshake and the seat requests, replies and switches of both sides.
    NetSeatExchange& seats() { return seats_; }
    apply::SeatSpace& seatSpace() { return space_; }

    void bind(links::MessageExecutor& dispatcher, apply::TableCore& core, foundation::Features* features,
              const foundation::FeatureFlags& flags);

    // Settings of both sides.
    HostSettings hostSettings;
    OwnRecord own;
    // The own version "major.minor.revision".
    QString ownVersion = foundation::Startup::AppVersion();
    // The virtual resolution width of this session.
    qint32 virtualWidth = 1152;
    bool debug = false;
    // The GAME menu's debug entry: the trace of received and sent messages on or off at once.
    void setDebug(bool on);

    Hooks hooks;
    // Called when the session's virtual width changed (the view adopts it).
    std::function<void(qint32 width)> onVirtualWidth;
    // The hooks of the connections and the seat exchange, each under its owner's name.
    void listHooks(foundation::HookList& list) const;

    // Hosting: the own seat 0 is loaded as the table window's first resize does.
    bool startHosting(quint16 port);
    void stopHosting();
    void join(const QString& host, quint16 port);
    // One round of a client's bounded wait of the card exchange: reads the link to the host
    // (connection 0) for at most ms milliseconds and dispatches the exchange answers that arrived
    // (D, GOTCARDNUMBER, GOTCARDNUMBERS); other messages keep their place for the dispatch that
    // runs now. False when the link is closed. A host never waits this way: for a peer's
    // connection it only says whether it is open.
    bool waitForExchange(int connection, int ms);
    // A pause of the dealer's scripts (SLEEP): rounds of 1 ms, each a bounded wait on the link to
    // the host, or on every open connection of the host, that takes no message. The sockets are
    // read; what arrives keeps its order and is dispatched after the code that paused, from the
    // event loop or by the dispatch that runs now. No timer runs meanwhile.
    void sleepRounds(int rounds);
    // Lets the card exchange's client waits read the link through waitForExchange, and its host
    // waits hold the asked connection and learn of its close.
    void bindExchange(exchange::CardExchange& cards);
    // The exchange ends before the connections: their closes no longer reach it.
    void unbindExchange() { cards_ = nullptr; }
    // Whether a message is such an answer.
    static bool isExchangeAnswer(const QString& message);

private:
    void closeHandling(int connection);
    void hostClosed();
    void left();

    foundation::LogLine log_;
    TimerSuspend suspend_;
    HostServer host_;
    ClientLink client_;
    NetLinks links_;
    apply::SeatSpace space_;
    SeatContext context_;
    NetSeatExchange seats_;
    int clientDepth_ = 0; // nesting of the client's dispatch
    exchange::CardExchange* cards_ = nullptr;
};

static_assert(sizeof(SessionNet::Hooks) == foundation::hookStructSize(1), "a new hook is listed in listHooks");

} // namespace tavik::session::net
