/*
 * Moves the table window in and out of the tray and takes it through closing as a small state
 * machine. A close event is refused until the seat's fate is known: it may be settled at once,
 * asked for in a box, or wait for the connection to give the seat up. Those waits end in a
 * callback that runs finishClosing() and closes the window again, and this second event is
 * accepted because the stage is then Closed. A cancelled question puts the stage back to Open.
 */
#include "table/TableClosing.h"

#include "table/GameMenu.h"
#include "table/TableKeys.h"
#include "table/TableProgram.h"
#include "table/TableShared.h"
#include "table/WindowLayout.h"
#include "table/core/WindowModes.h"

#include "session/model/TableState.h"
#include "session/net/SessionControl.h"

#include "foundation/AppContext.h"
#include "foundation/TextId.h"
#include "foundation/log/GeneralDate.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/Placement.h"
#include "foundation/startup/Startup.h"
#include "lookfeel/WidgetPlacement.h"
#include "lookfeel/widgets/TrayIcon.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace tavik::table {

TableClosing::TableClosing(TableShared& shared, QMainWindow& window, GameMenu& gameMenu, WindowLayout& layout,
                           TableKeys& keys)
    : m_shared(shared)
    , m_window(window)
    , m_gameMenu(gameMenu)
    , m_layout(layout)
    , m_keys(keys)
{
}

// Minimising and the tray ---------------------------------------------------------------------

lookfeel::Tray& TableClosing::tray()
{
    // Made on first use and owned by the window, so the handlers that capture this object end with
    // the window.
    if (!m_tray) {
        m_tray = new lookfeel::Tray(QStringLiteral("Tavik"), &m_window);
        QObject::connect(m_tray, &lookfeel::Tray::LDblClick, &m_window, [this] { restoreFromTray(); });
        QObject::connect(m_tray, &lookfeel::Tray::MouseUp, &m_window, [this](int button, int, double, double) {
            // Any button brings the window forward (the tray does); the right one opens the GAME menu.
            if (button == 2)
                m_keys.popupGameMenu(QCursor::pos());
        });
    }
    return *m_tray;
}

void TableClosing::minimiseWindow()
{
    // The state change this causes also posts minimisedByOtherMeans(); when the window has been
    // hidden by then, that call finds it invisible and does nothing, so it is not hidden twice.
    m_gameMenu.entry(QStringLiteral("mnuMainMinimize"))->setChecked(true);
    m_layout.updateStatusCaption();
    m_window.showMinimized();
    const bool toTray = m_shared.settings && m_shared.settings->MinimizeToTray;
    if (core::minimiseIntoTray(toTray, m_shared.program.trayAvailable()))
        hideIntoTray();
}

void TableClosing::minimisedByOtherMeans()
{
    // This runs from a posted call, so the window may have been restored or hidden since, or
    // closing may have begun; in those cases it is left alone.
    if (!m_window.isMinimized() || !m_window.isVisible() || m_stage != Stage::Open)
        return;
    const bool toTray = m_shared.settings && m_shared.settings->MinimizeToTray;
    if (core::minimiseIntoTray(toTray, m_shared.program.trayAvailable()))
        hideIntoTray();
}

void TableClosing::windowStateChanged()
{
    const bool minimized = m_window.isMinimized();
    // The remembered state picks out real changes to and from minimised; going from normal to
    // maximised, for one, passes both branches by.
    if (m_wasMinimized && !minimized) {
        m_gameMenu.entry(QStringLiteral("mnuMainMinimize"))->setChecked(false);
        // Posted so that the mode is set after the current state event has been handled, as
        // setting it can change the window's state again.
        QTimer::singleShot(0, &m_window, [this] { m_layout.setWindowMode(m_layout.mode()); });
        if (m_tray)
            m_tray->Hide();
    } else if (!m_wasMinimized && minimized) {
        QTimer::singleShot(0, &m_window, [this] { minimisedByOtherMeans(); });
    }
    m_wasMinimized = minimized;
}

void TableClosing::hideIntoTray()
{
    lookfeel::Tray& t = tray();
    // Icon and tooltip are taken anew each time, so the tray shows the current title. The icon
    // appears before the window goes, which leaves the user a way back throughout.
    t.setTrayImage(m_window.windowIcon().pixmap(32, 32).toImage());
    t.setTrayToolTip(m_window.windowTitle());
    t.Show();
    m_window.hide();
}

void TableClosing::restoreFromTray()
{
    // The checked mode entries of the GAME menu, not the layout, say which mode to return to.
    QList<int> checked;
    for (const int mode : {core::kModeFullScreen, core::kModeTitleBar, core::kModePlayArea, core::kModeWindowed,
                           core::kModeAboveTaskBar}) {
        if (const QAction* entry = m_gameMenu.modeEntry(mode); entry && entry->isChecked())
            checked.append(mode);
    }
    const std::optional<int> mode = core::trayRestoreMode(checked);
    // With no mode to return to, the icon and the window stay as they are.
    if (!mode)
        return;
    if (m_tray)
        m_tray->Hide();
    m_layout.setWindowMode(*mode);
    // Setting the mode may already have shown the window.
    if (!m_window.isVisible())
        m_window.show();
    m_window.activateWindow();
}

// Closing ---------------------------------------------------------------------------------------

void TableClosing::closeProgram(bool restart)
{
    // Only ever set here: passing false leaves a restart requested earlier in force.
    if (restart)
        m_restart = true;
    m_window.close();
}

