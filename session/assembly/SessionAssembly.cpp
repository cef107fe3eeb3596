/*
 * Builds a session out of its parts and ties them to the program, the dealer and the card records
 * through references and callbacks. The table and the network come first, the message stack is
 * built on both, and the timer, take-back and control parts use the stack's core. The admin and
 * exchange parts are optional and are attached later, so code that reaches them tests their
 * pointers first. Opening and closing the table starts and stops the timer, and the destructor
 * takes the connections apart in a fixed order.
 */
#include "session/assembly/SessionAssembly.h"

#include "session/net/MaskRules.h"

#include "foundation/HookList.h"
#include "foundation/RegKeys.h"
#include "foundation/log/GeneralDate.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/HttpGet.h"

#include <QFileInfo>

namespace tavik::session::assembly {

// The parts take references to one another, and C++ builds members in the order the class declares
// them, not in the order of this list. That declaration order must keep table and net ahead of
// stack, and stack ahead of the parts that use its core or dispatcher.
SessionAssembly::SessionAssembly(const SessionServices& s)
    : services_(s)
    , traits(s.records)
    , table(s.screen, traits, s.rng)
    , net(s.security, s.mask, s.clock, s.log)
    , stack({table, s.observer, s.metrics, net.links(), s.dealer, s.texts, s.parseTexts, s.flags, s.clock, s.log,
             &s.records, s.features})
    , tableServices(stack.dispatcher, net.links(), table, s.observer)
    , takeBack(net, stack.core, s.features)
    , ticker(stack.core, net.links(), s.clock, &net.timerSuspend())
    , control(net, stack.core, ticker, s.features, &s.prompts)
{
    net::addSessionMaskRules(s.mask);
    tableServices.log = s.log;
    // The network and the stack need each other: the stack was built with the network's links, so
    // the network can get the dispatcher and core just now.
    net.bind(stack.dispatcher, stack.core, s.features, s.flags);
    // The questions the handlers and the dealer ask the local user.
    stack.core.handlers.prompts = &s.prompts;
    // The dealer is given this session's core and links before it is reset.
    s.dealer.bind(stack.core, net.links());
    s.dealer.DealerReset();
    takeBack.install();
    // A client that left its host (closed by it, or over the frame cap) sits alone again.
    net.hooks.onLeft = [this] { control.tcpClientClose(); };
    bindProgram();
    // The card records: a missing one is loaded through this session from now on.
    s.records.bindTable(&tableServices);
    // The seat is read at each call, so the records follow later changes of the local seat.
    s.records.setLocalSeat([this] { return int(table.LocalSeat); });
}

SessionAssembly::~SessionAssembly()
{
    // The sockets close first, without their close handling: nothing reaches the table, the
    // dispatcher or the exchange while they go.
    ticker.stop();
    net.host().stop();
    net.client().stop();
    // The exchange goes while net still exists, because the ExchangeParts destructor calls net to
    // unbind itself.
    exchange_.reset();
    admin_.reset();
    // The records are a service passed in from outside and may live on, so they must let go of the
    // pointer to tableServices and of the callback that holds this session.
    services_.records.bindTable(nullptr);
    services_.records.setLocalSeat({});
}

// Points the callbacks of the network, timer and control parts at the program and the dealer. The
// lambdas hold references, so both objects must exist for as long as these callbacks can run.
void SessionAssembly::bindProgram()
{
    SessionProgram& program = services_.program;
    net.seats().replies.hooks.onSeatReply = [&program](int seat, const QString& reason) {
        program.seatReply(seat, reason);
    };
    net.onVirtualWidth = [&program](qint32 width) { program.virtualWidthChanged(width); };
    ticker.hooks.reopenDeckEditor = [&program] { program.reopenDeckEditor(); };
    ticker.hooks.deferredDeckLoad = [&program] { program.deferredDeckLoad(); };
    ticker.hooks.hoverText = [&program] { program.hoverText(); };
    links::Dealer& dealer = services_.dealer;
    ticker.hooks.autoKickForbidden = [&dealer] { return dealer.AutoKickForbidden(); };
    ticker.hooks.downloadMissingPictures = [this] {
        // The exchange can be attached or detached after this hook is set, so the pointer is
        // tested at each call.
        if (exchange_)
            exchange_->downloader.DownloadMissingPictures();
    };
    ticker.hooks.failed = [this](const QString& duty, const QString& what) {
        if (services_.log)
            services_.log(QStringLiteral("Table timer: ") + duty + QStringLiteral(" failed: ") + what);
    };
    control.hooks.store = [&program](const QString& name, const QString& value) { program.storeSetting(name, value); };
    control.hooks.reloadTokens = [&program] { program.reloadTokens(); };
    control.hooks.status = [&program](const QString& text) { program.showStatus(text); };
    control.hooks.playAreaPixels = [&program] { return program.playAreaPixels(); };
}

// Collects the callbacks that have not been set, each under the name of the part that owns it.
// Hooks of the admin and exchange parts are listed once those parts are attached, so a session
// without them does not report them as unset.
QStringList SessionAssembly::unsetHooks()
{
    foundation::HookList list;
    list.owner(QStringLiteral("SessionTicker"));
    ticker.hooks.listHooks(list);
    list.owner(QStringLiteral("SessionControl"));
    control.hooks.listHooks(list);
    net.listHooks(list);
    list.owner(QStringLiteral("TableCore"));
    list.required("execute", stack.core.execute);
    if (admin_) {
        list.owner(QStringLiteral("SessionAdmin"));
        admin_->hooks().listHooks(list);
        list.owner(QStringLiteral("HandlerState"));
        // AutoSaveGame counts as required just when the admin part is there; passTurn tests it
        // before calling it.
        list.required("AutoSaveGame", stack.core.handlers.AutoSaveGame);
    }
    if (exchange_) {
        const exchange::SessionExchange& x = exchange_->exchange;
        list.owner(QStringLiteral("ImageExchange"));
        list.required("downloadPicture", x.images.downloadPicture);
        list.required("downloadMissingPictures", x.images.downloadMissingPictures);
        list.required("pictureStored", x.images.pictureStored);
        list.owner(QStringLiteral("CardExchange"));
        list.required("showCardsDecks", x.cards.showCardsDecks);
        list.required("pump", x.cards.pump);
        list.required("holdConnection", x.cards.holdConnection);
        list.required("releaseConnection", x.cards.releaseConnection);
    }
    return list.unset();
}

void SessionAssembly::stopHosting()
{
    // Hosting is ended by control first, and the admin part hears of it afterwards.
    control.stopHosting();
    if (admin_)
        admin_->hostingStopped();
}

void SessionAssembly::tableOpened(view::TableActions& actions)
{
    // The actions are bound before the timer starts, so its duties find them in place; tableClosed
    // goes the opposite way and stops the timer first.
    tableServices.bindActions(&actions);
    net.virtualWidth = services_.screen.virtualWidth;
    ticker.start();
}

void SessionAssembly::tableClosed()
{
    ticker.stop();
    tableServices.bindActions(nullptr);
}

// Builds the admin part and gives it the callbacks through which it reaches the program, control
// and network. It may be called once per session; the assertion checks this in debug builds.
admin::SessionAdmin& SessionAssembly::attachAdmin(AdminServices s)
{
    Q_ASSERT(!admin_);
    admin::SessionAdmin::Hooks hooks;
    hooks.feature = std::move(s.feature);
    hooks.textToConnection = std::move(s.textToConnection);
    hooks.textToTable = std::move(s.textToTable);
    SessionProgram& program = services_.program;
    hooks.closeProgram = [&program](bool restart) { program.closeProgram(restart); };
    hooks.autosave = [&program] { return program.autosave(); };
    // LocalSeat is read when the switch happens, not when the hook is set.
    hooks.switchToSpectator = [this] { control.becomeSpectator(table.LocalSeat); };
    hooks.switchToPlayer = [this] { control.becomePlayer(); };
    hooks.now = [this] { return foundation::GeneralDate(services_.clock.now()); };
    // The autosave's name: the address the host listens on (empty: every address).
    hooks.listenAddress = [this] { return net.hostSettings.localIp; };
    hooks.connectAdmin = [this](const QString& host, const QString& port, const QString& password) {
        control.connectAdmin(host, port, password);
    };
    hooks.setGamePassword = [this](const QString& p) { control.settings.gamePassword = p; };
    hooks.startHosting = [this] { control.startHosting(); };
    // The folder's absolute path is worked out once and copied into the lambda, while the version
    // and the name are read from net at each call.
    const QString folder = QFileInfo(s.folder.root()).absoluteFilePath();
    hooks.owner = [this, folder] { return saved::SaveOwner{net.ownVersion, folder, net.own.name}; };
    admin_ = std::make_unique<admin::SessionAdmin>(net, stack.dispatcher, stack.core, s.folder, std::move(s.settings),
                                                   std::move(hooks));
    admin_->attach();
    return *admin_;
}

ExchangeParts& SessionAssembly::attachExchange(const ExchangeServices& s)
{
    Q_ASSERT(!exchange_);
    // exchange_ is still null while the ExchangeParts constructor runs, so that constructor works
    // on the session's parts directly and must not rely on this pointer.
    exchange_ = std::make_unique<ExchangeParts>(*this, services_, s);
    return *exchange_;
}

void SessionAssembly::detachExchange()
{
    // Afterwards the timer's picture hook does nothing, and attachExchange may be called again.
    exchange_.reset();
}

// Puts together the picture store, the downloader, the avatars and the exchange. The first two and
// the exchange share one record of missing pictures, held here as missing, so it must be declared
// ahead of them. The body then connects the exchange to the network, the core, the downloader and
// the program.
ExchangeParts::ExchangeParts(SessionAssembly& session, const SessionServices& ss, const ExchangeServices& s)
    : pictures(s.folder, ss.records, session.tableServices, missing)
    , downloader(s.settings, s.http, ss.parseTexts, session.tableServices, ss.records, missing)
    , avatars(s.folder, session.tableServices)
    , exchange({session.table, session.net.links(), ss.observer, ss.records, pictures, missing, s.folder, ss.log})
    , net_(session.net)
{
    pictures.setFolders(s.imageDir, s.cdImageDir);
    exchange.cards.setDatabase(s.database, s.templates);
    exchange.cards.waitLimitMs = s.waitLimitMs;
    net_.bindExchange(exchange.cards);
    exchange.bindCore(session.stack.core);
    exchange.bindDownloader(downloader);
    // The exchange gets a plain pointer to the avatars, which stay owned by this object.
    exchange.images.avatars = &avatars;
    SessionProgram& program = ss.program;
    exchange.images.pictureStored = [&program](qint32 cardId, bool large) { program.pictureStored(cardId, large); };
}

ExchangeParts::~ExchangeParts()
{
    // A destructor's body runs before the members are destroyed, so net lets go of exchange.cards
    // while it still exists.
    net_.unbindExchange();
}

} // namespace tavik::session::assembly
