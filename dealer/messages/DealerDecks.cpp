#include "dealer/messages/DealerEngine.h"
#include "dealer/messages/DealerWords.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/exchange/CardExchange.h"
#include "session/links/SessionLinks.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"

namespace tavik::dealer {

using session::model::Card;
using session::model::Zone;
using session::proto::parseInt32;

QString dealerShuffleKindText(const std::function<QString(int)>& t, qint32 kind)
{
    switch (kind) {
    case 0:
        return t(9133);
    case 1:
        return t(9134);
    case 2:
        return t(9135);
    case 3:
        return t(9136);
    default:
        break;
    }
    if (kind <= 3)
        return QString();
    QString out = t(9133);
    const bool split = kind & 16;
    const bool cut = kind & 32;
    if (kind & 8)
        out += QStringLiteral(", ") + (!split && !cut ? t(9137) : QString()) + t(9134);
    if (split)
        out += QStringLiteral(", ") + (!cut ? QStringLiteral("and ") : QString()) + t(9135);
    if (cut)
        out += QStringLiteral(", ") + t(9137) + QLatin1Char(' ') + t(9136);
    return out;
}

std::shared_ptr<Card> DealerEngine::DealerDeckPop(Zone& deck, int pile, qint32 position)
{
    auto card = deck.Remove(position);
    if (pile >= 0)
        refreshPile(pile);
    windows_->refreshDraftEditor();
    return card;
}

void DealerEngine::DealerDeckPush(Zone& deck, int pile, std::shared_ptr<Card> card, bool bottom, qint32 position,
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
    windows_->refreshDraftEditor();
    if (redraw)
        refreshPile(pile);
}

void DealerEngine::ShuffleDealerDeck(int n)
{
    const auto deck = state_.dealerDeck(n);
    if (!deck || !core_)
        return;
    core_->table.ShuffleZone(*deck, shuffleOptions);
    qint32 kind = shuffleOptions.SeparateLands ? 12 : 4;
    if (shuffleOptions.SplitShuffle)
        kind += 16;
    if (shuffleOptions.CutDeck)
        kind += 32;
    execute(session::proto::MessageBuilder(u"DEALER")
                .number(u"SP", ownSeat())
                .word(u"DC", u"DECKSHUFFLED")
                .number(u"I", n)
                .word(u"CONTENTS", deck->GetContents())
                .number(u"T", kind)
                .toString());
}

void DealerEngine::ShuffleDealerDeckOnce(int n, int kind)
{
    const auto deck = state_.dealerDeck(n);
    if (!deck || !core_)
        return;
    auto& table = core_->table;
    if (kind == 1)
        deck->SeperateShuffle(table.CardRecords());
    else if (kind == 2)
        deck->SplitShuffle(table.Random());
    else if (kind == 3)
        deck->CutShuffle(table.Random());
    else
        deck->RandomShuffle(table.Random());
    execute(session::proto::MessageBuilder(u"DEALER")
                .number(u"SP", ownSeat())
                .word(u"DC", u"DECKSHUFFLED")
                .number(u"I", n)
                .word(u"CONTENTS", deck->GetContents())
                .number(u"T", 0)
                .toString());
}

void DealerEngine::SetDealerDeckContents(qint64 n, const QString& contents, bool sound, qint32 kind)
{
    const auto deck = state_.dealerDeck(n);
    if (!deck || !core_)
        return;
    deck->SetContents(contents, core_->table.Cards);
    if (kind != -1) {
        const session::apply::TableTexts& texts = core_->texts;
        const QString kinds
            = dealerShuffleKindText([&texts](int id) { return texts.text(foundation::TextId(id)); }, kind).simplified();
        core_->log(foundation::TextId(9019), {QStringLiteral("The Dealer"), kinds, deck->GetName()}, sound);
        if (sound)
            observer_->shuffleSound();
    }
    const qint16 own = ownSeat();
    if (state_.Drafting && own >= 0 && n == own && !windows_->draftEditorVisible())
        windows_->openDraftEditor(own);
    windows_->refreshDraftEditor();
    refreshPile(n);
}

void DealerEngine::AddDealerCards(const QString& deckKey, qint16 owner, qint32 first, const QString& ids)
{
    if (!core_)
        return;
    if (links_ && links_->cardExchange)
        links_->cardExchange->LoadCardInfo(ids, owner);
    const QStringList items = ids.split(QLatin1Char(','));
    const auto deckNumber = parseInt32(deckKey);
    for (qsizetype k = 0; k < items.size(); ++k) {
        const auto id = parseInt32(items[k].trimmed());
        const qint64 number = qint64(first) + k;
        if (!id || number > 32767)
            break;
        auto card = std::make_shared<Card>(*id, static_cast<qint32>(number), owner, &core_->table.CardRecords());
        card->Controller = owner;
        core_->table.Cards.Add(card);
        if (deckNumber) {
            // Looked up again for every card: what the push redraws may re-enter the dealer.
            const auto deck = state_.dealerDeck(*deckNumber);
            if (!deck)
                return;
            DealerDeckPush(*deck, *deckNumber, card, false, 0, true);
            continue;
        }
        auto draft = state_.DraftDecks.value(deckKey);
        if (!draft) {
            draft = std::make_shared<Zone>();
            draft->Init(deckKey);
            state_.DraftDecks.insert(deckKey, draft);
        }
        // Pile 0 is redrawn from dealer deck 0 after the last card only: the panel ends as it was.
        DealerDeckPush(*draft, 0, card, false, 0, k == items.size() - 1);
    }
    if (deckNumber)
        refreshPile(*deckNumber);
}

void DealerEngine::onAdd(const Message& m)
{
    const auto owner = parseInt32(m.f.value(QStringLiteral("P")));
    if (!owner)
        return;
    AddDealerCards(m.f.value(QStringLiteral("D")), static_cast<qint16>(*owner), m.f.I, m.f.value(QStringLiteral("L")));
}

void DealerEngine::onDeckShuffled(const Message& m)
{
    if (m.f.contains(QStringLiteral("DR"))) {
        const auto round = session::proto::parseInt16(m.f.value(QStringLiteral("DR")));
        if (round && *round != state_.DraftRound)
            state_.DraftRound = *round;
    }
    const auto kind = parseInt32(m.f.value(QStringLiteral("T")));
    SetDealerDeckContents(m.f.I, m.f.value(QStringLiteral("CONTENTS")), true, kind.value_or(0));
}

} // namespace tavik::dealer
