#pragma once

#include <QString>

namespace tavik::session::apply {

class TableCore;

inline constexpr qint16 kStateControlGiven = 32;
inline constexpr qint16 kStateFlipped = 128;
// The bits that draw the action border around a card.
inline constexpr qint16 kActionBits = 1 | 2 | 4 | 8 | 64;
// The text a flipped card carries in front of its own.
inline constexpr char16_t kFlippedMark[] = u"-Flipped-";

// Card states, texts, counters and taps on every machine. A card number that names no card
// changes nothing and writes nothing.

// A card's new state bits: the flip text through ExecuteSetCardText, the face-down and face-up
// lines when announced (9004, 9005), then the state; the view redraws from cardStateChanged.
void SetCardState(TableCore& core, qint32 cardNumber, qint16 newState, bool announce);
// Text of the card, with its line when tapped messages are on.
void ExecuteSetCardText(TableCore& core, qint32 cardNumber, const QString& text);
// Counter of the card, with its line when tapped messages are on.
void ExecuteSetCounter(TableCore& core, qint32 cardNumber, const QString& counter);
// Toggles Tapped; then the tap line (9039 to 9042) when tapped messages are on.
void ExecuteTap(TableCore& core, qint32 cardNumber, bool sound);

} // namespace tavik::session::apply
