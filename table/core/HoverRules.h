#pragma once

// What a pointer resting over a card in play does: the title shown, whether the big card view
// shows the card, whether the look at a face-down card is announced (text 9138), and the hover
// bookkeeping of the control under the pointer.

#include <QString>

namespace tavik::table::core {

// The card's controls that follow the pointer.
enum class HoverControl {
    Picture,      // the upright or tapped picture
    Caption,      // the caption label: its enlarged hover text opens after a while
    HoverText,    // the enlarged hover text itself
    CounterLabel, // the counter-and-text label
};

struct HoverInput {
    HoverControl control = HoverControl::Picture;
    qint32 cardNumber = 0;
    qint32 cardId = 0;
    qint32 state = 0;
    // The shown title (the face-down text for a face-down card).
    QString title;
    // The local user controls the card's controller seat; the ShowFaceDown option.
    bool controlsController = false;
    bool showFaceDown = false;
    // The card id the big card view shows, and the card whose hover text is pending or open.
    qint32 bigCardId = 0;
    qint32 hoverTextCard = 0;
};

struct HoverOutcome {
    QString title;             // a face-down card's title without its first two characters
    bool showBigCard = false;  // with the flipped bit of the state
    bool announce = false;     // text 9138 to the table
    bool closeHoverText = false;
    bool startHoverText = false; // the card's hover text becomes pending from now
    qint32 hoverCard = 0;
};

HoverOutcome hoverCard(const HoverInput& in);

} // namespace tavik::table::core
