/*
 * Joins a listening server and a client link to one message dispatcher and turns closed
 * connections into table changes. The constructor sets the hooks that need no table; bind() adds
 * the dispatcher and core, and must run before messages arrive because the client's dispatch uses
 * both unchecked. Messages reach the dispatcher with their origin, a connection index on the host
 * and FromHost on the client. A peer's close becomes seat messages on the host, while a client's
 * lost link ends in onLeft. Exchange waits and script pauses read the same sockets, so a dispatch
 * can be nested in another.
 */
#include "session/net/SessionNet.h"

#include "session/apply/TableCore.h"
#include "session/exchange/CardExchange.h"
#include "session/links/AdminPort.h"
#include "session/links/MessageExecutor.h"
#include "session/net/OwnSeat.h"

#include "foundation/Check.h"
#include "foundation/features/Features.h"
#include "foundation/log/SecretMask.h"

#include <QElapsedTimer>
#include <QThread>

namespace tavik::session::net {

SessionNet::SessionNet(const foundation::Security& security, const foundation::SecretMask& mask,
                       const platform::Clock& clock, foundation::LogLine log, QObject* parent)
    : QObject(parent)
    , log_(std::move(log))
    , host_(clock, mask, &suspend_, this)
    , client_(mask, &suspend_, this)
    , links_(host_, client_)
    , context_{host_, client_, links_, space_, hostSettings, own, ownVersion, virtualWidth, onVirtualWidth,
               security, mask, log_}
    , seats_(context_)
{
    links_.exchange = &seats_;
    host_.hooks.log = [this](const QString& l) { context_.logLine(l); };
    client_.hooks.log = [this](const QString& l) { context_.logLine(l); };
    host_.hooks.closed = [this](int c) { closeHandling(c); };
    client_.hooks.hostClosed = [this] { hostClosed(); };
    client_.hooks.overflow = [this] { left(); };
}

void SessionNet::listHooks(foundation::HookList& list) const
{
    list.owner(QStringLiteral("SessionNet"));
    // This callback stands outside the Hooks struct, so the size assertion on Hooks does not cover
    // it and it needs its own entry here.
    list.required("onVirtualWidth", onVirtualWidth);
    hooks.listHooks(list);
    list.owner(QStringLiteral("SeatReplies"));
    seats_.replies.hooks.listHooks(list);
    // Unset: the feature table decides alone, and the table's own seat loading loads a granted seat.
    list.owner(QStringLiteral("VersionGate"));
    seats_.gate.hooks.listHooks(list);
    list.owner(QStringLiteral("SeatRequests"));
    seats_.requests.hooks.listHooks(list);
    list.owner(QStringLiteral("HostServer"));
    host_.hooks.listHooks(list);
    list.owner(QStringLiteral("ClientLink"));
    client_.hooks.listHooks(list);
}

void SessionNet::bind(links::MessageExecutor& dispatcher, apply::TableCore& core, foundation::Features* features,
                      const foundation::FeatureFlags& flags)
{
    context_.dispatcher = &dispatcher;
    context_.core = &core;
    context_.features = features;
    context_.flags = &flags;
    space_.ownVersion = ownVersion;
    // The features are looked up at call time; on a table bound without them this does nothing.
    space_.renegotiate = [this] {
        if (context_.features)
            context_.features->ApplyLowestVersion(QString(), false, std::nullopt);
    };
    host_.hooks.dispatch = [this](int c, const QString& m) { return context_.dispatcher->execute(m, c); };
    client_.hooks.dispatch = [this](const QString& m) {
        apply::TableCore& core = *context_.core;
        SeatReplies& replies = seats_.replies;
        // What the join batch restores is no news: its messages write no table-log lines.
        const bool mute = replies.joinBatch && !core.logMuted;
        // Only the dispatch that switched the muting on switches it off. A nested one finds
        // logMuted already true and leaves it alone, so the outer message stays muted to its end.
        // joinBatch is read before the message runs, which keeps the closing COMBAT muted too.
        if (mute)
            core.logMuted = true;
        ++clientDepth_;
        const bool stop = context_.dispatcher->execute(m, foundation::Origin::FromHost);
        --clientDepth_;
        if (mute)
            core.logMuted = false;
        // The join batch is replayed from the granted seat reply to its one SETACTIVEPLAYER (or
        // its trailing empty message); an empty message inside a nested wait closes nothing.
        // The batch as a whole ends with its COMBAT (or that empty message).
        model::TableState& t = core.table;
        // For a message read during another message's wait the depth is still 1 or more here, so a
        // nested SETACTIVEPLAYER or COMBAT ends nothing either. The flags fall only after the
        // outermost message has run in full.
        if (clientDepth_ == 0) {
            if (t.replaying && (m.isEmpty() || m.startsWith(QStringLiteral("=SETACTIVEPLAYER"))))
                t.replaying = false;
            if (replies.joinBatch && (m.isEmpty() || m.startsWith(QStringLiteral("=COMBAT"))))
                replies.joinBatch = false;
        }
        return stop;
    };
    const auto debugLine = [this](const QString& l) { context_.core->logText(context_.mask.apply(l), false); };
    host_.hooks.debugLine = debugLine;
    client_.hooks.debugLine = debugLine;
}

void SessionNet::setDebug(bool on)
{
    debug = on;
    host_.debug = on;
    client_.debug = on;
}

bool SessionNet::startHosting(quint16 port)
{
    // debug is a public field that can be set without setDebug(), so both links take its current
    // value again.
    host_.debug = debug;
    client_.debug = debug;
    apply::TableCore* core = context_.core;
    // Seat indexes start at 0, so the seats number both maxima plus 2, and the limit is one more:
    // maxima of 9 and 4 give 10 + 5 seats and a limit of 16.
    if (core)
        host_.setMaxConnections(core->table.MaxPlayerIndex() + core->table.MaxSpectatorIndex() + 3);
    if (!host_.listen(hostSettings.localIp, port))
        return false;
    space_.hosting = true;
    space_.virtualWidth = virtualWidth;
    // An occupied seat 0 is kept: stopHosting() unloads nothing, so hosting again goes on with the
    // same player. For an empty one the load must come first, because CVersion is written into the
    // player it creates.
    if (core && !core->table.Player(0)) {
        apply::LoadPlayer(*core, space_, OwnSeatLoad(own, space_, 0, space_.myWidth, space_.myHeight));
        core->table.Player(0)->CVersion = ownVersion;
        core->table.LocalSeat = 0;
        apply::UpdatePlayAreaSize(*core, space_);
    }
    return true;
}

void SessionNet::stopHosting()
{
    host_.stop();
    space_.hosting = false;
    // Stopping runs no close handling, so administrator rights bound to connection indexes are
    // dropped here; a later connection that reuses an index must not inherit them.
    if (links_.adminCommands)
        links_.adminCommands->hostingStopped();
}

void SessionNet::join(const QString& host, quint16 port)
{
    client_.debug = debug;
    // Runs before the connection attempt, so no message from the new host can be handled ahead of
    // the restart.
    seats_.restartJoin();
    client_.connectTo(host, port);
}

void SessionNet::bindExchange(exchange::CardExchange& cards)
{
    // Kept so that closeHandling() can end the exchange's waits; unbindExchange() must clear it
    // before the exchange is destroyed.
    cards_ = &cards;
    cards.pump = [this](int connection, int ms) { return waitForExchange(connection, ms); };
    cards.holdConnection = [this](int connection) { host_.hold(connection, &SessionNet::isExchangeAnswer); };
    cards.releaseConnection = [this](int connection) { host_.release(connection); };
}

bool SessionNet::isExchangeAnswer(const QString& message)
{
    if (!message.startsWith(u'='))
        return false;
    // Takes the whole word between "=" and the first ";": in "=D;I=3" the ";" is at index 2, so
    // one character, "D", is taken. Without a ";" the -1 keeps the entire rest. Comparing whole
    // words stops "=DISCONNECTED" from passing as D.
    const QStringView word = QStringView(message).mid(1).left(message.indexOf(u';') < 0 ? -1 : message.indexOf(u';') - 1);
    return word.compare(u"D", Qt::CaseInsensitive) == 0 || word.compare(u"GOTCARDNUMBER", Qt::CaseInsensitive) == 0
        || word.compare(u"GOTCARDNUMBERS", Qt::CaseInsensitive) == 0;
}

bool SessionNet::waitForExchange(int connection, int ms)
{
    // Only a client waits inside a dispatch; a host's waits hold the connection instead.
    if (connection == 0)
        return client_.waitAndRead(ms, &SessionNet::isExchangeAnswer);
    // Answers at once and ignores ms.
    return host_.isConnected(connection);
}

void SessionNet::sleepRounds(int rounds)
{
    const auto takeNone = [](const QString&) { return false; };
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer round;
        round.start();
        if (host_.serving()) {
            // Each connection gets a wait of 0 ms, so many peers do not add up to a longer round.
            // The highest index is read again on each pass because it can change while sockets are
            // read.
            for (int c = 1; c <= host_.highestConnectionIndex(); ++c)
                host_.waitAndRead(c, 0, takeNone);
        } else if (client_.connected()) {
            client_.waitAndRead(1, takeNone);
        }
        // elapsed() counts whole milliseconds: a round that took 0.4 ms reads 0 and sleeps 1 ms
        // more, one that reads 1 or above does not sleep. A round can therefore run longer than 1
        // ms, and without any connection it is a plain sleep.
        if (const qint64 left = 1 - round.elapsed(); left > 0)
            QThread::msleep(static_cast<unsigned long>(left));
    }
}

