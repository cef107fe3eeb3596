#include "session/net/SessionNet.h"

#include "session/apply/TableCore.h"
#include "session/exchange/CardExchange.h"
#include "session/exchange/ImageExchange.h"
#include "session/links/AdminPort.h"
#include "session/links/MessageExecutor.h"
#include "session/net/OwnSeat.h"

#include "foundation/cards/Avatars.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/features/Features.h"
#include "foundation/log/SecretMask.h"
#include "foundation/crypto/Security.h"

#include <QElapsedTimer>
#include <QThread>

namespace tavik::session::net {

SessionNet::SessionNet(const foundation::Security& security, const foundation::SecretMask& mask,
                       const platform::Clock& clock, foundation::LogLine log, QObject* parent)
    : QObject(parent)
    , security_(security)
    , mask_(mask)
    , clock_(clock)
    , log_(std::move(log))
    , host_(clock, mask, &suspend_, this)
    , client_(mask, &suspend_, this)
    , links_(host_, client_)
{
    links_.exchange = this;
    ownChallenge = foundation::Security::NewChallenge();
    host_.hooks.log = [this](const QString& l) { logLine(l); };
    client_.hooks.log = [this](const QString& l) { logLine(l); };
    host_.hooks.closed = [this](int c) { closeHandling(c); };
    client_.hooks.hostClosed = [this] { hostClosed(); };
    client_.hooks.overflow = [this] {
        if (onLeft)
            onLeft();
    };
}

void SessionNet::logLine(const QString& line) const
{
    if (log_)
        log_(mask_.apply(line));
}

bool SessionNet::feature(int id) const
{
    return flags_ && flags_->FeatureEnabled(id);
}

void SessionNet::bind(links::MessageExecutor& dispatcher, apply::TableCore& core, foundation::Features* features,
                      const foundation::FeatureFlags& flags)
{
    dispatcher_ = &dispatcher;
    core_ = &core;
    features_ = features;
    flags_ = &flags;
    space_.ownVersion = ownVersion;
    space_.renegotiate = [this] {
        if (features_)
            features_->ApplyLowestVersion(QString(), false, std::nullopt);
    };
    host_.hooks.dispatch = [this](int c, const QString& m) { return dispatcher_->execute(m, c); };
    client_.hooks.dispatch = [this](const QString& m) {
        ++clientDepth_;
        const bool stop = dispatcher_->execute(m, foundation::Origin::FromHost);
        --clientDepth_;
        // The join batch is replayed from the granted seat reply to its one SETACTIVEPLAYER (or
        // its trailing empty message); an empty message inside a nested wait closes nothing.
        if (core_ && core_->table.replaying && clientDepth_ == 0
            && (m.isEmpty() || m.startsWith(QStringLiteral("=SETACTIVEPLAYER"))))
            core_->table.replaying = false;
        return stop;
    };
    const auto debugLine = [this](const QString& l) {
        if (core_)
            core_->logText(mask_.apply(l), false);
    };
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
    host_.debug = debug;
    client_.debug = debug;
    if (core_)
        host_.setMaxConnections(core_->table.MaxPlayerIndex() + core_->table.MaxSpectatorIndex() + 3);
    if (!host_.listen(hostSettings.localIp, port))
        return false;
    space_.hosting = true;
    space_.virtualWidth = virtualWidth;
    if (core_ && !core_->table.Player(0)) {
        apply::LoadPlayer(*core_, space_, OwnSeatLoad(own, space_, 0, space_.myWidth, space_.myHeight));
        core_->table.Player(0)->CVersion = ownVersion;
        core_->table.LocalSeat = 0;
        apply::UpdatePlayAreaSize(*core_, space_);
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
    serverAuthenticated = false;
    alertedServer = false;
    playerSeatReply = -3;
    spectatorSeatReply = -3;
    client_.connectTo(host, port);
}

void SessionNet::sendOwnAvatar()
{
    exchange::ImageExchange* images = links_.imageExchange;
    if (feature(6) && images && images->avatars && core_ && core_->table.LocalSeat >= 0)
        images->avatars->SendAvatar(core_->table.LocalSeat);
}

void SessionNet::sendAvatarsTo(int connection)
{
    exchange::ImageExchange* images = links_.imageExchange;
    if (feature(6) && images && images->avatars)
        images->avatars->SendAllAvatars(connection);
}

void SessionNet::bindExchange(exchange::CardExchange& cards)
{
    cards_ = &cards;
    cards.pump = [this](int connection, int ms) { return waitForExchange(connection, ms); };
    cards.holdConnection = [this](int connection) { host_.hold(connection, &SessionNet::isExchangeAnswer); };
    cards.releaseConnection = [this](int connection) { host_.release(connection); };
}

bool SessionNet::isExchangeAnswer(const QString& message)
{
    if (!message.startsWith(u'='))
        return false;
    const QStringView word = QStringView(message).mid(1).left(message.indexOf(u';') < 0 ? -1 : message.indexOf(u';') - 1);
    return word.compare(u"D", Qt::CaseInsensitive) == 0 || word.compare(u"GOTCARDNUMBER", Qt::CaseInsensitive) == 0
        || word.compare(u"GOTCARDNUMBERS", Qt::CaseInsensitive) == 0;
}

bool SessionNet::waitForExchange(int connection, int ms)
{
    // Only a client waits inside a dispatch; a host's waits hold the connection instead.
    if (connection == 0)
        return client_.waitAndRead(ms, &SessionNet::isExchangeAnswer);
    return host_.isConnected(connection);
}

void SessionNet::sleepRounds(int rounds)
{
    const auto takeNone = [](const QString&) { return false; };
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer round;
        round.start();
        if (host_.serving()) {
            for (int c = 1; c <= host_.highestConnectionIndex(); ++c)
                host_.waitAndRead(c, 0, takeNone);
        } else if (client_.connected()) {
            client_.waitAndRead(1, takeNone);
        }
        if (const qint64 left = 1 - round.elapsed(); left > 0)
            QThread::msleep(static_cast<unsigned long>(left));
    }
}

void SessionNet::closeHandling(int connection)
{
    // A wait for this connection's records ends at once.
    if (cards_)
        cards_->connectionClosed(connection);
    if (!core_ || !dispatcher_)
        return;
    model::TableState& t = core_->table;
    const qint16 player = model::playerSeatOf(t, connection);
    const qint16 seat = player >= 0 ? player : model::spectatorSeatOf(t, connection);
    const bool authenticated = host_.isAuthenticated(connection);
    const bool commandOnlyAdmin = links_.adminCommands && links_.adminCommands->commandOnlyAdminConnected();
    if (seat < 0 && authenticated && commandOnlyAdmin)
        core_->log(foundation::TextId(9012), {QString::number(connection)}, false);
    else if (seat < 0 && authenticated)
        core_->log(foundation::TextId(9148), {QString::number(connection)}, false);
    else if (!authenticated)
        core_->log(foundation::TextId(9013), {QString::number(connection)}, false);
    if (player >= 0)
        dispatcher_->execute(QStringLiteral("=DISCONNECTED;I=") + QString::number(player));
    for (qint16 s = 0; s <= t.MaxSpectatorIndex(); ++s) {
        const model::SpectatorSeat* sp = t.Spectator(s);
        if (sp && sp->tcpClient == connection)
            dispatcher_->execute(QStringLiteral("=UNLOADSPECTATOR;I=") + QString::number(s));
    }
}

void SessionNet::hostClosed()
{
    if (features_)
        features_->ClearActiveVersion();
    if (core_)
        core_->log(foundation::TextId(9011), {}, true);
    if (onLeft)
        onLeft();
}

} // namespace tavik::session::net
