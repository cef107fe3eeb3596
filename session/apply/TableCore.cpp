/*
 * Carries out the basic changes to the table: cards moving between a seat's zones and play,
 * clearing and resetting a seat, and lines for the table log. A card is moved by a pop, which
 * hands it back, and a push, so in between it lies in neither place. hands_ lists the cards of
 * each hand beside the zone itself, and HandPush, HandPop and HandSetContents keep the two in
 * step. ExecuteMoveCard and ExecutePlayReset pass some changes on as messages through execute
 * instead of making them directly.
 */
#include "session/apply/TableCore.h"

#include "session/apply/TableTexts.h"
#include "session/links/Dealer.h"
#include "session/proto/MessageBuilder.h"

#include "foundation/cards/CardInfoCache.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace tavik::session::apply {

using view::ZoneChange;
using view::ZoneKind;

TableCore::TableCore(model::TableState& table_, view::TableObserver& observer_, const view::TableMetrics& metrics_,
                     links::Dealer& dealer_, TableTexts& texts_, const foundation::FeatureFlags& features_,
                     foundation::CardInfoCache* records_)
    : table(table_)
    , observer(observer_)
    , metrics(metrics_)
    , dealer(dealer_)
    , texts(texts_)
    , features(features_)
    , records(records_)
{
}

void TableCore::log(foundation::TextId id, const QStringList& args, bool playSound, proto::Origin origin)
{
    if (logMuted)
        return;
    observer.tableLog({texts.text(id, args), playSound, origin, id.value, args});
}

void TableCore::logText(const QString& text, bool playSound, proto::Origin origin)
{
    if (logMuted)
        return;
    observer.tableLog({text, playSound, origin, 0, {}});
}

bool TableCore::HasControl(qint64 seat, bool restricted) const
{
    const model::PlayerSeat* p = table.Player(seat);
    if (!p)
        return false;
    if (seat == table.LocalSeat)
        return true;
    // restricted narrows control to the own seat. The LocalSeat >= 0 test keeps a machine without
    // a seat from matching a Controller that is negative too.
    return !restricted && table.LocalSeat >= 0 && p->Controller == table.LocalSeat;
}

std::shared_ptr<model::Zone> TableCore::zone(qint64 seat, ZoneKind kind) const
{
    const model::PlayerSeat* p = table.Player(seat);
    if (!p)
        return nullptr;
    switch (kind) {
    case ZoneKind::Graveyard:
        return p->Graveyard;
    case ZoneKind::Library:
        return p->Library;
    case ZoneKind::Hand:
        return p->Hand;
    case ZoneKind::Removed:
        return p->Removed;
    case ZoneKind::TempStack:
        return p->TempStack;
    case ZoneKind::Sideboard:
        return p->Sideboard;
    }
    return nullptr;
}

std::optional<ZoneKind> TableCore::kindOf(proto::ZoneName zone)
{
    switch (zone.word) {
    case proto::ZoneWord::Graveyard:
        return ZoneKind::Graveyard;
    case proto::ZoneWord::Library:
        return ZoneKind::Library;
    case proto::ZoneWord::Hand:
        return ZoneKind::Hand;
    case proto::ZoneWord::Removed:
        return ZoneKind::Removed;
    case proto::ZoneWord::TempStack:
        return ZoneKind::TempStack;
    case proto::ZoneWord::Sideboard:
        return ZoneKind::Sideboard;
    case proto::ZoneWord::None:
    case proto::ZoneWord::Play:
    case proto::ZoneWord::Void:
        break;
    }
    return std::nullopt;
}

std::optional<ZoneKind> TableCore::kindOfWord(QStringView w)
{
    return kindOf(proto::zoneNameOf(w));
}

// Refuses a word that zoneNameOf marks as an alias, which kindOfWord accepts.
std::optional<ZoneKind> TableCore::exactKindOfWord(QStringView w)
{
    const proto::ZoneName zone = proto::zoneNameOf(w);
    return zone.alias ? std::nullopt : kindOf(zone);
}

// A seat without a list gets the shared empty one, so reading adds no entry to hands_. The
// reference must not be held across a change to hands_.
const QList<HandItem>& TableCore::handList(qint64 seat) const
{
    static const QList<HandItem> none;
    const auto it = hands_.constFind(static_cast<qint16>(seat));
    return it == hands_.constEnd() ? none : *it;
}

// position counts from 1; a Rebuild passes 0 because it concerns the whole zone.
void TableCore::zoneEvent(qint64 seat, ZoneKind kind, ZoneChange change, qint32 position)
{
    observer.zoneChanged({static_cast<qint16>(seat), kind, change, position, drawingCards});
}

