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
//  routes:  the word's own routing rules (Route flags), none for most words.
struct Keyword {
    const char16_t* word;
    apply::Applier apply;
    apply::After after;
    bool hostOnly;
    const char* acting;
    const char* checks;
    unsigned routes = 0;
};

// Routing rules that belong to single words.
enum Route : unsigned {
    // A host's connection that holds no seat may send it, written exactly so (the handshake, the
    // seat requests, the administration link); such a message ends the dispatch unless its
    // applier says otherwise. Any other word from a seatless connection drops the connection.
    Seatless = 1u << 0,
    // Ending the dispatch, it ends the sender's received block only when it closed the sender's
    // connection (an administration command), whatever its applier answers.
    EndsBlockWithConnection = 1u << 1,
    // The dealer checks its sender and its fields, and it reaches the dealer when applied, not
    // again after forwarding.
    DealerWord = 1u << 2,
    // Forwarding it lets queued window and socket events run after each send (a seat taken back).
    YieldOnForward = 1u << 3,
};

// The whole table, in protocol order.
std::span<const Keyword> keywords();
// The entry of an upper-cased command word; null when the word is not in the table.
const Keyword* findKeyword(QStringView upperWord);
// Whether a message text (as forwarded) is one whose word yields on forwarding: its command
// word is the one after the first "=" that begins a field.
bool yieldsOnForward(const QString& text);

} // namespace tavik::session::dispatch
