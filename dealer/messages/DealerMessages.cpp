/*
 * Applies the dealer's words and reacts to table messages that change who is seated. A message
 * with a DC field is looked up in one word table and handed to the duty named there, or to a
 * handler in this class; one without DC is only observed, for its effect on the seats. Seat
 * changes lead to the panel's pile count and to the deck names, which are read again from the
 * game's DECK entry each time. Handlers write the shared state first and then tell the observer,
 * so the panel redraws from finished values.
 */
#include "dealer/messages/DealerMessages.h"

#include "dealer/draft/DealerDraft.h"
#include "dealer/game/GameLoader.h"
#include "dealer/messages/DealerDecks.h"
#include "dealer/messages/DealerMoves.h"
#include "dealer/messages/DealerTick.h"
#include "dealer/state/DealerTable.h"
#include "dealer/sync/GameDataSync.h"
#include "dealer/timer/DealerClock.h"

#include "session/apply/TableCore.h"
#include "session/links/Dealer.h"
#include "session/model/TableState.h"
#include "session/proto/Numbers.h"

namespace tavik::dealer {

using session::model::Zone;
using session::proto::MessageFields;
using session::proto::parseInt32;

// One table of dealer words, each to the duty that applies it.
const DealerMessages::Word DealerMessages::kWords[] = {
    {u"A", [](DealerMessages& w, const DealerMessage& m) { w.d_.decks.onAdd(m); }},
    {u"M", [](DealerMessages& w, const DealerMessage& m) { w.d_.moves.onMove(m); }},
    {u"DEAL", [](DealerMessages& w, const DealerMessage& m) { w.d_.moves.onDeal(m); }},
    {u"DECKSHUFFLED", [](DealerMessages& w, const DealerMessage& m) { w.d_.decks.onDeckShuffled(m); }},
    {u"CLEARDEALER", [](DealerMessages& w, const DealerMessage& m) { w.d_.decks.onClearDealer(m); }},
    {u"CLEARPLAY", [](DealerMessages& w, const DealerMessage& m) { w.onClearPlay(m); }},
    {u"SETDECK", [](DealerMessages& w, const DealerMessage& m) { w.onSetDeck(m); }},
    // Revealing a dealer deck travels as VISIBLE; this word changes nothing anywhere.
    {u"SETDECKVISIBLE", nullptr},
    {u"UNLOADDEALER", [](DealerMessages& w, const DealerMessage&) { w.d_.dealer.DealerReset(); }},
    {u"SETDCOLOR", [](DealerMessages& w, const DealerMessage& m) { w.onSetDealerColor(m); }},
    {u"SETPCOLOR", [](DealerMessages& w, const DealerMessage& m) { w.onSetPlayerColor(m); }},
    {u"SETDEALEROWNER", [](DealerMessages& w, const DealerMessage& m) { w.d_.tick.onSetDealerOwner(m); }},
    {u"TIMER", [](DealerMessages& w, const DealerMessage& m) { w.onTimer(m); }},
    {u"LOCK", [](DealerMessages& w, const DealerMessage& m) { w.lockWindows(m, true); }},
    {u"UNLOCK", [](DealerMessages& w, const DealerMessage& m) { w.lockWindows(m, false); }},
    {u"DEALERLOADED", [](DealerMessages& w, const DealerMessage& m) { w.d_.loader.onDealerLoaded(m); }},
    {u"LOADGAME",
     [](DealerMessages& w, const DealerMessage& m) {
         // The reset has to precede the load: it abandons whatever the loader has pending, so in
         // the other order it would drop the load just begun.
         w.d_.dealer.DealerReset();
         w.d_.loader.onLoadGame(m);
     }},
    {u"SETSTATE", [](DealerMessages& w, const DealerMessage& m) { w.d_.tick.onSetState(m); }},
    {u"SETGAMESTATE", [](DealerMessages& w, const DealerMessage& m) { w.d_.tick.onSetGameState(m); }},
    {u"SENDDEALER", [](DealerMessages& w, const DealerMessage& m) { w.d_.sync.onSendDealer(m); }},
    {u"GAMEDATA", [](DealerMessages& w, const DealerMessage& m) { w.d_.sync.onGameData(m); }},
    {u"SENDGAME", [](DealerMessages& w, const DealerMessage& m) { w.d_.loader.onSendGame(m); }},
    {u"GAMEFILE", [](DealerMessages& w, const DealerMessage& m) { w.d_.loader.onGameFile(m); }},
    {u"LOADFAILED", [](DealerMessages& w, const DealerMessage& m) { w.d_.loader.onLoadFailed(m); }},
    {u"REQUESTDRAFT", [](DealerMessages& w, const DealerMessage& m) { w.d_.draft.onRequestDraft(m); }},
    {u"ACCEPTDRAFT", [](DealerMessages& w, const DealerMessage& m) { w.d_.draft.onAcceptDraft(m); }},
    {u"DENYDRAFT", [](DealerMessages& w, const DealerMessage& m) { w.d_.draft.onDenyDraft(m); }},
    {u"STARTDRAFT", [](DealerMessages& w, const DealerMessage& m) { w.d_.draft.onStartDraft(m); }},
};

// DC is put in upper case because the table holds its words that way and the comparison below is
// exact. A word that is not in the table falls out of the loop without effect.
void DealerMessages::execute(const MessageFields& fields, session::proto::Origin origin)
{
    const QString dc = fields.value(QStringLiteral("DC")).toUpper();
    if (dc.isEmpty()) {
        observed(fields, origin);
        return;
    }
    // A missing or unreadable SP counts as seat 0, not as -1. The handlers give -1 a meaning of
    // its own, so a sender who wants that has to write it out.
    const DealerMessage m{fields, origin, parseInt32(fields.value(QStringLiteral("SP"))).value_or(0), dc};
    for (const Word& w : kWords) {
        if (QStringView(w.dc) == dc) {
            // A word without a handler still ends the search here; it is known and deliberately
            // does nothing.
            if (w.handler)
                w.handler(*this, m);
            return;
        }
    }
}

// Observed table messages ---------------------------------------------------------------------

void DealerMessages::observed(const MessageFields& f, session::proto::Origin origin)
{
    DealerState& state = t_.state();
    const QString word = f.Command.toUpper();
    if (word == u"GETPLAYERINDEX" || word == u"GETSPECTATORINDEX") {
        // True only on the serving machine and for a message that came from a connection. That
        // test also guards the uses of *origin below.
        const bool hostsJoin = t_.serving() && session::proto::isFromConnection(origin);
        // A player seat granted here goes to every other machine as LOADPLAYER, whose rule they
        // apply: the host applies it too, before its dealer state goes to the joiner, so that
        // every machine holds the same state after the join.
        if (hostsJoin && word == u"GETPLAYERINDEX" && t_.bound()
            && session::model::playerSeatOf(t_.core().table, *origin) >= 0)
            seatsChanged();
        // The host hands a running game (or, without a seat of its own, a loaded one) to the
        // joining connection, after the dispatcher has answered its seat request.
        if (hostsJoin && (state.DealerActive || (state.GameInfo.size() > 1 && t_.ownSeat() < 0)))
            d_.sync.SendGameData(*origin);
        // Runs on each machine that sees the seat request, also where nothing was handed out.
        // Passing false leaves the pile of an empty "<P>" seat as it is; only a seat change clears
        // it.
        showPlayerDecks();
        applyDeckEntries(false);
        return;
    }
    if (word == u"LOADPLAYER" || word == u"UNLOADPLAYER")
        seatsChanged();
}

// LOADPLAYER and UNLOADPLAYER: with DEALERDECKS "PLAYERS" every empty seat's dealer deck and
// entries start afresh; the DECK entries name the decks anew.
void DealerMessages::seatsChanged()
{
    // The pile count is refreshed only if the decks were really made anew. The names are applied
    // in both cases, since a game may have DECK entries without per-player decks.
    if (d_.decks.ResetEmptySeats())
        showPlayerDecks();
    applyDeckEntries(true);
}

// With DEALERDECKS "PLAYERS" the panel shows one pile per seat up to the highest present seat.
void DealerMessages::showPlayerDecks()
{
    DealerState& state = t_.state();
    if (state.info(QStringLiteral("DEALERDECKS")).compare(u"PLAYERS", Qt::CaseInsensitive) != 0)
        return;
    // Gaps are counted: with seats 0 and 3 present, highest is 3 and four piles show, the empty
    // seats 1 and 2 included. With nobody present it stays -1 and no pile shows.
    int highest = -1;
    for (int i = 0; i < state.seatCount(); ++i) {
        if (t_.isPresent(i))
            highest = i;
    }
    state.panel.decksShown = highest + 1;
    t_.observer().panelChanged();
}

// The DECK entries "n=name": "<P>" names the deck after the player of seat n-1. An entry
// "ALLDECKS=name" stands for one such entry per deck, as the loader and GAMEDATA read it: so a
// seat taken after the load gets the same deck name on every machine, its own included.
void DealerMessages::applyDeckEntries(bool emptySeatClears)
{
    DealerState& state = t_.state();
    const QString list = state.info(QStringLiteral("DECK"));
    if (list.isEmpty())
        return;
    // Entries apply from left to right and later ones win: "ALLDECKS=Stock,3=Side" names all decks
    // Stock and then renames the deck at index 2 to Side.
    for (const QString& entry : list.split(QLatin1Char(','))) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // An entry without "=" is skipped and the rest still apply. Only the left part is trimmed;
        // blanks in the name are kept.
        if (eq < 0)
            continue;
        const QString left = entry.left(eq).trimmed();
        const QString name = entry.mid(eq + 1);
        if (left.compare(u"ALLDECKS", Qt::CaseInsensitive) == 0) {
            for (int i = 0; i < state.seatCount(); ++i)
                nameDeck(i, name, emptySeatClears);
            continue;
        }
        // Numbers in the list start at 1, indexes at 0. Widening before the subtraction keeps the
        // smallest 32-bit number from overflowing; an index without a deck is dropped by nameDeck.
        if (const auto n = parseInt32(left))
            nameDeck(qint64(*n) - 1, name, emptySeatClears);
    }
}