// A card for the hand has to come through HandPush, which lists it in hands_ and then calls this;
// here only the zone is filled. targetIndex counts from 0, the reported position from 1.
void TableCore::DeckPush(qint64 seat, ZoneKind kind, std::shared_ptr<model::Card> card, bool bottom, qint32 targetIndex)
{
    const auto z = zone(seat, kind);
    if (!z || !card)
        return;
    qint32 position = 1;
    if (bottom) {
        z->AddCard(std::move(card));
        position = z->GetCount();
    } else if (targetIndex != 0) {
        // Worked out before the insertion changes the count: with 5 cards, index 2 gives position
        // 3 and index 9 gives 6, the new end.
        position = targetIndex < z->GetCount() ? targetIndex + 1 : z->GetCount() + 1;
        z->AddCardPosition(std::move(card), targetIndex);
    } else {
        z->AddCardTop(std::move(card));
    }
    zoneEvent(seat, kind, ZoneChange::Push, position);
}

std::shared_ptr<model::Card> TableCore::DeckPop(qint64 seat, ZoneKind kind, qint32 position)
{
    if (kind == ZoneKind::Hand)
        return HandPop(seat, position);
    const auto z = zone(seat, kind);
    if (!z)
        return nullptr;
    auto card = z->Remove(position);
    if (card)
        zoneEvent(seat, kind, ZoneChange::Pop, position);
    return card;
}

// A hand revealed to the local seat is shown either way. byControl also shows the hand of a seat
// this machine controls; without it, only the own hand qualifies.
HandItem TableCore::handItem(qint64 seat, const model::Card& card, bool byControl) const
{
    const auto hand = zone(seat, ZoneKind::Hand);
    bool shown = hand && hand->IsRevealed(table.LocalSeat);
    if (byControl)
        shown = shown || HasControl(seat);
    else
        shown = shown || (seat == table.LocalSeat);
    return {card.GetCardNumber(), shown};
}

void TableCore::HandPush(qint64 seat, std::shared_ptr<model::Card> card, bool bottom, qint32 targetIndex)
{
    const auto hand = zone(seat, ZoneKind::Hand);
    if (!hand || !card)
        return;
    QList<HandItem>& list = hands_[static_cast<qint16>(seat)];
    // The list follows the zone's rule: the end when bottom is set or the index lies beyond it.
    qsizetype at = targetIndex < 0 ? 0 : targetIndex;
    if (bottom || list.size() < at)
        at = list.size();
    // Built before the std::move below, after which card is empty and could not be read.
    const HandItem item = handItem(seat, *card, true);
    // The list first: the zone's push tells the observer, which draws the list.
    list.insert(at, item);
    DeckPush(seat, ZoneKind::Hand, std::move(card), bottom, targetIndex);
}

std::shared_ptr<model::Card> TableCore::HandPop(qint64 seat, qint32 position)
{
    const auto hand = zone(seat, ZoneKind::Hand);
    if (!hand)
        return nullptr;
    auto card = hand->Remove(position);
    if (!card)
        return nullptr;
    QList<HandItem>& list = hands_[static_cast<qint16>(seat)];
    // position counts from 1 and the list from 0, so position 3 removes entry 2. The list is cut
    // before zoneEvent so that the observer finds it without the card.
    if (position - 1 < list.size())
        list.removeAt(position - 1);
    zoneEvent(seat, ZoneKind::Hand, ZoneChange::Pop, position);
    return card;
}

void TableCore::DeckSetContents(qint64 seat, ZoneKind kind, const QString& contents)
{
    if (kind == ZoneKind::Hand) {
        HandSetContents(seat, contents);
        return;
    }
    const auto z = zone(seat, kind);
    if (!z)
        return;
    z->SetContents(contents, table.Cards);
    zoneEvent(seat, kind, ZoneChange::Rebuild, 0);
}

void TableCore::HandSetContents(qint64 seat, const QString& contents)
{
    const auto hand = zone(seat, ZoneKind::Hand);
    if (!hand)
        return;
    hand->SetContents(contents, table.Cards);
    hand->ControlTo = static_cast<qint16>(seat);
    QList<HandItem>& list = hands_[static_cast<qint16>(seat)];
    list.clear();
    // With byControl false, control over another seat does not show its cards after a rebuild;
    // being the own seat or a reveal does.
    for (const auto& card : hand->Cards())
        list.append(handItem(seat, *card, false));
    zoneEvent(seat, ZoneKind::Hand, ZoneChange::Rebuild, 0);
}

