#include "dealer/messages/DealerEngine.h"

#include "dealer/messages/DealerWords.h"
#include "dealer/timer/DealerClock.h"

#include "session/apply/TableCore.h"
#include "foundation/cards/CardInfoCache.h"
#include "session/exchange/CardExchange.h"
#include "session/links/SessionLinks.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"

#include <QSet>

namespace tavik::dealer {

using session::model::Card;
using session::model::Zone;
using session::proto::MessageFields;
using session::proto::parseInt32;

// One table of dealer commands; the words without a handler belong to later parts of the
// dealer and change nothing yet.
const DealerEngine::Word DealerEngine::kWords[] = {
    {u"A", &DealerEngine::onAdd},
    {u"M", &DealerEngine::onMove},
    {u"DEAL", &DealerEngine::onDeal},
    {u"DECKSHUFFLED", &DealerEngine::onDeckShuffled},
    {u"CLEARDEALER", &DealerEngine::onClearDealer},
    {u"CLEARPLAY", &DealerEngine::onClearPlay},
    {u"SETDECK", &DealerEngine::onSetDeck},
    {u"SETDECKVISIBLE", &DealerEngine::onSetDeckVisible},
    {u"UNLOADDEALER", &DealerEngine::onUnloadDealer},
    {u"SETDCOLOR", &DealerEngine::onSetDealerColor},
    {u"SETPCOLOR", &DealerEngine::onSetPlayerColor},
    {u"SETDEALEROWNER", &DealerEngine::onSetDealerOwner},
    {u"TIMER", &DealerEngine::onTimer},
    {u"LOCK", &DealerEngine::onLock},
    {u"UNLOCK", &DealerEngine::onUnlock},
    {u"DEALERLOADED", &DealerEngine::onDealerLoaded},
    {u"LOADGAME", &DealerEngine::onLoadGame},
    {u"SETSTATE", &DealerEngine::onSetState},
    {u"SETGAMESTATE", &DealerEngine::onSetGameState},
    {u"SENDDEALER", &DealerEngine::onSendDealer},
    {u"GAMEDATA", &DealerEngine::onGameData},
    {u"SENDGAME", &DealerEngine::onSendGame},
    {u"GAMEFILE", &DealerEngine::onGameFile},
    {u"LOADFAILED", &DealerEngine::onLoadFailed},
    {u"REQUESTDRAFT", &DealerEngine::onRequestDraft},
    {u"ACCEPTDRAFT", &DealerEngine::onAcceptDraft},
    {u"DENYDRAFT", &DealerEngine::onDenyDraft},
    {u"STARTDRAFT", &DealerEngine::onStartDraft},
};

DealerEngine::DealerEngine(DealerContext context)
    : context_(std::move(context))
    , timer_(context_.clock ? *context_.clock : systemClock_, [this](const QString& m) { execute(m); })
{
    attach(context_.observer, context_.windows);
}

void DealerEngine::attach(DealerObserver* observer, DealerWindows* windows)
{
    observer_ = observer ? observer : &nullObserver_;
    windows_ = windows ? windows : &nullWindows_;
}

void DealerEngine::bind(session::apply::TableCore& core, session::links::SessionLinks& links)
{
    core_ = &core;
    links_ = &links;
    syncSeats();
    functions_ = std::make_unique<script::DealerFunctions>(script::FunctionContext{
        state_, core.table, timer_, core.table.Random(), [this](const QString& m) { execute(m); },
        [this](qint32 id) {
            const auto info = core_->records ? core_->records->GetCardInfo(id) : nullptr;
            return info ? info->CardTitle : QString();
        },
        // The hooks are read when called: the program context may fill them after binding.
        [this](const QString& id, const QStringList& args) {
            if (context_.sendText)
                context_.sendText(id, args);
        },
        [this](qint32 number, qint32 kind) {
            if (context_.cardAttack)
                context_.cardAttack(number, kind);
        },
        [this](int rounds) {
            if (context_.sleep)
                context_.sleep(rounds);
        },
        context_.log, [this] { DealCardSetDecks(-1, false); }, [this] { OpenDraftSetChooser(); },
        [this](const QString& direction) { RotateDraftDecks(direction); }, [this] { DealDraftRound(); }});
}

void DealerEngine::log(const QString& line) const
{
    if (context_.log)
        context_.log(line);
}

bool DealerEngine::execute(const QString& message)
{
    return core_ && core_->execute && core_->execute(message, std::nullopt);
}

void DealerEngine::syncSeats()
{
    if (core_)
        state_.resize(core_->table.MaxPlayerIndex() + 1);
}

qint16 DealerEngine::ownSeat() const
{
    return core_ ? core_->table.LocalSeat : qint16(-1);
}

bool DealerEngine::isPresent(qint64 seat) const
{
    return core_ && core_->table.Player(seat) != nullptr;
}

QString DealerEngine::seatName(qint64 seat) const
{
    const session::model::PlayerSeat* p = core_ ? core_->table.Player(seat) : nullptr;
    return p ? p->Name : QString();
}

void DealerEngine::refreshPile(qint64 index)
{
    const auto deck = state_.dealerDeck(index);
    PanelDeck* pile = state_.panel.deck(index);
    if (!deck || !pile)
        return;
    pile->name = deck->GetName();
    pile->count = deck->GetCount();
    observer_->pileChanged(static_cast<int>(index));
}

// Dispatch ------------------------------------------------------------------------------------

void DealerEngine::DealerExecute(const MessageFields* fields, session::proto::Origin origin)
{
    if (!core_)
        return;
    syncSeats();
    if (!fields) {
        tick();
        return;
    }
    const QString dc = fields->value(QStringLiteral("DC")).toUpper();
    if (dc.isEmpty()) {
        observed(*fields, origin);
        return;
    }
    const Message m{*fields, origin, parseInt32(fields->value(QStringLiteral("SP"))).value_or(0), dc};
    for (const Word& w : kWords) {
        if (QStringView(w.dc) == dc) {
            if (w.handler)
                (this->*w.handler)(m);
            return;
        }
    }
}

// Reset ---------------------------------------------------------------------------------------

void DealerEngine::DealerReset()
{
    // A pending load is abandoned: its answers are sent by nobody.
    ++loadGeneration_;
    awaited_.clear();
    awaitedDone_ = nullptr;
    proposalPending_ = false;
    ++draftGeneration_;
    windows_->enableAll();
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
    const int seats = core_ ? core_->table.MaxPlayerIndex() + 1 : state_.seatCount();
    state_.recreateSeatArrays(seats);
    for (int i = 0; i < seats; ++i) {
        state_.panel.decks[i] = PanelDeck{};
        observer_->pileChanged(i);
    }
    state_.panel.stateMenu = {StateMenuEntry{}};
    observer_->stateMenuChanged();

    if (core_) {
        // Dealer cards leave the table; cards owned by a seat stay, whoever dealt them.
        const session::model::CardsByNumber::Map snapshot = core_->table.Cards.All();
        for (const auto& [number, card] : snapshot) {
            if (card->GetPlayerIndex() != -1)
                continue;
            if (card->InPlay)
                core_->PlayPop(number);
            core_->table.RemoveCardByNumber(number);
        }
    }
    state_.CheckCards = false;
    state_.InitialCardState = 0;
    state_.StartingIndex = -1;
    state_.DealerActive = false;
    state_.TimerEnabled = 0;
    state_.TimerInterval = 0;
    state_.Unofficial = false;
    for (const auto& [name, value] : {std::pair{u"TURNBEGIN", 1}, std::pair{u"TURNMAIN1", 2}, std::pair{u"TURNMAIN2", 4},
                                      std::pair{u"TURNMAIN3", 8}, std::pair{u"TURNEND", 16}})
        state_.GameStates.insert(QString::fromUtf16(name), value);
    if (links_ && links_->cardExchange)
        links_->cardExchange->RemoveUnneededCardInfos({});

    DealerPanelModel& panel = state_.panel;
    panel.visible = false;
    if (core_) {
        panel.top = static_cast<qint32>(qRound64(core_->metrics.playAreaHeight() / 2.0 - panel.height / 2.0));
        panel.left = core_->metrics.playAreaWidth() - panel.width;
    }
    panel.color = DealerPanelModel::kDefaultColor;
    observer_->panelChanged();
}

// Observed table messages ---------------------------------------------------------------------

void DealerEngine::observed(const MessageFields& f, session::proto::Origin origin)
{
    const QString word = f.Command.toUpper();
    if (word == u"GETPLAYERINDEX" || word == u"GETSPECTATORINDEX") {
        // The host hands a running game (or, without a seat of its own, a loaded one) to the
        // joining connection, after the dispatcher has answered its seat request.
        const bool serving = links_ && links_->serving();
        if (serving && session::proto::isFromConnection(origin)
            && (state_.DealerActive || (state_.GameInfo.size() > 1 && ownSeat() < 0)))
            SendGameData(*origin);
        showPlayerDecks();
        applyDeckEntries(false);
        return;
    }
    if (word == u"LOADPLAYER" || word == u"UNLOADPLAYER") {
        if (state_.info(QStringLiteral("DEALERDECKS")).compare(u"PLAYERS", Qt::CaseInsensitive) == 0) {
            for (int i = 0; i < state_.seatCount(); ++i) {
                if (isPresent(i))
                    continue;
                auto deck = std::make_shared<Zone>();
                deck->Init(QString());
                state_.DealerDecks[static_cast<std::size_t>(i)] = deck;
                state_.PlayerStates[i] = QString();
                state_.DealerLoaded[i] = false;
                state_.DeckCounts[i] = 0;
            }
            showPlayerDecks();
        }
        applyDeckEntries(true);
    }
}

// With DEALERDECKS "PLAYERS" the panel shows one pile per seat up to the highest present seat.
void DealerEngine::showPlayerDecks()
{
    if (state_.info(QStringLiteral("DEALERDECKS")).compare(u"PLAYERS", Qt::CaseInsensitive) != 0)
        return;
    int highest = -1;
    for (int i = 0; i < state_.seatCount(); ++i) {
        if (isPresent(i))
            highest = i;
    }
    state_.panel.decksShown = highest + 1;
    observer_->panelChanged();
}

// The DECK entries "n=name": "<P>" names the deck after the player of seat n-1.
void DealerEngine::applyDeckEntries(bool emptySeatClears)
{
    const QString list = state_.info(QStringLiteral("DECK"));
    if (list.isEmpty())
        return;
    for (const QString& entry : list.split(QLatin1Char(','))) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const auto n = parseInt32(entry.left(eq < 0 ? entry.size() : eq).trimmed());
        if (eq < 0 || !n)
            continue;
        const qint64 index = qint64(*n) - 1;
        const auto deck = state_.dealerDeck(index);
        PanelDeck* pile = state_.panel.deck(index);
        if (!deck || !pile)
            continue;
        QString name = entry.mid(eq + 1);
        if (name == u"<P>") {
            if (!isPresent(index)) {
                if (emptySeatClears) {
                    pile->name.clear();
                    pile->count = 0;
                    observer_->pileChanged(static_cast<int>(index));
                }
                continue;
            }
            name = seatName(index);
        }
        pile->name = name;
        deck->Init(name);
        observer_->pileChanged(static_cast<int>(index));
    }
}

