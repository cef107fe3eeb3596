#pragma once

// The hosting and connection entries of the GAME menu (mnuMainServe, mnuMainServerOptions,
// mnuMainServerStatus, mnuMainStopServing, mnuMainConnect, mnuMainDisconnect) and the dialogs
// they open. The dialogs gather values; hosting and joining are the session control's.

#include "table/core/ServerDialogRules.h"

#include "foundation/TextId.h"

#include <QObject>
#include <QPointer>

#include <functional>


class QAction;
class QMenu;

namespace tavik::foundation {
struct AppContext;
struct AppSettings;
class TableServices;
}
namespace tavik::session::net {
class SessionControl;
}
namespace tavik::table {
class TableProgram;
}

namespace tavik::table::dialogs {

class ConnectDialog;
class HostDialog;
class ServerOptionsDialog;

class ServerMenu final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        foundation::AppContext& context;
        QWidget* owner;
        // The table services in force: the connect dialog's join goes to their connect().
        std::function<foundation::TableServices&()> services;
        // The session control once the window is bound to a session; null before.
        std::function<session::net::SessionControl*()> control;
        // Start-up's settings: the server options in force; none: the defaults.
        const foundation::AppSettings* settings;
        // Themes each dialog as it opens; puts the stored server options in force.
        TableProgram& program;
    };

    // Puts the entries at the top of the menu.
    ServerMenu(Parts parts, QMenu& menu);

    // Enables the entries as hosting and the client connection stand now.
    void refresh();
    QAction* entry(const QString& name) const;

    // The dialogs while open (else null).
    ConnectDialog* connectDialog() const;
    HostDialog* hostDialog() const;
    ServerOptionsDialog* optionsDialog() const;

    void serve();
    void serverOptions();
    void openConnect();
    // Joins the table of a host (the connect dialog's OK, start-up's connect request): a port
    // that is no port is logged and nothing happens.
    void joinHost(const QString& host, const QString& port, const QString& password, bool spectator);

private:
    QAction* add(QMenu& menu, QAction* before, const char* name, foundation::TextId textId, void (ServerMenu::*run)());
    void serverStatus();
    void stopServing();
    void leaveHost();
    void show(QWidget* dialog);
    // An open dialog comes to the front instead of a second one.
    static bool raised(QWidget* dialog);
    core::ServerOptions inForce() const;

    Parts m_parts;
    QList<QAction*> m_entries;
    QPointer<ConnectDialog> m_connect;
    QPointer<HostDialog> m_host;
    QPointer<ServerOptionsDialog> m_options;
};

} // namespace tavik::table::dialogs
