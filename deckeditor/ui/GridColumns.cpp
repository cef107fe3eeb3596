/*
 * Keeps the column widths of three grids in the user's settings and puts them back on the grids.
 * load() reads a stored list per grid, or falls back to a default list, and scales it by the
 * screen width over a reference width. save() reads the widths off the grids and hands them over
 * with the same two numbers. defaults() overwrites the stored lists and applies them with the
 * screen's own scale instead. Both load() and defaults() end in merge().
 */
#include "deckeditor/ui/GridColumns.h"

#include "deckeditor/editor/DeckRules.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "foundation/RegKeys.h"
#include "foundation/ScreenScale.h"
#include "foundation/grids/FlexGrid.h"

#include <QScreen>
#include <QWidget>

namespace tavik::deckeditor {

namespace {

// The value names under the sizes key, picked by position. The grid lists in defaults(), load()
// and save() must stay in this order: decks, cards, deck cards. Otherwise one grid would get
// another's widths.
const char* const kSizeNames[] = {"GridDecks", "GridCards", "GridDeckcards"};

} // namespace

GridColumns::GridColumns(foundation::RegKeys& regKeys, const foundation::ScreenScale* screen,
                         foundation::grids::FlexGrid& decks, foundation::grids::FlexGrid& cards,
                         foundation::grids::FlexGrid& deckCards, const QWidget& window)
    : m_regKeys(regKeys)
    , m_screen(screen)
    , m_decks(decks)
    , m_cards(cards)
    , m_deckCards(deckCards)
    , m_window(window)
{
}

int GridColumns::screenWidth() const
{
    // The screen data may be null or hold no width yet; then the window's screen counts, and 1152
    // when there is none.
    if (m_screen && m_screen->screenWidthPx > 0)
        return m_screen->screenWidthPx;
    return m_window.screen() ? m_window.screen()->size().width() : 1152;
}

int GridColumns::referenceWidth() const
{
    // The machine-wide value, not the user's value of the same name.
    const int r = m_regKeys
                      .GetRegValue(foundation::Hive::LocalMachine, foundation::kTavikSettingsKey,
                                   QStringLiteral("ResoutionWidth"), QStringLiteral("1152"))
                      .toInt();
    // A text that is not a number turns into 0 in toInt(). Only a positive value is let through,
    // because load() divides by it.
    return r > 0 ? r : 1152;
}

void GridColumns::defaults()
{
    const int pixel = FlexGridView::twipsPerPixel();
    using editor::WidthSet;
    const std::pair<foundation::grids::FlexGrid*, WidthSet> sets[] = {{&m_decks, WidthSet::DecksDefault},
                                                                      {&m_cards, WidthSet::CardsDefault},
                                                                      {&m_deckCards, WidthSet::DeckCardsDefault}};
    // Written to the settings, read back and applied with the screen's scale.
    const double scale = m_screen ? m_screen->scale : 1.0;
    int n = 0;
    for (const auto& [grid, set] : sets) {
        // The counter moves on before the continue below, so a grid that is skipped does not shift
        // the names of those after it.
        const QString name = QString::fromLatin1(kSizeNames[n++]);
        auto& reg = m_regKeys;
        reg.SetRegValue(foundation::Hive::CurrentUser, foundation::kTavikSizesKey, name,
                        editor::DefaultWidths(set, pixel));
        const auto widths = editor::ParseWidthList(
            reg.GetRegValue(foundation::Hive::CurrentUser, foundation::kTavikSizesKey, name, QString()), grid->cols(),
            pixel);
        if (!widths)
            continue;
        const auto scaled = editor::ScaleWidths(*widths, scale);
        // The loop stops at the shorter of the two, so a list with too few or too many entries is
        // harmless to the grid's other columns.
        for (int c = 0; c < grid->cols() && c < int(scaled.size()); ++c)
            grid->setColWidth(c, scaled[size_t(c)]);
    }
    merge();
}

void GridColumns::merge()
{
    // Equal neighbouring cells show once: the deck grid's columns 0 to 10, the card grids' 0 to 21.
    m_decks.setMergeCells(true);
    for (int c = 0; c <= 10; ++c)
        m_decks.setMergeCol(c, true);
    for (foundation::grids::FlexGrid* grid : {&m_cards, &m_deckCards}) {
        grid->setMergeCells(true);
        for (int c = 0; c <= 21; ++c)
            grid->setMergeCol(c, true);
    }
}

void GridColumns::load()
{
    const int pixel = FlexGridView::twipsPerPixel();
    // The cast keeps the fraction: a screen of 1728 against a reference of 1152 gives 1.5, where
    // whole numbers would give 1.
    const double factor = double(screenWidth()) / referenceWidth();
    using editor::WidthSet;
    const std::pair<foundation::grids::FlexGrid*, WidthSet> sets[] = {
        {&m_decks, WidthSet::DecksFirst}, {&m_cards, WidthSet::CardsFirst}, {&m_deckCards, WidthSet::DeckCardsFirst}};
    int n = 0;
    for (const auto& [grid, set] : sets) {
        const QString stored = m_regKeys.GetRegValue(foundation::Hive::CurrentUser, foundation::kTavikSizesKey,
                                                     QString::fromLatin1(kSizeNames[n++]));
        auto widths = editor::ParseWidthList(stored, grid->cols(), pixel);
        // A missing or unreadable list is replaced by the first-start defaults, which are scaled
        // like a stored one but not written to the settings.
        if (!widths)
            widths = editor::ParseWidthList(editor::DefaultWidths(set, pixel), grid->cols(), pixel);
        const auto scaled = editor::ScaleWidths(*widths, factor);
        for (int c = 0; c < grid->cols() && c < int(scaled.size()); ++c)
            grid->setColWidth(c, scaled[size_t(c)]);
    }
    merge();
}

void GridColumns::save()
{
    // These are the two numbers load() makes its factor from. Both are passed on with the unscaled
    // grid widths, so a change to one side's arithmetic must be matched on the other.
    const int reference = referenceWidth();
    const int screen = screenWidth();
    foundation::grids::FlexGrid* grids[] = {&m_decks, &m_cards, &m_deckCards};
    for (int n = 0; n < 3; ++n) {
        std::vector<int> widths;
        for (int c = 0; c < grids[n]->cols(); ++c)
            widths.push_back(grids[n]->colWidth(c));
        m_regKeys.SetRegValue(foundation::Hive::CurrentUser, foundation::kTavikSizesKey,
                              QString::fromLatin1(kSizeNames[n]), editor::StoreWidths(widths, reference, screen));
    }
}

} // namespace tavik::deckeditor
