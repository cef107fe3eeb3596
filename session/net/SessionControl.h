#pragma once

#include "session/net/ServerInfoFile.h"
#include "session/net/TimerSuspend.h"
#include "session/proto/Origin.h"
#include "session/view/TablePrompts.h"

#include "foundation/HookList.h"
#include "foundation/TextId.h"
#include "platform/HttpGet.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace tavik::foundation {
class Features;
}
namespace tavik::session::apply {
class TableCore;
}

namespace tavik::session::net {

class SessionNet;
class SessionTicker;

// Hosting and joining as the table's menus start them: start and stop hosting, connect, leave,
// the client's close, the table reset, kicks and the status texts. Connecting and leaving are
// continuations: they return at once and report through a callback; every wait for a peer has
// its time limit.
class SessionControl : public QObject {
public:
    static constexpr int kSeatReplyLimitMs = 30000;
    static constexpr int kGiveUpStepLimitMs = 10000;
    static constexpr int kPortSearchSpan = 5000;

    struct Settings {
        QString localIp;              // LocalIP
        QString localPort;            // LocalPort: the stored port
        QString startPort;            // "-STARTPORT"
        QString gamePassword;         // the game password in force
        QString serverPass;           // ServerPass
        bool checkPublicIP = false;   // CheckPublicIP
        QString ipAddressSite;        // IPAddressSite; empty: no lookup
        int disconnectSetting = 4;    // DisconnectSetting: 1 do not ask, 2 give the seat up
        int spectatorMode = 0;        // SpectatorMode: nonzero joins as spectator, -1 sits as spectator 0
        QString dataFolder;           // the program folder: the server information files
        QString keptCommandLine;      // KeptCommandLine: the parameters of extra instances
        QString program;              // the own executable; empty: this process's program
    };

    // What the program provides; an empty one is reported as a wiring fault and skipped.
    struct Hooks {
        // Stores a setting value ("IP", "PORT", "Password", "SpectatorMode", "LocalIP", "LocalPort").
        std::function<void(const QString& name, const QString& value)> store;
        // Reloads the token cards (which empties the card-record cache).
        std::function<void()> reloadTokens;
        // The status text changed (status box and caption).
        std::function<void(const QString& text)> status;
        // The play area in pixels for the status text.
        std::function<QSize()> playAreaPixels;

        void listHooks(foundation::HookList& list) const
        {
            list.required("store", store);
            list.required("reloadTokens", reloadTokens);
            list.required("status", status);
            list.required("playAreaPixels", playAreaPixels);
        }
    };

    SessionControl(SessionNet& net, apply::TableCore& core, SessionTicker& ticker, foundation::Features* features,
                   view::TablePrompts* prompts, QObject* parent = nullptr);

    Settings settings;
    Hooks hooks;
    // The next start of hosting shows no dialog (-SERVE, a loaded saved game).
    bool silentStart = false;
    // The time limits of the waits (tests shorten them).
    int seatReplyLimitMs = kSeatReplyLimitMs;
    int giveUpStepLimitMs = kGiveUpStepLimitMs;
    // The public address, empty until a lookup found one.
    QString publicAddress;
    bool connecting() const { return connecting_; }
    // The debug trace of the connections into the table log (the GAME menu's debug entry).
    void setDebug(bool on);

    // Start hosting; false when this instance does not listen afterwards.
    bool startHosting();
    void stopHosting();
    bool hosting() const;
    quint16 listeningPort() const;
    // The listening address as the server information file shows it.
    QString listeningAddress() const;

    // Joins a host; done(true) once a seat was obtained, done(false) after a failure (9003).
    void connectTo(const QString& address, quint16 port, const QString& password, int spectatorMode,
                   std::function<void(bool)> done = {});
    // A command-only administration connection (AdminConnectPending): the table is kept, and once
    // the handshake succeeds the link announces itself instead of asking for a seat; done(true)
    // then. A port that is not a number fails as any failed connection does.
    void connectAdmin(const QString& address, const QString& port, const QString& password,
                      std::function<void(bool)> done = {});
    // Cancels a running connection attempt (Cancel of the connect dialog, Escape): the client link
    // closes and the waiting connectTo ends at once as a failure. Without an attempt it does
    // nothing, so a table already joined is never dropped by a cancelled dialog.
    void connectStop();
    // Leaves the host; done(false) when the user cancelled or nothing was connected. decided: the
    // answer already taken (closing the window asks its own question), else the player is asked
    // unless DisconnectSetting answers. Giving the seat up waits at most giveUpStepLimitMs for
    // the spectator seat and as long again for the unload, each ending when the connection closes.
    void leave(std::function<void(bool)> done = {},
               std::optional<view::TablePrompts::LeaveMode> decided = std::nullopt);
    // Closing the program: the client connection and the listening socket close, and both server
    // information files of the last listening port are deleted.
    void closeConnections();
    // The client's close: the connection ends and the local user sits alone again.
    void tcpClientClose();
    void resetTable();
    void kick(qint16 seat);

    // Seat switches of the local user (player to spectator and back): sent to the host, or
    // performed here with origin -5 while not connected or hosting.
    void becomeSpectator(qint16 seat);
    void becomePlayer();

    // The public address lookup and the .svi file (the timer's duty after hosting started).
    void servingStartedDuty();
    // The .rsi file (the timer's refresh duty).
    void writeRefreshFile();
    bool writeServerInfoFile(bool refresh);

    // Starts one extra instance of the program with the kept command line, in the program
    // folder (the timer's duty for -INSTANCES).
    bool startInstance() const;

    QString statusText(bool minimized = false) const;
    void updateStatusCaption();
    // The server status lines, handed to every table log.
    QString serverStatusText() const;
    void showServerStatus();

private:
    bool listenOn(quint16 port);
    // Closes the connection of a loaded player seat's peer with the reason (the seat keeps no
    // connection) and unloads the seat.
    void dropPlayer(qint16 seat, const QString& reason);
    void logText(foundation::TextId id, const QStringList& args, bool sound);
    QString ownSeatRequest(const QString& word) const;
    // Asks for a seat of the other kind (to the host, or here while not a client), then hands the
    // unloading of the seat left behind to the dispatcher.
    void switchSeat(bool spectator, const QString& unload);
    void finishConnect(bool ok);
    // The table core's run of a message, and the program's duties; each unset one is a wiring
    // fault, reported once.
    void execute(const QString& message, proto::Origin origin = std::nullopt);
    void store(const QString& name, const QString& value);
    void reloadTokens();
    QSize playAreaPixels() const;
    void waitFor(std::function<bool()> condition, int limitMs, std::function<void(bool)> then);

    SessionNet& net_;
    apply::TableCore& core_;
    SessionTicker& ticker_;
    foundation::Features* features_;
    view::TablePrompts* prompts_;
    platform::HttpGet http_;
    bool connecting_ = false;
    std::function<void(bool)> connectDone_;
    QTimer* connectWait_ = nullptr;
    QElapsedTimer connectClock_;
    SuspendGuard* connectHold_ = nullptr;
    int lookupGeneration_ = 0;
    quint16 lastListenPort_ = 0;
    QString lastAddress_;
    quint16 lastPort_ = 0;
};

static_assert(sizeof(SessionControl::Hooks) == foundation::hookStructSize(4), "a new hook is listed in listHooks");

} // namespace tavik::session::net
