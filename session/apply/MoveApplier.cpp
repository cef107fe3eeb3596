/*
 * Applies a move of one or more cards between a seat's zones, play and the void. Fields and log
 * texts are worked out once; then each pass checks the target, takes one card, removes it if it is
 * a token, writes the line of a single-card move, and puts the card in its new place. The empty
 * result leaves the keyword's own after rule in force.
 */
#include "session/apply/ApplyCall.h"
#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/apply/handlers/HandlerUtil.h"
#include "session/links/Dealer.h"
#include "session/model/SeatPossessives.h"

#include "foundation/features/FeatureFlags.h"

namespace tavik::session::apply {

namespace {

constexpr int kFeatureNumberedMoveLines = 15;

using view::ZoneKind;

// Visible (of seat P's zone of a kind) is everyone.
bool zoneFaceUp(const TableCore& core, qint64 seat, std::optional<ZoneKind> kind)
{
    // No kind, or a seat without that zone, counts as not face up.
    if (!kind)
        return false;
    const auto z = core.zone(seat, *kind);
    return z && z->Visible == model::kEveryone;
}

// The state a card gets when it enters play: the game's initial state, or with B the face-down
// bit unless the initial state has it already.
qint16 enteringState(qint16 initial, qint16 b)
{
    // B turns the face-down bit around: a face-up initial state gives kStateFaceDown, a face-down
    // one gives 0. With B set, other initial bits are not carried over.
    if (b == 0)
        return initial;
    return (initial & kStateFaceDown) ? qint16(0) : kStateFaceDown;
}

} // namespace

ApplyResult applyMove(ApplyCall& call)
{
    TableCore& core = call.core;
    model::TableState& table = core.table;
    const proto::MessageFields& f = call.f;
    // The fields as the parser read them: zone words resolved, numbers converted.
    const QString from = f.value(u"F");
    const QString to = f.value(u"T");
    const proto::ZoneName fromZone = f.zone(u"F");
    const proto::ZoneName toZone = f.zone(u"T");
    const bool fromPlay = fromZone.word == proto::ZoneWord::Play;
    const bool toPlay = toZone.word == proto::ZoneWord::Play;
    const bool toVoid = toZone.word == proto::ZoneWord::Void;
    const qint64 p = f.number(u"P").value_or(-1);
    // S is a card number when the card comes from play and a seat when it comes from a zone.
    const qint64 s = f.number(u"S").value_or(0);
    const bool hasSp = f.contains(u"SP");
    // SP is the acting seat; without it the player P is the actor.
    const qint64 sp = hasSp ? f.number(u"SP").value_or(-1) : p;
    const bool sound = call.received();

    // Texts of the log lines.
    const QString actor = util::playerName(table, sp).value_or(QString());
    QString targetPrefix;
    QString sourcePrefix;
    // When one seat moves another's cards, the zone texts carry P's possessive; play gets none on
    // either side.
    if (hasSp && sp != p) {
        const QString possessive = model::NamePossessive(table, p);
        if (!toPlay)
            targetPrefix = possessive + QLatin1Char(' ');
        if (!fromPlay)
            sourcePrefix = possessive + QLatin1Char(' ');
    }
    const QString sourceText = sourcePrefix + core.texts.localizeZoneName(from);
    const QString targetText = f.TIN + targetPrefix + core.texts.localizeZoneName(to);

    const qint32 count = f.C;
    // Any count but 1 gets a single line with the requested number, written before a card is
    // taken, and no line per card. A count of 0 still writes it, though the loop then runs no
    // pass.
    if (count != 1)
        core.log(foundation::TextId(9035), {actor, QString::number(count), sourceText, targetText}, sound, call.origin);

    const auto sourceKind = TableCore::kindOf(fromZone);
    const auto targetKind = TableCore::kindOf(toZone);
    const qint16 playState = enteringState(call.dealer.InitialCardState(), f.B);
    // The same field B means face-down handling for a card entering play and the bottom position
    // for one entering a hand or deck.
    const bool bottom = f.B != 0;

    for (qint32 pass = 1; pass <= count; ++pass) {
        // A target zone that does not exist (an empty seat) takes no card: nothing is lost.
        if (!toPlay && !toVoid && !(targetKind && core.zone(p, *targetKind)))
            break;
        std::shared_ptr<model::Card> card;
        if (fromPlay)
            card = core.PlayPop(static_cast<qint32>(s));
        else if (sourceKind)
            card = core.DeckPop(s, *sourceKind, f.I);
        // A pass that finds no card is skipped, and later passes still try.
        if (!card)
            continue;

        // A token never reaches the target, whatever it is: it is logged as going to the void and
        // removed from the table's cards.
        if (card->IsToken) {
            core.log(foundation::TextId(9132),
                     {actor, sourceText, f.TIN + core.texts.localizeZoneName(QStringLiteral("Void"))}, sound,
                     call.origin);
            table.RemoveCardByNumber(card->GetCardNumber());
            continue;
        }

        if (count == 1) {
            const bool faceDown = (table.LastCardState & kStateFaceDown) != 0;
            const bool feature15 = core.features.FeatureEnabled(kFeatureNumberedMoveLines);
            // Decides whether the line may name the card. Hand to library with neither zone
            // visible to everyone gives "a card"; if either is visible to everyone, the title is
            // shown. A face-down card entering play is named only with ShowFDCardNames on or
            // feature 15 off.
            const bool named = ((fromPlay || toPlay) && (!faceDown || core.settings.ShowFDCardNames || !feature15))
                || (fromPlay && !faceDown) || (!fromPlay && zoneFaceUp(core, p, sourceKind))
                || (toPlay && !faceDown) || (!toPlay && zoneFaceUp(core, p, targetKind));
            QString description;
            if (named) {
                description = QStringLiteral("<T>#") + core.GetCardTitle(*card) + QStringLiteral("<T>.");
            } else {
                // The card has already been taken out, so the count is the one after the pop: from
                // a zone of 10, I = 10 leaves 9, and 9 < 10 gives "the bottom card".
                const auto sourceZone = sourceKind ? core.zone(p, *sourceKind) : nullptr;
                description = (!fromPlay && sourceZone && sourceZone->GetCount() < f.I) ? QStringLiteral("the bottom card")
                                                                                        : QStringLiteral("a card");
            }
            // Cleared once read, so this card's state does not colour the line of a later move.
            table.LastCardState = 0;
            foundation::TextId id = foundation::TextId(9038);
            QStringList args;
            // A card entering play with a nonzero state gets 9037, which is given only the actor
            // and the source, not the description.
            if (toPlay && playState != 0) {
                id = foundation::TextId(9037);
                args = {actor, sourceText};
            } else {
                args = {actor, description, sourceText, targetText};
            }
            // Without feature 15 this machine logs the line itself, with <T> turned into tabs.
            // With it, only the machine whose local seat is P sends the text, and the others write
            // nothing here.
            if (!feature15) {
                for (QString& a : args)
                    a.replace(QStringLiteral("<T>"), QStringLiteral("\t"));
                core.log(id, args, sound, call.origin);
            } else if (table.LocalSeat == p) {
                core.texts.sendText(id, static_cast<int>(p), args);
            }
        }

        if (toPlay) {
            core.PlayPush(card, f.number(u"X").value_or(0), f.number(u"Y").value_or(0), playState);
        } else if (toVoid) {
            table.RemoveCardByNumber(card->GetCardNumber());
        } else if (*targetKind == ZoneKind::Hand) {
            // True while more cards are to follow: for a count of 3 the passes set true, true,
            // false.
            if (p == table.LocalSeat)
                core.drawingCards = pass < count;
            core.HandPush(p, card, bottom, f.TI);
        } else {
            if (*targetKind == ZoneKind::Graveyard && fromZone.word == proto::ZoneWord::Hand)
                core.observer.sound(view::Sound::HandToGrave);
            core.DeckPush(p, *targetKind, card, bottom, f.TI);
        }
    }
    // Needed when the loop stopped early or its last pass was skipped, which would leave the flag
    // set.
    core.drawingCards = false;
    core.ShowDeckCount(p, {from, to});
    return {};
}

} // namespace tavik::session::apply
