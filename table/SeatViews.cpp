/*
 * Keeps a map from seat number to SeatArea and redraws those areas from the session's table.
 * ensure() makes an area and announces it through made; place, refreshName, refreshZone and
 * refreshHand then each copy one aspect of the model into it, and refresh runs them all for one
 * seat. Data flows one way, from model to widgets, and these methods do nothing when the seat has
 * no area or there is no session. viewJson reads the widgets back, so it reports what is shown and
 * not what the model holds.
 */
#include "table/SeatViews.h"

#include "table/LeftPanel.h"
#include "table/SeatArea.h"
#include "table/TableShared.h"
#include "table/cards/CardBacks.h"
#include "table/cards/CardFaces.h"
#include "table/core/SeatRules.h"
#include "table/core/TableLayout.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"

#include "foundation/AppContext.h"
#include "foundation/ScreenScale.h"

#include <QJsonObject>
#include <QLabel>
#include <QListWidget>

namespace tavik::table {

using session::view::ZoneKind;

namespace {

// 0x00BBGGRR to a colour.
QColor fromBgr(int bgr)
{
    // Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The text colour follows the background's lightness (0 to 255): a grey of 200 gets black text,
// pure red at 127 gets white. The background shows only on labels that fill themselves, as the
// name and its strip are set to do in SeatArea.
void paintBack(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::WindowText, c.lightness() > 140 ? Qt::black : Qt::white);
    w->setPalette(p);
}

QJsonArray rectJson(const QRect& r)
{
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

// Hand is left out because SeatArea::pile returns null for it, and ensure() uses the result
// unchecked.
constexpr std::array<ZoneKind, 5> kPiles{ZoneKind::Graveyard, ZoneKind::Library, ZoneKind::Removed,
                                         ZoneKind::TempStack, ZoneKind::Sideboard};

} // namespace

SeatViews::SeatViews(const Parts& parts, QObject* parent) : QObject(parent), m_p(parts) {}

void SeatViews::watch(QObject* context, const std::function<void(SeatArea*)>& watcher)
{
    // Areas made earlier have already sent their signal, so they are handed over here; the
    // connection covers later ones. Each call adds a connection, which ends when context is
    // destroyed, so a part that is replaced must pass itself or something that dies with it.
    for (SeatArea* a : std::as_const(m_seats))
        watcher(a);
    QObject::connect(this, &SeatViews::made, context, watcher);
}

SeatArea* SeatViews::ensure(qint16 seat)
{
    // An area that exists is returned as it stands: it is neither reset nor shown again if it was
    // hidden.
    if (SeatArea* a = m_seats.value(seat))
        return a;
    auto* a = new SeatArea(seat, m_p.area);
    m_seats.insert(seat, a);
    if (const auto font = m_p.shared.handFont())
        a->hand()->setFont(*font);
    // The count labels start at 0.
    using foundation::TextId;
    const std::array<TextId, 6> ids{TextId(5023), TextId(5022), TextId(5020), TextId(5019), TextId(5021), TextId(5018)};
    // Paired with ids by position, so the two arrays must be changed together. Hand's 5020 is the
    // same text refreshZone puts before the hand count.
    const std::array<ZoneKind, 6> zones{ZoneKind::Graveyard, ZoneKind::Library, ZoneKind::Hand,
                                        ZoneKind::Removed,   ZoneKind::TempStack, ZoneKind::Sideboard};
    for (size_t i = 0; i < zones.size(); ++i)
        a->countLabel(zones[i])->setText(m_p.shared.context.texts.text(ids[i]) + QStringLiteral(" 0"));
    for (ZoneKind z : kPiles)
        a->pile(z)->setPixmap(m_p.backs.small()[0]);
    // A starting text only; refresh() replaces it with the player's own life.
    a->life()->setText(QStringLiteral("20"));
    // Sent last, so that watchers get an area that is filled in and can already be found in the
    // map.
    Q_EMIT made(a);
    return a;
}

void SeatViews::remove(qint16 seat)
{
    SeatArea* a = m_seats.value(seat);
    if (!a)
        return;
    if (seat == 0) {
        a->hide();
        return;
    }
    // Out of the map before it is deleted, so that a lookup during the destruction can't return a
    // dying area.
    m_seats.remove(seat);
    delete a;
}

void SeatViews::place(qint16 seat)
{
    SeatArea* a = m_seats.value(seat);
    if (!a || !m_p.shared.session)
        return;
    const session::model::PlayerSeat* p = m_p.shared.session->table.Player(seat);
    // An area can outlast its player, as seat 0's does; with no one in the seat it is hidden and
    // keeps its old place.
    if (!p) {
        a->hide();
        return;
    }
    // The frame and its children are both sized from AreaWidth on the same screen scale, so they
    // must be set together or the children would no longer fit.
    a->setGeometry(core::seatAreaRect(p->Left, p->Top, p->AreaWidth, p->AreaHeight, m_p.shared.screen));
    a->layoutChildren(p->AreaWidth, m_p.shared.screen);
    a->setVisible(p->AreaVisible);
}

void SeatViews::placeAll()
{
    for (SeatArea* a : std::as_const(m_seats))
        place(a->seat());
}

void SeatViews::refreshName(qint16 seat)
{
    SeatArea* a = m_seats.value(seat);
    if (!a || !m_p.shared.session)
        return;
    const session::model::TableState& table = m_p.shared.session->table;
    const session::model::PlayerSeat* p = table.Player(seat);
    if (!p)
        return;
    const foundation::TableServices& services = m_p.shared.services();
    a->name()->setText(core::seatNameCaption(table, seat, services.isHosting(),
                                             [&services](int c) { return services.isLiveConnection(c); }));
    // The strip takes the player's own colour, while the name bar's is worked out from the table
    // and can change without it; markActive repaints only the bar.
    paintBack(a->nameBack(), fromBgr(p->Color));
    paintBack(a->name(), fromBgr(core::nameBarColor(table, seat)));
    // Raising the name puts it last in its area's stackingOrder(). The background is then sent
    // below its own siblings.
    a->name()->raise();
    m_p.background->lower();
}

void SeatViews::markActive()
{
    if (!m_p.shared.session)
        return;
    const session::model::TableState& table = m_p.shared.session->table;
    // Every seat is repainted, not just one, because the seat that stops being marked needs its
    // bar changed too.
    for (SeatArea* a : std::as_const(m_seats)) {
        if (table.Player(a->seat()))
            paintBack(a->name(), fromBgr(core::nameBarColor(table, a->seat())));
    }
}

// Takes a card's number on the table, not its ID: the number finds the card, and the card's ID
// finds the face. With no session or no such card the first small back is returned, so callers get
// a picture either way.
QPixmap SeatViews::cardPixmap(qint32 cardNumber, QSize size) const
{
    const auto card = m_p.shared.session ? m_p.shared.session->table.GetCardByNumber(cardNumber) : nullptr;
    if (!card)
        return m_p.backs.small()[0];
    return QPixmap::fromImage(m_p.faces.face(card->GetID(), size, nullptr));
}

void SeatViews::showBigCard(qint32 cardNumber)
{
    QLabel* big = m_p.panel.bigCard();
    big->setPixmap(cardPixmap(cardNumber, big->size()));
    big->setProperty("shows", QStringLiteral("card:") + QString::number(cardNumber));
}

void SeatViews::refreshZone(qint16 seat, ZoneKind kind, bool followBigCard)
{
    SeatArea* a = m_seats.value(seat);
    if (!a || !m_p.shared.session)
        return;
    const TableSession& s = *m_p.shared.session;
    const auto zone = s.core.zone(seat, kind);
    if (!zone)
        return;
    // Only the count is set here, as the hand has no pile; the rows are refreshHand's work.
    if (kind == ZoneKind::Hand) {
        a->countLabel(kind)->setText(m_p.shared.context.texts.text(foundation::TextId(5020)) + QLatin1Char(' ')
                                     + QString::number(zone->GetCount()));
        return;
    }
    a->countLabel(kind)->setText(core::countCaption(*zone));
    QLabel* pile = a->pile(kind);
    const std::array<QPixmap, 4>& backs = m_p.backs.small();
    const core::PilePicture pic =
        core::pilePicture(s.table, seat, *zone, kind == ZoneKind::Library, s.core.settings.AvatarsEnabled);
    switch (pic.shows) {
    case core::PileShows::TopCard:
        // Before the first layout the pile may have no size, and a face can't be drawn for an
        // empty one, so the back's size stands in. The label scales the picture to fit later.
        pile->setPixmap(cardPixmap(pic.cardNumber, pile->size().isEmpty() ? backs[0].size() : pile->size()));
        pile->setProperty("shows", QStringLiteral("card:") + QString::number(pic.cardNumber));
        if (followBigCard)
            showBigCard(pic.cardNumber);
        break;
    case core::PileShows::Avatar: {
        QImage avatar;
        // Bytes that don't decode leave the image null, and the pile then shows a back.
        avatar.loadFromData(s.table.Player(pic.avatarSeat)->Picture);
        pile->setPixmap(avatar.isNull() ? backs[0] : QPixmap::fromImage(avatar));
        pile->setProperty("shows", QStringLiteral("avatar:") + QString::number(pic.avatarSeat));
        break;
    }
    case core::PileShows::Back:
        pile->setPixmap(backs[0]);
        pile->setProperty("shows", QStringLiteral("back"));
        break;
    }
}

void SeatViews::refreshHand(qint16 seat, int selectRow)
{
    SeatArea* a = m_seats.value(seat);
    if (!a || !m_p.shared.session)
        return;
    const TableSession& s = *m_p.shared.session;
    QListWidget* list = a->hand();
    list->clear();
    // A card that is unknown or not to be seen still gets a row, with nothing before the tab where
    // the casting cost would be. Rows therefore match handList one for one.
    for (const session::apply::HandItem& item : s.core.handList(seat)) {
        const auto card = s.table.GetCardByNumber(item.cardNumber);
        QString text = QStringLiteral("\tCard");
        if (card && item.faceShown)
            text = s.core.castingCost(*card) + QLatin1Char('\t') + s.core.GetCardTitle(*card);
        list->addItem(text);
    }
    // With three cards, rows 0 to 2 can be selected; -1 or 3 selects nothing here. An empty hand
    // is covered by the same test.
    if (selectRow >= 0 && selectRow < list->count())
        list->setCurrentRow(selectRow);
    refreshZone(seat, ZoneKind::Hand, false);
}

void SeatViews::refresh(qint16 seat)
{
    // Placing comes first because refreshZone asks for faces at the pile's size, which the layout
    // sets.
    place(seat);
    refreshName(seat);
    for (ZoneKind z : kPiles)
        refreshZone(seat, z, false);
    refreshHand(seat, 0);
    if (const session::model::PlayerSeat* p = m_p.shared.session ? m_p.shared.session->table.Player(seat) : nullptr)
        m_seats.value(seat)->life()->setText(p->Life);
}

// Changes the label alone; the model isn't touched, and a seat without an area is ignored.
void SeatViews::setLife(qint16 seat, const QString& life)
{
    if (SeatArea* a = m_seats.value(seat))
        a->life()->setText(life);
}

void SeatViews::setHandFonts()
{
    // With no font to apply, the lists keep the one they have. ensure() makes the same test for
    // areas made later.
    if (const auto font = m_p.shared.handFont()) {
        for (SeatArea* a : std::as_const(m_seats))
            a->hand()->setFont(*font);
    }
}

QJsonArray SeatViews::viewJson() const
{
    QJsonArray seats;
    // QMap runs in key order, so the seats come out in ascending number.
    for (auto it = m_seats.cbegin(); it != m_seats.cend(); ++it) {
        const SeatArea* a = it.value();
        QJsonObject s;
        s.insert(QStringLiteral("seat"), a->seat());
        s.insert(QStringLiteral("visible"), a->isVisible());
        s.insert(QStringLiteral("rect"), rectJson(a->geometry()));
        s.insert(QStringLiteral("name"), a->name()->text());
        s.insert(QStringLiteral("nameBar"), a->name()->palette().color(QPalette::Window).name());
        s.insert(QStringLiteral("life"), a->life()->text());
        s.insert(QStringLiteral("children"), QJsonArray::fromStringList(a->stackingOrder()));
        QJsonObject labels;
        QJsonObject piles;
        for (const core::SeatChild c : core::seatCreationOrder()) {
            const QWidget* w = a->child(c);
            // The cast gives null for the hand list and the two buttons, which drops them here.
            // Labels with a "shows" property are piles and report that; the others, name and life
            // among them, report their text.
            if (const auto* l = qobject_cast<const QLabel*>(w)) {
                if (l->property("shows").isValid())
                    piles.insert(w->objectName(), l->property("shows").toString());
                else
                    labels.insert(w->objectName(), l->text());
            }
        }
        s.insert(QStringLiteral("labels"), labels);
        s.insert(QStringLiteral("piles"), piles);
        QJsonArray hand;
        for (int i = 0; i < a->hand()->count(); ++i)
            hand.append(a->hand()->item(i)->text());
        s.insert(QStringLiteral("hand"), hand);
        seats.append(s);
    }
    return seats;
}

} // namespace tavik::table
