#pragma once

#include "session/apply/SeatExchange.h"
#include "session/apply/SeatLoading.h"
#include "session/net/ClientLink.h"
#include "session/net/HostServer.h"
#include "session/net/NetLinks.h"
#include "session/net/TimerSuspend.h"

#include "foundation/TableServices.h"
#include "foundation/startup/AppVersion.h"

#include <QObject>
#include <QString>
#include <QStringList>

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

// What a host checks seat requests against.
struct HostSettings {
    QString localIp;        // LocalIP: listen address; empty for any IPv4 address
    QString password;       // the game password in force
    QString downloadAddress = QStringLiteral("https://tavik.example.org/download");
};

// The own record sent with every seat request.
struct OwnRecord {
    QString name;
    QString id;             // the player id of this run
    qint32 color = 0;
    QString password;
    bool spectator = false; // SpectatorMode
    bool male = true;
};

// One table's connections: the host's server, the client's link, the dispatcher's links, the
// handshake and the seat requests on both sides. Build it first, build the table stack on
// links(), then bind() the stack.
class SessionNet final : public QObject, public apply::SeatExchange {
public:
    SessionNet(const foundation::Security& security, const foundation::SecretMask& mask,
               const platform::Clock& clock, foundation::LogLine log, QObject* parent = nullptr);

    NetLinks& links() { return links_; }
    HostServer& host() { return host_; }
    ClientLink& client() { return client_; }
    TimerSuspend& timerSuspend() { return suspend_; }

    void bind(links::MessageExecutor& dispatcher, apply::TableCore& core, foundation::Features* features,
              const foundation::FeatureFlags& flags);

    // Settings of both sides.
    HostSettings hostSettings;
    OwnRecord own;
    // The instance challenge (CR when joining).
    QString ownChallenge;
    // The own version "major.minor.revision".
    QString ownVersion = foundation::Startup::AppVersion();
    // The virtual resolution width of this session.
    qint32 virtualWidth = 1152;
    // The host's virtual resolution width as its handshake announced it (0 before).
    qint32 hostResWidth = 0;
    bool debug = false;
    // The GAME menu's debug entry: the trace of received and sent messages on or off at once.
    void setDebug(bool on);

    // Client state.
    bool serverAuthenticated = false;
    int playerSeatReply = -3;    // -3 none yet
    int spectatorSeatReply = -3;
    bool reconnectPending = false;
    // AlertedServer: this client told its host that the host's version is banned.
    bool alertedServer = false;
    // AdminConnectPending: once the handshake succeeds this connection announces itself as a
    // command-only administrator ("=SRVCOMMAND;VER=") instead of asking for a seat.
    bool adminConnect = false;
    // The version list's verdict on a version; unset: the feature table's.
    std::function<bool(const QString& version)> isBannedVersion;
    // Called when a seat reply arrived (the seat, or -1 with the reason).
    std::function<void(int seat, const QString& reason)> onSeatReply;
    // Called when the session's virtual width changed (the view adopts it).
    std::function<void(qint32 width)> onVirtualWidth;
    // Called after the client left its host (closed by the host or over the frame cap).
    std::function<void()> onLeft;
    // Loads the seat a host grants to a seat or switch request; unset: the table's seat loading.
    // False when the seat could not be loaded (the request is then refused).
    std::function<bool(const apply::SeatLoad& load, bool spectator, const QString& version)> loadGrantedSeat;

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

    // SeatExchange
    apply::SeatSpace& seatSpace() override { return space_; }
    apply::ApplyResult authenticate(apply::ApplyCall& call) override;
    apply::ApplyResult seatRequest(apply::ApplyCall& call, bool spectator) override;
    apply::ApplyResult seatReply(apply::ApplyCall& call, bool spectator) override;
    apply::ApplyResult switchRequest(apply::ApplyCall& call, bool spectator) override;
    apply::ApplyResult switchReply(apply::ApplyCall& call, bool spectator) override;
    bool adminConnectPending() const override { return adminConnect; }
    bool hostAlerted() const override { return alertedServer; }
    bool versionListBans(const QString& version) const override
    {
        return isBannedVersion && isBannedVersion(version);
    }

    // The seat request's checks in their order; empty when it may be seated.
    QString checkSeatRequest(const proto::MessageFields& f, int connection) const;
    // The version gates of a seat request; empty when passed.
    QString versionGate(const proto::MessageFields& f, bool spectator) const;
    QString uniquePlayerName(qint64 seat, const QString& name) const;
    QString uniqueSpectatorName(qint64 seat, const QString& name) const;
    // Sends the newcomer the table as one batch and returns its announcement.
    QString sendJoinState(qint64 seat, int connection, bool spectator, const proto::MessageFields& request);
    // The batch itself (without sending): its messages, and joined by NULs.
    QStringList joinMessages(qint64 seat, bool spectator) const;
    QString joinBatch(qint64 seat, bool spectator) const;
    QString seatRequestText() const;
    // The request's VER, or the version in force when it is empty.
    QString requestVersion(const proto::MessageFields& f) const;

private:
    void closeHandling(int connection);
    void hostClosed();
    void logLine(const QString& line) const;
    bool feature(int id) const;
    apply::ApplyResult refuse(int connection, bool spectator, const QString& reason);
    bool bannedVersion(const QString& version) const;
    // Tells the host its version is banned; the own seat is unloaded once the reply is handled.
    void reportBannedServer(const proto::MessageFields& f, bool spectator);
    // While alerted, a banned version from the host gives up the own seat.
    void giveUpSeatForBannedServer() override;
    // With feature 6: the own avatar to the host once a seat is granted; the avatars of the seated
    // players to a newcomer's connection after its batch.
    void sendOwnAvatar();
    void sendAvatarsTo(int connection);
    // Sends every other authenticated peer a message.
    void sendToOthers(const QString& message, int excluded);
    // The lowest free player (or spectator) seat; -1 when every one is taken.
    qint64 freeSeat(bool spectator) const;
    // The seat a peer's seat or switch request asks for (its NAME, COLOR, sizes and MALE), loaded
    // for the connection it came from; a local request has no address.
    apply::SeatLoad requestedSeat(const proto::MessageFields& f, qint64 seat, int connection, bool local) const;
    // Loads a granted seat; false, with a log line, when the seat is not there afterwards.
    bool loadGranted(const apply::SeatLoad& load, bool spectator, const QString& version, int connection);

    const foundation::Security& security_;
    const foundation::SecretMask& mask_;
    const platform::Clock& clock_;
    foundation::LogLine log_;
    TimerSuspend suspend_;
    HostServer host_;
    ClientLink client_;
    NetLinks links_;
    apply::SeatSpace space_;
    int clientDepth_ = 0; // nesting of the client's dispatch
    links::MessageExecutor* dispatcher_ = nullptr;
    apply::TableCore* core_ = nullptr;
    exchange::CardExchange* cards_ = nullptr;
    foundation::Features* features_ = nullptr;
    const foundation::FeatureFlags* flags_ = nullptr;
};

} // namespace tavik::session::net
