#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace tavik::deckeditor::layout {

class LayoutControl;

// The two fixed arrangements of the deck editor, computed from the client area at every resize:
// mode 0 puts the deck list over the deck's cards in a left column and the card list in a right
// one, mode 1 stacks the three grids in one column; both keep the picture column at the right
// edge with the card text under the picture and the Deck Info panel over it.
struct Box {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

struct BuiltInInput {
    int W = 0; // client width, height and top, twips
    int H = 0;
    int T0 = 0;
    double k = 1.0; // the screen's scale
    int twipsPerPixel = 15;
    bool searchMode = false;
    int commentsRow = 0; // index of the comments box among txtDeck, 0 without Deck Info rows
    int infoTop = 0;     // where the comments box starts
    bool rowsScaled = false;
    // The controls' places as they stand, by reference ("gridDecks.-1", "txtDeck.3").
    std::map<QString, Box> controls;
};

enum class Property { Top, Left, Width, Height, Visible, SendToBack };

struct Assignment {
    QString control; // a reference
    Property property;
    int value;
    // A negative value becomes 0; without the mark a negative width or height is refused.
    bool atLeastZero = false;
    bool operator==(const Assignment&) const = default;
};

struct BuiltInLayout {
    // Scale the grids' row heights by k (the first layout on a screen with k other than 1).
    bool scaleRows = false;
    // Set the grids' fonts to the theme's grid font (mode 1).
    bool gridFonts = false;
    std::vector<Assignment> assignments;
};

BuiltInLayout LayoutMode0(const BuiltInInput& in);
BuiltInLayout LayoutMode1(const BuiltInInput& in);

// Applies the assignments in order to the controls that have them; find gives none for a
// control the window lacks.
void ApplyAssignments(const std::vector<Assignment>& list, const std::function<LayoutControl*(const QString&)>& find);

} // namespace tavik::deckeditor::layout
