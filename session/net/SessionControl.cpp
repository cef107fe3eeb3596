#include "session/net/SessionControl.h"

#include "session/apply/SeatLoading.h"
#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/links/Dealer.h"
#include "session/net/OwnSeat.h"
#include "session/net/PublicAddress.h"
#include "session/net/SessionNet.h"
#include "session/net/SessionTicker.h"

#include "foundation/Check.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/features/Features.h"
#include "foundation/startup/Startup.h"
#include "foundation/text/Escape.h"


#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSize>
#include <QTimer>

namespace tavik::session::net {

namespace {

QString num(qint64 n)
{
    return QString::number(n);
}

// The occupied player (or spectator) seats in index order, listed before any of them changes.
QList<qint16> occupiedSeats(const model::TableState& t, bool spectators)
{
    QList<qint16> seats;
    const qint16 highest = spectators ? t.MaxSpectatorIndex() : t.MaxPlayerIndex();
    for (qint16 i = 0; i <= highest; ++i) {
        if (spectators ? t.Spectator(i) != nullptr : t.Player(i) != nullptr)
            seats.append(i);
    }
    return seats;
}

bool isLocalAddress(const QString& text)
{
    const QHostAddress wanted(text);
    if (wanted.isNull())
        return false;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.isEqual(wanted, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    }
    return false;
}

} // namespace

SessionControl::SessionControl(SessionNet& net, apply::TableCore& core, SessionTicker& ticker,
                               foundation::Features* features, view::TablePrompts* prompts, QObject* parent)
    : QObject(parent)
    , net_(net)
    , core_(core)
    , ticker_(ticker)
    , features_(features)
    , prompts_(prompts)
    , http_(this)
{
    http_.setMaxBody(64 * 1024);
    ticker_.hooks.servingStarted = [this] { servingStartedDuty(); };
    ticker_.hooks.writeRefreshFile = [this] { writeRefreshFile(); };
    ticker_.hooks.startInstance = [this] { return startInstance(); };
    ticker_.hooks.reconnectPending = [this] { return net_.seats().replies.reconnectPending; };
    ticker_.hooks.reconnect = [this] {
        net_.seats().replies.reconnectPending = false;
        connectTo(lastAddress_, lastPort_, settings.gamePassword, settings.spectatorMode);
    };
}

void SessionControl::logText(foundation::TextId id, const QStringList& args, bool sound)
{
    core_.log(id, args, sound);
}

bool SessionControl::hosting() const
{
    return net_.host().serving();
}

quint16 SessionControl::listeningPort() const
{
    return hosting() ? net_.host().port() : lastListenPort_;
}

QString SessionControl::listeningAddress() const
{
    // A listener on every address is reached on this machine through loopback.
    return settings.localIp.isEmpty() ? QStringLiteral("127.0.0.1") : settings.localIp;
}

bool SessionControl::listenOn(quint16 port)
{
    lastListenPort_ = port;
    if (!net_.startHosting(port))
        return false;
    lastListenPort_ = net_.host().port();
    return true;
}

bool SessionControl::startHosting()
{
    if (silentStart) {
        settings.localIp.clear();
        if (!settings.startPort.isEmpty())
            settings.localPort = settings.startPort;
    }
    silentStart = false;
    if (hosting()) {
        if (prompts_)
            prompts_->notify(foundation::TextId(8095), {});
        else
            logText(foundation::TextId(8095), {}, false);
        return true;
    }
    net_.hostSettings.localIp = settings.localIp;
    net_.hostSettings.password = settings.gamePassword;
    if (!settings.localIp.isEmpty() && !isLocalAddress(settings.localIp)) {
        if (prompts_)
            prompts_->notify(foundation::TextId(8052), {settings.localIp});
        logText(foundation::TextId(8052), {settings.localIp}, false);
        return false;
    }
    bool portSet = false;
    const int stored = settings.localPort.trimmed().toInt(&portSet);
    const int first = portSet && stored >= 0 && stored <= 65535 ? stored : 0;
    bool listening = portSet && first > 0 && listenOn(static_cast<quint16>(first));
    for (int p = first; !listening && p <= first + kPortSearchSpan && p <= 65535; ++p)
        listening = listenOn(static_cast<quint16>(p));
    updateStatusCaption();
    logText(foundation::TextId(9010), {listeningAddress() + u':' + num(listeningPort())}, false);
    ticker_.servingStarted = true;
    return listening;
}

void SessionControl::stopHosting()
{
    model::TableState& t = core_.table;
    const quint16 port = listeningPort();
    for (const qint16 i : occupiedSeats(t, false)) {
        if (t.Player(i) && i != t.LocalSeat)
            dropPlayer(i, QStringLiteral("Server stopped"));
    }
    for (const qint16 i : occupiedSeats(t, true)) {
        if (t.Spectator(i) && i != t.LocalSpectatorSeat)
            execute(QStringLiteral("=UNLOADSPECTATOR;I=") + num(i));
    }
    net_.stopHosting();
    if (features_)
        features_->ClearActiveVersion();
    lastListenPort_ = port;
    updateStatusCaption();
    writeServerInfoFile(false);
    logText(foundation::TextId(9009), {}, false);
}

void SessionControl::servingStartedDuty()
{
    const int generation = ++lookupGeneration_;
    PublicAddress::lookup(http_, settings.ipAddressSite, [this, generation](const PublicAddress::Result& r) {
        if (generation != lookupGeneration_)
            return;
        if (!r.address.isEmpty())
            publicAddress = r.address;
        if (settings.checkPublicIP && !r.text.isEmpty())
            core_.logText(r.text, false);
        writeServerInfoFile(false);
    });
}

void SessionControl::writeRefreshFile()
{
    writeServerInfoFile(true);
}

bool SessionControl::writeServerInfoFile(bool refresh)
{
    if (settings.dataFolder.isEmpty())
        return false;
    const quint16 port = listeningPort();
    std::optional<ServerInfo> info;
    if (hosting()) {
        ServerInfo i;
        i.address = publicAddress.isEmpty() ? listeningAddress() : publicAddress;
        i.port = port;
        i.gamePassword = settings.gamePassword;
        i.adminPassword = settings.serverPass;
        ServerInfoFile::countSeats(core_.table, i);
        i.version = net_.ownVersion;
        i.virtualWidth = net_.virtualWidth;
        info = i;
    }
    return ServerInfoFile::write(settings.dataFolder, port, refresh, info);
}

QString SessionControl::ownSeatRequest(const QString& word) const
{
    const apply::SeatSpace& space = net_.seatSpace();
    QString m = QStringLiteral("=") + word + QStringLiteral(";NAME=") + foundation::EscapeField(net_.own.name)
        + QStringLiteral(";COLOR=") + foundation::EscapeField(num(net_.own.color)) + QStringLiteral(";WIDTH=")
        + num(space.myWidth) + QStringLiteral(";HEIGHT=") + num(space.myHeight) + QStringLiteral(";PICW=")
        + num(space.seatWidth) + QStringLiteral(";PASSWORD=") + foundation::EscapeField(settings.gamePassword)
        + QStringLiteral(";VER=") + net_.ownVersion;
    if (core_.features.FeatureEnabled(1))
        m += QStringLiteral(";MALE=") + (net_.own.male ? QStringLiteral("1") : QStringLiteral("0"));
    return m;
}

void SessionControl::switchSeat(bool spectator, const QString& unload)
{
    settings.spectatorMode = spectator ? 1 : 0;
    net_.own.spectator = spectator;
    const QString request =
        ownSeatRequest(spectator ? QStringLiteral("GETSPECTATORINDEXSWITCH") : QStringLiteral("GETPLAYERINDEXSWITCH"));
    if (net_.client().connected() && !hosting())
        net_.client().send(request);
    else
        execute(request, foundation::Origin::ThisMachine);
    execute(unload);
}

void SessionControl::becomeSpectator(qint16 seat)
{
    switchSeat(true, QStringLiteral("=UNLOADPLAYER;I=") + num(seat));
}

void SessionControl::becomePlayer()
{
    // The spectator seat held before the request, which a local switch already changes.
    switchSeat(false, QStringLiteral("=UNLOADSPECTATOR;I=") + num(core_.table.LocalSpectatorSeat));
}

void SessionControl::resetTable()
{
    model::TableState& t = core_.table;
    apply::SeatSpace& space = net_.seatSpace();
    for (const qint16 i : occupiedSeats(t, false))
        core_.PlayClear(i);
    core_.PlayClear(-1);
    for (const qint16 i : occupiedSeats(t, true))
        apply::UnloadSpectator(core_, space, i);
    for (const qint16 i : occupiedSeats(t, false))
        apply::UnloadPlayer(core_, space, i);
    reloadTokens();
    const apply::SeatLoad own = OwnSeatLoad(net_.own, space, 0, space.myWidth, space.myHeight);
    if (settings.spectatorMode == -1) {
        apply::LoadSpectator(core_, space, own, net_.ownVersion);
        t.LocalSeat = model::kNoLocalSeat;
        t.LocalSpectatorSeat = 0;
    } else {
        apply::LoadPlayer(core_, space, own);
        if (model::PlayerSeat* p = t.Player(0))
            p->CVersion = net_.ownVersion;
        t.LocalSeat = 0;
        t.LocalSpectatorSeat = model::kNoLocalSpectatorSeat;
        core_.HideRemovedZone(0);
    }
    apply::UpdatePlayAreaSize(core_, space);
    core_.dealer.DealerReset();
}

void SessionControl::tcpClientClose()
{
    if (features_)
        features_->ClearActiveVersion();
    net_.seats().handshake.serverAuthenticated = false;
    net_.client().stop();
    net_.seats().replies.alertedServer = false;
    updateStatusCaption();
    resetTable();
    model::TableState& t = core_.table;
    apply::SeatSpace& space = net_.seatSpace();
    apply::LoadPlayer(core_, space, OwnSeatLoad(net_.own, space, 0, space.myWidth, space.myHeight));
    if (t.LocalSeat >= 0)
        core_.HideRemovedZone(t.LocalSeat);
}

void SessionControl::kick(qint16 seat)
{
    model::TableState& t = core_.table;
    model::PlayerSeat* p = t.Player(seat);
    if (!hosting() || !p || seat == t.LocalSeat)
        return;
    dropPlayer(seat, QStringLiteral("Kicked"));
}

void SessionControl::dropPlayer(qint16 seat, const QString& reason)
{
    model::PlayerSeat* p = core_.table.Player(seat);
    if (p && p->tcpClient > 0) {
        const int c = p->tcpClient;
        p->tcpClient = model::kConnectionLost;
        net_.host().disconnectClient(c, reason);
    }
    execute(QStringLiteral("=UNLOADPLAYER;I=") + num(seat));
}

void SessionControl::waitFor(std::function<bool()> condition, int limitMs, std::function<void(bool)> then)
{
    auto* timer = new QTimer(this);
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, this, [timer, clock, limitMs, condition = std::move(condition),
                                                     then = std::move(then)] {
        const bool met = condition();
        if (!met && clock->elapsed() < limitMs)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        then(met);
    });
    timer->start();
}

