#pragma once

#include <QtGlobal>

class QWidget;

namespace tavik::foundation {
class RegKeys;
struct ScreenScale;
} // namespace tavik::foundation
namespace tavik::foundation::grids {
class FlexGrid;
}

namespace tavik::deckeditor {

// The column widths of the editor's three grids: loaded from the settings at the screen's width,
// stored back at closing, and the defaults of the column-default command.
class GridColumns {
public:
    GridColumns(foundation::RegKeys& regKeys, const foundation::ScreenScale* screen, foundation::grids::FlexGrid& decks,
                foundation::grids::FlexGrid& cards, foundation::grids::FlexGrid& deckCards, const QWidget& window);

    void load();
    void save();
    // The default widths and the merging of loading.
    void defaults();

private:
    // The merging of equal neighbouring cells, as at loading.
    void merge();
    // S and R of the stored widths: the screen width in pixels and the reference width.
    int screenWidth() const;
    int referenceWidth() const;

    foundation::RegKeys& m_regKeys;
    const foundation::ScreenScale* m_screen;
    foundation::grids::FlexGrid& m_decks;
    foundation::grids::FlexGrid& m_cards;
    foundation::grids::FlexGrid& m_deckCards;
    const QWidget& m_window;
};

} // namespace tavik::deckeditor
