/*
 * Binds the administration commands and the saved-game operations to the running session. Calls
 * from the commands come in through the AdminLinks methods and go on to the host server, the
 * client links, the dispatcher, the table core or an optional hook. In the other direction,
 * attach() registers the commands with the network and the core, so that ban checks, closed
 * connections and autosaves reach them. Until attach() has run, those events do not arrive here
 * and the ban file is not loaded.
 */
#include "session/admin/SessionAdmin.h"

#include "session/apply/TableCore.h"
#include "session/links/MessageExecutor.h"
#include "session/net/HostServer.h"
#include "session/net/NetLinks.h"
#include "session/net/SessionNet.h"

#include "foundation/TextId.h"
#include "foundation/text/Escape.h"

namespace tavik::session::admin {

namespace {

// Escapes each argument separately and keeps the order, since numbered texts refer to their
// arguments by position.
QStringList escapedAll(const QStringList& args)
{
    QStringList escaped;
    for (const QString& a : args)
        escaped << foundation::EscapeField(a);
    return escaped;
}

} // namespace

// The commands get *this while it is still being built, so their constructor may keep the
// reference but must not call through it. The lambdas look at hooks_ when they run, not when they
// are created; an unset hook then means no action, an empty time or a default owner.
SessionAdmin::SessionAdmin(net::SessionNet& net, links::MessageExecutor& dispatcher, apply::TableCore& core,
                           const platform::DataFolder& folder, AdminSettings settings, Hooks hooks)
    : commands(core.table, bans, BanList::filePath(folder), *this, std::move(settings))
    , games(core, folder, [this] { return hooks_.owner ? hooks_.owner() : saved::SaveOwner{}; },
            saved::SavedGameOps::Hooks{
                [this](const QString& m, proto::Origin o) { dispatcher_.execute(m, o); },
                [this] { return hosting(); },
                [this] {
                    if (hooks_.startHosting)
                        hooks_.startHosting();
                },
                [this] {
                    if (hooks_.switchToSpectator)
                        hooks_.switchToSpectator();
                },
                [this] {
                    if (hooks_.switchToPlayer)
                        hooks_.switchToPlayer();
                },
                [this] { return hooks_.now ? hooks_.now() : QString(); },
                [this] { return feature(1); },
                [this] {
                    if (hooks_.loaded)
                        hooks_.loaded();
                }})
    , net_(net)
    , dispatcher_(dispatcher)
    , core_(core)
    , hooks_(std::move(hooks))
{
}

// Call this once, after the session has set its own closed hook: that hook is kept and called from
// the new one, whereas one set later would replace the wrapper. A second call would wrap the
// wrapper, handling each close twice, and would load the ban file again, which appends its
// entries. The stored pointers and lambdas refer to this object, so it must outlive their use.
void SessionAdmin::attach()
{
    net_.links().adminCommands = &commands;
    net_.host().hooks.isBanned = [this](const QString& address) { return commands.IsBanned(address); };
    // The session's close handling runs first; the seat is looked at before it.
    auto closed = net_.host().hooks.closed;
    net_.host().hooks.closed = [this, closed](int connection) {
        // The session's close handling may free the seat, so asking afterwards could report a
        // seated player as a command-only connection.
        const bool seated = commands.holdsSeat(connection);
        if (closed)
            closed(connection);
        commands.connectionClosed(connection, seated);
    };
    core_.handlers.AutoSaveGame = [this] {
        // Address, autosave switch and port are read at each autosave, so later changes take
        // effect. Without a listenAddress hook the local IP of the host settings is used.
        const QString address = hooks_.listenAddress ? hooks_.listenAddress() : net_.hostSettings.localIp;
        games.AutoSaveGame(hooks_.autosave && hooks_.autosave(), address, net_.host().port());
    };
    commands.LoadBanList();
}

bool SessionAdmin::hosting() const
{
    return net_.host().serving();
}

bool SessionAdmin::connectedAsClient() const
{
    return net_.links().connected();
}

// The numbered text needs both feature 4 and its hook; if either is missing, the literal is sent
// instead. Escaping applies to the arguments, while the literal goes out as given.
void SessionAdmin::reply(int connection, foundation::TextId id, const QStringList& args, const QString& literal)
{
    if (feature(4) && hooks_.textToConnection) {
        hooks_.textToConnection(id, connection, escapedAll(args));
    } else {
        net_.host().serverSend(connection, QStringLiteral("=H;T=") + literal, false);
    }
}

void SessionAdmin::sendTo(int connection, const QString& message)
{
    net_.host().serverSend(connection, message, false);
}

void SessionAdmin::log(foundation::TextId id, const QStringList& args, bool sound)
{
    core_.log(id, args, sound);
}

void SessionAdmin::logLine(const QString& line)
{
    core_.logText(line, false);
}

// Unlike in reply(), the literal must be a complete message, because it goes to the dispatcher
// without an "=H;T=" prefix. An empty literal means that nothing is announced when the numbered
// text cannot be used.
void SessionAdmin::announce(foundation::TextId id, const QStringList& args, const QString& literal)
{
    if (feature(4) && hooks_.textToTable) {
        hooks_.textToTable(id, escapedAll(args));
    } else if (!literal.isEmpty()) {
        dispatcher_.execute(literal);
    }
}

void SessionAdmin::execute(const QString& message, std::optional<int> origin)
{
    dispatcher_.execute(message, origin);
}

void SessionAdmin::clientSend(const QString& message)
{
    net_.links().clientSend(message);
}

bool SessionAdmin::isOpen(int connection) const
{
    return net_.host().isConnected(connection);
}

void SessionAdmin::disconnect(int connection, const QString& reason)
{
    net_.host().disconnectClient(connection, reason);
}

QString SessionAdmin::address(int connection) const
{
    return net_.host().peerAddress(connection);
}

// Without the hook the request is dropped silently, as in closeProgram() and connectAdmin().
void SessionAdmin::switchLocalToSpectator()
{
    if (hooks_.switchToSpectator)
        hooks_.switchToSpectator();
}

void SessionAdmin::closeProgram(bool restart)
{
    if (hooks_.closeProgram)
        hooks_.closeProgram(restart);
}

void SessionAdmin::connectAdmin(const QString& host, const QString& port, const QString& password)
{
    if (hooks_.connectAdmin)
        hooks_.connectAdmin(host, port, password);
}

// The host settings are updated first and regardless of the hook, so the network side has the new
// password even when no hook is set.
void SessionAdmin::setGamePassword(const QString& password)
{
    net_.hostSettings.password = password;
    if (hooks_.setGamePassword)
        hooks_.setGamePassword(password);
}

QString SessionAdmin::ownVersion() const
{
    return net_.ownVersion;
}

} // namespace tavik::session::admin
