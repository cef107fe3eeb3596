#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

namespace tavik::deckeditor::editor {

// Where the deck editor's controls go for a client area (pixels). The deck list runs across the
// top, the deck's cards (left) and the card list (right) share the height below it, the card
// picture with the card text under it stands in a column at the right edge; the Deck Info panel covers that column while it is in front.
// Two rows of buttons run above the grids. Narrow windows shrink the picture column and the
// buttons, never below the window's minimum size.
struct ControlPlace {
    QString name;
    QRect rect;
};
std::vector<ControlPlace> PlaceEditor(QSize client);
// The smallest client area the placement is made for.
QSize MinimumEditorSize();

// The Deck Info panel's rows: index i is lblDeck(i) and txtDeck(i) (cmbDeck(2) for the type).
// Rows 1 to 16 run down the panel, each label left of its box; the comments (7) come last with
// their label above them and take the rest of the panel. Row 0 (the id) is not placed.
struct DeckInfoPlaces {
    std::array<QRect, 17> labels;
    std::array<QRect, 17> boxes;
};
DeckInfoPlaces PlaceDeckInfo(QSize panel, int rowHeight);

// How many rows high a Deck Info text box is: from the defined size of its database column,
// twice for 100 to 299 characters, four times for 300 or more.
int InfoBoxRows(int deckColumn);

} // namespace tavik::deckeditor::editor
