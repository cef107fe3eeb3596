#pragma once

#include "session/proto/MessageFields.h"
#include "session/proto/Origin.h"

#include <optional>

namespace tavik::session::proto {

class ParseContext;

// Text ids of the target-position words.
inline constexpr int kTextTargetTop = 9142;        // "top"
inline constexpr int kTextTargetSecond = 9143;     // "second"
inline constexpr int kTextTargetPosition = 9144;   // position n with the argument n
inline constexpr int kTextTargetBottom = 9146;     // "bottom"

// Splits a message into its fields and runs the parse-time effects in field order, with the
// command word known:
// - the command word is the value of the first field whose key is empty or "CMD"; a later such
//   field is ignored, so every check and the applier see the same word;
// - MAXPLAYER and MAXSPECTATOR resize the seat tables for a message from the host (-1) only;
// - VER negotiates the client version. On the host, a VER that arrived on a connection is
//   negotiated only with the seat and administration requests (GETPLAYERINDEX,
//   GETSPECTATORINDEX, GETPLAYERINDEXSWITCH, GETSPECTATORINDEXSWITCH, SRVCOMMAND); a client
//   negotiates only what comes from its host and its own messages. Otherwise VER is stored only.
// An empty text gives none.
std::optional<MessageFields> parseMessage(const QString& text, Origin origin, ParseContext& context);

} // namespace tavik::session::proto
