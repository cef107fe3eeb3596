#pragma once

#include "session/admin/AdminHost.h"
#include "session/admin/BanList.h"
#include "session/saved/SavedGameOps.h"

#include "foundation/HookList.h"
#include "foundation/TextId.h"

#include <functional>

namespace tavik::platform {
class DataFolder;
}
namespace tavik::session::links {
class MessageExecutor;
}
namespace tavik::session::net {
class SessionNet;
}

namespace tavik::session::admin {

// The administration commands, the ban list and the saved games of one session, bound to its
// connections and dispatcher. attach() puts the commands on the session's links (the SRVCOMMAND
// entry finds them there), the ban check on the accept path, the close handling of
// administrators and the autosave on the SETACTIVEPLAYER hook.
class SessionAdmin final : public AdminLinks {
public:
    struct Hooks {
        std::function<bool(int id)> feature;
        // A numbered text to one connection (SendText's one-connection mode) and to the table.
        std::function<void(foundation::TextId id, int connection, const QStringList& args)> textToConnection;
        std::function<void(foundation::TextId id, const QStringList& args)> textToTable;
        std::function<void()> switchToSpectator;
        std::function<void()> switchToPlayer;
        std::function<void()> startHosting;
        std::function<void(bool restart)> closeProgram;
        std::function<void(const QString& host, const QString& port, const QString& password)> connectAdmin;
        std::function<void(const QString& password)> setGamePassword;
        std::function<QString()> now;
        // The owner of saved games (version, data folder, player name).
        std::function<saved::SaveOwner()> owner;
        // The autosave option (menu entry) is checked.
        std::function<bool()> autosave;
        // The listening socket's local address (the autosave's name).
        std::function<QString()> listenAddress;
        // After a load: bring the clients to the host's table.
        std::function<void()> loaded;

        void listHooks(foundation::HookList& list) const
        {
            list.required("feature", feature);
            list.required("textToConnection", textToConnection);
            list.required("textToTable", textToTable);
            list.required("switchToSpectator", switchToSpectator);
            list.required("switchToPlayer", switchToPlayer);
            list.required("startHosting", startHosting);
            list.required("closeProgram", closeProgram);
            list.required("connectAdmin", connectAdmin);
            list.required("setGamePassword", setGamePassword);
            list.required("now", now);
            list.required("owner", owner);
            list.required("autosave", autosave);
            list.required("listenAddress", listenAddress);
            // Nothing more to do after a load: the clients followed the replay line by line.
            list.optional("loaded", loaded);
        }
    };

    SessionAdmin(net::SessionNet& net, links::MessageExecutor& dispatcher, apply::TableCore& core,
                 const platform::DataFolder& folder, AdminSettings settings, Hooks hooks);

    // Binds the session's hooks; LoadBanList runs once here.
    void attach();
    // Stop hosting empties the administrators.
    void hostingStopped() { commands.hostingStopped(); }

    BanList bans;
    AdminCommands commands;
    saved::SavedGameOps games;

    // AdminLinks
    bool hosting() const override;
    bool connectedAsClient() const override;
    bool hostFeature3() const override { return feature(3); }
    bool feature4() const override { return feature(4); }
    bool feature9() const override { return feature(9); }
    void reply(int connection, foundation::TextId id, const QStringList& args, const QString& literal) override;
    void sendTo(int connection, const QString& message) override;
    void log(foundation::TextId id, const QStringList& args, bool sound) override;
    void logLine(const QString& line) override;
    void announce(foundation::TextId id, const QStringList& args, const QString& literal) override;
    void execute(const QString& message, std::optional<int> origin) override;
    void clientSend(const QString& message) override;
    bool isOpen(int connection) const override;
    void disconnect(int connection, const QString& reason) override;
    QString address(int connection) const override;
    void switchLocalToSpectator() override;
    void closeProgram(bool restart) override;
    void loadGame(const QString& name) override { games.loadRemote(name); }
    void saveGame(const QString& name) override { games.saveRemote(name); }
    void connectAdmin(const QString& host, const QString& port, const QString& password) override;
    void setGamePassword(const QString& password) override;
    QString ownVersion() const override;

private:
    bool feature(int id) const { return hooks_.feature && hooks_.feature(id); }

    net::SessionNet& net_;
    links::MessageExecutor& dispatcher_;
    apply::TableCore& core_;
    Hooks hooks_;

public:
    const Hooks& hooks() const { return hooks_; }
};

static_assert(sizeof(SessionAdmin::Hooks) == foundation::hookStructSize(14), "a new hook is listed in listHooks");

} // namespace tavik::session::admin
