/*
 * Works out deck titles, legality, ownership counts, card text and column widths from plain values
 * and grid cells, leaving outside lookups to callbacks. For a new title, NextDeckTitle splits the
 * old one, takes a start from FirstTitleNumber and counts up until the callback reports a free
 * name. The grid functions only read cells, and DeckLegality settles the block rule before its row
 * checks. Stored width text goes through ParseWidthList and ScaleWidths on loading and back
 * through StoreWidths on saving.
 */
#include "deckeditor/editor/DeckRules.h"

#include "deckeditor/db/Columns.h"
#include "foundation/cards/CardInfo.h"
#include "foundation/db/SqlCompat.h"
#include "foundation/grids/GridView.h"

#include <QHash>

#include <cmath>

namespace tavik::deckeditor::editor {

using db::CardCol;
using db::col;

// Scans back from the end, so a second dot stops the number: "Deck 1.2.3" splits into "Deck 1."
// and 2.3. Without a digit the whole title comes back untouched as the prefix.
TitleSplit SplitDeckTitle(const QString& title)
{
    int start = title.size();
    bool dot = false;
    int digits = 0;
    while (start > 0) {
        const QChar c = title.at(start - 1);
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && !dot) {
            dot = true;
        } else {
            break;
        }
        --start;
    }
    // A lone "." is no number; with digits after it, a dot that led the scan stays in.
    if (digits == 0)
        return {title, std::nullopt};
    const QString number = title.mid(start);
    int prefixEnd = start;
    while (prefixEnd > 0 && (title.at(prefixEnd - 1) == u' ' || title.at(prefixEnd - 1) == u'\t'))
        --prefixEnd;
    return {title.left(prefixEnd), number.toDouble()};
}

qint64 FirstTitleNumber(const TitleSplit& split)
{
    if (!split.number || *split.number == 0)
        return 2;
    const double whole = std::floor(*split.number);
    // Converting a double too large for qint64 is undefined, so a huge number stops at 9e15, which
    // still leaves NextDeckTitle room to count upwards.
    if (whole >= 9e15)
        return qint64(9e15);
    return qint64(whole) + 1;
}

// For "Deck 7" it asks `taken` about "Deck 8", then "Deck 9" and so on; "Deck 1.5" starts at "Deck
// 2". The empty text after the last try is no title, so a caller must test for it.
QString NextDeckTitle(const QString& title, const std::function<bool(const QString&)>& taken, int maxTries)
{
    const TitleSplit split = SplitDeckTitle(title);
    qint64 n = FirstTitleNumber(split);
    for (int i = 0; i < maxTries; ++i, ++n) {
        const QString candidate = split.prefix + u' ' + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
    return {};
}

std::vector<ChooserEntry> ChooserEntries(const std::vector<std::pair<qint64, QString>>& decks)
{
    // Counts the titles first, since a label can only be chosen once the whole list is known;
    // "Dup" and "dup" then both count 2 and both show their ids.
    QHash<QString, int> uses;
    for (const auto& deck : decks)
        ++uses[deck.second.toCaseFolded()];
    std::vector<ChooserEntry> out;
    out.reserve(decks.size());
    for (const auto& [id, title] : decks) {
        const bool shared = uses.value(title.toCaseFolded()) > 1;
        out.push_back({id, title, shared ? QStringLiteral("%1 (id %2)").arg(title).arg(id) : title});
    }
    return out;
}

std::optional<int> ParseSealedText(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"true" || t == u"yes" || t == u"on" || t == u"-1" || t == u"1")
        return 1;
    if (t == u"false" || t == u"no" || t == u"off" || t == u"0")
        return 0;
    return std::nullopt;
}

namespace {

bool ExcludedFromBlock(const QString& title)
{
    // Basic lands have no say in the block and need no printing in it. "CARDTITLE" is the column's
    // own name and keeps out a header row that carries it.
    static const QStringList kExcluded{QStringLiteral("FOREST"), QStringLiteral("ISLAND"), QStringLiteral("MOUNTAIN"),
                                       QStringLiteral("PLAINS"), QStringLiteral("SWAMP"), QStringLiteral("CARDTITLE")};
    return kExcluded.contains(title.toUpper());
}

// Finds the cycle with the most rows, then demands that each counted row outside it has a printing
// in some set of that cycle. With ten rows of one cycle and four of another, the four pass only if
// their titles were also printed in the first.
bool BlockRulePasses(const foundation::grids::GridView& grid, const LegalityLookups& lookups)
{
    const int setCol = col(CardCol::CardSetName);
    const int titleCol = col(CardCol::CardTitle);
    // Cycle of each row (empty where excluded), read once.
    std::vector<std::optional<QString>> cycles(size_t(grid.rows()));
    QStringList order;
    QHash<QString, int> counts;
    for (int r = 0; r < grid.rows(); ++r) {
        if (ExcludedFromBlock(grid.textMatrix(r, titleCol)))
            continue;
        const QString cycle = lookups.cycleOfSetName(grid.textMatrix(r, setCol)).toLower();
        cycles[size_t(r)] = cycle;
        // A row of cycle "1" gets no vote on the dominant cycle, but its entry in `cycles` is
        // already set, so the last loop still tests it.
        if (cycle == u"1")
            continue;
        if (!counts.contains(cycle))
            order << cycle;
        ++counts[cycle];
    }
    QString dominant;
    int best = 0;
    // `order` holds the cycles as first met and the test is strict, so a tie goes to the one
    // nearest the top; walking the hash instead could make the choice vary.
    for (const QString& cycle : order) {
        if (counts.value(cycle) > best) {
            best = counts.value(cycle);
            dominant = cycle;
        }
    }
    for (int r = 0; r < grid.rows(); ++r) {
        if (!cycles[size_t(r)] || *cycles[size_t(r)] == dominant)
            continue;
        const QStringList printings = lookups.setIdsOfTitle(grid.textMatrix(r, titleCol));
        if (printings.size() < 2)
            return false;
        bool inDominant = false;
        for (const QString& setId : printings) {
            if (lookups.cycleOfSetId(setId).toLower() == dominant) {
                inDominant = true;
                break;
            }
        }
        if (!inDominant)
            return false;
    }
    return true;
}

} // namespace

