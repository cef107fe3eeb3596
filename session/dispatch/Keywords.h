#pragma once

#include "session/apply/ApplyCall.h"

#include <QStringView>

#include <span>

namespace tavik::session::dispatch {

// One command word of the protocol.
//  apply:   the applier; null for a word whose applier comes with a later part of the session
//           (the word is known and keeps its after rule, it only changes nothing yet).
//  after:   F forwarded then shown to the dealer, N not forwarded, E ends the dispatch.
//  hostOnly: only a host sends it; refused from a connection.
//  acting:  fields that must name the sender's seat when the message comes from a connection,
//           comma-separated; a suffix "?" lets a missing field pass, "^" lets a seat pass whose
//           Controller is the sender's seat, "~" asks for a spectator seat bound to the connection.
//  checks:  structural checks, "KEY:kind" comma-separated (see StructuralChecks.h).
struct Keyword {
    const char16_t* word;
    apply::Applier apply;
    apply::After after;
    bool hostOnly;
    const char* acting;
    const char* checks;
};

// The whole table, in protocol order.
std::span<const Keyword> keywords();
// The entry of an upper-cased command word; null when the word is not in the table.
const Keyword* findKeyword(QStringView upperWord);

} // namespace tavik::session::dispatch
