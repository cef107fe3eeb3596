#pragma once

#include "session/proto/MessageFields.h"
#include "session/proto/Origin.h"

#include "foundation/TextId.h"

#include <QStringView>

#include <optional>
#include <vector>

namespace tavik::session::proto {

class ParseContext;

// One field of a message text: the key before its first "=" and the value up to a second "=".
// Both point into the text, which must outlive them.
struct RawField {
    QStringView key;
    QStringView value;
};

// The pieces between ";" that hold at least one "=", in order; pieces without one are skipped.
std::vector<RawField> splitFields(const QString& text);

// An empty key or "CMD": the field holds the command word.
bool isCommandKey(QStringView key);

// Texts put in front of a target zone's name in log lines: TI 1 (the card becomes the second),
// TI 2 (the third), any other TI (the argument is the position TI + 1), and B.
inline constexpr foundation::TextId kTextTargetSecond = foundation::TextId(9142);
inline constexpr foundation::TextId kTextTargetThird = foundation::TextId(9143);
inline constexpr foundation::TextId kTextTargetPosition = foundation::TextId(9144);
inline constexpr foundation::TextId kTextTargetBottom = foundation::TextId(9146);

// Splits a message into its fields; changes nothing:
// - the command word is the value of the first field whose key is empty or "CMD"; a later such
//   field is ignored, so every check and the applier see the same word;
// - C, I, TI, B and MALE are converted once into the typed values; other values are unescaped;
// - B, TI, MAXPLAYER, MAXSPECTATOR and VER are recorded as effects, in field order.
// An empty text gives none.
std::optional<MessageFields> parseFields(const QString& text);

// The effects of a message that passed every check, in field order:
// - B and TI give the target text (TIN);
// - MAXPLAYER and MAXSPECTATOR resize the seat tables for a message from the host (-1) only;
// - VER negotiates the client version. On the host, a VER that arrived on a connection is
//   negotiated only with an administration request (SRVCOMMAND): seat and switch requests
//   negotiate theirs once they are granted. A client negotiates only what comes from its host and
//   its own messages. Otherwise VER is stored only.
void applyParseEffects(MessageFields& fields, Origin origin, ParseContext& context);

// Both at once, for a message taken as accepted (replays, tools and tests).
std::optional<MessageFields> parseMessage(const QString& text, Origin origin, ParseContext& context);

} // namespace tavik::session::proto
