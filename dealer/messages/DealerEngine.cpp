/*
 * Receives each dealer message or tick from the table core and passes it to the duty that applies
 * it, and puts the whole dealer back to its starting state on a reset. The duties work on one
 * shared state through one table object, so a reset has to stop their pending work before it
 * clears that state. The core must be bound before messages have an effect; resets and panel moves
 * also work unbound, but leave out the steps that need the table.
 */
#include "dealer/messages/DealerEngine.h"

#include "dealer/panel/PanelLayout.h"

#include "dealer/messages/DealerDump.h"

#include "session/apply/TableCore.h"
#include "session/exchange/CardExchange.h"

namespace tavik::dealer {

DealerEngine::DealerEngine(DealerContext context)
    : table_(state_, std::move(context))
{
}

// The table gets its core first, because the scripts were built over that table and bind through
// it.
void DealerEngine::bind(session::apply::TableCore& core, session::links::SessionLinks& links)
{
    table_.bind(core, links);
    scripts_.bind();
}

void DealerEngine::attach(DealerObserver* observer, DealerWindows* windows)
{
    table_.attach(observer, windows);
}

void DealerEngine::attachProgram(DealerProgram* program)
{
    table_.attachProgram(program);
}

QStringList DealerEngine::unsetHooks() const
{
    return table_.programAttached() ? QStringList() : QStringList{QStringLiteral("DealerEngine.program")};
}

// Null fields stand for a tick, anything else for a message. The seats are synchronised before
// either, so both paths start from the same seat arrays.
void DealerEngine::DealerExecute(const session::proto::MessageFields* fields, session::proto::Origin origin)
{
    if (!table_.bound())
        return;
    table_.syncSeats();
    if (!fields) {
        tick_.tick();
        return;
    }
    messages_.execute(*fields, origin);
    // The wait starts only after the message has been applied: the LOADGAME handler resets the
    // dealer, and that reset abandons the wait. Started earlier, it would be cancelled at once.
    if (fields->Command.compare(u"DEALER", Qt::CaseInsensitive) == 0
        && fields->value(QStringLiteral("DC")).compare(u"LOADGAME", Qt::CaseInsensitive) == 0)
        loadWait_.start();
}

// Before binding there is no card table to check against, so only the message and the state's own
// seat count are used. Once bound, the count comes from the table: a highest index of 7 means 8
// seats.
std::optional<QString> DealerEngine::malformed(const session::proto::MessageFields& fields) const
{
    if (!table_.bound())
        return malformedDealerMessage(fields, state_.seatCount());
    return malformedDealerMessage(fields, table_.core().table.MaxPlayerIndex() + 1, &table_.core().table.Cards);
}

std::optional<QString> DealerEngine::refusedFromPlayer(const session::proto::MessageFields& fields, qint16 seat) const
{
    if (!table_.bound())
        return std::nullopt;
    // The namespace is spelled out because the member function of the same name would otherwise
    // hide the free one.
    return dealer::refusedFromPlayer(fields, seat, state_, table_.core().table);
}

QStringList DealerEngine::dumpShared() const
{
    return dumpDealerShared(state_);
}

QStringList DealerEngine::dumpLocal() const
{
    return dumpDealerLocal(state_);
}

// Reset ---------------------------------------------------------------------------------------

void DealerEngine::DealerReset()
{
    // A pending load is abandoned: its answers are sent by nobody; so is every open question of
    // the draft.
    loader_.abandon();
    draft_.abandon();
    loadWait_.abandon();
    table_.windows().enableAll();
    state_.GameState = -1;
    state_.DealerStateValue = -1;
    state_.DisableAutoKick = false;
    state_.HideStateMenu = false;
    state_.LockDealer = false;
    state_.Drafting = false;
    state_.DraftDecks.clear();
    state_.GameInfo.clear();
    state_.CardValues.clear();
    state_.GameStates.clear();
    state_.CardStates.clear();
    // The table decides the number of seats when there is one. The arrays are rebuilt before the
    // loop below, which indexes them up to seats - 1.
    const int seats = table_.bound() ? table_.core().table.MaxPlayerIndex() + 1 : state_.seatCount();
    state_.recreateSeatArrays(seats);
    for (int i = 0; i < seats; ++i) {
        state_.panel.decks[i] = PanelDeck{};
        table_.observer().pileChanged(i);
    }
    // The menu is left with one default entry, not empty.
    state_.panel.stateMenu = {StateMenuEntry{}};
    table_.observer().stateMenuChanged();
    // Has to come after the clearing above, because it puts the built-in turn names back into
    // GameStates.
    resetTable();
}

void DealerEngine::resetTable()
{
    if (table_.bound()) {
        // Dealer cards leave the table; cards owned by a seat stay, whoever dealt them.
        session::apply::TableCore& core = table_.core();
        // The loop walks a copy, since removing a card changes the table's own map and would upset
        // an iteration over it.
        const session::model::CardsByNumber::Map snapshot = core.table.Cards.All();
        for (const auto& [number, card] : snapshot) {
            if (card->GetPlayerIndex() != -1)
                continue;
            // A card in play leaves play first, while its number can still be found on the table.
            if (card->InPlay)
                core.PlayPop(number);
            core.table.RemoveCardByNumber(number);
        }
    }
    state_.CheckCards = false;
    state_.InitialCardState = 0;
    state_.StartingIndex = -1;
    state_.DealerActive = false;
    state_.TimerEnabled = 0;
    state_.TimerInterval = 0;
    state_.Unofficial = false;
    // Each turn name has a bit of its own, so a sum stays readable: 5 can only be TURNBEGIN (1)
    // with TURNMAIN2 (4).
    for (const auto& [name, value] : {std::pair{u"TURNBEGIN", 1}, std::pair{u"TURNMAIN1", 2}, std::pair{u"TURNMAIN2", 4},
                                      std::pair{u"TURNMAIN3", 8}, std::pair{u"TURNEND", 16}})
        state_.GameStates.insert(QString::fromUtf16(name), value);
    if (session::exchange::CardExchange* exchange = table_.cardExchange())
        exchange->RemoveUnneededCardInfos({});

    DealerPanelModel& panel = state_.panel;
    panel.visible = false;
    if (table_.bound()) {
        const session::view::TableMetrics& metrics = table_.core().metrics;
        // Centred vertically and flush with the right edge: in an area 800 wide and 600 high, a
        // panel of 150 by 200 gets top 300 - 100 = 200 and left 800 - 150 = 650. Unbound, the old
        // place stays.
        panel.top = static_cast<qint32>(qRound64(metrics.playAreaHeight() / 2.0 - panel.height / 2.0));
        panel.left = metrics.playAreaWidth() - panel.width;
    }
    panel.color = DealerPanelModel::kDefaultColor;
    table_.observer().panelChanged();
}

void DealerEngine::ExecuteMoveDealer(qint32 x, qint32 y)
{
    DealerPanelModel& panel = state_.panel;
    qint32 left = x;
    qint32 top = y;
    if (table_.bound()) {
        // The limit uses the size the panel layout gives for the current seat count. Unbound there
        // is no play area, and the point is stored as given.
        const QSize size = panel::panelSize(panel, state_.seatCount());
        table_.core().KeepInPlayArea(left, top, size.width(), size.height());
    }
    panel.left = left;
    panel.top = top;
    panel.visible = true;
    table_.observer().panelChanged();
}

} // namespace tavik::dealer
