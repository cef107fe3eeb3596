// The table window's minimising into the tray and its closing: the held seat given up or kept,
// every connection closed, the placement saved and, when asked for, the program started again.

#include "table/GameMenu.h"
#include "table/TableWindow.h"
#include "table/core/Closing.h"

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
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace tavik::table {

// Minimising and the tray ---------------------------------------------------------------------

bool TableWindow::trayAvailable() const
{
    // A set m_trayAvailable hook replaces the question to the system, so its answer decides alone.
    return m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

// Creates the tray icon on first use and returns the same one afterwards. The window owns it as
// its parent.
lookfeel::Tray& TableWindow::tray()
{
    if (!m_tray) {
        m_tray = new lookfeel::Tray(QStringLiteral("Tavik"), this);
        QObject::connect(m_tray, &lookfeel::Tray::LDblClick, this, [this] { restoreFromTray(); });
        QObject::connect(m_tray, &lookfeel::Tray::MouseUp, this, [this](int button, int, double, double) {
            // Any button brings the window forward (the tray does); the right one opens the GAME menu.
            if (button == 2)
                popupGameMenu(QCursor::pos());
        });
    }
    return *m_tray;
}

// Marks the menu entry and renews the caption, then minimises. The window goes on into the tray
// only if the option is set and a tray is there; otherwise it stays in the task bar.
void TableWindow::minimiseWindow()
{
    m_gameMenu->entry(QStringLiteral("mnuMainMinimize"))->setChecked(true);
    updateStatusCaption();
    showMinimized();
    if (core::minimiseIntoTray(m_settings && m_settings->MinimizeToTray, trayAvailable()))
        hideIntoTray();
}

void TableWindow::minimisedByOtherMeans()
{
    // Minimised from the title bar or the task bar: into the tray as the entry does.
    if (!isMinimized() || !isVisible() || m_closeStage != CloseStage::Open)
        return;
    if (core::minimiseIntoTray(m_settings && m_settings->MinimizeToTray, trayAvailable()))
        hideIntoTray();
}

void TableWindow::leftTray()
{
    // Tests the member instead of calling tray(), which would create an icon just to hide it.
    if (m_tray)
        m_tray->Hide();
}

// Image and tooltip are set each time because the icon is reused while the window's icon and title
// may have changed. The icon is shown before the window is hidden, so there is a way back.
void TableWindow::hideIntoTray()
{
    lookfeel::Tray& t = tray();
    t.setTrayImage(windowIcon().pixmap(32, 32).toImage());
    t.setTrayToolTip(windowTitle());
    t.Show();
    hide();
}

// Finds the window mode to return to from the checked mode entries of the GAME menu. If
// core::trayRestoreMode gives none, nothing happens and the window stays in the tray.
void TableWindow::restoreFromTray()
{
    QList<int> checked;
    for (const int mode : {core::kModeFullScreen, core::kModeTitleBar, core::kModePlayArea, core::kModeWindowed,
                           core::kModeAboveTaskBar}) {
        // An entry that the menu does not have is null and is passed over.
        if (const QAction* entry = m_gameMenu->modeEntry(mode); entry && entry->isChecked())
            checked.append(mode);
    }
    const std::optional<int> mode = core::trayRestoreMode(checked);
    if (!mode)
        return;
    if (m_tray)
        m_tray->Hide();
    // The mode is set first, and show is called only if that did not already make the window
    // visible.
    setWindowMode(*mode);
    if (!isVisible())
        show();
    activateWindow();
}

// Closing ---------------------------------------------------------------------------------------

void TableWindow::closeProgram(bool restart)
{
    // A plain close leaves the flag as it is. finishClosing reads it after everything has been
    // saved.
    if (restart)
        RestartRequested = true;
    close();
}

// Closing runs in stages, because the question and the giving up of the seat take time. The first
// event is refused unless the window can close at once, and m_closeStage moves from Open through
// Asking or GivingUp to Closed. When the work is done close() is called again, and that event
// finds Closed and is accepted.
void TableWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeStage == CloseStage::Closed) {
        event->accept();
        return;
    }
    event->ignore();
    // While the question is open or the seat is being given up, further attempts are refused here,
    // so there is never a second question or a second leave.
    if (m_closeStage != CloseStage::Open)
        return;
    session::net::SessionControl* control = m_session ? m_session->control : nullptr;
    // Without a session the seat is given as -2 and the setting as 4, so that core::seatOnClose
    // can still decide.
    const int spectatorSeat = m_session ? m_session->table.LocalSpectatorSeat : -2;
    const int setting = control ? control->settings.disconnectSetting : 4;
    const core::SeatOnClose seat = core::seatOnClose(isConnectedClient(), spectatorSeat, setting);
    if (seat != core::SeatOnClose::Ask) {
        // When no question is needed and nothing has to be waited for, this same event is accepted
        // and no second close() follows.
        if (continueClosing(seat))
            event->accept();
        return;
    }
    m_closeStage = CloseStage::Asking;
    askClosing([this](core::CloseAnswer answer) {
        if (continueClosing(core::seatOnClose(answer)))
            close();
    });
}

