#pragma once

#include "session/apply/ApplyCall.h"

namespace tavik::session::apply {

// Appliers of the table commands besides moves, registered in the keyword table.

// Cards
ApplyResult applyTap(ApplyCall& call);              // T
ApplyResult applyCardState(ApplyCall& call);        // S
ApplyResult applySetCounter(ApplyCall& call);       // SETCOUNTER
ApplyResult applySetCardText(ApplyCall& call);      // SETCARDTEXT
ApplyResult applyGiveCardControlTo(ApplyCall& call); // GIVECARDCONTROLTO
ApplyResult applyGiveCardTo(ApplyCall& call);       // GIVECARDTO
ApplyResult applyLibraryShuffled(ApplyCall& call);  // LIBRARYSHUFFLED
ApplyResult applyDeckShuffled(ApplyCall& call);     // DECKSHUFFLED

// Zone visibility and control
ApplyResult applyVisible(ApplyCall& call);          // VISIBLE
ApplyResult applySetZoneVisible(ApplyCall& call);   // SETHANDVISIBLE, SETLIBRARYVISIBLE, SETTEMPSTACKVISIBLE, SETDECKVISIBLE
ApplyResult applySetHandControl(ApplyCall& call);   // SETHANDCONTROL
ApplyResult applySetControl(ApplyCall& call);       // SETCONTROL

// Seats and control between seats
ApplyResult applySetPlayerName(ApplyCall& call);    // SETPLAYERNAME
ApplyResult applySetSpectatorName(ApplyCall& call); // SETSPECTATORNAME
ApplyResult applySetPlayerColor(ApplyCall& call);   // SETPLAYERCOLOR
ApplyResult applySetSpectatorColor(ApplyCall& call); // SETSPECTATORCOLOR
ApplyResult applySetDeckName(ApplyCall& call);      // SETDECKNAME
ApplyResult applyAllowSaving(ApplyCall& call);      // ALLOWSAVING
ApplyResult applySetLife(ApplyCall& call);          // SETLIFE
ApplyResult applyTargetPlayer(ApplyCall& call);     // TARGETPLAYER
ApplyResult applySlapPlayer(ApplyCall& call);       // SLAPPLAYER
ApplyResult applyMovePlayer(ApplyCall& call);       // MOVEPLAYER
ApplyResult applyRequestGiveControl(ApplyCall& call); // REQUESTGIVECONTROLTO
ApplyResult applyGiveControl(ApplyCall& call);      // GIVECONTROLTO
ApplyResult applyDenyGiveControl(ApplyCall& call);  // DENYGIVECONTROLTO
ApplyResult applyPlayerAllowControl(ApplyCall& call); // PLAYERALLOWCONTROL

// Turn, phase and combat
ApplyResult applyPhase(ApplyCall& call);            // PHASE
ApplyResult applyCombat(ApplyCall& call);           // COMBAT
ApplyResult applySetActivePlayer(ApplyCall& call);  // SETACTIVEPLAYER
ApplyResult applyUntapAll(ApplyCall& call);         // UNTAPALL
ApplyResult applyUnstateAll(ApplyCall& call);       // UNSTATEALL

// Dealer panel and sealed play
ApplyResult applyMoveDealer(ApplyCall& call);       // MOVEDEALER
ApplyResult applyRequestSealed(ApplyCall& call);    // REQUESTSEALED
ApplyResult applyAcceptSealed(ApplyCall& call);     // ACCEPTSEALED
ApplyResult applyDenySealed(ApplyCall& call);       // DENYSEALED
ApplyResult applyStartSealed(ApplyCall& call);      // STARTSEALED

} // namespace tavik::session::apply
