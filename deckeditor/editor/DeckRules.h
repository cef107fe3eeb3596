#pragma once
// The deck editor's rules that need no window and no database: the new-title numbering, the
// sealed flag as typed, deck legality over a card grid, the card text and the stored column
// widths.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavik::foundation {
struct CardInfo;
}
namespace tavik::foundation::grids {
class GridView;
}

namespace tavik::deckeditor::editor {

// A title as a prefix and a trailing number: the number part is the longest ending made of
// decimal digits with at most one ".", together with the blanks before it (no sign, exponent or
// "&H"). "Deck 7" gives ("Deck", 7); "Untitled" gives ("Untitled", nullopt).
struct TitleSplit {
    QString prefix;
    std::optional<double> number;
};
TitleSplit SplitDeckTitle(const QString& title);
// The first number to try for a new title: 2 without a number or for 0, else the whole part
// plus 1.
qint64 FirstTitleNumber(const TitleSplit& split);
// The prefix, one blank and the first number from FirstTitleNumber on that `taken` refuses.
// Gives up (empty text) after `maxTries` candidates.
QString NextDeckTitle(const QString& title, const std::function<bool(const QString&)>& taken, int maxTries = 100000);

// One entry of the deck chooser. Titles are unique for new decks, but files from older versions
// may hold several decks under one title: each of those shows its id after the title,
// "Dup (id 7)", so the user sees them apart and the chosen one is loaded by its id.
struct ChooserEntry {
    qint64 id = 0;
    QString title;
    QString label;
};
// The entries in the given order; titles are compared without regard to case, as the column does.
std::vector<ChooserEntry> ChooserEntries(const std::vector<std::pair<qint64, QString>>& decks);

// IsSealedDeck as typed: True, False, Yes, No, On, Off, -1, 0 and 1 in any case (blanks around
// allowed) as 0 or 1; anything else nullopt.
std::optional<int> ParseSealedText(const QString& text);

// What legality reads of the card tables; empty texts where nothing is found.
struct LegalityLookups {
    std::function<QString(const QString& setName)> cycleOfSetName;
    std::function<QStringList(const QString& title)> setIdsOfTitle;
    std::function<QString(const QString& setId)> cycleOfSetId;
};
// "Legal" or "Not Legal" for a deck-card grid's format column (12 to 16). Every row takes part,
// the header row too.
QString DeckLegality(const foundation::grids::GridView& grid, int column, const LegalityLookups& lookups);

// Owned copies. Whether the owned collection covers the deck in a deck-card grid: at each
// change of title the row's card id needs as many owned copies as the grid holds rows of that id
// (owned copies count whatever deck they belong to). False when the grid has no header.
bool DeckFullyOwned(const foundation::grids::GridView& deckCards, const std::function<qint64(qint64 cardId)>& owned);
// The count label of a deck-card row: in deck view the copies of its title in the grid and "/",
// then the owned copies of every printing of the title, "/" and the owned copies of the row's
// printing (of the title again when the row has no id).
QString OwnedCountsLabel(const foundation::grids::GridView& deckCards, int row, bool deckView, qint64 ownedOfTitle,
                         const std::function<qint64(qint64 cardId)>& owned);

// The card record of a card grid row (card row layout), as the editor enters it into the
// card-information cache.
foundation::CardInfo CardRecordOfRow(const foundation::grids::GridView& grid, int row);

// The card text box: the headline (tool-tip text or title), then id, rarity, rules, flavour and
// artist, lines joined by CR LF.
QString CardText(const foundation::CardInfo& card, const QString& headline);

// Column widths: a stored list is widths joined by ";". Lists with fewer than three entries are
// absent (nullopt). Missing columns get `onePixel` twips.
std::optional<std::vector<int>> ParseWidthList(const QString& stored, int columns, int onePixel);
// Loading: each width × factor (S ÷ R, or ScreenScale for the default command), nearest whole.
std::vector<int> ScaleWidths(const std::vector<int>& widths, double factor);
// Saving: each width × R ÷ S, nearest whole, joined by ";".
QString StoreWidths(const std::vector<int>& widths, int referenceWidth, int screenWidth);

// The defaults of the three grids; T stands for `onePixel`.
enum class WidthSet { DecksFirst, CardsFirst, DeckCardsFirst, DecksDefault, CardsDefault, DeckCardsDefault };
QString DefaultWidths(WidthSet set, int onePixel);

} // namespace tavik::deckeditor::editor
