/*
 * Inserts hosting and connection actions at the top of an existing menu and carries out what they
 * trigger. The dialogs do not block: they are shown, and their signals or hooks later bring the
 * values back here, where they go to the stored keys, the session control or the table services.
 * The session control can be absent, so it is fetched again for each use and tested for null.
 * refresh() derives the enabled state of the entries from the session, and it is called again
 * after steps that change hosting or the connection.
 */
#include "table/dialogs/ServerMenu.h"

#include "table/TableProgram.h"

#include "table/dialogs/ConnectDialog.h"
#include "table/dialogs/HostDialog.h"
#include "table/dialogs/ServerOptionsDialog.h"

#include "session/net/SessionControl.h"

#include "foundation/AppContext.h"
#include "foundation/RegKeys.h"
#include "foundation/TableServices.h"
#include "foundation/TextId.h"
#include "foundation/Texts.h"
#include "foundation/servers/ServerList.h"
#include "foundation/startup/AppSettings.h"

#include <QAction>
#include <QMenu>

namespace tavik::table::dialogs {

// The menu is the QObject parent, so this object is destroyed together with it.
ServerMenu::ServerMenu(Parts parts, QMenu& menu) : QObject(&menu), m_parts(std::move(parts))
{
    // The entries go in before the action that was first until now, which keeps them in the order
    // of the calls below. For an empty menu value(0) gives null, and inserting before null
    // appends.
    QAction* first = menu.actions().value(0);
    add(menu, first, "mnuMainServe", foundation::TextId(1001), &ServerMenu::serve);
    add(menu, first, "mnuMainServerOptions", foundation::TextId(1002), &ServerMenu::serverOptions);
    add(menu, first, "mnuMainServerStatus", foundation::TextId(1003), &ServerMenu::serverStatus);
    add(menu, first, "mnuMainStopServing", foundation::TextId(1004), &ServerMenu::stopServing);
    menu.insertSeparator(first);
    add(menu, first, "mnuMainConnect", foundation::TextId(1006), &ServerMenu::openConnect);
    add(menu, first, "mnuMainDisconnect", foundation::TextId(1007), &ServerMenu::leaveHost);
    menu.insertSeparator(first);
    // Hosting and the connection can change while the menu is closed, so the state is worked out
    // again at each opening. The direct call below covers the time before the first one.
    QObject::connect(&menu, &QMenu::aboutToShow, this, &ServerMenu::refresh);
    refresh();
}

// The object name is the key that entry() searches for, and the new action also joins m_entries
// for that search.
QAction* ServerMenu::add(QMenu& menu, QAction* before, const char* name, foundation::TextId textId,
                         void (ServerMenu::*run)())
{
    auto* a = new QAction(m_parts.context.texts.text(textId), &menu);
    a->setObjectName(QLatin1String(name));
    menu.insertAction(before, a);
    QObject::connect(a, &QAction::triggered, this, run);
    m_entries.append(a);
    return a;
}

// Gives null for an unknown name. refresh() uses the result without a test, so its names must
// match those passed to add() in the constructor.
QAction* ServerMenu::entry(const QString& name) const
{
    for (QAction* a : m_entries)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// The QPointer turns null by itself once the dialog is destroyed, so this never returns a pointer
// to a deleted dialog. The same holds for the two getters below.
ConnectDialog* ServerMenu::connectDialog() const
{
    return m_connect;
}

HostDialog* ServerMenu::hostDialog() const
{
    return m_host;
}

ServerOptionsDialog* ServerMenu::optionsDialog() const
{
    return m_options;
}

void ServerMenu::refresh()
{
    // Without a session control the table counts as not hosting; whether it is a connected client
    // comes from the table services instead.
    const session::net::SessionControl* control = m_parts.control();
    const core::HostingEntries e =
        core::hostingEntries(control && control->hosting(), m_parts.services().isConnectedClient());
    entry(QStringLiteral("mnuMainServe"))->setEnabled(e.serve);
    entry(QStringLiteral("mnuMainServerStatus"))->setEnabled(e.serverStatus);
    entry(QStringLiteral("mnuMainStopServing"))->setEnabled(e.stopServing);
    entry(QStringLiteral("mnuMainConnect"))->setEnabled(e.connect);
    entry(QStringLiteral("mnuMainDisconnect"))->setEnabled(e.disconnect);
}

// False means there is no visible dialog and the caller should create one. A dialog that is closed
// but not yet deleted counts as gone, and the new one takes its place in the QPointer.
bool ServerMenu::raised(QWidget* dialog)
{
    if (!dialog || !dialog->isVisible())
        return false;
    dialog->raise();
    dialog->activateWindow();
    return true;
}

// The theme is applied first, so the dialog does not appear unthemed. show() returns at once,
// which is why callers connect their signals before they come here.
void ServerMenu::show(QWidget* dialog)
{
    m_parts.program.applyTheme(dialog);
    dialog->show();
}

void ServerMenu::serve()
{
    session::net::SessionControl* control = m_parts.control();
    if (!control || raised(m_host))
        return;
    // A silent start (-SERVE, a loaded game) listens at once on every address.
    if (control->silentStart) {
        control->startHosting();
        refresh();
        return;
    }
    m_host = new HostDialog(m_parts.context.texts, m_parts.owner);
    m_host->setValues(control->settings.gamePassword, control->settings.localIp, control->settings.localPort);
    // The dialog is captured on its own because m_host may have changed by the time the signal
    // arrives. Passing this as context drops the connection if the menu object is destroyed first.
    QObject::connect(m_host, &QDialog::finished, this, [this, dialog = m_host.data()](int) {
        session::net::SessionControl* control = m_parts.control();
        // The dialog's own OK() decides, not the result code of finished. The control is looked up
        // again above, since the session may have changed while the dialog was open.
        if (!dialog->OK() || !control)
            return;
        foundation::RegKeys& keys = m_parts.context.regKeys;
        keys.set(QStringLiteral("Password"), dialog->Password()); // stored protected
        keys.set(QStringLiteral("LocalIP"), dialog->LocalIP());
        keys.set(QStringLiteral("LocalPort"), dialog->LocalPort());
        // The keys keep the values for later runs, while these settings serve the session that is
        // running. They are filled before startHosting(), which receives no values of its own.
        control->settings.gamePassword = dialog->Password();
        control->settings.localIp = dialog->LocalIP();
        control->settings.localPort = dialog->LocalPort();
        control->startHosting();
        refresh();
    });
    show(m_host);
}

core::ServerOptions ServerMenu::inForce() const
{
    core::ServerOptions o;
    if (const foundation::AppSettings* s = m_parts.settings) {
        o.allowCommands = s->AllowCommands;
        o.startMinimized = s->StartMinimized;
        o.startAsSpec = s->StartAsSpec;
        o.startAtLoad = s->StartAtLoad;
        o.minimizeToTray = s->MinimizeToTray;
        o.serverPass = s->ServerPass;
        o.kickInactiveInX = s->KickInactiveInX;
    } else {
        // Without start-up settings the password and the kick time come from the AppSettings
        // defaults; the five switches keep what a fresh ServerOptions holds.
        o.serverPass = foundation::AppSettings::kDefaultServerPass;
        o.kickInactiveInX = foundation::AppSettings().KickInactiveInX;
    }
    return o;
}

void ServerMenu::serverOptions()
{
    if (raised(m_options))
        return;
    const foundation::RegKeys& keys = m_parts.context.regKeys;
    m_options = new ServerOptionsDialog(m_parts.context.texts, m_parts.owner);
    m_options->setOptions(core::readServerOptions(
        [&keys](const QString& name, const QString& def) { return keys.get(name, def); }, inForce()));
    // Only accepted is connected, so Cancel stores nothing.
    QObject::connect(m_options, &QDialog::accepted, this, [this, dialog = m_options.data()] {
        const core::ServerOptions o = dialog->options();
        for (const auto& [name, value] : core::serverOptionRows(o))
            m_parts.context.regKeys.set(name, value); // ServerPass is stored protected
        // A bound session takes the new password at once; without one it is only stored. The
        // program is told last, when the keys already hold the new values.
        if (session::net::SessionControl* control = m_parts.control())
            control->settings.serverPass = o.serverPass;
        m_parts.program.serverOptionsSaved(o);
    });
    show(m_options);
}

void ServerMenu::serverStatus()
{
    if (session::net::SessionControl* control = m_parts.control())
        control->showServerStatus();
}

void ServerMenu::stopServing()
{
    if (session::net::SessionControl* control = m_parts.control()) {
        control->stopHosting();
        refresh();
    }
}

void ServerMenu::openConnect()
{
    if (raised(m_connect))
        return;
    const foundation::RegKeys& keys = m_parts.context.regKeys;
    ConnectDialog::Hooks hooks;
    // The hooks keep a plain this, so this object must be alive whenever the dialog calls them.
    // They fetch the services and the control at the time of the call, not when the dialog opens.
    hooks.connect = [this](const ConnectDialog::Request& r) {
        m_parts.services().connect(r.address, r.port, r.password, r.spectator);
        refresh();
    };
    hooks.connectStop = [this] {
        if (session::net::SessionControl* control = m_parts.control())
            control->connectStop();
    };
    m_connect = new ConnectDialog(m_parts.context.texts,
                                  foundation::servers::ServerList::path(m_parts.context.dataFolder), std::move(hooks),
                                  m_parts.owner);
    m_connect->setStart(core::connectStart([&keys](const QString& name, const QString& def) { return keys.get(name, def); }));
    show(m_connect);
}

void ServerMenu::joinHost(const QString& host, const QString& port, const QString& password, bool spectator)
{
    // Never the password.
    m_parts.context.log.WriteLog(QStringLiteral("Connect requested: ") + host + QStringLiteral(" port ") + port
                                  + QStringLiteral(" spectator ")
                                  + (spectator ? QStringLiteral("True") : QStringLiteral("False")));
    session::net::SessionControl* control = m_parts.control();
    if (!control)
        return;
    bool ok = false;
    const uint p = port.toUInt(&ok);
    // toUInt() fails on empty text, letters and a minus sign; 0 and 70000 parse but are refused by
    // the range. The test has to precede the cast to quint16, which would turn 65536 into 0.
    if (!ok || p == 0 || p > 65535) {
        m_parts.context.log.WriteLog(QStringLiteral("Connect: not a port: ") + port);
        return;
    }
    control->settings.spectatorMode = spectator ? 1 : 0;
    control->connectTo(host, static_cast<quint16>(p), password, spectator ? 1 : 0);
}

void ServerMenu::leaveHost()
{
    // The answer may arrive after this object is gone, so the callback holds a QPointer and
    // refreshes only if it is still set.
    if (session::net::SessionControl* control = m_parts.control())
        control->leave([guard = QPointer<ServerMenu>(this)](bool) {
            if (guard)
                guard->refresh();
        });
}

} // namespace tavik::table::dialogs
