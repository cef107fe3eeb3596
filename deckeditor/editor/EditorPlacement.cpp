#include "deckeditor/editor/EditorPlacement.h"

#include "deckeditor/db/Columns.h"

#include <algorithm>
#include <cmath>

namespace tavik::deckeditor::editor {

using db::col;
using db::DeckCol;

namespace {

constexpr int kMargin = 4;       // between controls and from the edges
constexpr int kGap = 2;          // between buttons of a row
constexpr int kButtonHeight = 24;
constexpr int kPictureWidth = 312; // the card picture at full size
constexpr int kPictureHeight = 445;
constexpr QSize kMinimum{960, 560};

int scaled(int length, double factor)
{
    return int(std::lround(length * factor));
}

} // namespace

QSize MinimumEditorSize()
{
    return kMinimum;
}

std::vector<ControlPlace> PlaceEditor(QSize client)
{
    const int W = std::max(client.width(), kMinimum.width());
    const int H = std::max(client.height(), kMinimum.height());
    std::vector<ControlPlace> out;
    const auto put = [&out](const char* name, int x, int y, int w, int h) {
        out.push_back({QString::fromLatin1(name), QRect(x, y, std::max(0, w), std::max(0, h))});
        return out.back().rect;
    };

    // The picture column: the picture keeps its proportions, at most 27 % of the width and 55 %
    // of the height; the card text fills the column below it.
    const double pictureFactor = std::min({1.0, W * 0.27 / kPictureWidth, H * 0.55 / kPictureHeight});
    const int picW = scaled(kPictureWidth, pictureFactor);
    const int picH = scaled(kPictureHeight, pictureFactor);
    const int picLeft = W - picW - kMargin;
    put("imgCardB", picLeft, 0, picW, picH);
    put("lblCard3", picLeft, picH, W - picLeft - kMargin / 2, H - picH);
    put("fraDeckInfo", picLeft, 0, picW, H);

    // The deck list runs across the width left of the picture (its counts in view); under it
    // two grid columns share that width: 40 % the deck's cards, 60 % the card list.
    const int row1 = kMargin;
    const int row2 = row1 + kButtonHeight + kGap;
    const int gridTop = row2 + kButtonHeight + kMargin;
    const int usable = std::max(0, picLeft - 3 * kMargin);
    const int leftWidth = int(usable * 0.4);
    const int rightLeft = kMargin + leftWidth + kMargin;
    const int rightWidth = picLeft - kMargin - rightLeft;

    const QRect decks = put("gridDecks", kMargin, gridTop, picLeft - 2 * kMargin, H / 3 - gridTop - kMargin);
    const int deckRowTop = decks.bottom() + 1 + kMargin;
    const int deckButtonWidth = std::min(90, (leftWidth - 2 * kGap) / 4);
    put("cmdDeck", kMargin, deckRowTop, deckButtonWidth, kButtonHeight);
    const QRect owned = put("cmdOwned", kMargin + deckButtonWidth + kGap, deckRowTop, deckButtonWidth, kButtonHeight);
    const int countLeft = owned.right() + 1 + 2 * kMargin;
    const int countWidth = (kMargin + leftWidth - countLeft) / 2;
    put("lblCount", countLeft, deckRowTop + 4, countWidth - kGap, kButtonHeight - 4);
    put("lblCardCount", countLeft + countWidth, deckRowTop + 4, countWidth, kButtonHeight - 4);
    const int cardsTop = deckRowTop + kButtonHeight + kGap;
    put("gridDeckCards", kMargin, cardsTop, leftWidth, H - cardsTop - kMargin);
    put("gridCards", rightLeft, cardsTop, rightWidth, H - cardsTop - kMargin);

    // Above the deck list: the deck commands, four a row.
    const int buttonWidth = (leftWidth - 3 * kGap) / 4;
    const char* const deckButtons[2][4] = {{"cmdSelect", "cmdSave", "cmdNew", "cmdDelete"},
                                           {"cmdInfo", "cmdImport", "cmdExport", "cmdClose"}};
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 4; ++i)
            put(deckButtons[r][i], kMargin + i * (buttonWidth + kGap), r == 0 ? row1 : row2, buttonWidth, kButtonHeight);

    // Above the card list, from its left: the search commands, the owned and search counts, and
    // at the right end the layout editor button and the layout mode switch with the column
    // default under it. They shrink together when the row is too narrow.
    constexpr int kCommand = 88, kLabel = 116, kValue = 44, kUnlock = 41, kModeBox = 18, kModeLabel = 70;
    constexpr int kNeeded = 8 + kCommand + kGap + kCommand + 8 + kLabel + kGap + kValue + 8 + kUnlock + kModeBox + kModeLabel;
    const double f = std::min(1.0, double(rightWidth) / kNeeded);
    int x = rightLeft + scaled(8, f);
    put("cmdSearch", x, row1, scaled(kCommand, f), kButtonHeight);
    put("cmdTheme", x, row2, scaled(kCommand, f), kButtonHeight);
    x += scaled(kCommand + kGap, f);
    put("cmdAddAll", x, row1, scaled(kCommand, f), kButtonHeight);
    put("cmdCreateSpoiler", x, row2, scaled(kCommand, f), kButtonHeight);
    x += scaled(kCommand + 8, f);
    put("lblNumberOwnedLabel", x, row1 + 4, scaled(kLabel, f), kButtonHeight - 4);
    put("lblCardsInSearch", x, row2 + 4, scaled(kLabel, f), kButtonHeight - 4);
    x += scaled(kLabel + kGap, f);
    put("lblNumberOwned", x, row1 + 4, scaled(kValue, f), kButtonHeight - 4);
    put("lblCardsInSearchText", x, row2 + 4, scaled(kValue, f), kButtonHeight - 4);
    const int modeLabelLeft = picLeft - kMargin - scaled(kModeLabel, f);
    put("lblDEMode", modeLabelLeft, row1 + 4, scaled(kModeLabel, f), kButtonHeight - 4);
    const int modeBoxLeft = modeLabelLeft - scaled(kModeBox, f);
    put("cmdDEMode", modeBoxLeft, row1, scaled(kModeBox, f), kButtonHeight);
    put("cmdUnlock", modeBoxLeft - scaled(kUnlock, f) - kGap, row1, scaled(kUnlock, f), kButtonHeight);
    put("cmdColumnDefault", modeBoxLeft, row2, picLeft - kMargin - modeBoxLeft, kButtonHeight);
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
