#pragma once

// The one state operation of the table (menus, keys, the mouse and the dealer's SETCARDSTATE):
// from a card's state, the bit asked for and the combat step shown, the messages that mark or
// unmark it, in the order they go to the dispatcher.

#include "foundation/TextId.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavik::table::core {

// The state bits of a card in play.
enum CardBit : qint32 {
    kAttacking = 1,
    kBlocking = 2,
    kEffect = 4,
    kTargeted = 8,
    kFaceDown = 16,
    kControlGiven = 32,
    kDoesNotUntap = 64,
    kFlipped = 128,
};

// The bit set after asking for `bit`: a bit the card has is cleared; attacking, blocking, effect
// and targeted exclude one another and keep only face down, does-not-untap and flipped; face
// down, does-not-untap and flipped are added; any other value replaces the whole set.
qint32 newCardState(qint32 old, qint32 bit);

// What the operation reads of the card.
struct AttackCard {
    qint32 number = 0;
    qint32 state = 0;
    bool tapped = false;
    // The controller's name ("The Dealer" for the dealer) and the shown title (the face-down
    // text for a face-down card), unescaped.
    QString actor;
    QString title;
};

// One step: a message for the dispatcher, or (with a text id) a numbered table text with its
// arguments, sent through the language texts to the whole table.
struct AttackStep {
    QString message;
    std::optional<foundation::TextId> textId;
    QStringList args;
    bool operator==(const AttackStep&) const = default;
};

// combatIndex: the entry the combat list shows; numberedTexts: the table's localised messages
// (feature 4); tap: whether marking an attacker taps it.
QList<AttackStep> cardAttack(const AttackCard& card, int combatIndex, bool numberedTexts, qint32 bit, bool tap = true);

} // namespace tavik::table::core