void SessionControl::connectTo(const QString& address, quint16 port, const QString& password, int spectatorMode,
                               std::function<void(bool)> done)
{
    if (connecting_) {
        net_.client().stop();
        finishConnect(false);
    }
    connectHold_ = new SuspendGuard(&net_.timerSuspend());
    connecting_ = true;
    core_.table.Connecting = true;
    connectDone_ = std::move(done);
    settings.gamePassword = password;
    settings.spectatorMode = spectatorMode;
    net_.own.password = password;
    net_.own.spectator = spectatorMode != 0;
    lastAddress_ = address;
    lastPort_ = port;
    store(QStringLiteral("IP"), address);
    store(QStringLiteral("PORT"), num(port));
    store(QStringLiteral("Password"), password);
    store(QStringLiteral("SpectatorMode"), num(spectatorMode));
    net_.client().stop();
    if (!net_.seats().handshake.adminConnect) {
        resetTable();
        if (spectatorMode != 0 && core_.table.LocalSeat >= 0)
            becomeSpectator(core_.table.LocalSeat);
    }
    net_.join(address, port);
    logText(foundation::TextId(9002), {address + u':' + num(port)}, false);

    connectClock_.start();
    if (!connectWait_) {
        connectWait_ = new QTimer(this);
        connectWait_->setInterval(10);
        QObject::connect(connectWait_, &QTimer::timeout, this, [this] {
            const SeatReplies& replies = net_.seats().replies;
            const int reply = settings.spectatorMode != 0 ? replies.spectatorSeatReply : replies.playerSeatReply;
            const int state = net_.client().state();
            if (reply == -3 && state >= 3 && state <= 7 && connectClock_.elapsed() < seatReplyLimitMs)
                return;
            connectWait_->stop();
            const bool ok = replies.playerSeatReply >= 0 || replies.spectatorSeatReply >= 0;
            if (!ok) {
                logText(foundation::TextId(9003), {}, true);
                net_.client().stop();
            } else {
                ticker_.connectSucceeded = true;
            }
            finishConnect(ok);
        });
    }
    connectWait_->start();
}

