/*
 * Keeps the selected phase and combat entry in the table model, shows each change through the
 * observer and, with send set, hands it to core.execute as a local action without origin.
 */
#include "session/apply/PhaseCombat.h"

#include "session/apply/TableCore.h"

namespace tavik::session::apply {

void SelectCombat(TableCore& core, qint16 index, bool send)
{
    model::TableState& t = core.table;
    if (index < 0 || index >= kCombatCount || index == t.CombatIndex)
        return;
    // Choosing entry 2 in phase 1 ends at entry 0, and with send set "=COMBAT;I=0" goes out even
    // if combat was already 0.
    if (index != 0 && t.PhaseIndex != kCombatPhase) {
        // The list snaps back to its empty entry; a user's choice still says so.
        if (t.CombatIndex != 0) {
            t.CombatIndex = 0;
            core.observer.combat(0);
        }
        if (send && core.execute)
            core.execute(QStringLiteral("=COMBAT;I=0"), std::nullopt);
        return;
    }
    t.CombatIndex = index;
    core.observer.combat(index);
    if (send && core.execute)
        core.execute(QStringLiteral("=COMBAT;I=") + QString::number(index), std::nullopt);
}

void SelectPhase(TableCore& core, qint16 index, bool send)
{
    model::TableState& t = core.table;
    if (index < 0 || index >= kPhaseCount || index == t.PhaseIndex)
        return;
    t.PhaseIndex = index;
    core.observer.phase(index);
    core.observer.sound(view::Sound::Phase);
    // Entry 0 passes the phase test in any phase, and nothing happens when combat is already
    // empty.
    SelectCombat(core, 0, false);
    if (send && core.execute)
        core.execute(QStringLiteral("=PHASE;I=") + QString::number(index), std::nullopt);
}

} // namespace tavik::session::apply
