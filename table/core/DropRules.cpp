/*
 * Turns a finished drag into an outcome: text messages to send plus the side effects around them,
 * without changing the table itself. A snapshot of the cards in play is taken first, then one of
 * three drop functions runs, for the table, for a seat's zone, or for the dealer panel. The latter
 * two pass a dragged seat area on to the table function once the point is in window twips. Refused
 * drops return an outcome with nothing set.
 */
#include "table/core/DropRules.h"

#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"

#include "foundation/ScreenScale.h"

namespace tavik::table::core {

namespace {

QString num(qint64 v)
{
    return QString::number(v);
}

// Without a screen the twips are only rounded, not scaled.
int toVirtual(const DropTable& t, double twips)
{
    return t.screen ? t.screen->screenToVirtual(twips) : foundation::roundHalfEven(twips);
}

// "X=..;Y=.." of a card's centre at the corner p (twips).
QString centreFields(const DropTable& t, QPointF p)
{
    const QPoint c = dropCentre(t, p);
    return QStringLiteral("X=%1;Y=%2").arg(c.x()).arg(c.y());
}

// The viewer's card into zone `targetWord` (or PLAY) with its centre at p. A partial view gives
// up a card: counted down before the message and hidden at 0, unloaded after it. A player's zone
// keeps the card with the viewer's seat, whichever seat's pile took the drop; a dealer deck is
// the local seat's.
void viewerDrop(DropOutcome& o, const DragSession& s, const QString& targetWord, QPointF p, const DropTable& t)
{
    // A partial view of 3 cards reports 2 left; one of 1 card reports 0 and hides. For a whole
    // zone the count stays unset, which also keeps the viewer from being unloaded below.
    const ViewerSnapshot& v = s.viewer;
    if (isPartialView(v)) {
        o.viewerDeckCount = v.deckCount - 1;
        o.hideViewer = *o.viewerDeckCount == 0;
    }
    const QString sp = num(t.localSeat);
    // The multi-argument arg() fills all place markers in one pass, so a percent sign inside a
    // zone word is not taken for a marker.
    if (v.dealerDeck)
        o.messages.append(QStringLiteral("=DEALER;SP=%1;DC=M;F=%2;T=%3;P=%1;S=%2;I=%4;%5;B=%6")
                              .arg(sp, num(*v.dealerDeck), targetWord, num(v.row), centreFields(t, p), s.mods));
    else
        o.messages.append(QStringLiteral("=M;SP=%1;P=%2;F=%3;T=%4;S=%2;I=%5;%6;B=%7")
                              .arg(sp, num(v.seat), viewerZoneWord(v.zoneName), targetWord, num(v.row),
                                   centreFields(t, p), s.mods));
    o.unloadViewer = o.viewerDeckCount && *o.viewerDeckCount == 0;
}

} // namespace

QPoint dropCentre(const DropTable& t, QPointF corner)
{
    // Half the card is added while still in twips, so rounding happens once, on the final centre.
    return {toVirtual(t, corner.x() + t.cardWidth / 2), toVirtual(t, corner.y() + t.cardHeight / 2)};
}

// The pointer leads into the cards list and is good only while that list is neither changed nor
// destroyed. An unknown number gives null, which callers must test.
const DropCard* DropTable::card(qint32 number) const
{
    for (const DropCard& c : cards)
        if (c.number == number)
            return &c;
    return nullptr;
}

int DropTable::cardsSelected() const
{
    int n = 0;
    for (const DropCard& c : cards)
        n += c.selected ? 1 : 0;
    return n;
}

// The result keeps a reference to the core inside hasControl and a pointer to its screen, so it
// must not outlive the core. The card data is copied and does not follow later moves.
DropTable dropTable(const session::apply::TableCore& core, bool snap)
{
    DropTable t;
    t.localSeat = core.table.LocalSeat;
    t.hasControl = [&core](qint64 seat) { return core.HasControl(seat); };
    for (const auto& [number, card] : core.table.Cards.All())
        if (card && card->InPlay && number != 0)
            t.cards.append({number, card->GetPlayerIndex(), card->Left, card->Top, card->Selected});
    // Must be set before the two sizes below, which dereference it.
    t.screen = &core.table.Screen();
    t.cardWidth = pxToTwips(virtualToPx(core.metrics.cardWidth(), *t.screen));
    t.cardHeight = pxToTwips(virtualToPx(core.metrics.cardHeight(), *t.screen));
    t.snap = snap;
    return t;
}

QString viewerZoneWord(const QString& displayName)
{
    // Upper-casing alone would give "REM.", not the word REMOVED; other names just change case, as
    // "Graveyard" to "GRAVEYARD".
    if (displayName == u"Rem.")
        return QStringLiteral("REMOVED");
    return displayName.toUpper();
}

DropOutcome dropOnTable(const DragSession& s, QPointF at, const DropTable& t)
{
    DropOutcome o;
    o.closeHover = true;
    // Finds the top-left corner of what was dropped. Seat areas and the dealer panel recorded
    // their grab in twips, so it comes off unscaled; other grabs are in pixels. With snap on
    // nothing is taken off for those, since dropPoint has already removed the grab on the targets
    // that snap.
    QPointF p = at;
    if (s.kind == DragKind::SeatArea || s.kind == DragKind::DealerPanel)
        p -= s.grab;
    else if (!t.snap)
        p -= s.grab * kTwipsPerPixel;
    // The corner serves things already on the table, which are moved by their top-left; cards
    // entering play send their centre instead.
    const int vx = toVirtual(t, p.x());
    const int vy = toVirtual(t, p.y());
    const QString corner = QStringLiteral("X=%1;Y=%2").arg(vx).arg(vy);
    const QString sp = num(t.localSeat);
    switch (s.kind) {
    case DragKind::DealerPanel:
        o.messages.append(QStringLiteral("=MOVEDEALER;") + corner);
        break;
    case DragKind::SeatArea:
        o.messages.append(QStringLiteral("=MOVEPLAYER;P=%1;SOURCE=%1;").arg(s.index) + corner);
        break;
    case DragKind::DealerImage:
        o.messages.append(QStringLiteral("=DEALER;SP=%1;DC=M;P=%1;F=%2;T=PLAY;S=1;%3;B=%4")
                              .arg(sp, num(s.index), centreFields(t, p), s.mods));
        break;
    case DragKind::Pile:
        o.messages.append(QStringLiteral("=M;SP=%1;P=%2;F=%3;T=PLAY;S=%2;%4;B=%5")
                              .arg(sp, num(s.index), s.zoneWord, centreFields(t, p), s.mods));
        break;
    case DragKind::Hand:
        // The session counts rows from 0 and the message from 1, so the first card in the hand
        // goes out as I=1.
        o.messages.append(QStringLiteral("=M;SP=%1;P=%2;F=HAND;T=PLAY;S=%2;I=%3;%4;B=%5")
                              .arg(sp, num(s.index), num(s.handRow + 1), centreFields(t, p), s.mods));
        break;
    case DragKind::Viewer:
        viewerDrop(o, s, QStringLiteral("PLAY"), p, t);
        break;
    default: {
        const DropCard* dragged = t.card(s.index);
        // A card that has left the snapshot sends nothing, though the hover text still closes.
        if (!isCardInPlay(s.kind) || !dragged)
            break;
        if (t.hasControl && t.hasControl(dragged->owner))
            o.lastPlayCard = dragged->number;
        // The other selected cards keep their offset from the dragged one; nothing is deselected.
        if (dragged->selected && t.cardsSelected() > 1)
            for (const DropCard& c : t.cards)
                if (c.selected && c.number != dragged->number)
                    o.messages.append(QStringLiteral("=O;P=%1;S=%2;L=%2;X=%3;Y=%4")
                                          .arg(num(dragged->owner), num(c.number), num(vx - dragged->left + c.left),
                                               num(vy - dragged->top + c.top)));
        // Sent after the rest of the selection. If the dragged card was at left 100 and lands at
        // 160, a selected card at 300 was sent to 300 + 60 = 360.
        o.messages.append(QStringLiteral("=O;P=%1;S=%2;L=%2;").arg(num(dragged->owner), num(dragged->number)) + corner);
        break;
    }
    }
    return o;
}

DropOutcome dropOnZone(const DragSession& s, const QString& targetWord, qint16 targetSeat, QPoint pointPx,
                       QPointF targetOriginTwips, const DropTable& t)
{
    DropOutcome o;
    const auto control = [&t](qint64 seat) { return t.hasControl && t.hasControl(seat); };
    // A dealer card dropped on a hand skips the control tests below, so it can be dealt to a seat
    // the local user does not control.
    const bool dealtToHand = targetWord == u"HAND" && s.kind == DragKind::DealerImage;
    const DropCard* dragged = isCardInPlay(s.kind) ? t.card(s.index) : nullptr;
    if (!dealtToHand) {
        // An empty hasControl counts as no control, so the drop is refused.
        if (!control(targetSeat))
            return o;
        if (s.kind == DragKind::Viewer && !control(s.viewer.seat))
            return o;
        if (s.kind == DragKind::Hand && !control(s.index))
            return o;
        // A card in play goes only to its owner's zones.
        if (isCardInPlay(s.kind) && (!dragged || dragged->owner != targetSeat))
            return o;
    }
    const QString sp = num(t.localSeat);
    const QPointF ownPoint = QPointF(pointPx) * kTwipsPerPixel;
    switch (s.kind) {
    case DragKind::Pile:
        // Only the words are compared: a pile dropped on the same zone of another seat sends
        // nothing either.
        if (s.zoneWord != targetWord)
            o.messages.append(QStringLiteral("=M;SP=%1;F=%2;T=%3;P=%4;S=%5;B=%6")
                                  .arg(sp, s.zoneWord, targetWord, num(targetSeat), num(s.index), s.mods));
        break;
    case DragKind::Hand:
        if (targetWord != u"HAND")
            o.messages.append(QStringLiteral("=M;SP=%1;F=HAND;T=%2;P=%3;S=%4;I=%5;B=%6")
                                  .arg(sp, targetWord, num(targetSeat), num(s.index), num(s.handRow + 1), s.mods));
        break;
    case DragKind::Viewer:
        viewerDrop(o, s, targetWord, ownPoint, t);
        break;
    case DragKind::DealerImage:
        o.messages.append(QStringLiteral("=DEALER;SP=%1;DC=M;F=%2;T=%3;P=%4;S=1;B=%5")
                              .arg(sp, num(s.index), targetWord, num(targetSeat), s.mods));
        break;
    case DragKind::SeatArea:
        // The table needs a window point, so the target's corner is added to the point inside it.
        // The control test on the target seat has already been passed here.
        return dropOnTable(s, targetOriginTwips + ownPoint, t);
    case DragKind::DealerPanel:
        break;
    default: {
        const auto move = [&](qint32 number) {
            o.messages.append(QStringLiteral("=M;SP=%1;F=PLAY;T=%2;P=%3;S=%4;B=%5")
                                  .arg(sp, targetWord, num(targetSeat), num(number), s.mods));
        };
        if (!dragged)
            break;
        // With 5 dragged and 7 and 9 also selected, where 9 has another owner, 5 and 7 are
        // deselected and the messages go out for 7, then 5. Card 9 keeps its selection.
        if (dragged->selected && t.cardsSelected() > 1) {
            o.deselect.append(dragged->number);
            // Every other selected card passes the same owner test; one that fails stays.
            for (const DropCard& c : t.cards)
                if (c.selected && c.number != dragged->number && c.owner == targetSeat) {
                    o.deselect.append(c.number);
                    move(c.number);
                }
        }
        move(dragged->number);
        break;
    }
    }
    return o;
}

DropOutcome dropOnDealerPanel(const DragSession& s, QPointF at, QPointF panelCorner, double scale,
                              const dealer::panel::DeckFlags& decks, const DropTable& t)
{
    // Both land on the table, so the panel's corner turns the point back into window twips.
    if (s.kind == DragKind::DealerPanel || s.kind == DragKind::SeatArea)
        return dropOnTable(s, panelCorner + at, t);
    DropOutcome o;
    if (s.kind == DragKind::Hand && !(t.hasControl && t.hasControl(s.index)))
        return o;
    // The deck layout is in unscaled units, so at scale 1.5 a point at 300 is looked up at 200. A
    // scale of zero or less counts as 1, which avoids dividing by it.
    const int deck = dealer::panel::overDeck((at / (scale > 0 ? scale : 1.0)).toPoint(), decks);
    if (deck < 0)
        return o;
    // The place markers in the pieces added later are filled before they are joined to this text,
    // so the numbering starts again at %1 in each.
    const QString head = QStringLiteral("=DEALER;SP=%1;DC=M;F=").arg(t.localSeat);
    const QString sp = num(t.localSeat);
    switch (s.kind) {
    case DragKind::Pile:
        o.messages.append(head + QStringLiteral("%1;T=%2;P=%3;S=%4;B=%5").arg(s.zoneWord, num(deck), sp, num(s.index), s.mods));
        break;
    case DragKind::Hand:
        o.messages.append(head + QStringLiteral("HAND;T=%1;P=%2;S=%3;I=%4;B=%5")
                                     .arg(num(deck), sp, num(s.index), num(s.handRow + 1), s.mods));
        break;
    case DragKind::DealerImage:
        o.messages.append(head + QStringLiteral("%1;T=%2;P=%3;S=1;B=%4").arg(num(s.index), num(deck), sp, s.mods));
        break;
    default: {
        // A viewer drag also reaches this branch; it has no card in play, so it sends nothing.
        const DropCard* dragged = isCardInPlay(s.kind) ? t.card(s.index) : nullptr;
        if (!dragged)
            break;
        const auto move = [&](qint32 number) {
            o.messages.append(head + QStringLiteral("PLAY;T=%1;P=%2;S=%3;B=%4").arg(num(deck), sp, num(number), s.mods));
        };
        // A selection goes in whole: every card deselected, the dragged one last.
        if (dragged->selected && t.cardsSelected() > 1) {
            o.deselect.append(dragged->number);
            // Unlike the zone drop, there is no owner test here, so selected cards of other owners
            // go into the deck too.
            for (const DropCard& c : t.cards)
                if (c.selected && c.number != dragged->number) {
                    o.deselect.append(c.number);
                    move(c.number);
                }
        }
        move(dragged->number);
        break;
    }
    }
    return o;
}

} // namespace tavik::table::core