// Sets the same name on the deck and on its pile, and needs both to exist. For "<P>" the name is
// taken from the seat, so an absent player has none to give: the function then returns early,
// blanking name and count of the pile if asked to, and leaves the deck itself alone.
void DealerMessages::nameDeck(qint64 index, QString name, bool emptySeatClears)
{
    DealerState& state = t_.state();
    const auto deck = state.dealerDeck(index);
    PanelDeck* pile = state.panel.deck(index);
    if (!deck || !pile)
        return;
    if (name.compare(u"<P>", Qt::CaseInsensitive) == 0) {
        if (!t_.isPresent(index)) {
            if (emptySeatClears) {
                pile->name.clear();
                pile->count = 0;
                t_.observer().pileChanged(static_cast<int>(index));
            }
            return;
        }
        name = t_.seatName(index);
    }
    pile->name = name;
    deck->Init(name);
    t_.observer().pileChanged(static_cast<int>(index));
}

// The decks as a whole ------------------------------------------------------------------------

void DealerMessages::onClearPlay(const DealerMessage& m)
{
    // P selects whose cards leave play. Without it, the present seats come first and the dealer,
    // -1, last: seats 0 and 2 give 0, 2, -1. PLAYER means the seat in SP, and any other text that
    // is not a number selects nobody.
    const QString p = m.f.value(QStringLiteral("P"));
    QList<qint64> seats;
    if (p.isEmpty()) {
        for (int i = 0; i < t_.state().seatCount(); ++i) {
            if (t_.isPresent(i))
                seats << i;
        }
        seats << -1;
    } else if (p.compare(u"DEALER", Qt::CaseInsensitive) == 0) {
        seats << -1;
    } else if (p.compare(u"PLAYER", Qt::CaseInsensitive) == 0) {
        seats << m.sp;
    } else if (const auto seat = parseInt32(p)) {
        seats << *seat;
    }
    for (qint64 seat : seats) {
        // Presence is tested here for all selections, because a seat taken from SP or from a
        // number in P has not been checked yet. The dealer's -1 is no seat and has to be let
        // through by itself.
        if (t_.bound() && (seat == -1 || t_.isPresent(seat)))
            t_.core().ExecutePlayReset(seat);
    }
}

