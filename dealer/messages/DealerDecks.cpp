#include "dealer/messages/DealerDecks.h"

#include "dealer/state/DealerTable.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/exchange/CardExchange.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"

namespace tavik::dealer {

using session::model::Card;
using session::model::Zone;
using session::proto::parseInt32;

QString dealerShuffleKindText(const std::function<QString(foundation::TextId)>& t, qint32 kind)
{
    using foundation::TextId;
    switch (kind) {
    case 0:
        return t(TextId(9133));
    case 1:
        return t(TextId(9134));
    case 2:
        return t(TextId(9135));
    case 3:
        return t(TextId(9136));
    default:
        break;
    }
    if (kind <= 3)
        return QString();
    QString out = t(TextId(9133));
    const bool split = kind & 16;
    const bool cut = kind & 32;
    if (kind & 8)
        out += QStringLiteral(", ") + (!split && !cut ? t(TextId(9137)) : QString()) + t(TextId(9134));
    if (split)
        out += QStringLiteral(", ") + (!cut ? QStringLiteral("and ") : QString()) + t(TextId(9135));
    if (cut)
        out += QStringLiteral(", ") + t(TextId(9137)) + QLatin1Char(' ') + t(TextId(9136));
    return out;
}

std::shared_ptr<Card> DealerDecks::DealerDeckPop(Zone& deck, int pile, qint32 position)
{
    auto card = deck.Remove(position);
    if (pile >= 0)
        t_.refreshPile(pile);
    t_.windows().refreshDraftEditor();
    return card;
}

void DealerDecks::DealerDeckPush(Zone& deck, int pile, std::shared_ptr<Card> card, bool bottom, qint32 position,
                                 bool redraw)
{
    if (!card)
        return;
    if (bottom)
        deck.AddCard(std::move(card));
    else if (position != 0)
        deck.AddCardPosition(std::move(card), position);
    else
        deck.AddCardTop(std::move(card));
    t_.windows().refreshDraftEditor();
    if (redraw)
        t_.refreshPile(pile);
}

void DealerDecks::announceOrder(int n, qint32 kind)
{
    const auto deck = t_.state().dealerDeck(n);
    t_.execute(session::proto::MessageBuilder(u"DEALER")
                   .number(u"SP", t_.ownSeat())
                   .word(u"DC", u"DECKSHUFFLED")
                   .number(u"I", n)
                   .word(u"CONTENTS", deck->GetContents())
                   .number(u"T", kind)
                   .toString());
}

void DealerDecks::ShuffleDealerDeck(int n)
{
    const auto deck = t_.state().dealerDeck(n);
    if (!deck || !t_.bound())
        return;
    t_.core().table.ShuffleZone(*deck, shuffleOptions);
    qint32 kind = shuffleOptions.SeparateLands ? 12 : 4;
    if (shuffleOptions.SplitShuffle)
        kind += 16;
    if (shuffleOptions.CutDeck)
        kind += 32;
    announceOrder(n, kind);
}

void DealerDecks::ShuffleDealerDeckOnce(int n, int kind)
{
    const auto deck = t_.state().dealerDeck(n);
    if (!deck || !t_.bound())
        return;
    auto& table = t_.core().table;
    if (kind == 1)
        deck->SeperateShuffle(table.CardRecords());
    else if (kind == 2)
        deck->SplitShuffle(table.Random());
    else if (kind == 3)
        deck->CutShuffle(table.Random());
    else
        deck->RandomShuffle(table.Random());
    announceOrder(n, 0);
}

void DealerDecks::SetDealerDeckContents(qint64 n, const QString& contents, bool sound, qint32 kind)
{
    const auto deck = t_.state().dealerDeck(n);
    if (!deck || !t_.bound())
        return;
    session::apply::TableCore& core = t_.core();
    deck->SetContents(contents, core.table.Cards);
    if (kind != -1) {
        const session::apply::TableTexts& texts = core.texts;
        const QString kinds
            = dealerShuffleKindText([&texts](foundation::TextId id) { return texts.text(id); }, kind).simplified();
        core.log(foundation::TextId(9019), {QStringLiteral("The Dealer"), kinds, deck->GetName()}, sound);
        if (sound)
            t_.observer().shuffleSound();
    }
    const qint16 own = t_.ownSeat();
    if (t_.state().Drafting && own >= 0 && n == own && !t_.windows().draftEditorVisible())
        t_.windows().openDraftEditor(own);
    t_.windows().refreshDraftEditor();
    t_.refreshPile(n);
}

void DealerDecks::AddDealerCards(const QString& deckKey, qint16 owner, qint32 first, const QString& ids)
{
    if (!t_.bound())
        return;
    session::apply::TableCore& core = t_.core();
    DealerState& state = t_.state();
    const QStringList items = ids.split(QLatin1Char(','));
    // Only card ids are asked for: an item that is no positive number ends the cards here.
    QStringList wanted;
    for (const QString& item : items) {
        const auto id = parseInt32(item.trimmed());
        if (id && *id > 0)
            wanted << QString::number(*id);
    }
    if (session::exchange::CardExchange* exchange = t_.cardExchange(); exchange && !wanted.isEmpty())
        exchange->LoadCardInfo(wanted.join(QLatin1Char(',')), owner);
    const auto deckNumber = parseInt32(deckKey);
    for (qsizetype k = 0; k < items.size(); ++k) {
        const auto id = parseInt32(items[k].trimmed());
        const qint64 number = qint64(first) + k;
        if (!id || *id < 1 || number > 32767)
            break;
        auto card = std::make_shared<Card>(*id, static_cast<qint32>(number), owner, &core.table.CardRecords());
        card->Controller = owner;
        core.table.Cards.Add(card);
        if (deckNumber) {
            // Looked up again for every card: what the push redraws may re-enter the dealer.
            const auto deck = state.dealerDeck(*deckNumber);
            if (!deck)
                return;
            DealerDeckPush(*deck, *deckNumber, card, false, 0, true);
            continue;
        }
        auto draft = state.DraftDecks.value(deckKey);
        if (!draft) {
            draft = std::make_shared<Zone>();
            draft->Init(deckKey);
            state.DraftDecks.insert(deckKey, draft);
        }
        // Pile 0 is redrawn from dealer deck 0 after the last card only: the panel ends as it was.
        DealerDeckPush(*draft, 0, card, false, 0, k == items.size() - 1);
    }
    if (deckNumber)
        t_.refreshPile(*deckNumber);
}

void DealerDecks::SetDealerDeckVisible(int n, qint16 who)
{
    const auto d = t_.state().dealerDeck(n);
    if (!d)
        return;
    d->SetVisible(who);
    t_.refreshPile(n);
}

// The words ---------------------------------------------------------------------------------------

void DealerDecks::onAdd(const DealerMessage& m)
{
    const auto owner = parseInt32(m.f.value(QStringLiteral("P")));
    if (!owner)
        return;
    AddDealerCards(m.f.value(QStringLiteral("D")), static_cast<qint16>(*owner), m.f.I, m.f.value(QStringLiteral("L")));
}

void DealerDecks::onDeckShuffled(const DealerMessage& m)
{
    DealerState& state = t_.state();
    if (m.f.contains(QStringLiteral("DR"))) {
        const auto round = session::proto::parseInt16(m.f.value(QStringLiteral("DR")));
        if (round && *round != state.DraftRound)
            state.DraftRound = *round;
    }
    const auto kind = parseInt32(m.f.value(QStringLiteral("T")));
    SetDealerDeckContents(m.f.I, m.f.value(QStringLiteral("CONTENTS")), true, kind.value_or(0));
}

void DealerDecks::onClearDealer(const DealerMessage&)
{
    DealerState& state = t_.state();
    for (int i = 0; i < state.seatCount(); ++i) {
        if (const auto deck = state.dealerDeck(i))
            deck->Clear();
        if (PanelDeck* pile = state.panel.deck(i)) {
            pile->count = 0;
            t_.observer().pileChanged(i);
        }
    }
}

bool DealerDecks::ResetEmptySeats()
{
    DealerState& state = t_.state();
    if (state.info(QStringLiteral("DEALERDECKS")).compare(u"PLAYERS", Qt::CaseInsensitive) != 0)
        return false;
    for (int i = 0; i < state.seatCount(); ++i) {
        if (t_.isPresent(i))
            continue;
        auto deck = std::make_shared<session::model::Zone>();
        deck->Init(QString());
        state.DealerDecks[static_cast<std::size_t>(i)] = deck;
        state.PlayerStates[i] = QString();
        state.DealerLoaded[i] = false;
        state.DeckCounts[i] = 0;
    }
    return true;
}

} // namespace tavik::dealer
