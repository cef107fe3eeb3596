/*
 * Runs the table's recurring work from one QTimer. Each timeout enters tick(), which leaves at
 * once if the suspend counter is held, otherwise holds it, advances the tick counters and passes
 * the duties one by one to run(). Duties reach the rest of the program through core_, links_ and
 * the hooks, and they reset the counters and flags that made them due. Settings, hooks and flags
 * are plain public members filled in from outside, so they are read afresh on every tick.
 */
#include "session/net/SessionTicker.h"

#include "session/apply/TableCore.h"
#include "session/links/Dealer.h"
#include "session/links/SessionLinks.h"

#include "foundation/Check.h"
#include "platform/Clock.h"

#include <QTimer>

#include <exception>
#include <limits>

namespace tavik::session::net {

namespace {

// Stops at the largest value because signed overflow is undefined; loadDelay_, for one, keeps
// growing as long as no offline deck is loaded.
void grow(qint32& counter)
{
    if (counter < std::numeric_limits<qint32>::max())
        ++counter;
}

} // namespace

// The timer is created stopped, so nothing runs before start(). With a null suspend no tick is
// held off.
SessionTicker::SessionTicker(apply::TableCore& core, links::SessionLinks& links, const platform::Clock& clock,
                             TimerSuspend* suspend, QObject* parent)
    : QObject(parent)
    , core_(core)
    , links_(links)
    , clock_(clock)
    , suspend_(suspend)
    , timer_(new QTimer(this))
{
    timer_->setInterval(kTickMs);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { tick(); });
}

void SessionTicker::start()
{
    timer_->start();
}

void SessionTicker::stop()
{
    timer_->stop();
}

bool SessionTicker::running() const
{
    return timer_->isActive();
}

// Zero or less falls back to kTickMs. Waits counted in ticks scale with this: at 10 ms the
// keep-alive comes after 29.9 s instead of 296 s, while the pause between instances stays 5 s.
void SessionTicker::setTickMs(int ms)
{
    timer_->setInterval(ms > 0 ? ms : kTickMs);
}

int SessionTicker::tickMs() const
{
    return timer_->interval();
}

