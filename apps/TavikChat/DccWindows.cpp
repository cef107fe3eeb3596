/*
 * Opens a file-transfer window when an offer is accepted or the nick list asks to send, and keeps
 * track of the open ones. Both paths end in shown(), which records the window through a QPointer,
 * so an entry turns null once its window is destroyed. Automation finds a window by its transfer
 * id and sends a file by working the window's own controls.
 */
#include "apps/TavikChat/DccWindows.h"

#include "directory/dcc/DccTransfer.h"

#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/ui/ChatUi.h"
#include "platform/Automation.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavik::chat {

DccWindows::DccWindows(ChatCore& core, directory::DccFiles& files, ChatUi& ui)
    : m_ctx{core, files, ui}
{
    // Both hooks capture this, so they are valid only while the object lives; the destructor takes
    // them back.
    files.setOpenReceive([this](const directory::DccFiles::Accepted& offer) { openReceive(offer); });
    // The nick-list menu's "Send".
    ui.nickMenu.dccSend = [this](int network, const QString& nick) { openSend(network, nick); };
}

DccWindows::~DccWindows()
{
    // The hooks go first, so no new window can be opened while the list is being deleted. Entries
    // already null are harmless to delete.
    m_ctx.files.setOpenReceive({});
    m_ctx.ui.nickMenu.dccSend = {};
    for (const QPointer<directory::DccFileWindow>& w : m_windows)
        delete w.data();
}

directory::DccFileWindow* DccWindows::shown(directory::DccFileWindow* window)
{
    // Drops the entries of destroyed windows, so the list does not grow with each transfer.
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    window->show();
    return window;
}

directory::DccFileWindow* DccWindows::openReceive(const directory::DccFiles::Accepted& offer)
{
    return shown(new directory::DccFileWindow(m_ctx, offer));
}

directory::DccFileWindow* DccWindows::openSend(int network, const QString& nick)
{
    return shown(new directory::DccFileWindow(m_ctx, network, nick));
}

QWidget* DccWindows::find(const QString& name) const
{
    if (!name.startsWith(QLatin1String("dccfile:"), Qt::CaseInsensitive))
        return nullptr;
    bool ok = false;
    // 8 is the length of "dccfile:", so "dccfile:12" looks for transfer 12.
    const int id = name.mid(8).toInt(&ok);
    if (!ok)
        return nullptr;
    for (const QPointer<directory::DccFileWindow>& w : m_windows)
        if (w && w->transfer().id == id)
            return w.data();
    return nullptr;
}

void DccWindows::registerCommands(platform::Automation& automation)
{
    using platform::Automation;
    automation.registerCommand(QStringLiteral("dcc"), [this](const QJsonObject& r) {
        const QStringList a = Automation::args(r);
        if (a.size() < 4 || a.at(0) != u"send")
            return Automation::error(QStringLiteral("usage: dcc send NET NICK PATH"));
        bool ok = false;
        const int network = a.at(1).toInt(&ok);
        if (!ok || !m_ctx.core.state().network(network))
            return Automation::error(QStringLiteral("no network %1").arg(a.at(1)));
        const QString path = a.mid(3).join(u' ');
        // Held in a QPointer because the click below may end with the window destroyed, which the
        // check after it must notice.
        QPointer<directory::DccFileWindow> w = openSend(network, a.at(2));
        // What the file dialog would give.
        w->txtFileName->setText(path);
        w->transfer().name = QFileInfo(path).fileName();
        w->cmdGetSend->click();
        // Only a listening transfer has a port to report. Otherwise the window's status text
        // becomes the error, and the window is left as it is.
        if (!w || w->transfer().phase() != directory::DccTransfer::Phase::Listening)
            return Automation::error(QStringLiteral("not offered: %1").arg(w ? w->lblStatus->text() : QString()));
        return QJsonObject{{QStringLiteral("id"), w->transfer().id},
                           {QStringLiteral("port"), int(w->transfer().port())}};
    });
}

} // namespace tavik::chat
