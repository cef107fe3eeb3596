#pragma once

#include <QtGlobal>

namespace tavik::session::apply {

class TableCore;

// The phase list (entries 0 to 4) and the combat list (entries 0 to 3, 0 the empty entry) of a
// table, kept as model fields with the rules that bind them. Selecting an entry that is not in
// the list, or the entry already selected, changes nothing.
//
// A phase change plays the phase sound and resets combat to entry 0 without sending; a combat
// entry other than 0 outside phase 2 falls back to 0. A change made with send set (a user's
// choice, or a turn change) hands PHASE or COMBAT to the dispatcher as a local action; the
// appliers of PHASE and COMBAT select without sending.
inline constexpr qint16 kPhaseCount = 5;
inline constexpr qint16 kCombatCount = 4;
inline constexpr qint16 kCombatPhase = 2;
inline constexpr qint16 kEndPhase = 4;

void SelectPhase(TableCore& core, qint16 index, bool send);
void SelectCombat(TableCore& core, qint16 index, bool send);

} // namespace tavik::session::apply
