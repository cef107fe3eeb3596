/*
 * Carries out administration commands for a game host, whether they come from its own user or over
 * a connection. A line is first routed by its form and the program's state, then parsed and
 * handled with one of three sets of rights: the host's user, a client that has given the password,
 * or one that has not. The handlers change the table and the ban list directly and reach the
 * network, the log and the program through the links object. AdminClients holds the accepted
 * connections, and SVCClientConnected marks that one was accepted without a seat, which limits
 * such administrators to one at a time.
 */
#include "session/admin/AdminHost.h"

#include "session/admin/BanList.h"
#include "session/model/TableState.h"

#include "foundation/crypto/Md5.h"
#include "foundation/text/Escape.h"

#include <QFile>

namespace tavik::session::admin {

namespace {

const QString kDisconnected = QStringLiteral("DISCONNECTED");

QString num(qint64 n)
{
    return QString::number(n);
}

} // namespace

// Decides without side effects, and the first match wins. Empty text is dropped before the other
// checks, so it causes no message. Text without a slash, when commands are allowed but this
// program is not hosting, goes to the host if there is a client connection and is otherwise
// dropped silently.
Route routeCommand(const QString& text, bool hosting, bool hostFeature3, bool allowCommands, bool connectedAsClient)
{
    if (text.isEmpty())
        return Route::Nothing;
    if (!hosting && !hostFeature3)
        return Route::NotAvailable;
    if (text.startsWith(QLatin1Char('/')))
        return Route::Typed;
    if (!allowCommands)
        return Route::CommandsOff;
    if (!hosting)
        return connectedAsClient ? Route::AsTypedToHost : Route::Nothing;
    return Route::Host;
}

// The table, the ban list and the links are held by reference and have to outlive this object; the
// file path and the settings are its own.
AdminCommands::AdminCommands(model::TableState& table, BanList& bans, QString banFile, AdminLinks& links,
                             AdminSettings settings)
    : settings(std::move(settings))
    , table_(table)
    , bans_(bans)
    , banFile_(std::move(banFile))
    , links_(links)
{
}

// With a client given, the message is a reply that carries both the text id and the literal.
// Without one it goes to the host's log, which uses the id alone; the sound flag counts just
// there.
void AdminCommands::report(std::optional<int> replyTo, foundation::TextId id, const QStringList& args, const QString& literal, bool sound)
{
    if (replyTo)
        links_.reply(*replyTo, id, args, literal);
    else
        links_.log(id, args, sound);
}

void AdminCommands::SendCommands(const QString& line)
{
    // Messages go over the wire when this program is a client of a host with the feature;
    // otherwise they are executed here. One line can give several steps, which are carried out in
    // order.
    const bool toHost = links_.connectedAsClient() && links_.hostFeature3();
    for (const SendStep& step : planSendCommands(line, {toHost, links_.feature9()})) {
        switch (step.kind) {
        case SendStep::Kind::Send:
            if (toHost)
                links_.clientSend(step.message);
            else
                links_.execute(step.message, std::nullopt);
            break;
        case SendStep::Kind::Usage:
            links_.log(step.textId, {}, true);
            break;
        case SendStep::Kind::Connect:
            links_.connectAdmin(step.host, step.port, step.password);
            break;
        // Logged locally first, then passed on: as a text id with feature4, otherwise as a
        // finished message.
        case SendStep::Kind::InvalidToHost:
            links_.log(step.textId, {}, true);
            if (links_.feature4())
                links_.announce(step.textId, {}, QString());
            else
                links_.clientSend(QStringLiteral("=H;T=Invalid Command"));
            break;
        }
    }
}

// Entry for one command line. Without a client it comes from the host's own user; otherwise client
// is the connection it arrived on. All routes but Route::Host end inside the switch.
void AdminCommands::RunAdminCommand(const QString& text, std::optional<int> client)
{
    switch (routeCommand(text, links_.hosting(), links_.hostFeature3(), settings.AllowCommands, links_.connectedAsClient())) {
    case Route::Nothing:
        return;
    case Route::NotAvailable:
        links_.log(foundation::TextId(9052), {}, true);
        return;
    case Route::Typed:
        // Cuts off the slash, so /abc is planned as abc.
        SendCommands(text.mid(1));
        return;
    case Route::CommandsOff:
        // A client is told as well as the host's log, and stays connected.
        if (client)
            links_.reply(*client, foundation::TextId(9053), {}, QStringLiteral("Remote commands are not allowed"));
        links_.log(foundation::TextId(9053), {}, true);
        return;
    case Route::AsTypedToHost:
        // Planned like a typed line, but there is no slash to cut off.
        SendCommands(text);
        return;
    case Route::Host:
        break;
    }
    const ReceivedCommand c = parseReceived(text);
    // The missing client is tested first because the other branches read *client. Membership in
    // AdminClients alone decides between the last two, so an entry has to go when its connection
    // closes.
    if (!client)
        hostCommand(c);
    else if (AdminClients.contains(*client))
        adminCommand(c, *client);
    else
        unauthorised(c, *client);
}

// Serves both the host's user and an accepted administrator. The callers pass just Load or Save;
// any word other than Load would save.
void AdminCommands::loadOrSave(const ReceivedCommand& c)
{
    // Without an argument both commands use ServerSave, so a plain save can be loaded again by a
    // plain load.
    const QString name = c.argument.isEmpty() ? QStringLiteral("ServerSave") : c.argument;
    const bool load = c.word == Word::Load;
    // Announced before the work starts. The name is escaped so that its characters are not read as
    // part of the message's own syntax.
    links_.execute(QStringLiteral("=H;T=") + (load ? QStringLiteral("Admin Loading ") : QStringLiteral("Admin Saving "))
                       + foundation::EscapeField(name),
                   std::nullopt);
    if (load)
        links_.loadGame(name);
    else
        links_.saveGame(name);
}

// Case A: the host's own user; no password.
void AdminCommands::hostCommand(const ReceivedCommand& c)
{
    // An empty word means the text was not recognised, and it has to be caught before the switch
    // reads *c.word.
    if (!c.word) {
        links_.log(foundation::TextId(9054), {}, true);
        return;
    }
    // Admin, Disconnect and Connect do nothing for the host's own user beyond a line in the log.
    switch (*c.word) {
    case Word::Admin: links_.log(foundation::TextId(9057), {}, true); break;
    case Word::BanIp: BanAddress(c.argument, std::nullopt); break;
    case Word::UnbanIp: UnbanAddress(c.argument, std::nullopt); break;
    case Word::Kick: KickSeats(c.argument); break;
    // KickSeats takes All in any letter case as every seat, so this needs no code of its own.
    case Word::KickAll: KickSeats(QStringLiteral("All")); break;
    case Word::Down: links_.closeProgram(false); break;
    // The same call as for Down; true asks for a restart.
    case Word::Restart: links_.closeProgram(true); break;
    case Word::SetPassword:
        // The announcement says that the password changed but leaves out the new one.
        links_.execute(QStringLiteral("=H;T=Admin Changed Password"), std::nullopt);
        links_.setGamePassword(c.argument);
        break;
    case Word::ShowBanList: ShowBanList(std::nullopt); break;
    case Word::ListUsers: ListUsers(std::nullopt); break;
    case Word::Disconnect: links_.log(foundation::TextId(9058), {}, true); break;
    case Word::Load:
    case Word::Save: loadOrSave(c); break;
    case Word::Connect: links_.log(foundation::TextId(9054), {}, true); break;
    }
}

// Case B: an accepted administrator.
void AdminCommands::adminCommand(const ReceivedCommand& c, int client)
{
    // An administrator who sends something unrecognised, or Connect, loses the connection. The
    // place is given up before the disconnect, while the table can still tell whether the client
    // has a seat; when the close is reported later, leaving finds nothing more to do.
    if (!c.word || c.word == Word::Connect) {
        links_.log(foundation::TextId(9068), {}, true);
        leaving(client);
        links_.disconnect(client, QStringLiteral("Invalid command: ") + c.digest);
        return;
    }
    switch (*c.word) {
    case Word::Admin:
        links_.log(foundation::TextId(9059), {}, false);
        links_.reply(client, foundation::TextId(9086), {}, QStringLiteral("Client Already Authorized"));
        break;
    case Word::BanIp:
        // Logged before acting, so the log shows each command ahead of its results.
        links_.log(foundation::TextId(9060), {c.argument}, false);
        BanAddress(c.argument, client);
        break;
    case Word::UnbanIp:
        links_.log(foundation::TextId(9061), {c.argument}, false);
        UnbanAddress(c.argument, client);
        break;
    case Word::Kick:
        links_.log(foundation::TextId(9062), {c.argument}, false);
        KickSeats(c.argument);
        break;
    case Word::KickAll:
        links_.log(foundation::TextId(9063), {}, false);
        KickSeats(QStringLiteral("All"));
        break;
    case Word::Down:
    case Word::Restart:
        links_.log(foundation::TextId(9064), {}, false);
        links_.closeProgram(c.word == Word::Restart);
        break;
    case Word::SetPassword:
        // The password itself is not written to the host's log.
        links_.logLine(QStringLiteral("Password Set:"));
        links_.sendTo(client, QStringLiteral("=H;T=Password Set:") + foundation::EscapeField(c.argument));
        links_.setGamePassword(c.argument);
        break;
    case Word::ShowBanList:
        links_.log(foundation::TextId(9065), {}, false);
        ShowBanList(client);
        break;
    case Word::ListUsers:
        links_.log(foundation::TextId(9066), {}, false);
        ListUsers(client);
        break;
    case Word::Disconnect:
        links_.log(foundation::TextId(9067), {}, false);
        // The farewell has to go out before the connection is closed. Its value is the one that
        // HandleSrvCommand drops on arrival.
        links_.sendTo(client, QStringLiteral("=SRVCOMMAND;VALUE=DISCONNECTED;T=Goodbye!"));
        leaving(client);
        links_.disconnect(client, QStringLiteral("Disconnected!"));
        break;
    case Word::Load:
    case Word::Save:
        loadOrSave(c);
        break;
    // Dealt with before the switch, so there is nothing to do here.
    case Word::Connect:
        break;
    }
}

// Case C: a connection that has not given the password.
void AdminCommands::unauthorised(const ReceivedCommand& c, int client)
{
    // Until the password is given, Admin is the one word accepted. Anything else, unrecognised
    // text included, ends the connection, even that of a seated player.
    if (c.word != Word::Admin) {
        links_.log(foundation::TextId(9054), {}, false);
        links_.reply(client, foundation::TextId(9083), {}, QStringLiteral("Client Not Authorized"));
        links_.disconnect(client, QStringLiteral("Invalid command: ") + c.digest);
        return;
    }
    // ServerPass is a callback that may be unset, which counts as no password. It is called at
    // each attempt and its result is not kept.
    const QString pass = settings.ServerPass ? settings.ServerPass() : QString();
    // Having no password set means that nobody is accepted, not that any password will do. The
    // argument is compared with the digest, so a client has to send that form and not the clear
    // text.
    if (pass.isEmpty() || c.argument != foundation::Digest(pass)) {
        // The log alone tells the two cases apart; the client gets the same refusal for both.
        if (pass.isEmpty())
            links_.logLine(QStringLiteral("ADMIN refused: no administration password is set"));
        links_.reply(client, foundation::TextId(9085), {}, QStringLiteral("Password Incorrect"));
        links_.log(foundation::TextId(9056), {}, true);
        links_.disconnect(client, QStringLiteral("Admim Password Incorrect") + c.digest);
        return;
    }
    links_.reply(client, foundation::TextId(9084), {}, QStringLiteral("Admin Password Accepted"));
    links_.log(foundation::TextId(9055), {}, true);
    // From now on RunAdminCommand hands this connection to adminCommand. A client that holds a
    // seat does not use up the single place for seatless administrators.
    AdminClients.insert(client, links_.address(client));
    if (!holdsSeat(client))
        SVCClientConnected = true;
}

// Entry for commands that arrive as messages. The host's own and those of seated clients are run
// at once. A connection without a seat first has to be authenticated, then commands have to be
// allowed, and then no other seatless administrator may be present.
void AdminCommands::HandleSrvCommand(const QString& value, std::optional<int> client, bool seated, bool authenticated)
{
    // This value is a notice that the other side has left, not a command, so it is dropped before
    // any routing.
    if (value == kDisconnected)
        return;
    if (!client || seated) {
        RunAdminCommand(value, client);
        return;
    }
    const int c = *client;
    if (!authenticated) {
        links_.disconnect(c, QStringLiteral("Invalid command: SRVCOMMAND"));
        return;
    }
    if (!settings.AllowCommands) {
        links_.reply(c, foundation::TextId(9053), {}, QStringLiteral("Remote commands are not allowed"));
        links_.log(foundation::TextId(9053), {}, true);
        return;
    }
    // The administrator who already has the place must pass, hence the second test; without it,
    // the next command after the password would be refused.
    if (SVCClientConnected && !AdminClients.contains(c)) {
        links_.reply(c, foundation::TextId(9120), {}, QStringLiteral("Admin already Connected!"));
        links_.disconnect(c, QStringLiteral("Admin already Connected!"));
        return;
    }
    RunAdminCommand(value, c);
    // An empty value, for example, runs no command and leaves the connection open, so the client
    // gets the version and the request for a password. After an accepted password the flag is set
    // and nothing is sent. The isOpen test keeps the greeting from a connection that the command
    // has just closed.
    if (!SVCClientConnected && links_.isOpen(c)) {
        const QString version = links_.ownVersion();
        if (links_.feature4()) {
            links_.reply(c, foundation::TextId(9121), {version}, QString());
            links_.reply(c, foundation::TextId(9122), {}, QString());
        } else {
            links_.sendTo(c, QStringLiteral("=H;T=Server Ready to receive commands;VER=") + version);
            links_.sendTo(c, QStringLiteral("=H;T=Please send Admin password"));
        }
        links_.log(foundation::TextId(9034), {}, false);
    }
}

// Players and spectators both count. The lookups give a seat index from 0 up, or a negative number
// for none.
bool AdminCommands::holdsSeat(int connection) const
{
    return model::playerSeatOf(table_, connection) >= 0 || model::spectatorSeatOf(table_, connection) >= 0;
}

bool AdminCommands::IsBanned(const QString& address) const
{
    return bans_.IsBanned(address);
}

// An item with a dot is taken as an address and added as it stands. Anything else is a name that
// must match exactly, and if several seats share it, each is handled. The list is saved and
// reported even when nothing matched.
void AdminCommands::BanAddress(const QString& item, std::optional<int> replyTo)
{
    if (item.contains(QLatin1Char('.'))) {
        bans_.append(item);
    } else {
        auto ban = [&](const model::SeatIdentity& seat) {
            // A tcpClient of 0 or less means that no open connection stands behind the seat, so it
            // is passed over.
            if (seat.Name != item || seat.tcpClient <= 0)
                return;
            const QString address = seat.IpAddress;
            // An address that append does not accept is not reported as banned.
            if (!bans_.append(address))
                return;
            report(replyTo, foundation::TextId(9074), {address}, foundation::EscapeField(address) + QStringLiteral("\t! Banned"));
        };
        // The highest index is itself a valid place, hence <=. A place without a player gives null
        // and is skipped.
        for (qint16 s = 0; s <= table_.MaxPlayerIndex(); ++s) {
            if (const model::PlayerSeat* p = table_.Player(s))
                ban(*p);
        }
        for (qint16 s = 0; s <= table_.MaxSpectatorIndex(); ++s) {
            if (const model::SpectatorSeat* p = table_.Spectator(s))
                ban(*p);
        }
    }
    SaveBanList(replyTo);
}

void AdminCommands::UnbanAddress(const QString& address, std::optional<int> replyTo)
{
    const int removed = bans_.removeAll(address);
    // One report for each entry removed: an address listed three times gives three lines, one not
    // listed gives none.
    for (int i = 0; i < removed; ++i) {
        report(replyTo, foundation::TextId(9075), {address}, foundation::EscapeField(address) + QStringLiteral("\t# Unbanned"));
    }
    SaveBanList(replyTo);
}

// Removes the seats with exactly this name, or all of them for ALL, players before spectators. The
// host's own user is not cut off: a local player becomes a spectator, and a local spectator stays.
void AdminCommands::KickSeats(const QString& name)
{
    const bool all = name.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0;
    auto announce = [&](const QString& seatName) {
        links_.announce(foundation::TextId(9127), {seatName}, QStringLiteral("=H;T=Kicked \t#") + foundation::EscapeField(seatName));
    };
    for (qint16 s = 0; s <= table_.MaxPlayerIndex(); ++s) {
        model::PlayerSeat* p = table_.Player(s);
        if (!p || !(all || p->Name == name))
            continue;
        // Copied before the unload, so the announcement does not depend on the seat still being
        // there.
        const QString seatName = p->Name;
        // There is no connection to close for the local player. The switch comes before the
        // unload, so the user has a new place when the old one goes.
        if (s == table_.LocalSeat) {
            links_.switchLocalToSpectator();
            links_.execute(QStringLiteral("=UNLOADPLAYER;I=") + num(s), std::nullopt);
            continue;
        }
        // The seat lets go of its connection first, so the close handling of that connection
        // finds no seat of its own to mark or unload.
        const qint16 connection = p->tcpClient;
        p->tcpClient = model::kConnectionLost;
        // A seat whose connection is already lost skips this, but is still unloaded and announced.
        if (connection > 0)
            links_.disconnect(connection, QStringLiteral("Kicked"));
        links_.execute(QStringLiteral("=UNLOADPLAYER;I=") + num(s), std::nullopt);
        announce(seatName);
    }
    for (qint16 s = 0; s <= table_.MaxSpectatorIndex(); ++s) {
        model::SpectatorSeat* p = table_.Spectator(s);
        if (!p || s == table_.LocalSpectatorSeat || !(all || p->Name == name))
            continue;
        const QString seatName = p->Name;
        const qint16 connection = p->tcpClient;
        // The same order as for players: the seat lets go first, then the connection is closed.
        p->tcpClient = model::kConnectionLost;
        if (connection > 0)
            links_.disconnect(connection, QStringLiteral("Kicked"));
        links_.execute(QStringLiteral("=UNLOADSPECTATOR;I=") + num(s), std::nullopt);
        announce(seatName);
    }
}

void AdminCommands::ShowBanList(std::optional<int> replyTo)
{
    if (!replyTo) {
        links_.log(foundation::TextId(9076), {}, false);
        for (const QString& a : bans_.entries())
            links_.logLine(a);
        return;
    }
    links_.reply(*replyTo, foundation::TextId(9076), {}, QStringLiteral("Banned IPs:"));
    // Each entry is a message of its own and has to be escaped; the host's log above takes the
    // plain text.
    for (const QString& a : bans_.entries())
        links_.sendTo(*replyTo, QStringLiteral("=H;T=") + foundation::EscapeField(a));
}

// Builds both lists in escaped form, ready for a client, and sends them afterwards, each below its
// heading. For the host's log the same lines are turned back into plain text.
void AdminCommands::ListUsers(std::optional<int> replyTo)
{
    QStringList players;
    for (qint16 s = 0; s <= table_.MaxPlayerIndex(); ++s) {
        // A player whose connection is lost keeps the seat and is listed with (Disc.) after the
        // name; spectators get no such mark.
        if (const model::PlayerSeat* p = table_.Player(s))
            players << foundation::EscapeField(p->Name)
                    + (p->tcpClient == model::kConnectionLost ? QStringLiteral("(Disc.) ") : QStringLiteral(" "))
                    + QStringLiteral("\t#") + foundation::EscapeField(p->IpAddress);
    }
    QStringList spectators;
    for (qint16 s = 0; s <= table_.MaxSpectatorIndex(); ++s) {
        if (const model::SpectatorSeat* p = table_.Spectator(s))
            spectators << foundation::EscapeField(p->Name) + QStringLiteral("\t# ") + foundation::EscapeField(p->IpAddress);
    }
    auto lines = [&](const QStringList& list) {
        for (const QString& line : list) {
            if (replyTo)
                links_.sendTo(*replyTo, QStringLiteral("=H;T=") + line);
            else
                links_.logLine(foundation::UnescapeField(line));
        }
    };
    report(replyTo, foundation::TextId(9081), {}, QStringLiteral("Players:"));
    lines(players);
    report(replyTo, foundation::TextId(9082), {}, QStringLiteral("Spectators:"));
    lines(spectators);
}

void AdminCommands::SaveBanList(std::optional<int> replyTo)
{
    if (!bans_.save(banFile_))
        links_.logLine(QStringLiteral("The ban list could not be saved"));
    const int count = bans_.count();
    // Counts of 0 and 1 share one text id. The literal follows its own rule and adds the s for
    // every count but 1: 0 IPs, 1 IP, 2 IPs.
    const foundation::TextId id = count < 2 ? foundation::TextId(9077) : foundation::TextId(9078);
    report(replyTo, id, {num(count)},
           QStringLiteral("Saved ") + num(count) + QStringLiteral(" banned IP") + (count != 1 ? QStringLiteral("s") : QString()));
}

void AdminCommands::LoadBanList()
{
    // Having no path or no file is an ordinary start without bans: the list stays as it is and
    // nothing is logged.
    if (banFile_.isEmpty() || !QFile::exists(banFile_))
        return;
    const int count = bans_.load(banFile_);
    links_.log(count < 2 ? foundation::TextId(9079) : foundation::TextId(9080), {num(count)}, false);
}

// Only the command-only administrator itself frees its place: a refused or unknown seatless
// connection never lets a second administrator in.
void AdminCommands::leaving(int connection, std::optional<bool> heldSeat)
{
    // Makes a second call harmless, as when adminCommand has removed the client and
    // connectionClosed follows.
    if (!AdminClients.contains(connection))
        return;
    // The caller that reports a close passes what it knows about the seat, because the table may
    // have changed by then. Without that, the table is asked.
    const bool seated = heldSeat ? *heldSeat : holdsSeat(connection);
    AdminClients.remove(connection);
    // A seated administrator leaves the flag alone, as it may stand for another connection.
    if (!seated)
        SVCClientConnected = false;
}

void AdminCommands::connectionClosed(int connection, bool heldSeat)
{
    leaving(connection, heldSeat);
}

// Both have to be cleared together: a flag left set without its administrator would turn away
// every seatless connection once hosting starts again.
void AdminCommands::hostingStopped()
{
    AdminClients.clear();
    SVCClientConnected = false;
}

} // namespace tavik::session::admin
