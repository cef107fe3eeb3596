#pragma once

#include "session/admin/AdminWords.h"
#include "session/admin/SendCommands.h"
#include "session/links/AdminPort.h"

#include "foundation/TextId.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::admin {

class BanList;

// What the administration code needs of the session and the table window. A session binds it to
// the dispatcher, the host server, the table texts and the saved-game operations; tests fake it.
class AdminLinks {
public:
    virtual ~AdminLinks() = default;

    virtual bool hosting() const = 0;
    virtual bool connectedAsClient() const = 0;
    // The host's feature 3 as the last negotiation applied it (typed commands go to the host).
    virtual bool hostFeature3() const = 0;
    virtual bool feature4() const = 0;
    virtual bool feature9() const = 0;

    // A reply to one administrator: numbered text `id` with `args` in the one-connection mode with
    // feature 4, else the literal H message "=H;T=" + literal.
    virtual void reply(int connection, foundation::TextId id, const QStringList& args, const QString& literal) = 0;
    // A message sent to one connection as it stands.
    virtual void sendTo(int connection, const QString& message) = 0;
    // The host's own table log: a numbered text, or a plain line (silent).
    virtual void log(foundation::TextId id, const QStringList& args, bool sound) = 0;
    virtual void logLine(const QString& line) = 0;
    // To every seat: numbered text `id` with feature 4 (table mode), else `literal` as an H message.
    virtual void announce(foundation::TextId id, const QStringList& args, const QString& literal) = 0;
    // The own dispatcher: a local action (none) or origin -5.
    virtual void execute(const QString& message, std::optional<int> origin) = 0;
    // To the host, as this program's client.
    virtual void clientSend(const QString& message) = 0;
    virtual bool isOpen(int connection) const = 0;
    virtual void disconnect(int connection, const QString& reason) = 0;
    // The remote address of a connection.
    virtual QString address(int connection) const = 0;

    // The player menu's switch of the local user to a spectator seat.
    virtual void switchLocalToSpectator() = 0;
    // Every window closes and the program ends; with restart it starts again.
    virtual void closeProgram(bool restart) = 0;
    // The saved-game operations with a remote name.
    virtual void loadGame(const QString& name) = 0;
    virtual void saveGame(const QString& name) = 0;
    // An administration connection (AdminConnectPending) to host:port.
    virtual void connectAdmin(const QString& host, const QString& port, const QString& password) = 0;
    // The game password held in memory.
    virtual void setGamePassword(const QString& password) = 0;
    virtual QString ownVersion() const = 0;
};

struct AdminSettings {
    bool AllowCommands = false;
    // The administration password; none set (empty) refuses every ADMIN.
    std::function<QString()> ServerPass;
};

// The administration commands of a host and of its clients, and the ban list's reports.
class AdminCommands final : public links::AdminPort {
public:
    AdminCommands(model::TableState& table, BanList& bans, QString banFile, AdminLinks& links, AdminSettings settings);

    // Accepted administrators: connection index to remote address.
    QMap<int, QString> AdminClients;
    // A command-only administrator (one without a seat) is connected.
    bool SVCClientConnected = false;
    AdminSettings settings;

    // A typed line beginning with "/" or the VALUE of a received SRVCOMMAND; client is the
    // sender's connection, none for the local user.
    void RunAdminCommand(const QString& text, std::optional<int> client = std::nullopt);
    // A typed line without its "/".
    void SendCommands(const QString& line);

    // The host's handling of a SRVCOMMAND (never forwarded). seated: the connection (or the local
    // user) holds a seat; authenticated: the handshake of the connection succeeded.
    void HandleSrvCommand(const QString& value, std::optional<int> client, bool seated, bool authenticated) override;

    void BanAddress(const QString& item, std::optional<int> replyTo);
    void UnbanAddress(const QString& address, std::optional<int> replyTo);
    void KickSeats(const QString& name);
    void ShowBanList(std::optional<int> replyTo);
    void ListUsers(std::optional<int> replyTo);
    void SaveBanList(std::optional<int> replyTo);
    // Reads the ban file at start-up; reports the count (texts 9079 / 9080).
    void LoadBanList();
    bool IsBanned(const QString& address) const;

    // Close handling of a connection, and stop hosting.
    void connectionClosed(int connection, bool heldSeat);
    void hostingStopped() override;

    // The connection holds a player or spectator seat of the table.
    bool holdsSeat(int connection) const override;
    bool commandOnlyAdminConnected() const override { return SVCClientConnected; }

private:
    void hostCommand(const ReceivedCommand& c);
    void adminCommand(const ReceivedCommand& c, int client);
    void unauthorised(const ReceivedCommand& c, int client);
    void report(std::optional<int> replyTo, foundation::TextId id, const QStringList& args, const QString& literal, bool sound = false);
    void loadOrSave(const ReceivedCommand& c);
    void leaving(int connection, std::optional<bool> heldSeat = std::nullopt);

    model::TableState& table_;
    BanList& bans_;
    QString banFile_;
    AdminLinks& links_;
};

// The route of RunAdminCommand before the host's cases.
enum class Route { Nothing, NotAvailable, Typed, CommandsOff, AsTypedToHost, Host };
Route routeCommand(const QString& text, bool hosting, bool hostFeature3, bool allowCommands, bool connectedAsClient);

} // namespace tavik::session::admin
