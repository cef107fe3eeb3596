/*
 * Turns one pointer position over a card into a set of display decisions, computed from the input
 * alone with no state kept.
 */
#include "table/core/HoverRules.h"

#include "table/core/CardAttack.h"

namespace tavik::table::core {

HoverOutcome hoverCard(const HoverInput& in)
{
    HoverOutcome out;
    out.hoverCard = in.cardNumber;
    const bool faceDown = in.state & kFaceDown;
    // For a title of two characters or fewer, mid(2) gives an empty string.
    out.title = faceDown ? in.title.mid(2) : in.title;
    if (in.control != HoverControl::CounterLabel && (!faceDown || (in.controlsController && in.showFaceDown))) {
        out.showBigCard = true;
        out.announce = faceDown && in.bigCardId != in.cardId;
    }
    switch (in.control) {
    case HoverControl::Picture:
    case HoverControl::CounterLabel:
        out.closeHoverText = true;
        break;
    case HoverControl::Caption:
        // A repeat over the same card leaves its pending text running.
        if (in.hoverTextCard != in.cardNumber) {
            out.closeHoverText = true;
            out.startHoverText = true;
        }
        break;
    case HoverControl::HoverText:
        break;
    }
    return out;
}

} // namespace tavik::table::core
