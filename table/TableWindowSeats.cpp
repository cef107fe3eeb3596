// The seat areas of the table window: made, placed, named and coloured from the model; piles,
// count labels and hand lists redrawn from the zones.

#include "table/PlayerMenu.h"
#include "table/PlayerControls.h"
#include "table/SeatArea.h"
#include "table/dialogs/ServerMenu.h"
#include "table/ZoneMenu.h"
#include "table/ZoneViewer.h"
#include "table/TableWindow.h"
#include "table/PileEvents.h"

#include "table/cards/TableDrops.h"
#include "table/core/SeatRules.h"
#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"

#include "foundation/startup/SettingValue.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

namespace tavik::table {

using session::view::ZoneKind;

namespace {

// 0x00BBGGRR to a colour.
QColor fromBgr(int bgr)
{
    // Red sits in the lowest byte, the reverse of Qt's own order: 0x00FF8000 gives red 0, green
    // 128, blue 255.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Fills the palette's background and picks a text colour that stays readable on it. Lightness is
// the mean of the strongest and weakest channel, so a grey of 200 gets black text, while pure
// yellow, at about 127, gets white.
void paintBack(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::WindowText, c.lightness() > 140 ? Qt::black : Qt::white);
    w->setPalette(p);
}

// The zones drawn as a pile picture. The hand is left out because it has a list instead, filled by
// refreshHand.
constexpr std::array<ZoneKind, 5> kPiles{ZoneKind::Graveyard, ZoneKind::Library, ZoneKind::Removed,
                                         ZoneKind::TempStack, ZoneKind::Sideboard};

} // namespace

// Returns the seat's area, making it on the first call only, so it can be called repeatedly. A new
// area is announced to those helpers that exist at this moment; a helper made later has to watch
// the existing areas itself, as bindPlayerMenu does.
SeatArea* TableWindow::ensureSeatArea(qint16 seat)
{
    if (SeatArea* a = m_seats.value(seat))
        return a;
    auto* a = new SeatArea(seat, m_area);
    m_seats.insert(seat, a);
    if (m_zoneMenu)
        m_zoneMenu->watch(a);
    if (m_drops)
        m_drops->watchSeat(a);
    if (m_playerMenu)
        m_playerMenu->watch(a);
    if (m_pileEvents)
        m_pileEvents->watch(a);
    if (m_controls)
        m_controls->watch(a);
    if (m_screen.scaled) {
        const QFont f(QStringLiteral("DejaVu Sans"), m_screenPixels.width() > 900 ? 7 : 6);
        a->hand()->setFont(f);
    }
    // The count labels start at 0.
    using foundation::TextId;
    // Paired by index with the zones array below, so both must keep the same order: 5020, third
    // here, is the caption of the hand, also third there.
    const std::array<TextId, 6> ids{TextId(5023), TextId(5022), TextId(5020), TextId(5019), TextId(5021), TextId(5018)};
    const std::array<ZoneKind, 6> zones{ZoneKind::Graveyard, ZoneKind::Library, ZoneKind::Hand,
                                        ZoneKind::Removed,   ZoneKind::TempStack, ZoneKind::Sideboard};
    for (size_t i = 0; i < zones.size(); ++i)
        a->countLabel(zones[i])->setText(m_context.texts.text(ids[i]) + QStringLiteral(" 0"));
    // Only the picture is set here; the "shows" property that viewJson reads comes with the first
    // refreshZone.
    for (ZoneKind z : kPiles)
        a->pile(z)->setPixmap(m_smallBacks[0]);
    a->life()->setText(QStringLiteral("20"));
    return a;
}

// Moves and sizes the area from the model's values, which seatAreaRect turns into a rectangle for
// the current screen. A seat that has an area but no player in the model is hidden.
void TableWindow::placeSeatArea(qint16 seat)
{
    SeatArea* a = m_seats.value(seat);
    if (!a || !m_session)
        return;
    const session::model::PlayerSeat* p = m_session->table.Player(seat);
    if (!p) {
        a->hide();
        return;
    }
    a->setGeometry(core::seatAreaRect(p->Left, p->Top, p->AreaWidth, p->AreaHeight, m_screen));
    a->layoutChildren(p->AreaWidth, m_screen);
    a->setVisible(p->AreaVisible);
}

// Redraws the caption and both colours: the backing takes the player's own colour, the bar itself
// the colour that nameBarColor derives from the table.
void TableWindow::refreshSeatName(qint16 seat)
{
    SeatArea* a = m_seats.value(seat);
    if (!a || !m_session)
        return;
    const session::model::PlayerSeat* p = m_session->table.Player(seat);
    if (!p)
        return;
    a->name()->setText(core::seatNameCaption(m_session->table, seat, hosting(),
                                             [this](int c) { return isLiveConnection(c); }));
    paintBack(a->nameBack(), fromBgr(p->Color));
    paintBack(a->name(), fromBgr(core::nameBarColor(m_session->table, seat)));
    // Keeps the name above its siblings in the seat area and the background below the window's
    // other children.
    a->name()->raise();
    m_background->lower();
}

void TableWindow::markActivePlayer()
{
    if (!m_session)
        return;
    // All bars are repainted, since a change of the active seat affects the bar that loses the
    // mark as well as the one that gains it.
    for (SeatArea* a : std::as_const(m_seats)) {
        // An area can outlast its player, as seat 0's does after seatUnloaded.
        if (m_session->table.Player(a->seat()))
            paintBack(a->name(), fromBgr(core::nameBarColor(m_session->table, a->seat())));
    }
}

QPixmap TableWindow::cardPixmap(qint32 cardNumber, QSize size) const
{
    // Without a session, or for a number the table does not know, the card back is returned, so
    // callers get a picture in either case.
    const auto card = m_session ? m_session->table.GetCardByNumber(cardNumber) : nullptr;
    if (!card)
        return m_smallBacks[0];
    return QPixmap::fromImage(cardImage(card->GetID(), size, nullptr));
}

void TableWindow::showBigCard(qint32 cardNumber)
{
    m_bigCard->setPixmap(cardPixmap(cardNumber, m_bigCard->size()));
    // The number is kept as a property such as "card:12", because the pixmap cannot tell viewJson
    // which card it shows.
    m_bigCard->setProperty("shows", QStringLiteral("card:") + QString::number(cardNumber));
}

// Redraws the count and the pile picture of one zone. With followBigCard set, a visible top card
// is also shown in the big card view; refreshSeat passes false so that redrawing a whole seat
// leaves that view alone.
void TableWindow::refreshZone(qint16 seat, ZoneKind kind, bool followBigCard)
{
    SeatArea* a = m_seats.value(seat);
    if (!a || !m_session)
        return;
    const auto zone = m_session->core.zone(seat, kind);
    if (!zone)
        return;
    // The hand has a count label but no pile picture, so it ends here.
    if (kind == ZoneKind::Hand) {
        a->countLabel(kind)->setText(m_context.texts.text(foundation::TextId(5020)) + QLatin1Char(' ') + QString::number(zone->GetCount()));
        return;
    }
    a->countLabel(kind)->setText(core::countCaption(*zone));
    QLabel* pile = a->pile(kind);
    const core::PilePicture pic = core::pilePicture(m_session->table, seat, *zone, kind == ZoneKind::Library,
                                                    m_session->core.settings.AvatarsEnabled);
    switch (pic.shows) {
    case core::PileShows::TopCard:
        // A pile without a size yet borrows the size of the card back, so the card is not drawn
        // into an empty rectangle.
        pile->setPixmap(cardPixmap(pic.cardNumber, pile->size().isEmpty() ? m_smallBacks[0].size() : pile->size()));
        pile->setProperty("shows", QStringLiteral("card:") + QString::number(pic.cardNumber));
        if (followBigCard)
            showBigCard(pic.cardNumber);
        break;
    case core::PileShows::Avatar: {
        QImage avatar;
        avatar.loadFromData(m_session->table.Player(pic.avatarSeat)->Picture);
        // Bytes that do not decode leave a null image, and the card back stands in for it.
        pile->setPixmap(avatar.isNull() ? m_smallBacks[0] : QPixmap::fromImage(avatar));
        pile->setProperty("shows", QStringLiteral("avatar:") + QString::number(pic.avatarSeat));
        break;
    }
    case core::PileShows::Back:
        pile->setPixmap(m_smallBacks[0]);
        pile->setProperty("shows", QStringLiteral("back"));
        break;
    }
}

// Rebuilds the hand list from scratch, which loses the selection, so the caller names the row to
// select; -1 or a row past the end selects nothing.
void TableWindow::refreshHand(qint16 seat, int selectRow)
{
    SeatArea* a = m_seats.value(seat);
    if (!a || !m_session)
        return;
    QListWidget* list = a->hand();
    list->clear();
    for (const session::apply::HandItem& item : m_session->core.handList(seat)) {
        const auto card = m_session->table.GetCardByNumber(item.cardNumber);
        // The tab separates casting cost from title. A card that is unknown or not face up has an
        // empty cost before the tab and the plain word "Card" after it.
        QString text = QStringLiteral("\tCard");
        if (card && item.faceShown)
            text = m_session->core.castingCost(*card) + QLatin1Char('\t') + m_session->core.GetCardTitle(*card);
        list->addItem(text);
    }
    if (selectRow >= 0 && selectRow < list->count())
        list->setCurrentRow(selectRow);
    // Brings the count label in line with the new list.
    refreshZone(seat, ZoneKind::Hand, false);
}

void TableWindow::refreshSeat(qint16 seat)
{
    placeSeatArea(seat);
    refreshSeatName(seat);
    for (ZoneKind z : kPiles)
        refreshZone(seat, z, false);
    refreshHand(seat, 0);
    if (const session::model::PlayerSeat* p = m_session ? m_session->table.Player(seat) : nullptr)
        m_seats.value(seat)->life()->setText(p->Life);
}

// Observer --------------------------------------------------------------------------------------

void TableWindow::zoneChanged(const session::view::ZoneEvent& e)
{
    using session::view::ZoneChange;
    if (m_viewer)
        m_viewer->zoneChanged(e);
    if (e.zone == ZoneKind::Hand) {
        // A pushed card is selected at its place; a rebuilt list selects its first item.
        const int row = e.change == ZoneChange::Push ? e.position - 1 : (e.change == ZoneChange::Rebuild ? 0 : -1);
        // Positions count from 1 and rows from 0, so a push at position 3 selects row 2.
        refreshHand(e.seat, row);
        return;
    }
    // A refresh moves the big card view along; a pop or a change of rights does not.
    refreshZone(e.seat, e.zone, e.change == ZoneChange::Push || e.change == ZoneChange::Rebuild);
}

// The area must exist before refreshSeat, which looks it up and writes into it. The life label
// ends at 20, replacing the text refreshSeat took from the model.
void TableWindow::seatLoaded(qint16 seat)
{
    SeatArea* a = ensureSeatArea(seat);
    refreshSeat(seat);
    a->life()->setText(QStringLiteral("20"));
    a->raise();
    markActivePlayer();
    schedulePlayAreaCheck();
}

void TableWindow::seatAreaChanged(qint16 seat)
{
    if (m_seats.contains(seat))
        placeSeatArea(seat);
    schedulePlayAreaCheck();
}

void TableWindow::seatUnloaded(qint16 seat)
{
    SeatArea* a = m_seats.value(seat);
    if (!a)
        return;
    if (seat == 0) {
        // Seat 0's area belongs to the window: hidden, never destroyed.
        a->hide();
    } else {
        // Out of the map before it is deleted, so no later lookup can return the dead pointer.
        m_seats.remove(seat);
        delete a;
    }
    schedulePlayAreaCheck();
}

void TableWindow::seatRenamed(qint16 seat)
{
    if (m_seats.contains(seat))
        refreshSeatName(seat);
    schedulePlayAreaCheck();
}

void TableWindow::activeSeat(qint16)
{
    markActivePlayer();
}

void TableWindow::seatBarChanged(qint16 seat)
{
    refreshSeatName(seat);
}

void TableWindow::phase(qint16 index)
{
    // Setting the index from the model must not emit the combo box's change signal, or it would
    // pass for a choice by the user.
    const QSignalBlocker block(m_phase);
    m_phase->setCurrentIndex(index);
}

void TableWindow::combat(qint16 index)
{
    const QSignalBlocker block(m_combat);
    m_combat->setCurrentIndex(index);
    // The blocked signal tells nobody about the change, so the controls are informed directly.
    if (m_controls)
        m_controls->combatShown(index);
}

void TableWindow::status(const QString& text)
{
    m_status->setText(text);
    m_status->setCursorPosition(0); // the start of a long status shows
    updateStatusCaption();
    m_serverMenu->refresh(); // hosting or the connection changed
}

// Changes the label only, not the model; a seat without an area is skipped.
void TableWindow::lifeShown(qint16 seat, const QString& life)
{
    if (SeatArea* a = m_seats.value(seat))
        a->life()->setText(life);
}

void TableWindow::tableLog(const session::view::TableLogLine& line)
{
    addText(line.text, line.playSound, line.origin);
}

} // namespace tavik::table