// The exchange is told before the check for a bound table, so its wait ends even when no seat can
// be handled.
void SessionNet::closeHandling(int connection)
{
    // A wait for this connection's records ends at once.
    if (cards_)
        cards_->connectionClosed(connection);
    apply::TableCore* core = context_.core;
    links::MessageExecutor* dispatcher = context_.dispatcher;
    if (!core || !dispatcher)
        return;
    model::TableState& t = core->table;
    const qint16 player = model::playerSeatOf(t, connection);
    const qint16 seat = player >= 0 ? player : model::spectatorSeatOf(t, connection);
    const bool authenticated = host_.isAuthenticated(connection);
    const bool commandOnlyAdmin = links_.adminCommands && links_.adminCommands->commandOnlyAdminConnected();
    // The seat and the authentication are read before any message below changes the table. An
    // authenticated peer with a seat gets none of these three lines.
    if (seat < 0 && authenticated && commandOnlyAdmin)
        core->log(foundation::TextId(9012), {QString::number(connection)}, false);
    else if (seat < 0 && authenticated)
        core->log(foundation::TextId(9148), {QString::number(connection)}, false);
    else if (!authenticated)
        core->log(foundation::TextId(9013), {QString::number(connection)}, false);
    if (player >= 0)
        dispatcher->execute(QStringLiteral("=DISCONNECTED;I=") + QString::number(player));
    // The loop does not stop at the first match, so every spectator seat held by this connection
    // is unloaded. The seat is fetched anew on each pass, since the message just run may have
    // changed the table.
    for (qint16 s = 0; s <= t.MaxSpectatorIndex(); ++s) {
        const model::SpectatorSeat* sp = t.Spectator(s);
        if (sp && sp->tcpClient == connection)
            dispatcher->execute(QStringLiteral("=UNLOADSPECTATOR;I=") + QString::number(s));
    }
}

void SessionNet::hostClosed()
{
    if (context_.features)
        context_.features->ClearActiveVersion();
    if (context_.core)
        context_.core->log(foundation::TextId(9011), {}, true);
    // onLeft hands control to the owner, so the active version is cleared and the log line written
    // before it.
    left();
}

void SessionNet::left()
{
    TAVIK_CHECK(hooks.onLeft, return);
    hooks.onLeft();
}

} // namespace tavik::session::net
