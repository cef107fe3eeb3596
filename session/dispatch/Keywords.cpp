/*
 * Fixes which command words the protocol knows and what each one needs, as one constant table with
 * a row per word. The lookup hashes the rows by word and hands out pointers into the table, so a
 * single lookup and the whole table show the same rows. The forwarding test starts from raw
 * message text instead: it cuts out the command word, upper-cases it and reads the flags of its
 * row. The hash is filled at the first lookup and never changes afterwards, so the calls need no
 * particular order.
 */
#include "session/dispatch/Keywords.h"

#include "session/apply/Reconnect.h"
#include "session/apply/SeatLoading.h"
#include "session/apply/SrvCommand.h"
#include "session/apply/SeatExchange.h"

#include "session/apply/handlers/Handlers.h"
#include "session/decks/DeckAppliers.h"
#include "session/exchange/ExchangeAppliers.h"

#include <QHash>
#include <QStringView>

namespace tavik::session::dispatch {

namespace {

using apply::After;
namespace a = apply;
namespace x = exchange;
namespace dk = decks;

// Checks shared by many words.
constexpr const char* kSeatI = "I:p";

// From a connection, M is refused when SP names a seat other than the sender's but passes without
// SP, and UNTAPALL also passes when the sender controls the seat in SOURCE. Host-only rows leave
// the acting list empty, because senderViolation refuses them before reading it. A row without a
// last value has routes 0. Words must be upper case here, since the lookup compares exactly. A new
// word that changes a player's cards also belongs in changesPlayers, which keeps its own list;
// otherwise spectatorViolation lets it through.
constexpr Keyword kTable[] = {
    // Seats and connection
    {u"AUTHENTICATE", a::applyAuthenticate, After::N, true, "", "I:i", Seatless},
    {u"GETPLAYERINDEX", a::applyGetPlayerIndex, After::E, false, "", "", Seatless},
    {u"GETSPECTATORINDEX", a::applyGetSpectatorIndex, After::E, false, "", "", Seatless},
    {u"GOTPLAYERINDEX", a::applyGotPlayerIndex, After::E, true, "", "I:i"},
    {u"GOTSPECTATORINDEX", a::applyGotSpectatorIndex, After::E, true, "", "I:i"},
    {u"GETPLAYERINDEXSWITCH", a::applyGetPlayerIndexSwitch, After::E, false, "", ""},
    {u"GOTPLAYERINDEXSWITCH", a::applyGotPlayerIndexSwitch, After::E, true, "", "I:i"},
    {u"GETSPECTATORINDEXSWITCH", a::applyGetSpectatorIndexSwitch, After::E, false, "", ""},
    {u"GOTSPECTATORINDEXSWITCH", a::applyGotSpectatorIndexSwitch, After::E, true, "", "I:i"},
    {u"LOADPLAYER", a::applyLoadPlayer, After::N, true, "", kSeatI},
    {u"LOADSPECTATOR", a::applyLoadSpectator, After::N, true, "", "I:s"},
    {u"UNLOADPLAYER", a::applyUnloadPlayer, After::F, false, "I", kSeatI},
    {u"UNLOADSPECTATOR", a::applyUnloadSpectator, After::F, false, "I~", "I:s"},
    {u"DISCONNECTED", a::applyDisconnected, After::F, true, "", kSeatI},
    {u"RECONNECTED", a::applyReconnected, After::F, true, "", kSeatI, YieldOnForward},
    {u"SPECTATOR", a::applySpectator, After::F, false, "I", "I:p"},
    {u"SETPLAYERNAME", a::applySetPlayerName, After::F, false, "I", kSeatI},
    {u"SETSPECTATORNAME", a::applySetSpectatorName, After::F, false, "I~", "I:s"},
    {u"SETPLAYERCOLOR", a::applySetPlayerColor, After::F, false, "I", "I:p,VALUE:i"},
    {u"SETSPECTATORCOLOR", a::applySetSpectatorColor, After::F, false, "I~", "I:s,VALUE:i"},
    {u"SETDECKNAME", a::applySetDeckName, After::F, false, "", kSeatI},
    {u"ALLOWSAVING", a::applyAllowSaving, After::F, false, "I", "I:p,C:i"},
    {u"SLAPPLAYER", a::applySlapPlayer, After::F, false, "", kSeatI},
    {u"TARGETPLAYER", a::applyTargetPlayer, After::F, false, "", kSeatI},
    {u"MOVEPLAYER", a::applyMovePlayer, After::F, false, "", "P:p,SOURCE:p,X:i,Y:i"},
    {u"HIDEREMOVED", a::applyHideRemoved, After::F, false, "", kSeatI},
    {u"SHOWREMOVED", a::applyShowRemoved, After::F, false, "", kSeatI},
    {u"SHOWTEMPSTACK", a::applyShowTempStack, After::F, false, "", kSeatI},
    {u"SHOWSIDEBOARD", a::applyShowSideboard, After::F, false, "", kSeatI},
    // Turn, phase and table log
    {u"H", a::applyTableLine, After::F, false, "", ""},
    {u"TURN", a::applyTurn, After::F, false, "", "NB:h"},
    {u"EOT", a::applyEndOfTurn, After::F, false, "", "eot:h"},
    {u"SETACTIVEPLAYER", a::applySetActivePlayer, After::F, false, "", "I:d"},
    {u"PHASE", a::applyPhase, After::F, false, "", "I:i"},
    {u"COMBAT", a::applyCombat, After::F, false, "", "I:i"},
    {u"UNTAPALL", a::applyUntapAll, After::F, false, "SOURCE^", "SOURCE:p"},
    {u"UNSTATEALL", a::applyUnstateAll, After::F, false, "", ""},
    {u"SETLIFE", a::applySetLife, After::F, false, "", kSeatI},
    // Cards and zones
    {u"M", a::applyMove, After::F, false, "SP?", "SP:d,P:p,F:from,T:to,S:source,I:i,C:n,B:h,TI:t,X:i,Y:i"},
    {u"T", a::applyTap, After::F, false, "", "I:c"},
    {u"S", a::applyCardState, After::F, false, "", "I:c,B:h"},
    {u"O", a::applyMoveCard, After::F, false, "", "P:d,S:c,L:i,X:i,Y:i"},
    {u"PLAY", a::applyPlay, After::F, false, "", "I:c,X:i,Y:i,S:h"},
    {u"C", a::applyCreateCard, After::F, false, "", "ID:i,I:c,P:d,TAP:i,TOK:i"},
    {u"A", dk::applyAddDeck, After::F, false, "P", "P:p,I:c"},
    {u"HAND", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"LIBRARY", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"GRAVEYARD", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"REMOVED", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"TEMPSTACK", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"SIDEBOARD", a::applyZoneContents, After::F, false, "", "P:p"},
    {u"LIBRARYSHUFFLED", a::applyLibraryShuffled, After::F, false, "", "I:p,T:h"},
    {u"DECKSHUFFLED", a::applyDeckShuffled, After::F, false, "", "D:zone,I:p,T:h"},
    {u"UNLOADDECK", dk::applyUnloadDeck, After::F, false, "I", kSeatI},
    {u"PLAYCLEAR", a::applyPlayClear, After::F, false, "", "I:d"},
    {u"PLAYRESET", a::applyPlayReset, After::F, false, "", "I:d"},
    {u"SETCOUNTER", a::applySetCounter, After::F, false, "", "I:c"},
    {u"SETCARDTEXT", a::applySetCardText, After::F, false, "", "I:c"},
    // Visibility and control
    {u"VISIBLE", a::applyVisible, After::F, false, "", "P:p,T:deck,F:w"},
    {u"SETHANDVISIBLE", a::applySetZoneVisible, After::F, false, "", "I:p,C:w"},
    {u"SETLIBRARYVISIBLE", a::applySetZoneVisible, After::F, false, "", "I:p,C:w"},
    {u"SETTEMPSTACKVISIBLE", a::applySetZoneVisible, After::F, false, "", "I:p,C:w"},
    {u"SETDECKVISIBLE", a::applySetZoneVisible, After::F, false, "", "D:zone,I:p,C:w"},
    {u"SETHANDCONTROL", a::applySetHandControl, After::F, false, "", "I:p,C:w"},
    {u"SETCONTROL", a::applySetControl, After::F, false, "", "D:zone,I:p,C:w"},
    {u"REQUESTGIVECONTROLTO", a::applyRequestGiveControl, After::F, false, "I,B", "I:p,C:p,B:p"},
    {u"GIVECONTROLTO", a::applyGiveControl, After::F, false, "I,B", "I:p,C:p,B:p"},
    {u"DENYGIVECONTROLTO", a::applyDenyGiveControl, After::F, false, "B", "I:p,C:p,B:p"},
    {u"PLAYERALLOWCONTROL", a::applyPlayerAllowControl, After::F, false, "I,B", "I:p,C:w,B:p"},
    {u"GIVECARDCONTROLTO", a::applyGiveCardControlTo, After::F, false, "F", "F:p,P:d,S:c"},
    {u"GIVECARDTO", a::applyGiveCardTo, After::F, false, "F", "F:p,P:d,S:c"},
    // Data exchange
    {u"GETCARDINFO", x::applyGetCardInfo, After::E, false, "", ""},
    {u"D", x::applyCardRecord, After::E, false, "", "ID:i"},
    {u"L", x::applyLoadCards, After::F, false, "", ""},
    {u"GETCARDNUMBER", x::applyGetCardNumber, After::E, false, "", ""},
    // N is checked by the applier, which answers a refused count with 0.
    {u"GETCARDNUMBERS", x::applyGetCardNumbers, After::E, false, "", ""},
    {u"GOTCARDNUMBER", x::applyGotCardNumber, After::N, true, "", "I:c"},
    {u"GOTCARDNUMBERS", x::applyGotCardNumbers, After::N, true, "", ""},
    {u"SENDIMAGE", x::applySendImage, After::F, false, "", kSeatI},
    {u"IMAGE", x::applyImage, After::F, false, "I", "I:i"},
    // Administration, dealer and sealed play
    {u"SRVCOMMAND", a::applySrvCommand, After::E, false, "", "", Seatless | EndsBlockWithConnection},
    // The sender of a DEALER message is checked against the dealer's owner (dealerSenderViolation).
    {u"DEALER", a::applyDealer, After::F, false, "", "SP:d", DealerWord},
    {u"MOVEDEALER", a::applyMoveDealer, After::F, false, "", "X:i,Y:i"},
    {u"REQUESTSEALED", a::applyRequestSealed, After::E, false, "I", kSeatI},
    {u"ACCEPTSEALED", a::applyAcceptSealed, After::F, false, "S", "I:p,S:p"},
    {u"DENYSEALED", a::applyDenySealed, After::F, false, "S", "I:p,S:p"},
    {u"STARTSEALED", a::applyStartSealed, After::F, false, "I", kSeatI},
};

} // namespace

// Gives a view of the table itself, not a copy; the array has static storage, so the view stays
// valid for the whole run.
std::span<const Keyword> keywords()
{
    return kTable;
}

// The match is exact, so "TURN" finds its row while "turn" gives null; callers upper-case first.
// The pointer leads into the constant table, so it may be kept and must not be deleted.
const Keyword* findKeyword(QStringView upperWord)
{
    // Built once: the table is fixed.
    static const QHash<QStringView, const Keyword*> byWord = [] {
        // The keys are views of the words in the table, not copies. That holds only because string
        // literals live as long as the program.
        QHash<QStringView, const Keyword*> out;
        // The loop variable must stay a reference: with a copy, the stored address would dangle
        // after each turn. If a word stood in two rows, the later insert would replace the earlier
        // one.
        for (const Keyword& k : kTable)
            out.insert(QStringView(k.word), &k);
        return out;
    }();
    // An unknown or empty word gets the null default and adds nothing to the hash.
    return byWord.value(upperWord, nullptr);
}

// Works on the unparsed text. In "I=3;=RECONNECTED;X=1" the ";=" is at 3, the word starts at 5 and
// the next ";" is at 16, so 11 characters are looked up. RECONNECTED is the one row with the flag,
// so the answer is true.
bool yieldsOnForward(const QString& text)
{
    // The command is the field without a key: "=WORD" at the start or after a ";".
    qsizetype at = text.startsWith(QLatin1Char('=')) ? 0 : text.indexOf(QStringLiteral(";="));
    // Empty text, or text in which every field has a key, names no command.
    if (at < 0)
        return false;
    // Steps to the first letter of the word: past "=" alone at the start of the text, or past both
    // characters of ";=".
    at += text.at(at) == QLatin1Char('=') ? 1 : 2;
    qsizetype end = text.indexOf(QLatin1Char(';'), at);
    // The word is the last field, so it runs to the end of the text.
    if (end < 0)
        end = text.size();
    // The upper-cased string is a temporary that lives until the lookup returns; the result points
    // into the table, not into that string.
    const Keyword* keyword = findKeyword(QStringView(text).mid(at, end - at).toString().toUpper());
    // The null test comes first, for words outside the table. Other flags do not count: SRVCOMMAND
    // has routes 1 + 2 = 3, which shares no bit with 8.
    return keyword && (keyword->routes & YieldOnForward);
}

} // namespace tavik::session::dispatch
