#pragma once

#include <QStringView>

namespace tavik::session::proto {

// What a zone field's word names, read once by the parser: one of a seat's six zones, the play
// area or (as a target) nowhere.
enum class ZoneWord : quint8 { None, Graveyard, Library, Hand, Removed, TempStack, Sideboard, Play, Void };

struct ZoneName {
    ZoneWord word = ZoneWord::None;
    // Named by a short form (GRAVE, TEMP STACK, TEMP, SB) rather than the zone's own word.
    bool alias = false;

    // One of the six zones of a seat.
    bool isSeatZone() const { return word != ZoneWord::None && word != ZoneWord::Play && word != ZoneWord::Void; }
};

// The zone a word names, compared exactly (upper case as sent on the wire): LIBRARY, GRAVEYARD
// (GRAVE), REMOVED, TEMPSTACK (TEMP STACK, TEMP), SIDEBOARD (SB), HAND, PLAY and VOID.
ZoneName zoneNameOf(QStringView word);

} // namespace tavik::session::proto
