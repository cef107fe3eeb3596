#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

namespace tavik::deckeditor::editor {

// The places the deck editor's controls are made with (pixels), before any layout moves them:
// at the top left the load button with two rows of deck commands beside it, the deck list under
// them, the deck row's buttons and counts and the two card grids below; at the top right of the
// card list the search commands and counts, the layout editor button, the mode switch and the
// column default. The layouts move what they arrange and keep the rest where it is made.
struct ControlPlace {
    QString name;
    QRect rect;
};
std::vector<ControlPlace> DesignPlaces();
// The smallest client area the window is made for.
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
