/*
 * Turns the entries of a zone's menu into message text for the dispatcher. An action reads which
 * zone is meant from the shared menu register through target(), checks counts or control where it
 * needs them, builds a message and passes it to send(). Moves, visibility and control are only
 * requested that way, while the shuffles of a seat's zone reorder the local model first and then
 * send the resulting contents; dealer decks are shuffled by the dealer object. Since shuffle()
 * also reads the register, mulligan() and returnTo() point it at another zone before calling it,
 * and it stays there afterwards.
 */
#include "table/core/ZoneActions.h"

#include "table/core/ZoneMenuModel.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/links/Dealer.h"
#include "session/model/SeatPossessives.h"
#include "session/model/TableState.h"
#include "session/proto/MessageBuilder.h"

#include "foundation/ScreenScale.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/db/SqlCompat.h"
#include "foundation/random/SecondaryRandom.h"
#include "foundation/text/Escape.h"

#include <cmath>

namespace tavik::table::core {

using foundation::EscapeField;
using foundation::TextId;
using session::proto::MessageBuilder;

namespace {

// Feature numbers. The first lets log lines travel as a text number with arguments; the second
// gives zones other than hand and library their own shuffle and reveal messages.
constexpr int kNumberedTexts = 4;
constexpr int kExtendedZones = 15;

// The table texts as a plain Texts object (for the possessive forms).
class TextsOf final : public foundation::Texts {
public:
    explicit TextsOf(const session::apply::TableTexts& t) : m_t(t) {}

protected:
    QString textOf(int id, const QStringList& args) const override { return m_t.text(TextId(id), args); }

private:
    // Held by reference, so a TextsOf must not outlive the table texts; it is used here only as a
    // local within one call.
    const session::apply::TableTexts& m_t;
};

// Kind bits of a normal shuffle as announced: random 4, lands 8, split 16, cut 32.
qint32 kindBits(const session::model::ShuffleOptions& o)
{
    // The bits add up: a random shuffle followed by a cut gives 4 + 32 = 36, and no option at all
    // gives 0.
    return (o.RandomShuffle ? 4 : 0) + (o.SeparateLands ? 8 : 0) + (o.SplitShuffle ? 16 : 0) + (o.CutDeck ? 32 : 0);
}

// Runs one pass of a single kind on the zone in place. Kind 1 works from the card records and is
// not handed the random source; any number outside 0 to 2 cuts, so callers check the range first.
void shuffleOnce(session::model::Zone& zone, session::model::TableState& table, int kind)
{
    switch (kind) {
    case 0:
        zone.RandomShuffle(table.Random());
        break;
    case 1:
        zone.SeperateShuffle(table.CardRecords());
        break;
    case 2:
        zone.SplitShuffle(table.Random());
        break;
    default:
        zone.CutShuffle(table.Random());
        break;
    }
}

} // namespace

double typedValue(const QString& answer)
{
    return foundation::db::Val(answer);
}

qint64 typedCount(const QString& answer)
{
    const double v = typedValue(answer);
    // Bounds the value before it becomes an integer: 5e12 gives 1000000000 and -5e12 the negative
    // of it. A NaN compares false with 0 and so ends at the positive bound.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return v < 0 ? -1000000000 : 1000000000;
    return foundation::roundHalfEven(v);
}

// Reads the register afresh on each call. The tag holds either a dealer deck or a seat number, and
// the caption holds the zone word; a tag that is neither gives seat 0, because toInt() returns 0
// on failure. For a dealer deck the seat keeps its default and is not to be used.
ZoneActions::Target ZoneActions::target() const
{
    Target t;
    t.deck = dealerDeckOfTag(m_reg.tag);
    if (!t.deck)
        t.seat = static_cast<qint16>(m_reg.tag.toInt());
    t.zone = m_reg.caption;
    return t;
}

qint16 ZoneActions::localSeat() const
{
    return m_p.core.table.LocalSeat;
}

// An unknown word or an absent zone counts as 0, so callers treat it like an empty zone.
qint32 ZoneActions::zoneCount(qint16 seat, const QString& word) const
{
    const auto kind = session::apply::TableCore::exactKindOfWord(word);
    const auto zone = kind ? m_p.core.zone(seat, *kind) : nullptr;
    return zone ? zone->GetCount() : 0;
}

qint32 ZoneActions::countOf(const Target& t) const
{
    if (t.deck) {
        const auto deck = m_p.core.dealer.DealerDeck(*t.deck);
        return deck ? deck->GetCount() : 0;
    }
    return zoneCount(t.seat, t.zone);
}

// Both forms are sent, so callers run names through EscapeField first: the plain form is appended
// to the message text as it stands. The arguments and the plain line must tell the same event,
// since only one of them goes out.
void ZoneActions::sendLog(TextId id, const QStringList& args, const QString& plain) const
{
    if (m_p.core.features.FeatureEnabled(kNumberedTexts))
        m_p.core.texts.sendText(id, localSeat(), args);
    else
        send(QStringLiteral("=H;T=") + plain);
}

// Moving cards ----------------------------------------------------------------------------------

void ZoneActions::draw()
{
    const Target t = target();
    const qint16 L = localSeat();
    if (t.deck) {
        send(MessageBuilder(u"DEALER").number(u"SP", L).word(u"DC", u"M").number(u"F", *t.deck).word(u"T", u"HAND")
                 .number(u"P", L).number(u"S", 1).toString());
        return;
    }
    // Only a seat's zone is checked for being empty; the dealer branch above sends its request
    // without looking at the count.
    if (countOf(t) == 0)
        return;
    send(MessageBuilder(u"M").number(u"SP", L).word(u"F", t.zone).word(u"T", u"HAND").number(u"P", t.seat)
             .number(u"S", t.seat).toString());
}

void ZoneActions::drawSeveral()
{
    const Target t = target();
    const qint32 available = countOf(t);
    if (available <= 0)
        return;
    askSeveral(t, available);
}

void ZoneActions::askSeveral(const Target& t, qint32 available)
{
    const QString prompt = m_p.core.texts.text(TextId(10017)) + QStringLiteral(" (1-") + QString::number(available)
        + QLatin1Char(')');
    // The target and the count are captured by value, so the answer concerns the zone that was
    // asked about even if the register has changed by then.
    m_p.prompts.askText(QString(), prompt, QStringLiteral("7"), [this, t, available](std::optional<QString> answer) {
        const double value = answer ? typedValue(*answer) : 0.0;
        // The unrounded value is checked, so with 10 cards 10.4 brings the question back while 9.6
        // passes and becomes 10. A cancelled question counts as 0, passes here and ends at the
        // check below, as does a typed 0.
        if (value < 0 || value > available) {
            askSeveral(t, available);
            return;
        }
        const qint64 n = answer ? typedCount(*answer) : 0;
        if (n <= 0)
            return;
        const qint16 L = localSeat();
        if (t.deck) {
            // Several dealer cards go to the zone the game's DRAWTARGET names, whereas a single
            // draw goes to HAND.
            send(MessageBuilder(u"DEALER").number(u"SP", L).word(u"DC", u"M").number(u"F", *t.deck)
                     .word(u"T", m_p.core.dealer.GameInfo(QStringLiteral("DRAWTARGET"))).number(u"P", L)
                     .number(u"S", 1).number(u"C", n).toString());
        } else {
            send(MessageBuilder(u"M").number(u"SP", L).word(u"F", t.zone).word(u"T", u"HAND").number(u"P", t.seat)
                     .number(u"S", t.seat).number(u"C", n).toString());
        }
    });
}

void ZoneActions::drawBottom()
{
    const Target t = target();
    // Positions count from 1, so the count is also the position of the last card: 40 cards give
    // I=40. No cards would give position 0, hence the check.
    const qint32 position = countOf(t);
    if (position <= 0)
        return;
    const qint16 L = localSeat();
    if (t.deck) {
        send(MessageBuilder(u"DEALER").number(u"SP", L).word(u"DC", u"M").number(u"F", *t.deck).word(u"T", u"HAND")
                 .number(u"P", L).number(u"I", position).toString());
    } else {
        send(MessageBuilder(u"M").number(u"SP", L).word(u"F", t.zone).word(u"T", u"HAND").number(u"P", t.seat)
                 .number(u"S", t.seat).number(u"I", position).toString());
    }
}

void ZoneActions::lastPlayed(bool bottom)
{
    // 0 stands for no last played card.
    const qint32 card = m_p.core.table.LastPlayedCard;
    if (card == 0)
        return;
    const Target t = target();
    const qint16 L = localSeat();
    if (t.deck) {
        send(MessageBuilder(u"DEALER").number(u"SP", L).word(u"DC", u"M").word(u"F", u"PLAY").number(u"T", *t.deck)
                 .number(u"S", card).number(u"B", bottom ? 1 : 0).toString());
    } else {
        // Always into the local seat's zone, whichever seat's menu was used.
        send(MessageBuilder(u"M").number(u"SP", L).word(u"F", u"PLAY").word(u"T", t.zone).number(u"P", L)
                 .number(u"S", card).number(u"B", bottom ? 1 : 0).toString());
    }
}

void ZoneActions::discardRandom()
{
    const Target t = target();
    if (t.deck || !m_p.core.HasControl(t.seat))
        return;
    const qint32 count = countOf(t);
    if (count <= 0)
        return;
    // Gives a position from 1 to count: with 7 cards and a random value of 0.5, floor(3.5) + 1 =
    // 4. The qMin below keeps it within the zone even if the random value were to reach 1.
    const qint32 r = 1 + static_cast<qint32>(std::floor(m_p.random.next() * count));
    const auto* seat = m_p.core.table.Player(t.seat);
    const QString name = EscapeField(seat ? seat->Name : QString());
    // The log line goes out before the move.
    sendLog(TextId(9110), {name}, QLatin1Char('*') + name + QStringLiteral(" discards a random card"));
    send(MessageBuilder(u"M").number(u"SP", localSeat()).word(u"F", t.zone).word(u"T", u"GRAVEYARD")
             .number(u"P", t.seat).number(u"S", t.seat).number(u"I", qMin(r, count)).toString());
}

void ZoneActions::mulligan()
{
    const Target t = target();
    if (t.deck || !m_p.core.HasControl(t.seat))
        return;
    const auto& texts = m_p.core.texts;
    m_p.prompts.askYesNo(texts.text(TextId(8044)), texts.text(TextId(8043)), [this, t](bool yes) {
        if (!yes)
            return;
        // Counted when the answer arrives, not when the question is asked, because the zone may
        // have changed in between. The number is kept, as the draw further down depends on the
        // size before the cards leave.
        const qint32 b = zoneCount(t.seat, t.zone);
        if (b <= 0)
            return;
        const qint16 L = localSeat();
        send(MessageBuilder(u"M").number(u"SP", L).word(u"F", t.zone).word(u"T", u"LIBRARY").number(u"P", t.seat)
                 .number(u"S", t.seat).number(u"C", b).toString());
        // shuffle() takes its zone from the register, so it has to name this seat's library first.
        // From here on only the captured target still knows the original zone.
        m_reg.tag = QString::number(t.seat);
        m_reg.caption = QStringLiteral("LIBRARY");
        shuffle();
        // One card fewer comes back: a hand of 7 is returned and 6 are drawn. A hand of 1 draws
        // nothing.
        if (b - 1 > 0) {
            send(MessageBuilder(u"M").number(u"SP", L).word(u"F", u"LIBRARY").word(u"T", t.zone).number(u"P", t.seat)
                     .number(u"S", t.seat).number(u"C", b - 1).toString());
        }
    });
}

void ZoneActions::moveFrom(int source, int entry)
{
    if (source < 0 || source >= 6 || entry < 0 || entry >= kMoveFromEntries)
        return;
    const Target t = target();
    const QString from = QLatin1String(kZoneMenuWords[size_t(source)]);
    // A dealer deck takes the cards from the local seat's zones.
    const qint16 owner = t.deck ? localSeat() : t.seat;
    // Shared by all three ways of choosing a number. The count is capped by what the source zone
    // holds when this runs, so asking for 10 out of 4 moves 4; zero, a negative number or a
    // cancelled question moves nothing.
    const auto finish = [this, t, from, owner](qint64 asked) {
        const qint64 count = qMin<qint64>(asked, zoneCount(owner, from));
        if (count <= 0)
            return;
        const qint16 L = localSeat();
        if (t.deck) {
            send(MessageBuilder(u"DEALER").number(u"SP", L).word(u"DC", u"M").word(u"F", from).number(u"T", *t.deck)
                     .number(u"P", L).number(u"S", L).number(u"C", count).toString());
        } else {
            send(MessageBuilder(u"M").number(u"SP", L).word(u"F", from).word(u"T", t.zone).number(u"P", t.seat)
                     .number(u"S", t.seat).number(u"C", count).toString());
        }
    };
    if (entry < kMoveFromAsk) {
        // The fixed entries start at index 0, so the first one moves 1 card.
        finish(entry + 1);
    } else if (entry == kMoveFromSame) {
        // Takes as many cards as the target zone holds now: a target with 5 cards asks for 5 more.
        finish(countOf(t));
    } else {
        const auto& texts = m_p.core.texts;
        const bool fromThe = from == u"TEMPSTACK" || from == u"SIDEBOARD";
        const QString prompt = QStringLiteral("How many cards to would you like to move to ") + texts.localizeZoneName(t.zone)
            + (fromThe ? QStringLiteral(" from the ") : QStringLiteral(" from ")) + texts.localizeZoneName(from)
            + QLatin1Char('?');
        m_p.prompts.askText(QStringLiteral("Move Cards"), prompt, QString(), [finish](std::optional<QString> answer) {
            finish(answer ? typedCount(*answer) : 0);
        });
    }
}

void ZoneActions::returnTo(int targetIndex)
{
    if (targetIndex < 0 || targetIndex >= 6)
        return;
    const Target t = target();
    const QString to = QLatin1String(kZoneMenuWords[size_t(targetIndex)]);
    const qint32 count = countOf(t);
    // With nothing to move, the shuffle is skipped too and the register stays as it was.
    if (count <= 0)
        return;
    const qint16 L = localSeat();
    qint16 seat = t.seat;
    if (t.deck) {
        send(MessageBuilder(u"DEALER").number(u"SP", L).word(u"DC", u"M").number(u"F", *t.deck).word(u"T", to)
                 .number(u"P", L).number(u"S", L).number(u"C", count).toString());
        // Cards from a dealer deck land in the local seat's zone, so that is the one to shuffle.
        seat = L;
    } else {
        send(MessageBuilder(u"M").number(u"SP", L).word(u"F", t.zone).word(u"T", to).number(u"P", t.seat)
                 .number(u"S", t.seat).number(u"C", count).toString());
    }
    // Points the register at the zone that received the cards, since shuffle() works on whatever
    // the register names.
    m_reg.tag = QString::number(seat);
    m_reg.caption = to;
    shuffle();
}

void ZoneActions::vanish()
{
    const Target t = target();
    if (t.deck || !m_p.core.HasControl(t.seat) || countOf(t) <= 0)
        return;
    const QString text = m_p.core.texts.text(TextId(8053), {m_p.core.texts.localizeZoneName(t.zone)});
    m_p.prompts.askYesNo(QString(), text, [this, t](bool yes) {
        // Counted again because the zone may have changed while the question was open.
        const qint32 count = zoneCount(t.seat, t.zone);
        if (!yes || count <= 0)
            return;
        // I=1 with C set to the full count covers the zone from its first card to its last.
        send(MessageBuilder(u"M").number(u"SP", localSeat()).word(u"F", t.zone).word(u"T", u"VOID").number(u"I", 1)
                 .number(u"P", t.seat).number(u"S", t.seat).number(u"C", count).toString());
    });
}

// Shuffles ----------------------------------------------------------------------------------------

void ZoneActions::shuffle()
{
    const Target t = target();
    if (t.deck) {
        m_p.core.dealer.ShuffleDealerDeck(*t.deck);
        return;
    }
    // Without the extended feature there are just two shuffles for a seat: HAND gets its own, and
    // every other word leads to the library.
    if (m_p.core.features.FeatureEnabled(kExtendedZones))
        ShuffleZone(t.zone, t.seat);
    else if (t.zone != u"HAND")
        ShuffleLibrary(t.seat);
    else
        ShuffleHand(t.seat);
}

void ZoneActions::ShuffleLibrary(qint16 seat)
{
    auto* p = m_p.core.table.Player(seat);
    if (!p || p->Library->GetCount() == 0)
        return;
    // The options are fetched at each shuffle, so a changed setting counts from the next one. An
    // empty library has already returned above, without a message.
    const auto options = m_p.shuffleOptions();
    m_p.core.table.ShuffleZone(*p->Library, options);
    const qint32 kind = kindBits(options);
    // The contents are read after the shuffle, so the message carries the new order. With no
    // option set, T is sent as 4, the bit of a random shuffle.
    send(MessageBuilder(u"LIBRARYSHUFFLED").number(u"I", seat).word(u"CONTENTS", p->Library->GetContents())
             .number(u"T", kind == 0 ? 4 : kind).toString());
}

void ZoneActions::ShuffleZone(const QString& zoneWord, qint16 seat)
{
    const auto kind = session::apply::TableCore::exactKindOfWord(zoneWord);
    const auto zone = kind ? m_p.core.zone(seat, *kind) : nullptr;
    if (!zone || zone->GetCount() == 0)
        return;
    const auto options = m_p.shuffleOptions();
    m_p.core.table.ShuffleZone(*zone, options);
    // T carries the plain option bits here, so no option set is sent as 0, unlike in
    // ShuffleLibrary.
    send(MessageBuilder(u"DECKSHUFFLED").word(u"D", zoneWord).number(u"I", seat).word(u"CONTENTS", zone->GetContents())
             .number(u"T", kindBits(options)).toString());
}

// Ignores the shuffle options and makes one random pass. The new contents go out first and the log
// line follows; an empty hand is also announced.
void ZoneActions::ShuffleHand(qint16 seat)
{
    auto* p = m_p.core.table.Player(seat);
    if (!p)
        return;
    p->Hand->RandomShuffle(m_p.core.table.Random());
    send(MessageBuilder(u"HAND").number(u"P", seat).word(u"CONTENTS", p->Hand->GetContents()).toString());
    const auto* local = m_p.core.table.LocalPlayer();
    // This is the local player's form, used both for the possessive and for choosing between the
    // two texts; without a local player the male form is taken.
    const bool male = local ? local->Male : true;
    const QString name = EscapeField(p->Name);
    const TextsOf texts(m_p.core.texts);
    const QString possessive = EscapeField(session::model::OwnerPossessive(m_p.core.table, texts, male, seat));
    sendLog(male ? TextId(9111) : TextId(9112), {name},
            QLatin1Char('*') + name + QStringLiteral(" shuffled ") + possessive + QStringLiteral(" hand."));
}

void ZoneActions::shuffleKind(int kind)
{
    // Kinds: 0 random, 1 lands, 2 split, 3 cut. The range check matters because shuffleOnce would
    // treat any other number as a cut.
    if (kind < 0 || kind > 3)
        return;
    const Target t = target();
    if (t.deck) {
        m_p.core.dealer.ShuffleDealerDeckOnce(*t.deck, kind);
        return;
    }
    auto& table = m_p.core.table;
    if (m_p.core.features.FeatureEnabled(kExtendedZones)) {
        const auto zk = session::apply::TableCore::exactKindOfWord(t.zone);
        const auto zone = zk ? m_p.core.zone(t.seat, *zk) : nullptr;
        if (!zone)
            return;
        shuffleOnce(*zone, table, kind);
        // T is the kind from 0 to 3 here, not the option bits the full shuffles send.
        send(MessageBuilder(u"DECKSHUFFLED").word(u"D", t.zone).number(u"I", t.seat)
                 .word(u"CONTENTS", zone->GetContents()).number(u"T", kind).toString());
        return;
    }
    if (t.zone == u"HAND" && kind != 3) {
        ShuffleHand(t.seat);
        return;
    }
    auto* p = table.Player(t.seat);
    if (!p)
        return;
    shuffleOnce(*p->Library, table, kind);
    send(MessageBuilder(u"LIBRARYSHUFFLED").number(u"I", t.seat).word(u"CONTENTS", p->Library->GetContents())
             .number(u"T", kind).toString());
}

// Visibility, reveal and control ------------------------------------------------------------------

void ZoneActions::visibility(qint16 value, const QString& targetName)
{
    // The value is a seat number, -1 for everyone or -2 for hidden. The VISIBLE request goes first
    // and the log line after it.
    const Target t = target();
    const qint16 L = localSeat();
    if (t.deck) {
        send(MessageBuilder(u"VISIBLE").number(u"T", *t.deck).number(u"P", L).number(u"F", value).toString());
    } else {
        send(MessageBuilder(u"VISIBLE").word(u"T", t.zone).number(u"P", t.seat).number(u"F", value).toString());
    }
    const auto& table = m_p.core.table;
    const auto* local = table.Player(table.LocalSeat);
    const TextsOf texts(m_p.core.texts);
    const QString name = EscapeField(session::model::GetLocalName(table));
    // A dealer deck has no owner seat: the line names the dealer and the deck.
    const QString possessive = EscapeField(t.deck ? session::model::NamePossessive(table, -1)
                                                  : session::model::OwnerPossessive(table, texts, local ? local->Male : true, t.seat));
    const QString zoneName = EscapeField(m_p.core.texts.localizeZoneName(t.zone));
    // Hiding has a text of its own without a target, which is why hidden() can pass an empty name.
    if (value == -2) {
        sendLog(TextId(9155), {name, possessive, zoneName},
                QLatin1Char('`') + name + QStringLiteral(" Has set ") + possessive + QStringLiteral(" \t#") + zoneName
                    + QStringLiteral(" Hidden"));
    } else {
        const QString target = EscapeField(targetName);
        sendLog(TextId(9154), {name, possessive, zoneName, target},
                name + QStringLiteral(" Has set ") + possessive + QLatin1Char(' ') + zoneName
                    + QStringLiteral(" Visible to ") + target);
    }
}

void ZoneActions::hidden()
{
    visibility(-2, QString());
}

std::optional<qint16> ZoneActions::itemValue(int item) const
{
    // The menu lists the seats from 0 and then one entry for everyone: with a highest seat of 3,
    // items 0 to 3 are seats, 4 becomes -1 and 5 gives none.
    const qint16 everyone = m_p.core.table.MaxPlayerIndex() + 1;
    if (item < 0 || item > everyone)
        return std::nullopt;
    return item == everyone ? qint16(-1) : qint16(item);
}

void ZoneActions::visibleTo(int item)
{
    const auto v = itemValue(item);
    if (!v)
        return;
    const auto* p = m_p.core.table.Player(*v);
    // For everyone the name is text 1084 without its first character; a seat with no player gives
    // an empty name.
    visibility(*v, *v == -1 ? m_p.core.texts.text(TextId(1084)).mid(1) : p ? p->Name : QString());
}

void ZoneActions::revealTo(int item)
{
    const auto value = itemValue(item);
    if (!value)
        return;
    const qint64 v = *value;
    const Target t = target();
    if (t.deck) {
        // C is the seat that may look, or -1 for everyone. The hand is tested before the extended
        // feature, so it keeps its own message with or without it; without the feature, only
        // library and TEMPSTACK are left with a message and other zones send nothing.
        send(MessageBuilder(u"DEALER").number(u"SP", localSeat()).word(u"DC", u"SETDECKVISIBLE").number(u"I", *t.deck)
                 .number(u"C", v).toString());
    } else if (t.zone == u"HAND") {
        send(MessageBuilder(u"SETHANDVISIBLE").number(u"I", t.seat).number(u"C", v).toString());
    } else if (m_p.core.features.FeatureEnabled(kExtendedZones)) {
        send(MessageBuilder(u"SETDECKVISIBLE").word(u"D", t.zone).number(u"I", t.seat).number(u"C", v).toString());
    } else if (t.zone == u"LIBRARY") {
        send(MessageBuilder(u"SETLIBRARYVISIBLE").number(u"I", t.seat).number(u"C", v).toString());
    } else if (t.zone == u"TEMPSTACK") {
        send(MessageBuilder(u"SETTEMPSTACKVISIBLE").number(u"I", t.seat).number(u"C", v).toString());
    }
}

void ZoneActions::controlTo(int item)
{
    const auto value = itemValue(item);
    if (!value)
        return;
    const qint64 v = *value;
    const Target t = target();
    // Control belongs to seats' zones only, so a dealer deck sends nothing.
    if (t.deck)
        return;
    // The hand has its own message; other zones share one that names the zone in D.
    if (t.zone == u"HAND")
        send(MessageBuilder(u"SETHANDCONTROL").number(u"I", t.seat).number(u"C", v).toString());
    else
        send(MessageBuilder(u"SETCONTROL").word(u"D", t.zone).number(u"I", t.seat).number(u"C", v).toString());
}

} // namespace tavik::table::core