void SessionControl::connectAdmin(const QString& address, const QString& port, const QString& password,
                                  std::function<void(bool)> done)
{
    if (connecting_) {
        net_.client().stop();
        finishConnect(false);
    }
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok);
    net_.seats().handshake.adminConnect = true;
    connectTo(address, ok && number <= 65535 ? static_cast<quint16>(number) : 0, password, 0, std::move(done));
}

void SessionControl::connectStop()
{
    if (!connecting_)
        return;
    net_.client().stop();
    logText(foundation::TextId(9003), {}, true);
    finishConnect(false);
}

void SessionControl::finishConnect(bool ok)
{
    if (connectWait_)
        connectWait_->stop();
    // The request covers one attempt: a failed one leaves no administration link pending.
    net_.seats().handshake.adminConnect = false;
    connecting_ = false;
    core_.table.Connecting = false;
    delete connectHold_;
    connectHold_ = nullptr;
    updateStatusCaption();
    if (auto done = std::move(connectDone_)) {
        connectDone_ = nullptr;
        done(ok);
    }
}

void SessionControl::leave(std::function<void(bool)> done, std::optional<view::TablePrompts::LeaveMode> decided)
{
    if (!net_.client().connected()) {
        if (done)
            done(false);
        return;
    }
    using Mode = view::TablePrompts::LeaveMode;
    auto proceed = [this, done](Mode mode) {
        if (mode == Mode::Cancel) {
            if (done)
                done(false);
            return;
        }
        if (mode == Mode::No) {
            tcpClientClose();
            if (done)
                done(true);
            return;
        }
        const qint16 seat = core_.table.LocalSeat;
        settings.spectatorMode = 1;
        net_.client().send(ownSeatRequest(QStringLiteral("GETSPECTATORINDEXSWITCH")));
        auto finish = [this, done](bool) {
            settings.spectatorMode = 0;
            tcpClientClose();
            if (done)
                done(true);
        };
        waitFor([this] { return core_.table.LocalSpectatorSeat >= 0 || !net_.client().connected(); },
                giveUpStepLimitMs, [this, seat, finish](bool) {
                    // The player seat is unloaded only once the spectator seat has arrived; a host
                    // that never answered (or a connection that closed) keeps it.
                    if (core_.table.LocalSpectatorSeat < 0 || !net_.client().connected()) {
                        finish(false);
                        return;
                    }
                    execute(QStringLiteral("=UNLOADPLAYER;I=") + num(seat));
                    waitFor([this, seat] { return !core_.table.Player(seat) || !net_.client().connected(); },
                            giveUpStepLimitMs, finish);
                });
    };
    const model::TableState& t = core_.table;
    const bool player = t.LocalSeat >= 0 && t.Player(t.LocalSeat) != nullptr;
    if (decided)
        proceed(*decided);
    else if (!player)
        proceed(Mode::No);
    else if (settings.disconnectSetting & 1)
        proceed((settings.disconnectSetting & 2) ? Mode::Yes : Mode::No);
    else if (prompts_)
        prompts_->askLeaveMode(proceed);
    else
        proceed(Mode::No);
}