// ShowPlayerDeckCount switches everything here off; the three known words also have a setting
// each, and other words are passed over. The zones are dereferenced unchecked, so an occupied seat
// must have them.
void TableCore::ShowDeckCount(qint64 seat, const QStringList& words)
{
    if (!settings.ShowPlayerDeckCount)
        return;
    const model::PlayerSeat* p = table.Player(seat);
    if (!p)
        return;
    auto countLine = [&](const QString& word, const model::Zone& z) {
        logText(QStringLiteral("*") + p->Name + QLatin1Char(' ') + texts.localizeZoneName(word) + QLatin1Char(' ')
                    + texts.text(foundation::TextId(4076)) + QStringLiteral(": ") + QString::number(z.GetCount()),
                false);
    };
    for (const QString& word : words) {
        if (word == u"LIBRARY" && settings.ShowPlayerLibraryCount) {
            countLine(word, *p->Library);
        } else if (word == u"HAND" && settings.ShowPlayerHandCount) {
            countLine(word, *p->Hand);
        } else if (word == u"GRAVEYARD" && settings.ShowPlayerGraveCount) {
            countLine(word, *p->Graveyard);
            if (p->Graveyard->GetCount() >= 7)
                log(foundation::TextId(9140), {p->Name}, false);
        }
    }
}

// Picks the command for the last pile that fits whole into width. With right edges at 5000
// (Removed), 6000 (TempStack) and 7000 (Sideboard), a width of 4999 gives HIDEREMOVED, 5500
// SHOWREMOVED, 6000 SHOWTEMPSTACK and 7000 SHOWSIDEBOARD. The order of the tests relies on the
// piles lying in that order from left to right.
QString TableCore::ZoneCommandForWidth(qint32 width) const
{
    qint16 reference = 0;
    for (qint16 s = 0; s <= table.MaxPlayerIndex(); ++s) {
        if (table.Player(s)) {
            reference = s;
            break;
        }
    }
    if (metrics.pile(reference, ZoneKind::Removed).right() > width)
        return QStringLiteral("HIDEREMOVED");
    if (width < metrics.pile(reference, ZoneKind::TempStack).right())
        return QStringLiteral("SHOWREMOVED");
    if (width < metrics.pile(reference, ZoneKind::Sideboard).right())
        return QStringLiteral("SHOWTEMPSTACK");
    return QStringLiteral("SHOWSIDEBOARD");
}

void TableCore::HideRemovedZone(qint64 seat)
{
    model::PlayerSeat* p = table.Player(seat);
    if (!p)
        return;
    p->AreaWidth = metrics.pile(static_cast<qint16>(seat), ZoneKind::Removed).left;
    observer.seatAreaChanged(static_cast<qint16>(seat));
}

void TableCore::ShowZoneUpTo(qint64 seat, ZoneKind lastPile)
{
    model::PlayerSeat* p = table.Player(seat);
    if (!p)
        return;
    p->AreaWidth = metrics.pile(static_cast<qint16>(seat), lastPile).right();
    // A wider area may run past the right edge: with Left 10000, a width of 8000 and a play area
    // of 17280, Left becomes 9280.
    KeepInPlayArea(p->Left, p->Top, p->AreaWidth, p->AreaHeight);
    observer.seatAreaChanged(static_cast<qint16>(seat));
}

// The far edges are tested last and win: a height of 4000 in a play area of 3000 gives top -1000,
// so an oversized rectangle sticks out at the top or left. The sums are 64-bit because a
// coordinate near the qint32 limit would overflow.
void TableCore::KeepInPlayArea(qint32& left, qint32& top, qint32 width, qint32 height) const
{
    if (top < 0)
        top = 0;
    if (left < metrics.playAreaLeft())
        left = metrics.playAreaLeft();
    if (qint64(top) + height > metrics.playAreaHeight())
        top = metrics.playAreaHeight() - height;
    if (qint64(left) + width > metrics.playAreaWidth())
        left = metrics.playAreaWidth() - width;
}

// The caller must have popped the card from its zone already, as nothing here takes it out of one.
// x and y give the card's centre, while the record stores the top-left corner.
void TableCore::PlayPush(const std::shared_ptr<model::Card>& card, qint32 x, qint32 y, qint16 state,
                         std::optional<qint16> controller)
{
    if (!card)
        return;
    if (card->InPlay) {
        // Its place on the table is taken already: said once, nothing changes.
        log(foundation::TextId(8046), {QString::number(card->GetCardNumber())}, false);
        return;
    }
    // In play, place, state and controller do not depend on the card record, so every machine
    // agrees whether or not it can draw the card.
    card->InPlay = true;
    qint32 left = leftFromCentre(x);
    qint32 top = topFromCentre(y);
    KeepInPlayArea(left, top, metrics.cardWidth(), metrics.cardHeight());
    card->Left = left;
    card->Top = top;
    card->State = state;
    card->Controller = controller ? *controller : card->GetPlayerIndex();
    // The owner's seat decides, not the controller just set, so a card entering under another
    // seat's control still counts as last played on its owner's machine.
    if (HasControl(card->GetPlayerIndex()))
        table.LastPlayedCard = card->GetCardNumber();
    observer.cardEntered(card->GetCardNumber());
}