QString DeckLegality(const foundation::grids::GridView& grid, int column, const LegalityLookups& lookups)
{
    static const QString kLegal = QStringLiteral("Legal");
    static const QString kNotLegal = QStringLiteral("Not Legal");
    if (grid.textMatrix(0, column).toUpper() == u"BLOCK" && !BlockRulePasses(grid, lookups))
        return kNotLegal;
    const int idCol = col(CardCol::CardID);
    QHash<QString, int> seen;
    for (int r = 0; r < grid.rows(); ++r) {
        const QString id = grid.textMatrix(r, idCol);
        const QString value = grid.textMatrix(r, column);
        const int count = ++seen[id];
        // Copies are counted by card id, one grid row each: the fifth row with the same id fails
        // the deck unless its value is "Unlimited".
        if (count > 4 && value.compare(u"Unlimited", Qt::CaseInsensitive) != 0)
            return kNotLegal;
        if (value.compare(u"Banned", Qt::CaseInsensitive) == 0)
            return kNotLegal;
        if (value.compare(u"Restricted", Qt::CaseInsensitive) == 0) {
            // A restricted card may stand only once. Looking at later rows is enough because the
            // first of two copies finds the second; ids are compared as numbers here, not as text.
            const double idValue = foundation::db::Val(id);
            for (int later = r + 1; later < grid.rows(); ++later) {
                if (foundation::db::Val(grid.textMatrix(later, idCol)) == idValue)
                    return kNotLegal;
            }
        }
    }
    return kLegal;
}

bool DeckFullyOwned(const foundation::grids::GridView& deckCards, const std::function<qint64(qint64 cardId)>& owned)
{
    if (deckCards.rows() < 1 || deckCards.textMatrix(0, 0).isEmpty())
        return false;
    QString previous;
    for (int r = 1; r < deckCards.rows(); ++r) {
        const QString title = deckCards.textMatrix(r, db::col(db::CardCol::CardTitle));
        // The test for row 1 makes the first card count as new even when its title is empty and so
        // equals the still empty `previous`.
        const bool newTitle = r == 1 || title.compare(previous, Qt::CaseInsensitive) != 0;
        previous = title;
        if (!newTitle)
            continue;
        const QString id = deckCards.textMatrix(r, db::col(db::CardCol::CardID));
        // Rows of this id are counted over the whole grid, not just this run of the title: three
        // rows of id 5 with two owned copies give false.
        qint64 needed = 0;
        for (int k = 1; k < deckCards.rows(); ++k) {
            if (deckCards.textMatrix(k, db::col(db::CardCol::CardID)) == id)
                ++needed;
        }
        if (needed > owned(id.toLongLong()))
            return false;
    }
    return true;
}

// Three copies in the deck, five owned of the title and two of this printing read "3/5/2" in deck
// view, otherwise "5/2". The header row and rows past the end give an empty label.
QString OwnedCountsLabel(const foundation::grids::GridView& deckCards, int row, bool deckView, qint64 ownedOfTitle,
                         const std::function<qint64(qint64 cardId)>& owned)
{
    if (row < 1 || row >= deckCards.rows())
        return {};
    const QString title = deckCards.textMatrix(row, db::col(db::CardCol::CardTitle));
    QString label;
    if (deckView) {
        int copies = 0;
        for (int r = 1; r < deckCards.rows(); ++r) {
            if (deckCards.textMatrix(r, db::col(db::CardCol::CardTitle)).compare(title, Qt::CaseInsensitive) == 0)
                ++copies;
        }
        label = QString::number(copies) + u'/';
    }
    label += QString::number(ownedOfTitle) + u'/';
    const QString id = deckCards.textMatrix(row, db::col(db::CardCol::CardID));
    label += QString::number(id.isEmpty() ? ownedOfTitle : owned(id.toLongLong()));
    return label;
}

