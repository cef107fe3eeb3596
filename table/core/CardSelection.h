#pragma once

// The selection of cards in play: the rubber band on the background, Ctrl+click, and the order in
// which an entry of the card menu acts on the selected cards.

#include <QList>
#include <QRect>
#include <QStringList>

namespace tavik::table::core {

struct SelectCard {
    qint32 number = 0;
    QRect rect;       // the visible picture; an empty rectangle: not shown
    qint16 controller = 0;
    bool selected = false;
};

// Whether a shown picture meets the band; touching edges count.
bool inSelectionArea(const QRect& picture, const QRect& band);

// The rubber band: the local seat's cards inside it become selected; those outside lose the flag
// unless keep (Ctrl) is held. Other controllers' cards stay as they are. Returns the numbers of
// the cards whose flag changed; `cards` holds the new flags.
QList<qint32> checkSelect(QList<SelectCard>& cards, const QRect& band, qint16 localSeat, bool keep);

// The number of selected cards, counted from the flags.
int cardsSelected(const QList<SelectCard>& cards);

// The cards an entry of the card menu acts on: with more than one card selected and the menu's
// card among them, the other selected cards (whoever controls them) in the given order, then the
// menu's card; otherwise the menu's card alone.
QList<qint32> eachSelected(qint32 menuCard, const QList<SelectCard>& cards);

// The card menu's Tap entry (also a picture's double click): "=T;I=" for each card the entry acts
// on, when the menu's card is a card the local seat controls; nothing otherwise.
QStringList tapEntry(qint32 menuCard, const QList<SelectCard>& cards, qint16 localSeat);

// A double click on a card's caption or counter label: "=T;I=" for this card alone when the local
// user controls its owner or controller seat; nothing for a targeted card.
QString labelDoubleClick(qint32 number, qint32 state, bool controlsOwnerOrController);

} // namespace tavik::table::core