// The card stays registered in table.Cards; the caller pushes it to a zone or removes its number.
// A card out of play gives null, so a second pop changes nothing.
std::shared_ptr<model::Card> TableCore::PlayPop(qint32 cardNumber)
{
    if (cardNumber == 0)
        return nullptr;
    auto card = table.GetCardByNumber(cardNumber);
    if (!card || !card->InPlay)
        return nullptr;
    table.LastPlayedCard = 0;
    // Cards linked to the leaving one stay in play but lose the link, which would otherwise name a
    // card that is gone.
    for (const auto& [number, other] : table.Cards.All()) {
        if (number != cardNumber && other->InPlay && other->LinkTo == cardNumber)
            other->LinkTo = 0;
    }
    card->LinkTo = 0;
    card->Controller = card->GetPlayerIndex();
    card->Tapped = false;
    card->TappedVisible = false;
    card->Counter.clear();
    card->Text.clear();
    // Saved before State is cleared on the next line, which would lose the value the card had in
    // play.
    table.LastCardState = card->State;
    card->State = 0;
    card->Selected = false;
    card->InPlay = false;
    observer.cardLeft(cardNumber);
    return card;
}

void TableCore::ExecuteMoveCard(qint32 cardNumber, qint32 linkOrigin, qint32 left, qint32 top)
{
    const auto card = table.GetCardByNumber(cardNumber);
    if (!card || !card->InPlay)
        return;
    // A top-level move starts a chain; the linked moves it causes share it, so a card already
    // moved in the chain (a cycle of links) is not moved again.
    QSet<qint32> chain;
    const bool topLevel = moveChain_ == nullptr;
    if (topLevel)
        moveChain_ = &chain;
    // Sets moveChain_ back to null on each way out of the top-level call, early returns included;
    // it points at the local chain, which ends with that call.
    struct Restore {
        QSet<qint32>*& slot;
        bool topLevel;
        ~Restore()
        {
            if (topLevel)
                slot = nullptr;
        }
    } restore{moveChain_, topLevel};
    if (moveChain_->contains(cardNumber))
        return;
    // Entered before the followers are moved, or a ring of three linked cards would pass the move
    // round without end.
    moveChain_->insert(cardNumber);

    // Collected first because execute may change table.Cards during the walk; the shared pointers
    // keep the cards alive meanwhile.
    std::vector<std::pair<qint32, std::shared_ptr<model::Card>>> followers;
    for (const auto& [number, other] : table.Cards.All()) {
        if (other->InPlay && other->LinkTo == cardNumber && number != cardNumber && number != linkOrigin)
            followers.emplace_back(number, other);
    }
    for (const auto& [number, other] : followers) {
        if (moveChain_->contains(number) || !other->InPlay)
            continue;
        // The follower keeps its distance: a move from 1000 to 1500 takes one at 1200 to 1700.
        // card->Left and card->Top must still hold the old place, so the card itself moves after
        // its followers.
        const qint64 x = qint64(other->Left) + left - card->Left;
        const qint64 y = qint64(other->Top) + top - card->Top;
        const QString message = proto::MessageBuilder(u"O")
                                    .number(u"P", other->GetPlayerIndex())
                                    .number(u"S", number)
                                    .number(u"L", cardNumber)
                                    .number(u"X", std::clamp<qint64>(x, INT32_MIN, INT32_MAX))
                                    .number(u"Y", std::clamp<qint64>(y, INT32_MIN, INT32_MAX))
                                    .toString();
        if (execute)
            execute(message, std::nullopt);
    }
    const bool turned = card->Tapped;
    qint32 newLeft = left;
    qint32 newTop = top;
    // A tapped card lies on its side, so width and height change places for the bounds.
    KeepInPlayArea(newLeft, newTop, turned ? metrics.cardHeight() : metrics.cardWidth(),
                   turned ? metrics.cardWidth() : metrics.cardHeight());
    card->Left = newLeft;
    card->Top = newTop;
    observer.cardMoved(cardNumber);
}