// The row is not range-checked here. An id that is no number becomes 0, and Artist is not filled
// from the grid.
foundation::CardInfo CardRecordOfRow(const foundation::grids::GridView& grid, int row)
{
    using db::CardCol;
    const auto at = [&grid, row](CardCol c) { return grid.textMatrix(row, db::col(c)); };
    foundation::CardInfo card;
    card.CardID = at(CardCol::CardID).toInt();
    card.CardTitle = at(CardCol::CardTitle);
    card.CardSetName = at(CardCol::CardSetName);
    card.ColorCode = at(CardCol::ColorCode);
    card.CastingCost = at(CardCol::CastingCost);
    card.Power = at(CardCol::Power);
    card.Toughness = at(CardCol::Toughness);
    card.version = at(CardCol::CardVersion);
    card.RulesText = at(CardCol::RulesText);
    card.FlavorText = at(CardCol::FlavorText);
    card.OracleText = at(CardCol::OracleText);
    card.TournClassic = at(CardCol::TournClassic);
    card.TournBlock = at(CardCol::TournBlock);
    card.TournExtended = at(CardCol::TournExtended);
    card.TournStandard = at(CardCol::TournStandard);
    card.TournLegacy = at(CardCol::TournLegacy);
    card.SmallImagePath = at(CardCol::SmallImagePath);
    card.LargeImagePath = at(CardCol::LargeImagePath);
    card.RarityCode = at(CardCol::RarityCode);
    card.SpellTypeName = at(CardCol::SpellTypeName);
    card.CreatureClassName = at(CardCol::CreatureClassName);
    card.origin = foundation::CardOrigin::Database;
    return card;
}

QString CardText(const foundation::CardInfo& card, const QString& headline)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = headline + crlf + crlf + QStringLiteral("--") + crlf + QStringLiteral("Card ID: ")
                   + QString::number(card.CardID) + crlf + QStringLiteral("Rarity: ") + card.RarityCode + crlf + crlf
                   + QStringLiteral("Rules: ") + card.RulesText;
    if (!card.FlavorText.isEmpty())
        text += crlf + crlf + QStringLiteral("Flavor: ") + card.FlavorText;
    if (!card.Artist.isEmpty())
        text += crlf + crlf + QStringLiteral("Artist: ") + card.Artist;
    return text;
}

// One entry that is no number rejects the whole list, so it is never half applied. With five
// columns and 15 for `onePixel`, "0;1500;1000" becomes 0, 1500, 1000, 15, 15; a list longer than
// `columns` is not cut.
std::optional<std::vector<int>> ParseWidthList(const QString& stored, int columns, int onePixel)
{
    const QStringList parts = stored.split(u';');
    if (stored.isEmpty() || parts.size() < 3)
        return std::nullopt;
    std::vector<int> widths;
    for (const QString& part : parts) {
        bool ok = false;
        const double w = part.trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        widths.push_back(int(std::lround(w)));
    }
    while (int(widths.size()) < columns)
        widths.push_back(onePixel);
    return widths;
}

std::vector<int> ScaleWidths(const std::vector<int>& widths, double factor)
{
    std::vector<int> out;
    out.reserve(widths.size());
    for (int w : widths)
        out.push_back(int(std::lround(w * factor)));
    return out;
}

QString StoreWidths(const std::vector<int>& widths, int referenceWidth, int screenWidth)
{
    QStringList parts;
    // The inverse of the loading factor, so widths are stored as for the reference screen: 700
    // with a reference of 1024 and a screen of 2048 is saved as 350 and loads as 700 again. The
    // fallback of 1.0 avoids a division by zero.
    const double factor = screenWidth > 0 ? double(referenceWidth) / screenWidth : 1.0;
    for (int w : widths)
        parts << QString::number(std::lround(w * factor));
    return parts.join(u';');
}

// Returns text in the stored format, so defaults can pass through ParseWidthList like a saved
// list. The deck sets hold 12 widths and the card sets 23, and these counts must follow the grids'
// columns.
QString DefaultWidths(WidthSet set, int onePixel)
{
    QString list;
    switch (set) {
    case WidthSet::DecksFirst:
    case WidthSet::DecksDefault:
        return QStringLiteral("0;2500;300;500;300;2000;500;2000;1000;1000;1000;1000");
    case WidthSet::CardsFirst:
        list = QStringLiteral("0;1500;1000;300;T;300;700;500;500;T;T;T;700;700;700;700;700;T;T;300;1500;1500;T");
        break;
    case WidthSet::DeckCardsFirst:
        list = QStringLiteral("0;1500;1000;300;300;300;700;500;500;T;T;T;700;700;700;700;700;T;T;300;1500;1500;T");
        break;
    case WidthSet::CardsDefault:
        list = QStringLiteral("0;700;800;300;T;300;700;500;500;T;T;T;700;700;700;700;700;T;T;300;700;700;T");
        break;
    case WidthSet::DeckCardsDefault:
        list = QStringLiteral("0;700;1000;300;300;300;700;500;500;T;T;T;700;700;700;700;700;T;T;300;700;700;T");
        break;
    }
    return list.replace(u'T', QString::number(onePixel));
}

} // namespace tavik::deckeditor::editor
