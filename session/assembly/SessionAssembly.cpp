#include "session/assembly/SessionAssembly.h"

#include "session/net/MaskRules.h"

#include "foundation/RegKeys.h"
#include "platform/DataFolder.h"
#include "platform/HttpGet.h"

#include <QFileInfo>

namespace tavik::session::assembly {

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
    net.bind(stack.dispatcher, stack.core, s.features, s.flags);
    // The questions the handlers and the dealer ask the local user.
    stack.core.handlers.prompts = &s.prompts;
    s.dealer.bind(stack.core, net.links());
    s.dealer.DealerReset();
    takeBack.install();
    // A client that left its host (closed by it, or over the frame cap) sits alone again.
    net.onLeft = [this] { control.tcpClientClose(); };
    // The card records: a missing one is loaded through this session from now on.
    s.records.bindTable(&tableServices);
    s.records.setLocalSeat([this] { return int(table.LocalSeat); });
}

SessionAssembly::~SessionAssembly()
{
    // The sockets close first, without their close handling: nothing reaches the table, the
    // dispatcher or the exchange while they go.
    ticker.stop();
    net.host().stop();
    net.client().stop();
    exchange_.reset();
    admin_.reset();
    services_.records.bindTable(nullptr);
    services_.records.setLocalSeat({});
}

void SessionAssembly::stopHosting()
{
    control.stopHosting();
    if (admin_)
        admin_->hostingStopped();
}

admin::SessionAdmin& SessionAssembly::attachAdmin(AdminServices s)
{
    Q_ASSERT(!admin_);
    admin::SessionAdmin::Hooks hooks;
    hooks.feature = std::move(s.feature);
    hooks.textToConnection = std::move(s.textToConnection);
    hooks.textToTable = std::move(s.textToTable);
    hooks.closeProgram = std::move(s.closeProgram);
    hooks.autosave = std::move(s.autosave);
    hooks.connectAdmin = [this](const QString& host, const QString& port, const QString& password) {
        control.connectAdmin(host, port, password);
    };
    hooks.setGamePassword = [this](const QString& p) { control.settings.gamePassword = p; };
    hooks.startHosting = [this] { control.startHosting(); };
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
    exchange_ = std::make_unique<ExchangeParts>(*this, services_, s);
    return *exchange_;
}

void SessionAssembly::detachExchange()
{
    exchange_.reset();
}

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
    exchange.images.avatars = &avatars;
}

ExchangeParts::~ExchangeParts()
{
    net_.unbindExchange();
}

} // namespace tavik::session::assembly