void TableWindow::askClosing(std::function<void(core::CloseAnswer)> answer)
{
    // Question 8114 does not block: the answer waiting for it (automation, script), else a box.
    const auto answerOf = [](const QString& given) {
        // Case does not matter, and any other text counts as Cancel: "yes" closes, while "maybe"
        // leaves the window open.
        if (given.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
            return core::CloseAnswer::Yes;
        if (given.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return core::CloseAnswer::No;
        return core::CloseAnswer::Cancel;
    };
    platform::Prompts& prompts = m_context.prompts;
    const QString text = m_context.texts.text(foundation::TextId(8114));
    // An answer already waiting is used up and logged, and no box is shown.
    if (const auto given = prompts.takeAnswer()) {
        prompts.logAnswer(QStringLiteral("message"), text, *given);
        answer(answerOf(*given));
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Tavik"), text,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("closeQuestion"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Registers the question so that it can also be answered from outside. done() makes the box
    // emit finished, so such an answer takes the same path as a click.
    const int id = prompts.addOpenQuestion(text, [box, answerOf](const QString& given) {
        const core::CloseAnswer a = answerOf(given);
        box->done(a == core::CloseAnswer::Yes  ? QMessageBox::Yes
                  : a == core::CloseAnswer::No ? QMessageBox::No
                                               : QMessageBox::Cancel);
    });
    QObject::connect(box, &QMessageBox::finished, this, [&prompts, id, answer](int result) {
        // Withdrawn before the answer is acted on, because the box is deleted once closed and the
        // registered callback still holds a pointer to it.
        prompts.withdrawQuestion(id);
        answer(result == QMessageBox::Yes  ? core::CloseAnswer::Yes
               : result == QMessageBox::No ? core::CloseAnswer::No
                                           : core::CloseAnswer::Cancel);
    });
    box->show();
}

// Returns true when the window may close now. False means either that it stays, or that it will
// call close() itself once the seat has been given up.
bool TableWindow::continueClosing(core::SeatOnClose seat)
{
    session::net::SessionControl* control = m_session ? m_session->control : nullptr;
    if (seat == core::SeatOnClose::Stay) {
        // Cancelled: window, connection and seat stay as they are.
        m_closeStage = CloseStage::Open;
        return false;
    }
    // Without a control there is no connection to leave, so GiveUp then falls through and closes
    // at once.
    if (seat == core::SeatOnClose::GiveUp && control) {
        // The seat goes first: a switch to a spectator seat, then the unload, each wait bounded;
        // the window closes once both are done or the connection has gone.
        m_closeStage = CloseStage::GivingUp;
        // The result passed to the callback is ignored: the program closes whether or not leaving
        // succeeded.
        control->leave(
            [this](bool) {
                finishClosing();
                close();
            },
            session::view::TablePrompts::LeaveMode::Yes);
        return false;
    }
    finishClosing();
    return true;
}

// The last work before the window goes: connections, seat, placement, log, restart and then the
// m_closed hook. It runs once, as continueClosing is not reached again after the stage is Closed.
void TableWindow::finishClosing()
{
    // Set first because events are processed below: a close event arriving then is accepted
    // instead of starting the closing over.
    m_closeStage = CloseStage::Closed;
    session::net::SessionControl* control = m_session ? m_session->control : nullptr;
    if (control)
        control->closeConnections();
    if (m_tray)
        m_tray->Hide();
    // Applies only to a player still seated: a spectator seat of 0 or more, or a local seat below
    // 0, skips it. With spectator seat -1 and local seat 2, seat 2 is given up.
    if (control && m_session->table.LocalSpectatorSeat < 0 && m_session->table.LocalSeat >= 0) {
        control->becomeSpectator(m_session->table.LocalSeat);
        QCoreApplication::processEvents();
    }
    m_context.regKeys.set(QStringLiteral("WindowMode"), QString::number(m_ui.modes.mode));
    const lookfeel::WidgetPlacement placement(*this);
    foundation::Startup::SaveFormPlacement(m_context.regKeys, QStringLiteral("Position"), placement);
    m_context.log.WriteLog(QStringLiteral("Program Closes: ") + foundation::GeneralDate(m_context.clock.now()));
    // Two rounds of event processing around a 20 ms pause let events queued by the steps above, or
    // arriving shortly after, be handled before the window goes.
    QCoreApplication::processEvents();
    QThread::msleep(20);
    QCoreApplication::processEvents();
    // The new copy starts only after the connections are closed and the placement is saved, so it
    // finds the saved values. It gets the kept command line and the same data folder. A failed
    // start is logged and closing goes on.
    if (RestartRequested) {
        const QString kept = m_settings ? m_settings->KeptCommandLine : QString();
        const QString folder = m_context.dataFolder.root();
        const bool started = m_startProgram ? m_startProgram(kept, folder)
                                            : foundation::Startup::StartProgramCopy(kept, folder);
        if (!started)
            m_context.log.WriteLog(QStringLiteral("Restart failed: the program could not be started"));
    }
    if (m_closed)
        m_closed();
}

} // namespace tavik::table