void TableClosing::closeEvent(QCloseEvent* event)
{
    // The second pass, after finishClosing() has run: nothing is left to do but let the window go.
    if (m_stage == Stage::Closed) {
        event->accept();
        return;
    }
    // Refused unless closing completes within this call. A further close while the question is
    // open or the seat is being given up ends here, so neither is started twice.
    event->ignore();
    if (m_stage != Stage::Open)
        return;
    session::net::SessionControl* control = m_shared.control();
    const int spectatorSeat = m_shared.session ? m_shared.session->table.LocalSpectatorSeat : -2;
    const int setting = control ? control->settings.disconnectSetting : 4;
    const core::SeatOnClose seat = core::seatOnClose(m_shared.services().isConnectedClient(), spectatorSeat, setting);
    if (seat != core::SeatOnClose::Ask) {
        if (continueClosing(seat))
            event->accept();
        return;
    }
    // Set before asking, because an answer already waiting is delivered inside the call and moves
    // the stage on; set afterwards, it would overwrite that.
    m_stage = Stage::Asking;
    askClosing([this](core::CloseAnswer answer) {
        if (continueClosing(core::seatOnClose(answer)))
            m_window.close();
    });
}

void TableClosing::askClosing(std::function<void(core::CloseAnswer)> answer)
{
    // Question 8114 does not block: the answer waiting for it (automation, script), else a box.
    const auto answerOf = [](const QString& given) {
        // Case does not matter, so "YES" is Yes, but "y" or an empty text counts as Cancel and
        // keeps the window open.
        if (given.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
            return core::CloseAnswer::Yes;
        if (given.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return core::CloseAnswer::No;
        return core::CloseAnswer::Cancel;
    };
    platform::Prompts& prompts = m_shared.context.prompts;
    const QString text = m_shared.context.texts.text(foundation::TextId(8114));
    if (const auto given = prompts.takeAnswer()) {
        prompts.logAnswer(QStringLiteral("message"), text, *given);
        answer(answerOf(*given));
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Tavik"), text,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &m_window);
    box->setObjectName(QStringLiteral("closeQuestion"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Shown without blocking, so the close event returns before the user answers; the box deletes
    // itself when it closes.
    box->setWindowModality(Qt::NonModal);
    // An answer from elsewhere ends the box just as a click does, so both take the one path
    // through finished() and the callback runs once.
    const int id = prompts.addOpenQuestion(text, [box, answerOf](const QString& given) {
        const core::CloseAnswer a = answerOf(given);
        box->done(a == core::CloseAnswer::Yes  ? QMessageBox::Yes
                  : a == core::CloseAnswer::No ? QMessageBox::No
                                               : QMessageBox::Cancel);
    });
    // The open question is withdrawn first, as its handler holds a pointer to the box that is
    // about to be deleted. Any result but Yes or No is Cancel.
    QObject::connect(box, &QMessageBox::finished, &m_window, [&prompts, id, answer](int result) {
        prompts.withdrawQuestion(id);
        answer(result == QMessageBox::Yes  ? core::CloseAnswer::Yes
               : result == QMessageBox::No ? core::CloseAnswer::No
                                           : core::CloseAnswer::Cancel);
    });
    box->show();
}

// Giving up the seat needs a control; without one it goes straight to finishClosing(), as keeping
// the seat does.
bool TableClosing::continueClosing(core::SeatOnClose seat)
{
    session::net::SessionControl* control = m_shared.control();
    if (seat == core::SeatOnClose::Stay) {
        // Cancelled: window, connection and seat stay as they are.
        m_stage = Stage::Open;
        return false;
    }
    if (seat == core::SeatOnClose::GiveUp && control) {
        // The seat goes first: a switch to a spectator seat, then the unload, each wait bounded;
        // the window closes once both are done or the connection has gone.
        m_stage = Stage::GivingUp;
        // What leave() reports is not looked at: closing goes on either way. finishClosing() must
        // come before close(), or the new event would be refused.
        control->leave(
            [this](bool) {
                finishClosing();
                m_window.close();
            },
            session::view::TablePrompts::LeaveMode::Yes);
        return false;
    }
    finishClosing();
    return true;
}

void TableClosing::finishClosing()
{
    // Set first because events are processed further down: a close event arriving there is
    // accepted and does not run all this again.
    m_stage = Stage::Closed;
    foundation::AppContext& context = m_shared.context;
    session::net::SessionControl* control = m_shared.control();
    if (control)
        control->closeConnections();
    if (m_tray)
        m_tray->Hide();
    const session::model::TableState* table = m_shared.session ? &m_shared.session->table : nullptr;
    // Applies to a player's seat still held: with LocalSpectatorSeat -1 and LocalSeat 2, seat 2 is
    // passed on. Seat 0 counts as held, and someone already spectating is left out.
    if (control && table->LocalSpectatorSeat < 0 && table->LocalSeat >= 0) {
        control->becomeSpectator(table->LocalSeat);
        QCoreApplication::processEvents();
    }
    context.regKeys.set(QStringLiteral("WindowMode"), QString::number(m_layout.mode()));
    const lookfeel::WidgetPlacement placement(m_window);
    foundation::Startup::SaveFormPlacement(context.regKeys, QStringLiteral("Position"), placement);
    context.log.WriteLog(QStringLiteral("Program Closes: ") + foundation::GeneralDate(context.clock.now()));
    // Pending events get a turn before and after a short pause, so that work still queued is done
    // before another program is started.
    QCoreApplication::processEvents();
    QThread::msleep(20);
    QCoreApplication::processEvents();
    // Comes after the mode and placement are stored. A failed start is only logged, and closing
    // goes on.
    if (m_restart) {
        const QString kept = m_shared.settings ? m_shared.settings->KeptCommandLine : QString();
        if (!m_shared.program.startProgram(kept, context.dataFolder.root()))
            context.log.WriteLog(QStringLiteral("Restart failed: the program could not be started"));
    }
    // Last, since the steps above still use the session, the settings and the log.
    m_shared.program.tableClosed();
}

} // namespace tavik::table
