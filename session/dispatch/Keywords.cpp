#include "session/dispatch/Keywords.h"

#include <QStringView>

namespace tavik::session::dispatch {

namespace {

using apply::After;
namespace a = apply;

// Checks shared by many words.
constexpr const char* kSeatI = "I:p";

constexpr Keyword kTable[] = {
    // Seats and connection
    {u"AUTHENTICATE", nullptr, After::N, true, "", "I:i"},
    {u"GETPLAYERINDEX", nullptr, After::E, false, "", ""},
    {u"GETSPECTATORINDEX", nullptr, After::E, false, "", ""},
    {u"GOTPLAYERINDEX", nullptr, After::E, true, "", "I:i"},
    {u"GOTSPECTATORINDEX", nullptr, After::E, true, "", "I:i"},
    {u"GETPLAYERINDEXSWITCH", nullptr, After::E, false, "", ""},
    {u"GOTPLAYERINDEXSWITCH", nullptr, After::E, true, "", "I:i"},
    {u"GETSPECTATORINDEXSWITCH", nullptr, After::E, false, "", ""},
    {u"GOTSPECTATORINDEXSWITCH", nullptr, After::E, true, "", "I:i"},
    {u"LOADPLAYER", nullptr, After::N, true, "", kSeatI},
    {u"LOADSPECTATOR", nullptr, After::N, true, "", "I:s"},
    {u"UNLOADPLAYER", nullptr, After::F, false, "I", kSeatI},
    {u"UNLOADSPECTATOR", nullptr, After::F, false, "I~", "I:s"},
    {u"DISCONNECTED", nullptr, After::F, true, "", kSeatI},
    {u"RECONNECTED", nullptr, After::F, true, "", kSeatI},
    {u"SPECTATOR", nullptr, After::F, false, "", "I:i"},
    {u"SETPLAYERNAME", nullptr, After::F, false, "I", kSeatI},
    {u"SETSPECTATORNAME", nullptr, After::F, false, "I~", "I:s"},
    {u"SETPLAYERCOLOR", nullptr, After::F, false, "I", "I:p,VALUE:i"},
    {u"SETSPECTATORCOLOR", nullptr, After::F, false, "I~", "I:s,VALUE:i"},
    {u"SETDECKNAME", nullptr, After::F, false, "", kSeatI},
    {u"ALLOWSAVING", nullptr, After::F, false, "I", "I:p,C:i"},
    {u"SLAPPLAYER", nullptr, After::F, false, "", kSeatI},
    {u"TARGETPLAYER", nullptr, After::F, false, "", kSeatI},
    {u"MOVEPLAYER", nullptr, After::F, false, "", "P:p,SOURCE:p,X:i,Y:i"},
    {u"HIDEREMOVED", a::applyHideRemoved, After::F, false, "", kSeatI},
    {u"SHOWREMOVED", a::applyShowRemoved, After::F, false, "", kSeatI},
    {u"SHOWTEMPSTACK", a::applyShowTempStack, After::F, false, "", kSeatI},
    {u"SHOWSIDEBOARD", a::applyShowSideboard, After::F, false, "", kSeatI},
    // Turn, phase and table log
    {u"H", a::applyTableLine, After::F, false, "", ""},
    {u"TURN", a::applyTurn, After::F, false, "", "NB:h"},
    {u"EOT", a::applyEndOfTurn, After::F, false, "", "eot:h"},
    {u"SETACTIVEPLAYER", nullptr, After::F, false, "", "I:d"},
    {u"PHASE", nullptr, After::F, false, "", "I:i"},
    {u"COMBAT", nullptr, After::F, false, "", "I:i"},
    {u"UNTAPALL", nullptr, After::F, false, "SOURCE^", "SOURCE:p"},
    {u"UNSTATEALL", nullptr, After::F, false, "", ""},
    {u"SETLIFE", nullptr, After::F, false, "", kSeatI},
    // Cards and zones
    {u"M", a::applyMove, After::F, false, "SP?", "SP:d,P:p,F:from,T:to,S:source,I:i,C:n,B:h,TI:t,X:i,Y:i"},
    {u"T", nullptr, After::F, false, "", "I:c"},
    {u"S", nullptr, After::F, false, "", "I:c,B:h"},
    {u"O", a::applyMoveCard, After::F, false, "", "P:d,S:c,L:i,X:i,Y:i"},
    {u"PLAY", a::applyPlay, After::F, false, "", "I:c,X:i,Y:i,S:h"},
    {u"C", a::applyCreateCard, After::F, false, "", "ID:i,I:c,P:d,TAP:i,TOK:i"},
    {u"A", nullptr, After::F, false, "", "P:p,I:c"},
    {u"HAND", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"LIBRARY", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"GRAVEYARD", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"REMOVED", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"TEMPSTACK", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"SIDEBOARD", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"LIBRARYSHUFFLED", nullptr, After::F, false, "", "I:p,T:h"},
    {u"DECKSHUFFLED", nullptr, After::F, false, "", "D:zone,I:p,T:h"},
    {u"UNLOADDECK", nullptr, After::F, false, "", kSeatI},
    {u"PLAYCLEAR", a::applyPlayClear, After::F, false, "", "I:d"},
    {u"PLAYRESET", a::applyPlayReset, After::F, false, "", "I:d"},
    {u"SETCOUNTER", nullptr, After::F, false, "", "I:c"},
    {u"SETCARDTEXT", nullptr, After::F, false, "", "I:c"},
    // Visibility and control
    {u"VISIBLE", nullptr, After::F, false, "", "P:p,T:deck,F:w"},
    {u"SETHANDVISIBLE", nullptr, After::F, false, "", "I:p,C:w"},
    {u"SETLIBRARYVISIBLE", nullptr, After::F, false, "", "I:p,C:w"},
    {u"SETTEMPSTACKVISIBLE", nullptr, After::F, false, "", "I:p,C:w"},
    {u"SETDECKVISIBLE", nullptr, After::F, false, "", "D:zone,I:p,C:w"},
    {u"SETHANDCONTROL", nullptr, After::F, false, "", "I:p,C:w"},
    {u"SETCONTROL", nullptr, After::F, false, "", "D:zone,I:p,C:w"},
    {u"REQUESTGIVECONTROLTO", nullptr, After::F, false, "I,B", "I:p,C:p,B:p"},
    {u"GIVECONTROLTO", nullptr, After::F, false, "I,B", "I:p,C:p,B:p"},
    {u"DENYGIVECONTROLTO", nullptr, After::F, false, "B", "I:p,C:p,B:p"},
    {u"PLAYERALLOWCONTROL", nullptr, After::F, false, "I,B", "I:p,C:w,B:p"},
    {u"GIVECARDCONTROLTO", nullptr, After::F, false, "F", "F:p,P:d,S:c"},
    {u"GIVECARDTO", nullptr, After::F, false, "F", "F:p,P:d,S:c"},
    // Data exchange
    {u"GETCARDINFO", nullptr, After::E, false, "", ""},
    {u"D", nullptr, After::E, false, "", "ID:i"},
    {u"L", nullptr, After::F, false, "", ""},
    {u"GETCARDNUMBER", nullptr, After::E, false, "", ""},
    {u"GETCARDNUMBERS", nullptr, After::E, false, "", "N:n"},
    {u"GOTCARDNUMBER", nullptr, After::N, true, "", "I:c"},
    {u"GOTCARDNUMBERS", nullptr, After::N, true, "", ""},
    {u"SENDIMAGE", nullptr, After::F, false, "", kSeatI},
    {u"IMAGE", nullptr, After::F, false, "I", "I:i"},
    // Administration, dealer and sealed play
    {u"SRVCOMMAND", nullptr, After::E, false, "", ""},
    {u"DEALER", a::applyDealer, After::F, false, "SP?", "SP:d"},
    {u"MOVEDEALER", nullptr, After::F, false, "", "X:i,Y:i"},
    {u"REQUESTSEALED", nullptr, After::E, false, "I", kSeatI},
    {u"ACCEPTSEALED", nullptr, After::F, false, "S", "I:p,S:p"},
    {u"DENYSEALED", nullptr, After::F, false, "S", "I:p,S:p"},
    {u"STARTSEALED", nullptr, After::F, false, "I", kSeatI},
};

} // namespace

std::span<const Keyword> keywords()
{
    return kTable;
}

const Keyword* findKeyword(QStringView upperWord)
{
    for (const Keyword& k : kTable) {
        if (QStringView(k.word) == upperWord)
            return &k;
    }
    return nullptr;
}

} // namespace tavik::session::dispatch
