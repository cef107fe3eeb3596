#pragma once

#include "session/proto/MessageFields.h"
#include "session/proto/Origin.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavik::session::links {
class Dealer;
class SessionLinks;
} // namespace tavik::session::links

namespace tavik::session::apply {

class TableCore;

// What happens after a command is applied: F forwarded, then shown to the dealer; N not
// forwarded, shown to the dealer; E ends the dispatch.
enum class After { F, N, E };

// One applier's view of the message it applies.
struct ApplyCall {
    TableCore& core;
    const proto::MessageFields& f;
    proto::Origin origin;
    links::SessionLinks& links;
    links::Dealer& dealer;

    bool received() const { return origin.has_value(); }
};

// The rest of a dispatch that waits for an answer from another machine (card records a host
// asks a peer for). The dispatcher puts the message's forwarding and dealer step here; the wait
// runs it once, when the answer is in or its limit passed, with senderStays false when the
// sender's connection closed or its seat went meanwhile (the message then goes no further).
struct Pending {
    std::function<void(bool senderStays)> then;
    // Set by the wait before it runs then: the text forwarded instead of the message (empty:
    // nothing is forwarded).
    std::optional<QString> forward;
};

// An applier may override the keyword's after rule, the dispatcher's answer and the text that
// is forwarded, or leave the rest of the dispatch to a wait.
struct ApplyResult {
    std::optional<After> after;
    bool returnValue = false;
    std::optional<QString> forward;
    std::shared_ptr<Pending> pending = nullptr;
};

using Applier = ApplyResult (*)(ApplyCall&);

// The appliers of the table core.
ApplyResult applyMove(ApplyCall& call);           // M
ApplyResult applyMoveCard(ApplyCall& call);       // O
ApplyResult applyPlay(ApplyCall& call);           // PLAY
ApplyResult applyCreateCard(ApplyCall& call);     // C
ApplyResult applyZoneContents(ApplyCall& call);   // HAND, LIBRARY, GRAVEYARD, REMOVED, TEMPSTACK, SIDEBOARD
ApplyResult applyHideRemoved(ApplyCall& call);    // HIDEREMOVED
ApplyResult applyShowRemoved(ApplyCall& call);    // SHOWREMOVED
ApplyResult applyShowTempStack(ApplyCall& call);  // SHOWTEMPSTACK
ApplyResult applyShowSideboard(ApplyCall& call);  // SHOWSIDEBOARD
ApplyResult applyTurn(ApplyCall& call);           // TURN
ApplyResult applyEndOfTurn(ApplyCall& call);      // EOT
ApplyResult applyPlayClear(ApplyCall& call);      // PLAYCLEAR
ApplyResult applyPlayReset(ApplyCall& call);      // PLAYRESET
ApplyResult applyTableLine(ApplyCall& call);      // H
ApplyResult applyDealer(ApplyCall& call);         // DEALER

} // namespace tavik::session::apply
