/*
 * Turns mouse and key events on the watched seats' piles and hand lists into table actions. One
 * event filter serves all areas: it finds which area and pile an event came from, and the rules in
 * core decide what may be shown or done. The results go to the big card view, the zone menu or the
 * callbacks in Parts. An area must be passed to watch before its events count.
 */
#include "table/PileEvents.h"

#include "table/SeatArea.h"
#include "table/ZoneMenu.h"
#include "table/cards/BigCardView.h"
#include "table/core/PileRules.h"

#include "session/apply/TableCore.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>

namespace tavik::table {

using session::view::ZoneKind;

namespace {

constexpr std::array<ZoneKind, 5> kPiles{ZoneKind::Graveyard, ZoneKind::Library, ZoneKind::Removed,
                                         ZoneKind::TempStack, ZoneKind::Sideboard};

} // namespace

PileEvents::PileEvents(const Parts& parts, QObject* parent)
    : QObject(parent)
    , m_p(parts)
{
}

void PileEvents::watch(SeatArea* area)
{
    // Watching an area twice would connect its itemClicked twice and handle each click double.
    if (m_watched.contains(area))
        return;
    m_watched.append(area);
    // The address is dropped when the area dies, since the filter and areaOf walk this list and
    // use every entry.
    QObject::connect(area, &QObject::destroyed, this, [this, area] { m_watched.removeAll(area); });
    for (ZoneKind k : kPiles) {
        QLabel* pile = area->pile(k);
        // The pointer over a pile shows its top card without a button held.
        pile->setMouseTracking(true);
        pile->installEventFilter(this);
    }
    QListWidget* hand = area->hand();
    // The user's selection only: a click on a row, or a key moving it. The window's own refill of
    // the list (a card drawn) moves the current row too and shows nothing.
    hand->viewport()->installEventFilter(this);
    // Mouse events arrive at the list's viewport and keys at the list itself, so both need the
    // filter.
    hand->installEventFilter(this);
    const qint16 seat = area->seat();
    QObject::connect(hand, &QListWidget::itemClicked, this,
                     [this, seat, hand](QListWidgetItem* item) { handClicked(seat, hand->row(item)); });
}

SeatArea* PileEvents::areaOf(qint16 seat) const
{
    for (SeatArea* a : m_watched)
        if (a->seat() == seat)
            return a;
    return nullptr;
}

bool PileEvents::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // By the time the key is released the list has handled the press, so currentRow is already the
    // new row.
    if (type == QEvent::KeyRelease) {
        for (SeatArea* a : m_watched)
            if (watched == a->hand())
                handClicked(a->seat(), a->hand()->currentRow());
        return QObject::eventFilter(watched, event);
    }
    if (type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return QObject::eventFilter(watched, event);
    for (SeatArea* a : m_watched) {
        if (watched == a->hand()->viewport()) {
            if (type == QEvent::MouseButtonDblClick)
                handDoubleClicked(a->seat(), a->hand()->currentRow());
            // Returning false lets the list go on with its own handling of the event.
            return false;
        }
        for (ZoneKind k : kPiles) {
            if (watched != a->pile(k))
                continue;
            if (type == QEvent::MouseButtonDblClick)
                pileDoubleClicked(a->seat(), k);
            else
                pilePointerMoved(a->seat(), k);
            return false;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PileEvents::pileDoubleClicked(qint16 seat, ZoneKind kind)
{
    const core::PileDoubleClick d = core::pileDoubleClick(m_p.core, seat, kind);
    if (!d.message.isEmpty() && m_p.execute)
        m_p.execute(d.message);
    if (d.reg)
        m_p.ui.menus[QStringLiteral("deck")] = *d.reg;
    if (d.show)
        m_p.zoneMenu.runShowEntry();
}

void PileEvents::pilePointerMoved(qint16 seat, ZoneKind kind)
{
    if (const auto id = core::pileTopCardShown(m_p.core, seat, kind))
        m_p.bigCard.show(*id);
    // This is reset on every move over a pile, whether or not a card was shown.
    m_p.ui.hoverCard = 0;
}

void PileEvents::handClicked(qint16 seat, int row)
{
    if (const auto id = core::handCardShown(m_p.core, seat, row))
        m_p.bigCard.show(*id);
}

void PileEvents::handDoubleClicked(qint16 seat, int row)
{
    if (const auto id = core::handCardShown(m_p.core, seat, row); id && m_p.showInfo)
        m_p.showInfo(*id);
}

void PileEvents::showCardEntry(const core::MenuRegister& reg)
{
    const core::ShowCardEntry e = core::showCardEntry(m_p.core, reg);
    if (e.handSeat) {
        const SeatArea* area = areaOf(*e.handSeat);
        // The entry acts like a double click on the hand's current row; a seat that isn't watched
        // passes row -1.
        handDoubleClicked(*e.handSeat, area ? area->hand()->currentRow() : -1);
    } else if (e.cardId && m_p.showInfo) {
        m_p.showInfo(*e.cardId);
    }
}

} // namespace tavik::table
