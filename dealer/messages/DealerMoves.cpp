/*
 * Carries out card moves by taking cards out of one place and putting them into another, each
 * place given as a word: digits for a dealer deck, PLAY, VOID or the word of a seat zone. onMove
 * loops over the cards, and for each one takeCard removes it, moveLine may log it and putCard
 * places it or deletes it. Between those steps the card lies in no place, so a path that drops it
 * must call RemoveCardByNumber. onDeal moves nothing itself: it builds messages from the game's
 * deal list and passes them to the table one by one.
 */
#include "dealer/messages/DealerMoves.h"

#include "dealer/messages/Deal.h"
#include "dealer/messages/DealerDecks.h"
#include "dealer/state/DealerTable.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/proto/Numbers.h"

namespace tavik::dealer {

using session::model::Card;
using session::proto::parseInt32;
using session::view::ZoneKind;

namespace {

// The comparison is case-sensitive; it works because onMove upper-cases both place words first.
bool isGraveWord(const QString& w)
{
    return w == u"GRAVEYARD" || w == u"GRAVE";
}

} // namespace

// Gives null when the word names no known place or the deck does not exist, and onMove then skips
// that round. S has two uses: for PLAY it goes to PlayPop to pick the card, for a zone it is the
// seat. The position counts only for decks and zones.
std::shared_ptr<Card> DealerMoves::takeCard(const QString& from, qint64 s, qint32 position)
{
    session::apply::TableCore& core = t_.core();
    if (isDigit(from)) {
        const auto deck = t_.state().dealerDeck(from.toInt());
        return deck ? decks_.DealerDeckPop(*deck, from.toInt(), position) : nullptr;
    }
    if (from == u"PLAY")
        return core.PlayPop(static_cast<qint32>(s));
    if (const auto kind = zoneOfWord(from))
        return core.DeckPop(s, *kind, position);
    return nullptr;
}

// The line of a single card: who moved what from where to where, or only who played a card
// face down from where.
void DealerMoves::moveLine(const DealerMessage& m, const Card& card, const QString& from, const QString& to)
{
    session::apply::TableCore& core = t_.core();
    const qint64 p = parseInt32(m.f.value(QStringLiteral("P"))).value_or(0);
    const QString mover = p == -1 ? QStringLiteral("The Dealer") : t_.seatName(p);
    // A deck that does not exist is shown by its number, so the line can still be written.
    const auto placeName = [this, &core](const QString& word) {
        if (isDigit(word)) {
            const auto deck = t_.state().dealerDeck(word.toInt());
            return deck ? deck->GetName() : word;
        }
        return core.texts.localizeZoneName(word);
    };
    // The title is told only when one end of the move is play or a graveyard. A move from a deck
    // to a hand stays "a card", since this line would otherwise reveal what was drawn.
    const bool playMove = from == u"PLAY" || to == u"PLAY";
    QString description = QStringLiteral("a card");
    if (isGraveWord(from) || isGraveWord(to) || playMove) {
        description = QStringLiteral("\t#") + core.GetCardTitle(card) + QStringLiteral("\t.");
        core.table.LastCardState = 0;
    }
    const qint32 initial = t_.state().InitialCardState;
    const qint32 shown = m.f.B != 0 ? (initial & ~qint32(session::apply::kStateFaceDown)) : initial;
    // B turns the initial state round. If that state is just the face-down bit, B = 0 leaves shown
    // nonzero and the line is hidden, while B = 1 makes shown 0 and the line is open. If it is 0,
    // only B = 1 hides. The hidden line leaves out the card's title.
    const bool hidden = to == u"PLAY" && ((initial != 0 && shown != 0) || (initial == 0 && m.f.B != 0));
    if (hidden)
        core.log(foundation::TextId(9037), {mover, placeName(from)}, true);
    else
        core.log(foundation::TextId(9038), {mover, description, placeName(from), m.f.TIN + placeName(to)}, true);
}

void DealerMoves::putCard(const DealerMessage& m, std::shared_ptr<Card> card, const QString& from, const QString& to,
                          qint32 place, bool moreFollow)
{
    session::apply::TableCore& core = t_.core();
    const qint64 p = parseInt32(m.f.value(QStringLiteral("P"))).value_or(0);
    const bool bottom = m.f.B != 0;
    if (isDigit(to)) {
        const auto deck = t_.state().dealerDeck(to.toInt());
        if (!deck) {
            // The card has already left its source, so without a deck to receive it, it is deleted
            // rather than left in no place.
            core.table.RemoveCardByNumber(card->GetCardNumber());
            return;
        }
        // A card in a dealer deck belongs to the dealer, whatever owner or controller onMove has
        // just set.
        card->SetPlayerIndex(-1);
        card->Controller = -1;
        decks_.DealerDeckPush(*deck, to.toInt(), card, bottom, m.f.TI, true);
        return;
    }
    if (to == u"PLAY") {
        const auto x = parseInt32(m.f.value(QStringLiteral("X")));
        const auto y = parseInt32(m.f.value(QStringLiteral("Y")));
        qint64 px = x.value_or(0);
        qint64 py = y.value_or(0);
        // One missing coordinate is enough for both to be worked out here.
        if (!x || !y) {
            // Beside the receiving seat's area (the dealer panel for the dealer), 30 pixels
            // further right for each further card of the move.
            qint64 left = t_.state().panel.left;
            qint64 top = t_.state().panel.top;
            qint64 height = t_.state().panel.height;
            if (const session::model::PlayerSeat* seat = core.table.Player(p)) {
                left = seat->Left;
                top = seat->Top;
                height = seat->AreaHeight;
            }
            const session::view::TableMetrics& metrics = core.metrics;
            // The place counts from 1, so before scaling the first card lies 80 pixels from the
            // left edge and the second 110.
            px = left + metrics.pixels(50 + 30 * qint64(place));
            // The card goes below the area while the area's middle is in the upper three quarters
            // of the window, otherwise above it. With a window height of 800 and an area 100 high,
            // top 500 gives 2200 < 2400, so below; top 600 gives 2600, so y is 500.
            py = (top + height / 2) * 4 < qint64(metrics.windowInnerHeight()) * 3 ? top + height + metrics.pixels(50)
                                                                                   : top - height;
        }
        const qint32 initial = t_.state().InitialCardState;
        // With B set, a face-down initial state becomes 0 and an initial state of 0 becomes face
        // down; other bits are dropped.
        const qint16 state = static_cast<qint16>(bottom ? (~initial) & session::apply::kStateFaceDown : initial);
        // The sums are made in 64 bits and clamped, because narrowing a larger value would put the
        // card somewhere unrelated.
        core.PlayPush(card, static_cast<qint32>(std::clamp<qint64>(px, INT32_MIN, INT32_MAX)),
                      static_cast<qint32>(std::clamp<qint64>(py, INT32_MIN, INT32_MAX)), state, card->Controller);
        return;
    }
    if (to == u"VOID") {
        core.table.RemoveCardByNumber(card->GetCardNumber());
        return;
    }
    const auto kind = zoneOfWord(to);
    if (!kind) {
        core.table.RemoveCardByNumber(card->GetCardNumber());
        return;
    }
    // A zone's card takes the receiving seat as owner, even against CARDOWNER; the controller
    // stays as onMove left it.
    card->SetPlayerIndex(static_cast<qint16>(p));
    if (*kind == ZoneKind::Hand) {
        // Stays true while more cards of this move are due for the own hand; onMove clears it
        // after the loop, which also covers a last round that found no card.
        if (p == t_.ownSeat())
            core.drawingCards = moreFollow;
        core.HandPush(p, card, bottom, m.f.TI);
        return;
    }
    if (*kind == ZoneKind::Graveyard && from == u"HAND")
        core.observer.sound(session::view::Sound::HandToGrave);
    core.DeckPush(p, *kind, card, bottom, m.f.TI);
}

void DealerMoves::onMove(const DealerMessage& m)
{
    session::apply::TableCore& core = t_.core();
    const QString from = m.f.value(QStringLiteral("F")).toUpper();
    const QString to = m.f.value(QStringLiteral("T")).toUpper();
    const qint64 p = parseInt32(m.f.value(QStringLiteral("P"))).value_or(0);
    const qint64 s = parseInt32(m.f.value(QStringLiteral("S"))).value_or(0);
    const QString mover = p == -1 ? QStringLiteral("The Dealer") : t_.seatName(p);
    const auto zoneName
        = [&core](const QString& word) { return isDigit(word) ? word : core.texts.localizeZoneName(word); };
    const qint32 count = m.f.C;
    if (count != 1)
        core.log(foundation::TextId(9035), {mover, QString::number(count), zoneName(from), m.f.TIN + zoneName(to)},
                 true);
    // A zone of an empty seat takes no card: nothing is taken out to be lost.
    const auto targetKind = zoneOfWord(to);
    if (targetKind && !t_.isPresent(p))
        return;

    const QString ownerRule = t_.state().info(QStringLiteral("CARDOWNER")).toUpper();
    const QString controlRule = t_.state().info(QStringLiteral("CARDCONTROLER")).toUpper();
    // A count below 1 still makes one round.
    const qint32 rounds = count < 1 ? 1 : count;
    for (qint32 round = 1; round <= rounds; ++round) {
        auto card = takeCard(from, s, m.f.I);
        if (!card)
            continue;
        // A token does not survive the move: it is logged as going to the void and deleted,
        // whatever the target word says.
        if (card->IsToken) {
            core.log(foundation::TextId(9132),
                     {mover, zoneName(from), m.f.TIN + core.texts.localizeZoneName(QStringLiteral("Void"))}, true);
            core.table.RemoveCardByNumber(card->GetCardNumber());
            continue;
        }
        if (count == 1)
            moveLine(m, *card, from, to);
        // Without a matching rule the card keeps its owner. The choice lasts only for cards put
        // into play, as putCard sets the owner itself for decks and zones.
        if (ownerRule == u"DEST")
            card->SetPlayerIndex(static_cast<qint16>(p));
        else if (ownerRule == u"DEALER")
            card->SetPlayerIndex(-1);
        if (controlRule == u"DEST")
            card->Controller = static_cast<qint16>(p);
        else if (ownerRule == u"DEALER")
            card->Controller = -1;
        putCard(m, card, from, to, round, round < rounds);
    }
    core.drawingCards = false;
    core.ShowDeckCount(p, {from, to});
}

void DealerMoves::onDeal(const DealerMessage& m)
{
    session::apply::TableCore& core = t_.core();
    const qint16 own = t_.ownSeat();
    // Just one machine may deal, or the cards would be moved once per machine. With SP = -1 and
    // StartingIndex 2 that is the machine of seat 2; with SP = 1 it is seat 1's. A machine without
    // a seat does not deal.
    const bool dealsHere = own != -1 && (m.sp == own || (m.sp == -1 && own == t_.state().StartingIndex));
    if (!dealsHere)
        return;
    DealInput in;
    in.dealList = t_.state().info(QStringLiteral("DEAL"));
    in.dealTarget = t_.state().info(QStringLiteral("DEALTARGET"));
    in.ownSeat = own;
    for (qint16 i = 0; i <= core.table.MaxPlayerIndex(); ++i) {
        // Empty seats are left out, so an entry must be found by its stored index, not by its
        // position in the list.
        if (const session::model::PlayerSeat* p = core.table.Player(i))
            in.seats.append({i, p->Left, p->Top, p->AreaHeight});
    }
    in.dealer = {-1, t_.state().panel.left, t_.state().panel.top, t_.state().panel.height};
    // Nothing a move changes is read by the deal, so the list is built once and each message is
    // applied and sent before the next.
    for (const QString& message : dealMessages(in, core.metrics))
        t_.execute(message);
}

} // namespace tavik::dealer
