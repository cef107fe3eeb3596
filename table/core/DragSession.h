#pragma once

// What a drag carries from its source to the drop: recorded when the drag starts and read by the
// drop rules. Nothing else is kept between the start and the drop.

#include <QPointF>
#include <QString>

#include <optional>

namespace tavik::table::core {

enum class DragKind {
    Pile,         // a seat's zone pile; zoneWord tells which
    Hand,         // a seat's hand list
    PlayCard,     // a card in play by its upright picture
    TappedCard,   // the same card by its tapped picture
    CaptionLabel, // the caption label on a card in play
    HoverText,    // the enlarged hover text of a card in play
    TappedLabel,  // the "Tapped" label on a card in play
    Viewer,       // the zone viewer's list
    SeatArea,     // a seat's area
    DealerImage,  // the drag picture of a dealer deck ("DEALER:n:mods")
    DealerPanel,  // the dealer panel itself
};

// True for the sources that are a card in play (the tapped label drags its card's picture).
inline bool isCardInPlay(DragKind k)
{
    return k == DragKind::PlayCard || k == DragKind::TappedCard || k == DragKind::CaptionLabel
        || k == DragKind::HoverText || k == DragKind::TappedLabel;
}

// The viewer's state when its drag started.
struct ViewerSnapshot {
    qint16 seat = 0;             // the viewer's Index
    QString zoneName;            // the viewed zone's display name ("Graveyard", "Rem.", "SB" ...)
    std::optional<int> dealerDeck; // set: the viewer shows this dealer deck
    int deckCount = -1;          // cards still shown of a partial view; -1: the whole zone
    int row = 0;                 // the selected row as sent in I
};

// A partial view (only the top cards shown) counts down as cards leave it.
inline bool isPartialView(const ViewerSnapshot& v)
{
    return v.deckCount != -1;
}

struct DragSession {
    DragKind kind = DragKind::Pile;
    // Seat for piles, hands and seat areas; card number for cards in play; deck for a dealer image.
    int index = 0;
    QString zoneWord;     // the pile's zone word
    QString mods = QStringLiteral("0"); // modifier number at the start: 1 Shift, 2 Ctrl, 4 Alt
    // Grab offset: pixels for piles and cards, twips for a seat area and the dealer panel, 0,0
    // for a hand list and the viewer.
    QPointF grab;
    int handRow = -1;     // the hand's selected row, from 0
    ViewerSnapshot viewer;
};

} // namespace tavik::table::core
