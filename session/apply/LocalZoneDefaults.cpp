/*
 * Walks a small table of zone and reveal value for one seat, setting reveal, then control, then
 * telling the observer that the zone's rights changed.
 */
#include "session/apply/LocalZoneDefaults.h"

#include "session/apply/TableCore.h"

#include <array>

namespace tavik::session::apply {

void LocalZoneDefaults(TableCore& core, qint64 seat)
{
    model::PlayerSeat* p = core.table.Player(seat);
    if (!p)
        return;
    const auto s = static_cast<qint16>(seat);
    // For seat 2 the library gets RevealTo 2, hand and graveyard get -1, and all three get
    // ControlTo 2.
    const std::array<std::pair<view::ZoneKind, qint16>, 3> zones{
        {{view::ZoneKind::Library, s}, {view::ZoneKind::Hand, -1}, {view::ZoneKind::Graveyard, -1}}};
    for (const auto& [kind, reveal] : zones) {
        const auto z = core.zone(seat, kind);
        z->RevealTo = reveal;
        // The hand list follows the new reveal.
        if (kind == view::ZoneKind::Hand)
            core.HandSetContents(seat, z->GetContents());
        z->ControlTo = s;
        core.observer.zoneChanged({s, kind, view::ZoneChange::Rights, 0, false});
    }
}

} // namespace tavik::session::apply