void SessionControl::closeConnections()
{
    if (net_.client().connected())
        tcpClientClose();
    if (hosting()) {
        lastListenPort_ = net_.host().port();
        net_.stopHosting();
    }
    // Nothing listens any more: writing deletes both files and writes none.
    if (lastListenPort_ != 0) {
        writeServerInfoFile(false);
        writeServerInfoFile(true);
    }
}

bool SessionControl::startInstance() const
{
    return foundation::Startup::StartProgramCopy(settings.keptCommandLine, settings.dataFolder, settings.program);
}

QString SessionControl::statusText(bool minimized) const
{
    const QSize px = playAreaPixels();
    const QString base = QStringLiteral("Tavik - ") + num(px.width()) + u'x' + num(px.height())
        + (minimized ? QStringLiteral(" - Ver. ") : QStringLiteral(" - Version ")) + net_.ownVersion;
    if (hosting())
        return core_.texts.text(foundation::TextId(9010), {listeningAddress() + u':' + num(listeningPort())})
            + QStringLiteral(" - ") + base;
    if (net_.client().connected())
        return core_.texts.text(net_.seats().handshake.serverAuthenticated ? foundation::TextId(11002)
                                                                           : foundation::TextId(11001))
            + QStringLiteral(" - ") + base;
    return base;
}