void DealerMessages::onSetDeck(const DealerMessage& m)
{
    const QString a = m.f.value(QStringLiteral("A")).toUpper();
    // A pointer to member holds the choice made by A, so that the loop at the end can write any of
    // the three fields with the same code. An unknown A leaves it null and the word is ignored.
    qint16 Zone::*field = nullptr;
    if (a == u"REVEAL")
        field = &Zone::RevealTo;
    else if (a == u"CONTROL")
        field = &Zone::ControlTo;
    else if (a == u"DEALTO")
        field = &Zone::DrawTo;
    if (!field)
        return;
    const DealerState& state = t_.state();
    const QString d = m.f.value(QStringLiteral("D"));
    const QString r = m.f.value(QStringLiteral("R"));
    QList<qint64> decks;
    // A number in D is used as the index itself, counted from 0, unlike the numbers in the DECK
    // entries.
    if (isDigit(d)) {
        decks << d.toInt();
    } else if (d.compare(u"PLAYER", Qt::CaseInsensitive) == 0 && m.sp != -1) {
        // PLAYER with SP 2 means deck 2 alone. With SP -1 it means all decks, the same as DEALER.
        decks << m.sp;
    } else if (d.compare(u"PLAYER", Qt::CaseInsensitive) == 0 || d.compare(u"DEALER", Qt::CaseInsensitive) == 0) {
        for (int i = 0; i < state.seatCount(); ++i)
            decks << i;
    } else {
        return;
    }
    for (qint64 index : decks) {
        const auto deck = state.dealerDeck(index);
        if (!deck)
            continue;
        // A number gives all chosen decks the same value, while PLAYER gives each deck its own
        // index: with D and R both PLAYER and SP -1, deck 0 gets 0 and deck 1 gets 1. An R of
        // another form changes nothing.
        if (isDigit(r))
            deck.get()->*field = static_cast<qint16>(r.toInt());
        else if (r.compare(u"DEALER", Qt::CaseInsensitive) == 0)
            deck.get()->*field = session::model::kNobody;
        else if (r.compare(u"PLAYER", Qt::CaseInsensitive) == 0)
            deck.get()->*field = static_cast<qint16>(index);
    }
}

