/*
 * Decides which cards in play carry the selection flag and turns that flag into messages.
 * checkSelect sets flags from a rubber band, using inSelectionArea for each card. eachSelected
 * reads the flags back to list the targets of a menu entry, and tapEntry makes one message per
 * target. Nothing is kept here: the caller owns the card list and its flags.
 */
#include "table/core/CardSelection.h"

#include "table/core/CardAttack.h"

#include <algorithm>

namespace tavik::table::core {

bool inSelectionArea(const QRect& picture, const QRect& band)
{
    if (picture.isEmpty())
        return false;
    // The edges are position plus size, not QRect::right(), which is one less. A picture at x 10
    // with width 20 ends at 30, so a band starting at 30 still meets it. The band must have a
    // non-negative width and height.
    const int l = picture.x(), r = picture.x() + picture.width();
    const int t = picture.y(), b = picture.y() + picture.height();
    const int bl = band.x(), br = band.x() + band.width();
    const int bt = band.y(), bb = band.y() + band.height();
    return l <= br && r >= bl && t <= bb && b >= bt;
}

QList<qint32> checkSelect(QList<SelectCard>& cards, const QRect& band, qint16 localSeat, bool keep)
{
    QList<qint32> changed;
    for (SelectCard& c : cards) {
        if (c.controller != localSeat || c.rect.isEmpty())
            continue;
        const bool inside = inSelectionArea(c.rect, band);
        // A number is reported only when its flag flips, so dragging over an already selected card
        // reports nothing.
        if (inside && !c.selected) {
            c.selected = true;
            changed.append(c.number);
        } else if (!inside && c.selected && !keep) {
            c.selected = false;
            changed.append(c.number);
        }
    }
    return changed;
}

int cardsSelected(const QList<SelectCard>& cards)
{
    return int(std::count_if(cards.begin(), cards.end(), [](const SelectCard& c) { return c.selected; }));
}

QList<qint32> eachSelected(qint32 menuCard, const QList<SelectCard>& cards)
{
    const auto menu = std::find_if(cards.begin(), cards.end(), [menuCard](const SelectCard& c) { return c.number == menuCard; });
    if (cardsSelected(cards) <= 1 || menu == cards.end() || !menu->selected)
        return {menuCard};
    // With 3, 5 and 8 selected and the menu on 5, the result is 3, 8, 5.
    QList<qint32> order;
    for (const SelectCard& c : cards)
        if (c.selected && c.number != menuCard)
            order.append(c.number);
    order.append(menuCard);
    return order;
}

QStringList tapEntry(qint32 menuCard, const QList<SelectCard>& cards, qint16 localSeat)
{
    const auto menu = std::find_if(cards.begin(), cards.end(), [menuCard](const SelectCard& c) { return c.number == menuCard; });
    if (menuCard == 0 || menu == cards.end() || menu->controller != localSeat)
        return {};
    QStringList messages;
    for (const qint32 n : eachSelected(menuCard, cards))
        messages.append(QStringLiteral("=T;I=") + QString::number(n));
    return messages;
}

QString labelDoubleClick(qint32 number, qint32 state, bool controlsOwnerOrController)
{
    if ((state & kTargeted) || !controlsOwnerOrController)
        return {};
    return QStringLiteral("=T;I=") + QString::number(number);
}

} // namespace tavik::table::core
