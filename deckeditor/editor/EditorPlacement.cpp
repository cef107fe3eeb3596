#include "deckeditor/editor/EditorPlacement.h"

#include "deckeditor/db/Columns.h"

#include <algorithm>
#include <cmath>

namespace tavik::deckeditor::editor {

using db::col;
using db::DeckCol;

namespace {

constexpr int kGap = 2; // between the Deck Info rows
constexpr QSize kMinimum{800, 560};

} // namespace

QSize MinimumEditorSize()
{
    return kMinimum;
}

std::vector<ControlPlace> DesignPlaces()
{
    std::vector<ControlPlace> out;
    const auto put = [&out](const char* name, int x, int y, int w, int h) {
        out.push_back({QString::fromLatin1(name), QRect(x, y, w, h)});
    };
    // The load button two rows high, the deck commands in two rows beside it.
    constexpr int kRow1 = 4, kRow2 = 30, kButton = 60, kHeight = 24, kStep = kButton + 2;
    put("cmdSelect", 4, kRow1, kButton, 50);
    const char* const rows[2][4] = {{"cmdSave", "cmdNew", "cmdDelete", "cmdClose"},
                                    {"cmdInfo", "cmdImport", "cmdExport", "cmdTheme"}};
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 4; ++i)
            put(rows[r][i], 4 + (i + 1) * kStep, r == 0 ? kRow1 : kRow2, kButton, kHeight);

    // The grids; the layouts give them their sizes.
    put("gridDecks", 4, 58, 330, 200);
    put("cmdDeck", 4, 262, 70, kHeight);
    put("cmdOwned", 76, 262, 70, kHeight);
    put("lblCount", 154, 266, 60, 18);
    put("lblCardCount", 216, 266, 110, 18);
    put("gridDeckCards", 4, 288, 330, 300);
    put("gridCards", 340, 58, 480, 530);

    // Over the card list: search, add all and the spoiler, the owned and search counts.
    put("cmdSearch", 346, kRow1, 70, kHeight);
    put("cmdAddAll", 416, kRow1, 70, kHeight);
    put("cmdCreateSpoiler", 416, kRow2, 70, kHeight);
    put("lblNumberOwnedLabel", 492, kRow1 + 4, 96, 18);
    put("lblNumberOwned", 588, kRow1 + 4, 40, 18);
    put("lblCardsInSearch", 492, kRow2 + 4, 96, 18);
    put("lblCardsInSearchText", 588, kRow2 + 4, 40, 18);

    // Left of the picture column: the layout editor button, the mode switch and its caption,
    // the column default under them.
    put("cmdUnlock", 660, 0, 41, kHeight);
    put("cmdDEMode", 701, kRow1, 18, 25);
    put("lblDEMode", 719, kRow1, 64, 25);
    put("cmdColumnDefault", 701, 29, 82, 25);

    // The picture column; the Deck Info panel lies over it.
    put("imgCardB", 836, 0, 312, 445);
    put("lblCard3", 836, 445, 314, 360);
    put("fraDeckInfo", 836, 0, 312, 805);
    return out;
}

int InfoBoxRows(int deckColumn)
{
    // The defined sizes of tblDecks' text columns (SQLite keeps none): titles, names and the
    // e-mail 50 characters, the version 20, the description 255, the comments long text.
    int size = 50;
    if (deckColumn == col(DeckCol::Version))
        size = 20;
    else if (deckColumn == col(DeckCol::Description))
        size = 255;
    else if (deckColumn == col(DeckCol::Comments))
        size = 65535;
    if (size >= 300)
        return 4;
    return size >= 100 ? 2 : 1;
}

DeckInfoPlaces PlaceDeckInfo(QSize panel, int rowHeight)
{
    DeckInfoPlaces out;
    constexpr int kTop = 22;  // under the panel's caption
    constexpr int kSide = 6;
    const int labelWidth = std::min(110, panel.width() * 2 / 5);
    const int boxLeft = kSide + labelWidth + kGap;
    const int boxWidth = std::max(0, panel.width() - boxLeft - kSide);
    int top = kTop;
    const int order[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int i : order) {
        const int rows = i <= 10 ? InfoBoxRows(i) : 1;
        out.boxes[size_t(i)] = QRect(boxLeft, top, boxWidth, rowHeight * rows);
        out.labels[size_t(i)] = QRect(kSide, top, labelWidth, rowHeight);
        top += rowHeight * rows + kGap;
    }
    const int comments = col(DeckCol::Comments);
    out.labels[size_t(comments)] = QRect(kSide, top + kGap, panel.width() - 2 * kSide, rowHeight);
    top += rowHeight + kGap;
    out.boxes[size_t(comments)] =
        QRect(kSide, top, panel.width() - 2 * kSide, std::max(rowHeight * InfoBoxRows(comments), panel.height() - top - kSide));
    return out;
}

} // namespace tavik::deckeditor::editor