// The panel and the windows -------------------------------------------------------------------

// TIMER: the panel shows the time left, or a life with its word LIFE taken out.
void DealerMessages::onTimer(const DealerMessage& m)
{
    // Only a message that carries SP -1 sets the panel's time; one for a single seat is ignored.
    if (m.sp != -1)
        return;
    DealerState& state = t_.state();
    const QString r = m.f.value(QStringLiteral("R"));
    bool numeric = false;
    const qint64 whole = r.trimmed().toLongLong(&numeric);
    qint32 seconds = 0;
    state.panel.timeLife = timer::TimerCaption(r, &seconds);
    // The caption follows any R, but the last values change only for a whole number. A life text
    // therefore leaves the last known time in place.
    if (numeric) {
        state.LastTimerSeconds = seconds;
        state.LastTimerValue = whole;
    }
    t_.observer().panelChanged();
}

// Acts only if this machine has a seat with a player in it, and the word is for that seat or, with
// SP -1, for everyone. A machine without a seat is never locked.
void DealerMessages::lockWindows(const DealerMessage& m, bool lock)
{
    const qint16 own = t_.ownSeat();
    if (own < 0 || !t_.isPresent(own) || (m.sp != -1 && m.sp != own))
        return;
    const QString window = m.f.value(QStringLiteral("T"));
    // Without attached windows the word is logged by name, so that a lock without visible effect
    // leaves a trace. The call below is made in either case.
    if (!t_.hasWindows())
        t_.log((lock ? QStringLiteral("Dealer LOCK ") : QStringLiteral("Dealer UNLOCK ")) + window);
    if (lock)
        t_.windows().lock(window);
    else
        t_.windows().unlock(window);
}

namespace {

// Reads hexadecimal text: "FF8000" becomes 16744448. Empty text, other characters, negative
// numbers and values above FFFFFF give no colour, and the upper limit also makes the cast to 32
// bits lossless.
std::optional<qint32> hexColor(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 16);
    if (!ok || v < 0 || v > 0xFFFFFF)
        return std::nullopt;
    return static_cast<qint32>(v);
}

} // namespace

// An unofficial game keeps the panel colour it has. Text that is no colour is ignored too, without
// falling back to the default.
void DealerMessages::onSetDealerColor(const DealerMessage& m)
{
    if (t_.state().Unofficial)
        return;
    const auto color = hexColor(m.f.value(QStringLiteral("COLOR")));
    if (!color)
        return;
    t_.state().panel.color = *color;
    t_.observer().panelChanged();
}

// Colours the labels of the piles, one seat's or, with SP -1, those of all seats. Unlike the panel
// colour, this also applies in an unofficial game.
void DealerMessages::onSetPlayerColor(const DealerMessage& m)
{
    const auto color = hexColor(m.f.value(QStringLiteral("COLOR")));
    if (!color)
        return;
    DealerState& state = t_.state();
    for (int i = 0; i < state.seatCount(); ++i) {
        if (m.sp != -1 && m.sp != i)
            continue;
        // A seat without a pile is passed over, and the observer hears only of piles whose colour
        // was set.
        if (PanelDeck* pile = state.panel.deck(i)) {
            pile->labelColor = *color;
            t_.observer().pileChanged(i);
        }
    }
}

} // namespace tavik::dealer
