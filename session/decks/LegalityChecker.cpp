/*
 * Judges the cards of one seat and writes the result to the table log. A first pass over the cards
 * counts ids missing from the reference list, leaves out basic lands and notes each card's title
 * and set cycle; the commonest cycle then becomes the deck's block. A second pass counts copies
 * and clears the formats that fail, and the report lines come last. Lookups in the card database
 * are remembered in the checker, so a deck with many cards of one set asks for its cycle once.
 */
#include "session/decks/LegalityChecker.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/exchange/CardExchange.h"
#include "session/model/Card.h"
#include "session/model/SeatPossessives.h"
#include "session/model/TableState.h"

#include "foundation/cards/CardInfoCache.h"
#include "foundation/db/SqlUtil.h"

#include <array>

namespace tavik::session::decks {

namespace {

// The formats in the order of the report, with the texts of their lines.
enum Format { Classic, Standard, Legacy, Extended, Block, FormatCount };
using foundation::TextId;
// Indexed by Format, as are the legality texts and the passed flags; a change in the order of one
// must be made in all of them.
constexpr std::array<TextId, FormatCount> kFormatText = {TextId(5103), TextId(5100), TextId(5139), TextId(5101),
                                                         TextId(5102)};

const QString kUnlimited = QStringLiteral("Unlimited");
const QString kRestricted = QStringLiteral("Restricted");
const QString kBanned = QStringLiteral("Banned");

// Expects the title already in upper case; the comparison is exact.
bool isBasicLand(const QString& upperTitle)
{
    static const QStringList lands = {QStringLiteral("FOREST"), QStringLiteral("ISLAND"), QStringLiteral("MOUNTAIN"),
                                      QStringLiteral("PLAINS"), QStringLiteral("SWAMP")};
    return lands.contains(upperTitle);
}

// The legality texts of a record by format; empty ones without a record.
std::array<QString, FormatCount> legalityTexts(const foundation::CardInfo* info)
{
    if (!info)
        return {};
    // Must follow the order of Format.
    return {info->TournClassic, info->TournStandard, info->TournLegacy, info->TournExtended, info->TournBlock};
}

} // namespace

std::vector<std::shared_ptr<model::Card>> CollectSeatCards(const model::TableState& table, qint64 seat)
{
    std::vector<std::shared_ptr<model::Card>> out;
    for (const auto& [number, card] : table.Cards.All()) {
        if (card && card->GetPlayerIndex() == seat && !card->IsToken)
            out.push_back(card);
    }
    return out;
}

// The core and the reference list are borrowed and must outlive the checker.
LegalityChecker::LegalityChecker(apply::TableCore& core, QSqlDatabase db, const QHash<qint32, QString>* referenceCards)
    : core_(core)
    , db_(std::move(db))
    , reference_(referenceCards)
{
}

LegalityChecker LegalityChecker::of(apply::TableCore& core, const exchange::CardExchange* exchange)
{
    if (!exchange)
        return LegalityChecker(core, QSqlDatabase(), nullptr);
    return LegalityChecker(core, exchange->database(), exchange->referenceCards);
}

QString LegalityChecker::cycleOf(QHash<QString, QString>& known, const char* where, const QString& value)
{
    // An empty answer is remembered too, so a set that was not found is not asked for again. Names
    // and ids have separate maps, since the same text could occur as both.
    if (const auto it = known.constFind(value); it != known.constEnd())
        return *it;
    // The cycle is read as text: "1" is the cycle of the sets of no block; none found is empty.
    const auto r = foundation::db::SqlScalar(
        db_, QStringLiteral("SELECT CardsetCycleID FROM tlkpCardSets WHERE ") + QLatin1String(where) + QStringLiteral(" = ?"),
        {value});
    const QString cycle = r.ok() ? r.value : QString();
    known.insert(value, cycle);
    return cycle;
}

// Goes from the cheap test to the costly one: the card's own cycle needs no query, the other
// printings need one for the title and up to one for each set.
bool LegalityChecker::inBlock(const QString& title, const QString& cycle, const QString& block)
{
    // A deck of no block has no card in it.
    if (block.isEmpty())
        return false;
    if (cycle == block)
        return true;
    const auto printings =
        foundation::db::FillCombo(db_, QStringLiteral("SELECT CardSetID FROM tblCards WHERE CardTitle = ?"), {title});
    // A single printing is taken as the one whose cycle was just compared, so only two or more are
    // worth looking up.
    if (!printings.ok() || printings.value.size() < 2)
        return false;
    for (const QString& setId : printings.value) {
        if (cycleOf(cycleById_, "CardSetID", setId) == block)
            return true;
    }
    return false;
}

bool LegalityChecker::CheckDeckLegality(qint64 seat)
{
    const auto cards = CollectSeatCards(core_.table, seat);
    if (cards.empty())
        return true;

    struct Ruled {
        foundation::CardInfoPtr info;
        QString key; // the title in upper case; the card id for a card without a record
        QString cycle;
    };
    std::vector<Ruled> ruled;
    qint64 unknownIds = 0;
    for (const auto& card : cards) {
        // Stands before the basic land test so that lands are counted here as well. Each card
        // counts, not each id: three copies of one unknown id add 3.
        if (reference_ && !reference_->contains(card->GetID()))
            ++unknownIds;
        foundation::CardInfoPtr info = core_.records ? core_.records->find(card->GetID()) : nullptr;
        const QString upper = info ? info->CardTitle.toUpper() : QString();
        if (info && isBasicLand(upper))
            continue;
        // Cards without a record are not one title: each id counts on its own.
        const QString key = info && !upper.isEmpty() ? upper : QStringLiteral("#") + QString::number(card->GetID());
        ruled.push_back({info, key, info ? cycleOf(cycleByName_, "CardSetName", info->CardSetName) : QString()});
    }

    // The block: the cycle most cards come from, the first one reached winning a tie.
    QString block;
    {
        // A hash has no dependable order, so the order of first appearance is kept beside the
        // counts. Cycles 5, 7, 7, 5 give two each; 5 is tried first and 7 does not exceed it, so
        // the block is 5.
        QStringList order;
        QHash<QString, int> counts;
        for (const Ruled& r : ruled) {
            if (r.cycle.isEmpty() || r.cycle == u"1")
                continue;
            if (!counts.contains(r.cycle))
                order.append(r.cycle);
            ++counts[r.cycle];
        }
        int best = 0;
        for (const QString& cycle : order) {
            if (counts.value(cycle) > best) {
                best = counts.value(cycle);
                block = cycle;
            }
        }
    }

    std::array<bool, FormatCount> passed;
    // Formats start as passed and are only ever cleared, so a seat holding nothing but basic lands
    // reports True for all of them.
    passed.fill(true);
    bool fourCopiesBroken = false;
    QHash<QString, int> copies;
    QHash<QString, bool> titleInBlock;
    for (const Ruled& r : ruled) {
        const auto texts = legalityTexts(r.info.get());
        // The running number of this copy, not the final total: a restricted title fails at its
        // second copy, and the four-copies rule breaks at the fifth. Whether a copy is exempt is
        // read from its own record.
        const int count = ++copies[r.key];
        if (count > 1) {
            const bool unlimited = texts[Classic] == kUnlimited || texts[Block] == kUnlimited
                                   || texts[Extended] == kUnlimited || texts[Standard] == kUnlimited;
            if (count > 4 && !unlimited)
                fourCopiesBroken = true;
        }
        for (int f = 0; f < FormatCount; ++f) {
            // The texts are compared exactly. A card without a record has empty ones and so cannot
            // fail a format here.
            if (texts[f] == kBanned || (count > 1 && texts[f] == kRestricted))
                passed[f] = false;
        }
        // The block test is made once per title and set cycle.
        const QString blockKey = r.key + QLatin1Char('\n') + r.cycle;
        const auto known = titleInBlock.constFind(blockKey);
        const bool in = known != titleInBlock.constEnd()
                            ? *known
                            : *titleInBlock.insert(blockKey, inBlock(r.info ? r.info->CardTitle : QString(), r.cycle, block));
        if (!in)
            passed[Block] = false;
    }

    // A seat without a player record is still reported, with an empty name.
    const model::PlayerSeat* player = core_.table.Player(seat);
    const QString name = player ? player->Name : QString();
    core_.logText(model::NamePossessive(core_.table, seat) + QStringLiteral(" Legality:"), false);
    if (fourCopiesBroken)
        core_.log(foundation::TextId(9006), {name}, true);
    for (int f = 0; f < FormatCount; ++f) {
        QString label = core_.texts.text(kFormatText[f]);
        // The format names double as field labels elsewhere and may end in their own colon.
        if (label.endsWith(u':'))
            label.chop(1);
        // A broken four-copies rule overrides the result of each single format.
        const bool ok = passed[f] && !fourCopiesBroken;
        core_.logText(label + QStringLiteral(": ") + (ok ? QStringLiteral("True") : QStringLiteral("False")), false);
    }
    if (unknownIds > 0)
        core_.log(foundation::TextId(9007), {name, QString::number(unknownIds)}, false);
    // Only the four-copies rule decides the answer; a banned card turns its format line to False
    // and still returns true.
    return !fourCopiesBroken;
}

} // namespace tavik::session::decks
