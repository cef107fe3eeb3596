/*
 * Keeps the own area and the play area in pixels and places seats, edge lines and background from
 * them. scalePanel fills the panel layout whose width the first layout logs and the later placing
 * uses, so it comes first. A seat change goes through a deferred check to playAreaChanged, which
 * takes over the shared size and may call setWindowMode. That method settles mode, border and
 * caption before it places the window, and the placing ends in relayout.
 */
#include "table/WindowLayout.h"

#include "table/GameMenu.h"
#include "table/LeftPanel.h"
#include "table/SeatViews.h"
#include "table/TableShared.h"
#include "table/core/TableUnits.h"
#include "table/core/WindowModes.h"

#include "session/apply/SeatLoading.h"
#include "session/net/SessionControl.h"

#include "foundation/AppContext.h"
#include "foundation/ScreenScale.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace tavik::table {

using core::virtualToPx;

WindowLayout::WindowLayout(const Parts& parts) : m_p(parts) {}

int WindowLayout::mode() const
{
    return m_p.shared.ui.modes.mode;
}

void WindowLayout::scalePanel()
{
    m_panel = core::leftPanelLayout(m_p.shared.screen);
    m_p.panel.place(m_panel, innerSize().height());
}

void WindowLayout::firstLayout()
{
    // From here on relayout acts, and WindowMetrics measures the window instead of the screen.
    m_firstLayoutDone = true;
    // The own area is the whole screen's inner area (the window fills the screen here).
    const QSize screen = m_p.shared.screenPixels;
    const core::FirstLayout f = core::firstLayout(screen, screen, mode());
    m_myArea = f.myArea;
    m_playArea = f.playArea;
    m_p.shared.context.log.WriteLog(core::playAreaLogLine(m_playArea, m_panel.width));
}

void WindowLayout::relayout()
{
    // Until a layout sets it, the play area is an invalid QSize of -1 by -1, and lines and
    // background cannot be placed from that.
    if (!m_firstLayoutDone || m_p.window.isMinimized())
        return;
    m_p.panel.placeChat(m_panel, innerSize().height(), mode());
    fitPlayArea();
}

void WindowLayout::fitPlayArea()
{
    m_p.seats.placeAll();
    const core::PlayAreaLines lines = core::playAreaLines(m_panel.width, m_playArea.width(), m_playArea.height());
    // The length is held at zero or more, so an area that leaves no room for a line never gives a
    // negative width.
    m_p.lineBottom->setGeometry(lines.bottom.x1(), lines.bottom.y1(), std::max(lines.bottom.dx(), 0), 1);
    m_p.lineRight->setGeometry(lines.right.x1(), 0, 1, std::max(lines.right.dy(), 0));
    placeBackground();
    m_p.lineBottom->raise();
    m_p.lineRight->raise();
}

void WindowLayout::placeBackground()
{
    if (m_p.window.isMinimized())
        return;
    m_p.background->setGeometry(core::placeBackground(m_panel.width, m_playArea.width(), m_playArea.height(),
                                                      innerSize(), m_p.shared.screen.virtualWidth));
    m_p.background->lower();
}

void WindowLayout::playAreaChanged()
{
    // Cleared ahead of the early return: a check that finds no session or space must not block the
    // later ones.
    m_playAreaCheckPending = false;
    if (!m_p.shared.session || !m_p.shared.session->space)
        return;
    const session::apply::SeatSpace& space = *m_p.shared.session->space;
    m_playArea = QSize(virtualToPx(space.sharedWidth, m_p.shared.screen), virtualToPx(space.sharedHeight, m_p.shared.screen));
    fitPlayArea();
    const QAction* playAreaEntry = m_p.gameMenu.modeEntry(core::kModePlayArea);
    const core::PlayAreaEntries e = core::playAreaEntries(space.myWidth, space.sharedWidth, mode(), playAreaEntry->isChecked(),
                                                          m_p.shared.ui.display.DefaultPlayArea != 0);
    m_p.gameMenu.modeEntry(core::kModePlayArea)->setVisible(e.playAreaShown);
    m_p.gameMenu.modeEntry(core::kModeWindowed)->setVisible(e.windowedShown);
    // The play-area mode is taken again even when in force: the area may have changed.
    if (e.takeMode && (*e.takeMode != mode() || *e.takeMode == core::kModePlayArea))
        setWindowMode(*e.takeMode);
}

