/*
 * Turns session events into calls on the widgets, holding no state besides the references to them.
 * Cards, zone viewer and player controls may be absent, so they are asked for at each event and
 * skipped when null. Events that load, move, rename or remove a seat end by scheduling the
 * layout's play area check, which looks at the shared area later instead of at once.
 */
#include "table/WindowObserver.h"

#include "table/LeftPanel.h"
#include "table/PlayerControls.h"
#include "table/SeatArea.h"
#include "table/SeatViews.h"
#include "table/SessionParts.h"
#include "table/TableChat.h"
#include "table/WindowLayout.h"
#include "table/ZoneViewer.h"
#include "table/cards/PlayCards.h"
#include "table/dialogs/ServerMenu.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tavik::table {

using session::view::ZoneKind;

void WindowObserver::tableLog(const session::view::TableLogLine& line)
{
    m_p.chat.addText(line.text, line.playSound, line.origin);
}

void WindowObserver::sound(session::view::Sound sound)
{
    m_p.chat.sound(sound);
}

void WindowObserver::zoneChanged(const session::view::ZoneEvent& e)
{
    using session::view::ZoneChange;
    // The viewer is told first, because the hand branch below returns early and would leave it
    // out.
    if (ZoneViewer* viewer = m_p.parts.zoneViewer())
        viewer->zoneChanged(e);
    if (e.zone == ZoneKind::Hand) {
        // A pushed card is selected at its place; a rebuilt list selects its first item.
        const int row = e.change == ZoneChange::Push ? e.position - 1 : (e.change == ZoneChange::Rebuild ? 0 : -1);
        // Positions count from 1 and rows from 0, so a card pushed at position 7 gives row 6.
        // Changes other than a push or a rebuild give -1, which is no row.
        m_p.seats.refreshHand(e.seat, row);
        return;
    }
    // A refresh moves the big card view along; a pop or a change of rights does not.
    m_p.seats.refreshZone(e.seat, e.zone, e.change == ZoneChange::Push || e.change == ZoneChange::Rebuild);
}

void WindowObserver::seatLoaded(qint16 seat)
{
    // The area has to exist before the refresh and the calls on it below.
    SeatArea* a = m_p.seats.ensure(seat);
    m_p.seats.refresh(seat);
    // A loaded seat shows 20 until lifeShown brings another value.
    a->life()->setText(QStringLiteral("20"));
    a->raise();
    // The marking is run again so that the new area takes part in it.
    m_p.seats.markActive();
    m_p.layout.schedulePlayAreaCheck();
}

void WindowObserver::seatAreaChanged(qint16 seat)
{
    m_p.seats.place(seat);
    m_p.layout.schedulePlayAreaCheck();
}

void WindowObserver::seatUnloaded(qint16 seat)
{
    // A seat without an area leaves the table as it is, so no check is scheduled either.
    if (!m_p.seats.seat(seat))
        return;
    m_p.seats.remove(seat);
    m_p.layout.schedulePlayAreaCheck();
}

void WindowObserver::seatRenamed(qint16 seat)
{
    m_p.seats.refreshName(seat);
    m_p.layout.schedulePlayAreaCheck();
}

void WindowObserver::activeSeat(qint16)
{
    m_p.seats.markActive();
}

void WindowObserver::seatBarChanged(qint16 seat)
{
    m_p.seats.refreshName(seat);
}

void WindowObserver::phase(qint16 index)
{
    // Without the blocker, setting the index would emit the box's change signals, and a phase told
    // by the session would look like one the user chose. It holds until the method returns.
    const QSignalBlocker block(m_p.panel.phase());
    m_p.panel.phase()->setCurrentIndex(index);
}

void WindowObserver::combat(qint16 index)
{
    const QSignalBlocker block(m_p.panel.combat());
    m_p.panel.combat()->setCurrentIndex(index);
    // With the box's signals held back, the player controls learn the index through this direct
    // call.
    if (PlayerControls* controls = m_p.parts.playerControls())
        controls->combatShown(index);
}

void WindowObserver::status(const QString& text)
{
    m_p.panel.status()->setText(text);
    m_p.panel.status()->setCursorPosition(0); // the start of a long status shows
    // The caption is not made from this text: the layout asks the session control for the status
    // itself.
    m_p.layout.updateStatusCaption();
    m_p.serverMenu.refresh(); // hosting or the connection changed
}

void WindowObserver::lifeShown(qint16 seat, const QString& life)
{
    m_p.seats.setLife(seat, life);
}

void WindowObserver::cardEntered(qint32 cardNumber)
{
    if (cards::PlayCards* cards = m_p.parts.playCards())
        cards->entered(cardNumber);
}

void WindowObserver::cardLeft(qint32 cardNumber)
{
    if (cards::PlayCards* cards = m_p.parts.playCards())
        cards->left(cardNumber);
}

void WindowObserver::cardMoved(qint32 cardNumber)
{
    if (cards::PlayCards* cards = m_p.parts.playCards())
        cards->moved(cardNumber);
}

void WindowObserver::cardRefreshed(qint32 cardNumber)
{
    if (cards::PlayCards* cards = m_p.parts.playCards())
        cards->refreshed(cardNumber);
}

void WindowObserver::cardStateChanged(qint32 cardNumber, qint16 oldState, qint16 newState)
{
    if (cards::PlayCards* cards = m_p.parts.playCards())
        cards->stateChanged(cardNumber, oldState, newState);
}

void WindowObserver::markAll()
{
    if (cards::PlayCards* cards = m_p.parts.playCards())
        cards->markAll();
}

} // namespace tavik::table