// Seat -1 has cards but no seat record, so the work ends once they are removed. For an occupied
// seat the hand list goes before the Rebuild events, so that the observer reads an empty hand.
void TableCore::PlayClear(qint64 seat)
{
    // A snapshot: removing entries while walking is safe.
    const model::CardsByNumber::Map snapshot = table.Cards.All();
    for (const auto& [number, card] : snapshot) {
        if (card->GetPlayerIndex() != seat)
            continue;
        // PlayPop comes first because it looks the card up by its number; it also clears links to
        // the card and tells the observer.
        if (card->InPlay)
            PlayPop(number);
        table.RemoveCardByNumber(number);
    }
    if (seat == -1)
        return;
    if (!table.Player(seat))
        return;
    table.ClearPlayer(seat);
    hands_.remove(static_cast<qint16>(seat));
    for (ZoneKind k : {ZoneKind::Graveyard, ZoneKind::Library, ZoneKind::Hand, ZoneKind::Removed, ZoneKind::TempStack,
                       ZoneKind::Sideboard})
        zoneEvent(seat, k, ZoneChange::Rebuild, 0);
}

// True means the flag changed; an unknown card or a repeat gives false. The observer is not told
// here.
bool TableCore::SetSelected(qint32 cardNumber, bool selected)
{
    const auto card = table.GetCardByNumber(cardNumber);
    if (!card || card->Selected == selected)
        return false;
    card->Selected = selected;
    return true;
}

void TableCore::ResetDealer()
{
    dealer.DealerReset();
}

// Tokens in play are destroyed, the seat's other cards go on top of its library one by one without
// shuffling, and the sideboard is left alone. Seat -1 has no library, so its cards go back through
// messages and the method ends there.
void TableCore::ExecutePlayReset(qint64 seat)
{
    observer.sound(view::Sound::Reset);
    const model::CardsByNumber::Map snapshot = table.Cards.All();
    for (const auto& [number, card] : snapshot) {
        if (card->GetPlayerIndex() != seat || number == 0 || !card->InPlay)
            continue;
        if (card->IsToken) {
            PlayPop(number);
            table.RemoveCardByNumber(number);
        } else if (seat == -1) {
            // The dealer takes its cards back by its own move, on every machine; a repeat finds
            // the card out of play and does nothing.
            const QString message = proto::MessageBuilder(u"DEALER")
                                        .number(u"SP", table.LocalSeat)
                                        .word(u"DC", u"M")
                                        .word(u"F", u"PLAY")
                                        .text(u"T", dealer.GameInfo(QStringLiteral("DEALERRETURNDECK")))
                                        .number(u"P", seat)
                                        .number(u"S", number)
                                        .toString();
            if (execute)
                execute(message, std::nullopt);
        } else if (auto popped = PlayPop(number)) {
            DeckPush(seat, ZoneKind::Library, popped, false, 0);
        }
    }
    if (seat == -1)
        return;
    model::PlayerSeat* p = table.Player(seat);
    if (!p)
        return;
    for (ZoneKind k : {ZoneKind::Hand, ZoneKind::Graveyard, ZoneKind::Removed, ZoneKind::TempStack}) {
        const auto z = zone(seat, k);
        // Position 1 is taken each time, as the rest move up: a hand of A, B leaves B above A in
        // the library. The break prevents an endless loop should a pop yield nothing while the
        // count stays above 0.
        while (z && z->GetCount() > 0) {
            auto card = DeckPop(seat, k, 1);
            if (!card)
                break;
            DeckPush(seat, ZoneKind::Library, card, false, 0);
        }
    }
    p->Life = QStringLiteral("20");
    observer.lifeShown(static_cast<qint16>(seat), p->Life);
}

// A target of 0 removes the link. The target is not looked up, so true says only that the card
// itself exists.
bool TableCore::LinkCard(qint32 cardNumber, qint32 to)
{
    const auto card = table.GetCardByNumber(cardNumber);
    if (!card)
        return false;
    card->LinkTo = to;
    return true;
}

QString TableCore::GetCardTitle(const model::Card& card) const
{
    // Tested before the record lookup, so a face-down card gives text 1163 and not its real title.
    if (card.State & kStateFaceDown)
        return texts.text(foundation::TextId(1163));
    if (!records)
        return QString();
    const auto info = records->GetCardInfo(card.GetID());
    return info ? info->CardTitle : QString();
}

// State is not considered, so a face-down card answers its cost as well. Without a record cache or
// a record the answer is empty.
QString TableCore::castingCost(const model::Card& card) const
{
    if (!records)
        return QString();
    const auto info = records->GetCardInfo(card.GetID());
    return info ? info->CastingCost : QString();
}

} // namespace tavik::session::apply
