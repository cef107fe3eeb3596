/*
 * Maps a word to its zone by exact comparison. A short form gives the same zone as the full word
 * but sets alias, so a caller can still tell GRAVE from GRAVEYARD.
 */
#include "session/proto/ZoneWords.h"

namespace tavik::session::proto {

// A word in another case, such as "hand", falls through to None. Adding a word shorter or longer
// than the present ones means widening the length test too.
ZoneName zoneNameOf(QStringView w)
{
    // Every word is 2 to 10 characters long; most values of other fields are not.
    if (w.size() < 2 || w.size() > 10)
        return {};
    if (w == u"LIBRARY")
        return {ZoneWord::Library, false};
    if (w == u"HAND")
        return {ZoneWord::Hand, false};
    if (w == u"PLAY")
        return {ZoneWord::Play, false};
    if (w == u"GRAVEYARD")
        return {ZoneWord::Graveyard, false};
    if (w == u"REMOVED")
        return {ZoneWord::Removed, false};
    if (w == u"TEMPSTACK")
        return {ZoneWord::TempStack, false};
    if (w == u"SIDEBOARD")
        return {ZoneWord::Sideboard, false};
    if (w == u"VOID")
        return {ZoneWord::Void, false};
    if (w == u"GRAVE")
        return {ZoneWord::Graveyard, true};
    if (w == u"TEMP STACK" || w == u"TEMP")
        return {ZoneWord::TempStack, true};
    if (w == u"SB")
        return {ZoneWord::Sideboard, true};
    return {};
}

} // namespace tavik::session::proto