void WindowLayout::schedulePlayAreaCheck()
{
    // The session computes the shared area after it told the seat change; look once it is done.
    if (m_playAreaCheckPending)
        return;
    m_playAreaCheckPending = true;
    // A zero timer fires once control is back in the event loop, so several seat changes in a row
    // share one check. With the window as context, the callback is dropped if the window goes
    // first.
    QTimer::singleShot(0, &m_p.window, [this] { playAreaChanged(); });
}

void WindowLayout::setWindowMode(int mode)
{
    QMainWindow& w = m_p.window;
    // Place and state are read before anything changes, because the mode switch is given the
    // window as the old mode left it.
    const QRect present = outerGeometry();
    const bool normal = !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const std::optional<QRect> frame = m_p.shared.ui.modes.enter(mode, present, normal, frameExtra(), m_playArea,
                                                                 {m_p.shared.screenPixels, m_p.shared.workHeight});
    m_p.shared.context.regKeys.set(QStringLiteral("WindowMode"), QString::number(mode));
    m_p.gameMenu.checkMode(mode);
    // Minimized, maximized and full screen are cleared first, so that the frame applied below acts
    // on a normal window.
    w.setWindowState(w.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    updateStatusCaption();
    if (frame)
        applyModeGeometry(*frame);
}

void WindowLayout::updateStatusCaption()
{
    QMainWindow& w = m_p.window;
    const core::ModeLook look = core::modeLook(mode());
    Qt::WindowFlags flags = w.windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, look.frameless);
    // This method also runs for each status text, so the flags are set only when they differ;
    // otherwise the window would be hidden and shown again each time.
    if (flags != w.windowFlags()) {
        // Changing the flags hides the window: show it again.
        const bool shown = w.isVisible();
        w.setWindowFlags(flags);
        if (shown)
            w.show();
    }
    if (look.sizable) {
        w.setMinimumSize(0, 0);
        w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // Without a session control the status is empty, and an empty caption falls back to the
    // program's name.
    const session::net::SessionControl* control = m_p.shared.control();
    const QString caption = core::captionFor(mode(), control ? control->statusText(w.isMinimized()) : QString());
    w.setWindowTitle(caption.isEmpty() ? QStringLiteral("Tavik") : caption);
}

void WindowLayout::applyModeGeometry(const QRect& frame)
{
    QMainWindow& w = m_p.window;
    // The window has to be visible before frameExtra is asked: for a hidden one it reports no
    // border, and the inner size would come out too large.
    if (!w.isVisible())
        w.show();
    // The frame counts the border and resize does not. A frame of 1000 x 800 with an extra of 16 x
    // 39 leaves 984 x 761.
    const QSize inner = frame.size() - frameExtra();
    // Limits left by a fixed-size mode would clamp the new size, so they are lifted before the
    // resize and set again only for a mode that is not sizable.
    w.setMinimumSize(0, 0);
    w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (core::modeLook(mode()).frameless) {
        // Without a border the inner area is the whole frame.
        w.setGeometry(frame);
    } else {
        w.move(frame.topLeft());
        w.resize(inner);
    }
    if (!core::modeLook(mode()).sizable)
        w.setFixedSize(inner);
    relayout();
}

QSize WindowLayout::innerSize() const
{
    return m_p.area->size();
}

QRect WindowLayout::outerGeometry() const
{
    const QMainWindow& w = m_p.window;
    return (w.windowFlags() & Qt::FramelessWindowHint) ? w.geometry() : w.frameGeometry();
}

QSize WindowLayout::frameExtra() const
{
    const QMainWindow& w = m_p.window;
    if (!w.isVisible() || (w.windowFlags() & Qt::FramelessWindowHint))
        return QSize(0, 0);
    return w.frameGeometry().size() - w.geometry().size();
}

} // namespace tavik::table
