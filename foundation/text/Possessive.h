#pragma once

#include "foundation/TextId.h"

#include <QString>

namespace tavik::foundation {

class Texts;

// Possessive forms for table messages, as pure functions of what they need. The wrappers that
// read the seat tables live with the seats.

// Ids of the local user's possessive pronoun ("his" / "her" in English).
inline constexpr TextId kTextPossessiveMale = TextId(9156);
inline constexpr TextId kTextPossessiveFemale = TextId(9157);

// The seat number of the dealer.
inline constexpr int kDealerSeat = -1;

// The possessive of a taken seat's name: "'" after a name ending in a lower-case "s", else "'s".
// An empty name (an empty seat) gives the empty text.
QString namePossessive(const QString& name);

// The same for a seat: "The Dealer's" for the dealer's seat, else namePossessive(name), where
// the name of an empty seat is empty.
QString namePossessive(int seat, const QString& name);

// The local user's pronoun (by male) for the local seat or any negative seat, else the
// possessive of the seat's name.
QString ownerPossessive(const Texts& texts, bool isLocalOrNegative, bool male, const QString& name);

// Text 9156 when male, else 9157.
QString possessivePronoun(const Texts& texts, bool male);

} // namespace tavik::foundation