void SessionControl::updateStatusCaption()
{
    const QString text = statusText();
    core_.observer.status(text);
    TAVIK_CHECK(hooks.status, return);
    hooks.status(text);
}

QString SessionControl::serverStatusText() const
{
    QString text = core_.texts.text(foundation::TextId(9126));
    const HostServer& host = net_.host();
    for (int c = 1; c <= host.highestConnectionIndex(); ++c) {
        text += QStringLiteral("\r\n") + num(c) + QStringLiteral(": ");
        if (host.isConnected(c))
            text += num(host.sentCount(c)) + u'/' + num(host.receivedCount(c));
    }
    return text;
}

void SessionControl::showServerStatus()
{
    if (hosting())
        execute(QStringLiteral("=H;T=") + foundation::EscapeField(serverStatusText()));
}

void SessionControl::execute(const QString& message, proto::Origin origin)
{
    TAVIK_CHECK(core_.execute, return);
    core_.execute(message, origin);
}

void SessionControl::store(const QString& name, const QString& value)
{
    TAVIK_CHECK(hooks.store, return);
    hooks.store(name, value);
}

void SessionControl::reloadTokens()
{
    TAVIK_CHECK(hooks.reloadTokens, return);
    hooks.reloadTokens();
}

QSize SessionControl::playAreaPixels() const
{
    TAVIK_CHECK(hooks.playAreaPixels, return QSize());
    return hooks.playAreaPixels();
}

void SessionControl::setDebug(bool on)
{
    net_.setDebug(on);
}

} // namespace tavik::session::net