// Simple words --------------------------------------------------------------------------------

void DealerEngine::onClearDealer(const Message&)
{
    for (int i = 0; i < state_.seatCount(); ++i) {
        if (const auto deck = state_.dealerDeck(i))
            deck->Clear();
        if (PanelDeck* pile = state_.panel.deck(i)) {
            pile->count = 0;
            observer_->pileChanged(i);
        }
    }
}

void DealerEngine::onClearPlay(const Message& m)
{
    const QString p = m.f.value(QStringLiteral("P"));
    QList<qint64> seats;
    if (p.isEmpty()) {
        for (int i = 0; i < state_.seatCount(); ++i) {
            if (isPresent(i))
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
        if (core_ && (seat == -1 || isPresent(seat)))
            core_->ExecutePlayReset(seat);
    }
}

void DealerEngine::onSetDeck(const Message& m)
{
    const QString a = m.f.value(QStringLiteral("A")).toUpper();
    qint16 Zone::*field = nullptr;
    if (a == u"REVEAL")
        field = &Zone::RevealTo;
    else if (a == u"CONTROL")
        field = &Zone::ControlTo;
    else if (a == u"DEALTO")
        field = &Zone::DrawTo;
    if (!field)
        return;
    const QString d = m.f.value(QStringLiteral("D"));
    const QString r = m.f.value(QStringLiteral("R"));
    QList<qint64> decks;
    if (isDigit(d)) {
        decks << d.toInt();
    } else if (d.compare(u"PLAYER", Qt::CaseInsensitive) == 0 && m.sp != -1) {
        decks << m.sp;
    } else if (d.compare(u"PLAYER", Qt::CaseInsensitive) == 0 || d.compare(u"DEALER", Qt::CaseInsensitive) == 0) {
        for (int i = 0; i < state_.seatCount(); ++i)
            decks << i;
    } else {
        return;
    }
    for (qint64 index : decks) {
        const auto deck = state_.dealerDeck(index);
        if (!deck)
            continue;
        if (isDigit(r))
            deck.get()->*field = static_cast<qint16>(r.toInt());
        else if (r.compare(u"DEALER", Qt::CaseInsensitive) == 0)
            deck.get()->*field = session::model::kNobody;
        else if (r.compare(u"PLAYER", Qt::CaseInsensitive) == 0)
            deck.get()->*field = static_cast<qint16>(index);
    }
}

void DealerEngine::onSetDeckVisible(const Message&)
{
    // Revealing a dealer deck travels as VISIBLE; this word changes nothing anywhere.
}

void DealerEngine::onUnloadDealer(const Message&)
{
    DealerReset();
}

void DealerEngine::SetDealerDeckVisible(int deck, qint16 who)
{
    const auto d = state_.dealerDeck(deck);
    if (!d)
        return;
    d->SetVisible(who);
    refreshPile(deck);
}

// TIMER: the panel shows the time left, or a life with its word LIFE taken out.
void DealerEngine::onTimer(const Message& m)
{
    if (m.sp != -1)
        return;
    const QString r = m.f.value(QStringLiteral("R"));
    bool numeric = false;
    const qint64 whole = r.trimmed().toLongLong(&numeric);
    qint32 seconds = 0;
    state_.panel.timeLife = timer::TimerCaption(r, &seconds);
    if (numeric) {
        state_.LastTimerSeconds = seconds;
        state_.LastTimerValue = whole;
    }
    observer_->panelChanged();
}

} // namespace tavik::dealer
