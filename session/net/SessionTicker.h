#pragma once

#include "session/net/TimerSuspend.h"

#include "foundation/HookList.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;

namespace tavik::platform {
class Clock;
}
namespace tavik::session::apply {
class TableCore;
}
namespace tavik::session::links {
class SessionLinks;
}

namespace tavik::session::net {

// The table timer: every tick (99 ms unless a test sets another length) runs the table's
// periodic duties in a fixed order. A duty that fails never stops the later ones. While the
// suspend counter is held (socket handlers, connecting) a tick does nothing at all, as a timer
// that is switched off. Times of day come from the program's clock, so tests move them on.
class SessionTicker : public QObject {
public:
    static constexpr int kTickMs = 99;
    // 2990 ticks of 99 ms: the "5 minutes" unit of the settings.
    static constexpr qint32 kUnitTicks = 2990;
    static constexpr qint64 kInstancePauseMs = 5000;

    struct Settings {
        int kickInactiveInX = 4;         // KickInactiveInX: 0 never, n: n units
        bool makeServerInfoFile = false; // MakeServerInfoFile
        int serverInfoInterval = 2;      // ServerInfomationInterval: 0 never
        bool autoUntap = false;          // the auto-untap menu option
    };

    // What the duties call; an empty one is reported as a wiring fault and skipped.
    struct Hooks {
        std::function<void()> servingStarted;     // 2: public address, then the .svi file
        std::function<void()> reopenDeckEditor;   // 3
        std::function<bool()> reconnectPending;   // 4: ReconnectPending
        std::function<void()> reconnect;          //    connect again with the stored settings
        std::function<bool()> autoKickForbidden;  // 6: the loaded game's DISABLEAUTOKICK
        std::function<void()> deferredDeckLoad;   // 7: load the deck chosen before joining
        std::function<void()> writeRefreshFile;   // 8: the .rsi file
        std::function<void()> hoverText;          // 10
        // 11: starts one extra instance of the program; false when it could not be started.
        std::function<bool()> startInstance;
        std::function<void()> downloadMissingPictures; // 13
        // A duty failed; the name of the duty and what went wrong.
        std::function<void(const QString& duty, const QString& what)> failed;

        void listHooks(foundation::HookList& list) const
        {
            list.required("servingStarted", servingStarted);
            list.required("reopenDeckEditor", reopenDeckEditor);
            list.required("reconnectPending", reconnectPending);
            list.required("reconnect", reconnect);
            list.required("autoKickForbidden", autoKickForbidden);
            list.required("deferredDeckLoad", deferredDeckLoad);
            list.required("writeRefreshFile", writeRefreshFile);
            list.required("hoverText", hoverText);
            list.required("startInstance", startInstance);
            list.required("downloadMissingPictures", downloadMissingPictures);
            list.required("failed", failed);
        }
    };

    SessionTicker(apply::TableCore& core, links::SessionLinks& links, const platform::Clock& clock,
                  TimerSuspend* suspend, QObject* parent = nullptr);

    Settings settings;
    Hooks hooks;

    // Flags set elsewhere and consumed here.
    bool servingStarted = false;   // ServingStarted
    bool reopenDE = false;         // ReopenDE
    bool connectSucceeded = false; // ConnectSucceeded
    bool offlineDeckLoaded = false; // ClientReconnected is the table's flag
    // Extra instances still to start (-INSTANCES n leaves n - 1).
    int instancesToStart = 0;

    void start();
    void stop();
    bool running() const;
    void setTickMs(int ms);
    int tickMs() const;

    // One tick now (the timer calls this; tests call it directly).
    void tick();

    // Counters, for tests and the status.
    qint64 ticks() const { return ticks_; }
    qint32 keepAliveCounter() const { return keepAlive_; }
    qint32 refreshCounter() const { return refresh_; }
    qint32 loadDelay() const { return loadDelay_; }

private:
    void run(const char* name, const std::function<void()>& duty);
    void turnChange();
    void kickInactive();
    // The loaded game forbids kicking inactive players.
    bool kickForbidden() const;
    void authTimeouts();
    void deferredDeckLoad();
    void refreshFile();
    void keepAlive();
    void instances();

    apply::TableCore& core_;
    links::SessionLinks& links_;
    const platform::Clock& clock_;
    TimerSuspend* suspend_;
    QTimer* timer_;
    qint64 ticks_ = 0;
    qint32 keepAlive_ = 0;
    qint32 loadDelay_ = 0;
    qint32 refresh_ = 0;
    qint16 lastTurn_ = 0;
    // The clock tick at which the pause before the next extra instance began; -1 none.
    qint64 instancePauseSince_ = -1;
};

static_assert(sizeof(SessionTicker::Hooks) == foundation::hookStructSize(11), "a new hook is listed in listHooks");

} // namespace tavik::session::net