// Exceptions end here, so they neither skip the remaining duties nor escape into Qt's event loop.
// One not derived from std::exception is reported with an empty text.
void SessionTicker::run(const char* name, const std::function<void()>& duty)
{
    try {
        duty();
    } catch (const std::exception& e) {
        TAVIK_CHECK(hooks.failed, return);
        hooks.failed(QString::fromLatin1(name), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        TAVIK_CHECK(hooks.failed, return);
        hooks.failed(QString::fromLatin1(name), QString());
    }
}

void SessionTicker::tick()
{
    // Leaving before the counters grow means suspended time does not count towards any interval.
    if (suspend_ && suspend_->suspended())
        return;
    // A duty that runs the event loop (or connects) must not let a second tick start inside.
    SuspendGuard hold(suspend_);
    ++ticks_;
    grow(keepAlive_);
    grow(loadDelay_);
    grow(refresh_);

    run("serving started", [this] {
        if (!servingStarted)
            return;
        // Cleared before the call, so a hook that throws is not called again on the next tick.
        servingStarted = false;
        TAVIK_CHECK(hooks.servingStarted, return);
        hooks.servingStarted();
    });
    run("deck editor", [this] {
        if (!reopenDE)
            return;
        TAVIK_CHECK(hooks.reopenDeckEditor, reopenDE = false; return);
        hooks.reopenDeckEditor();
        // Cleared after the call, so a hook that throws is tried again on the next tick.
        reopenDE = false;
    });
    run("reconnect", [this] {
        TAVIK_CHECK(hooks.reconnectPending && hooks.reconnect, return);
        if (hooks.reconnectPending())
            hooks.reconnect();
    });
    run("turn change", [this] { turnChange(); });
    run("inactive players", [this] {
        if (links_.serving())
            kickInactive();
    });
    run("authentication timeouts", [this] {
        if (links_.serving())
            authTimeouts();
    });
    run("deferred deck load", [this] { deferredDeckLoad(); });
    run("server information", [this] { refreshFile(); });
    run("keep-alive", [this] { keepAlive(); });
    run("hover text", [this] {
        TAVIK_CHECK(hooks.hoverText, return);
        hooks.hoverText();
    });
    run("extra instances", [this] { instances(); });
    run("dealer", [this] { core_.dealer.DealerExecute(nullptr, std::nullopt); });
    run("missing pictures", [this] {
        TAVIK_CHECK(hooks.downloadMissingPictures, return);
        hooks.downloadMissingPictures();
    });
}

void SessionTicker::turnChange()
{
    const model::TableState& t = core_.table;
    if (t.TurnNumber == lastTurn_)
        return;
    // Remembered before the conditions are tested: switching autoUntap on during turn 3 does
    // nothing until turn 4 begins.
    lastTurn_ = t.TurnNumber;
    if (t.TurnNumber <= 1 || !settings.autoUntap || t.LocalSeat < 0 || t.LocalSeat != t.ActivePlayer)
        return;
    TAVIK_CHECK(core_.execute, return);
    core_.execute(QStringLiteral("=UNTAPALL;SOURCE=") + QString::number(t.LocalSeat), std::nullopt);
}

void SessionTicker::kickInactive()
{
    model::TableState& t = core_.table;
    // Widened before multiplying so a large setting cannot overflow. The default 4 gives 11960
    // ticks, about 20 minutes at 99 ms.
    const qint64 limit = static_cast<qint64>(settings.kickInactiveInX) * kUnitTicks;
    for (qint16 i = 0; i <= t.MaxPlayerIndex(); ++i) {
        model::PlayerSeat* p = t.Player(i);
        if (!p)
            continue;
        if (p->tcpClient == model::kConnectionLost) {
            if (p->KickCounter < std::numeric_limits<qint32>::max())
                ++p->KickCounter;
        } else {
            p->KickCounter = 0;
        }
        // The counting above also runs while kicking is off or forbidden, so a seat already over
        // the limit goes on the first tick that allows it.
        if (settings.kickInactiveInX <= 0 || p->KickCounter < limit)
            continue;
        if (kickForbidden())
            continue;
        TAVIK_CHECK(core_.execute, continue);
        core_.execute(QStringLiteral("=UNLOADPLAYER;I=") + QString::number(i), std::nullopt);
    }
}

bool SessionTicker::kickForbidden() const
{
    // Unset: no loaded game forbids it.
    TAVIK_CHECK(hooks.autoKickForbidden, return false);
    return hooks.autoKickForbidden();
}

void SessionTicker::authTimeouts()
{
    const qint64 now = clock_.unixSeconds();
    for (int c = 1; c <= links_.highestConnectionIndex(); ++c) {
        // A deadline equal to now still waits; the client is cut off once the clock has passed it.
        if (links_.isConnected(c) && !links_.isAuthenticated(c) && links_.authDeadline(c) < now)
            links_.disconnectClient(c, QStringLiteral("Authentication Timeout"));
    }
}

void SessionTicker::deferredDeckLoad()
{
    // The earliest pass is the 16th counted tick, about 1.6 s. A load that throws skips the resets
    // below and is tried again on the next tick.
    if (loadDelay_ <= 15 || !offlineDeckLoaded)
        return;
    bool& reconnected = core_.table.ClientReconnected;
    if (connectSucceeded && !reconnected) {
        // In a lambda so that a missing hook leaves only the load, and the flags below are still
        // cleared.
        const auto load = [this] {
            TAVIK_CHECK(hooks.deferredDeckLoad, return);
            hooks.deferredDeckLoad();
        };
        load();
        connectSucceeded = false;
        reconnected = false;
    }
    loadDelay_ = 0;
}

void SessionTicker::refreshFile()
{
    if (!settings.makeServerInfoFile) {
        // Held at zero while off, so switching the file on waits a full interval, by default 2 *
        // 2990 = 5980 ticks.
        refresh_ = 0;
        return;
    }
    if (settings.serverInfoInterval == 0 || refresh_ < static_cast<qint64>(settings.serverInfoInterval) * kUnitTicks)
        return;
    refresh_ = 0;
    TAVIK_CHECK(hooks.writeRefreshFile, return);
    hooks.writeRefreshFile();
}

void SessionTicker::keepAlive()
{
    // Passes on the 2990th tick. The counter restarts even when not connected, so a new connection
    // may wait less than a full unit for its first keep-alive.
    if (keepAlive_ <= kUnitTicks - 1)
        return;
    keepAlive_ = 0;
    if (links_.connected())
        links_.clientSend(QString());
}

void SessionTicker::instances()
{
    // The pause before each extra instance runs on the clock, so the thread never blocks; one
    // instance starts per tick at most.
    if (instancePauseSince_ >= 0) {
        if (clock_.tick() - instancePauseSince_ < kInstancePauseMs)
            return;
        instancePauseSince_ = -1;
        TAVIK_CHECK(hooks.startInstance, return);
        hooks.startInstance();
        return;
    }
    if (instancesToStart <= 0)
        return;
    // Counted down when the pause begins, not at the start itself. With 2 to start, this tick
    // leaves 1, the start follows 5 s later, and the tick after that begins the second pause.
    --instancesToStart;
    instancePauseSince_ = clock_.tick();
}

} // namespace tavik::session::net
