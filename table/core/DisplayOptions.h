#pragma once

// The on/off display options of the GAME menu: one row per menu entry with its caption, its
// setting and default, whether the check mark is the inverse of the value, the menu it sits in
// and what toggling it redraws at once. The values live in TableDisplaySettings (read when the
// window loads); toggling stores "True"/"False" at once.

#include "table/core/TableDisplaySettings.h"

#include "foundation/TextId.h"

#include <QString>

#include <span>

namespace tavik::foundation {
class RegKeys;
}

namespace tavik::table::core {

enum class OptionEffect {
    None,
    TextLabels,   // redraw the text labels of all cards in play
    Borders,      // redraw the borders of all cards in play
    CountEntries, // enable the three count entries with the new value
};

struct DisplayOptionRow {
    const char* entry;    // the menu entry's name
    foundation::TextId caption;
    const char* setting;
    bool TableDisplaySettings::*value;
    bool inverted;        // checked means the value is False
    OptionEffect effect;
    const char* menu;     // mnuCardOptions, mnuDeckStatusOptions, mnuMoreOptions or mnuMain
};

std::span<const DisplayOptionRow> displayOptionRows();
const DisplayOptionRow* displayOptionRow(const QString& entry);

// An entry's check mark from the values; the three count entries are enabled only while the deck
// status lines are on.
bool optionChecked(const TableDisplaySettings& values, const DisplayOptionRow& row);
bool optionEnabled(const TableDisplaySettings& values, const DisplayOptionRow& row);

// The menus that hold the entries: name and caption id, submenus after their parent.
struct OptionMenu {
    const char* name;
    foundation::TextId caption;
    const char* parent; // nullptr: the GAME menu
};
std::span<const OptionMenu> displayOptionMenus();

// The options over the window's values and the settings store.
class DisplayOptions {
public:
    DisplayOptions(TableDisplaySettings& values, foundation::RegKeys& store)
        : m_values(values)
        , m_store(store)
    {
    }

    bool checked(const DisplayOptionRow& row) const { return optionChecked(m_values, row); }
    bool enabled(const DisplayOptionRow& row) const { return optionEnabled(m_values, row); }
    // Inverts the check mark, sets the value, stores it; what to redraw.
    OptionEffect toggle(const DisplayOptionRow& row);

    const TableDisplaySettings& values() const { return m_values; }

private:
    TableDisplaySettings& m_values;
    foundation::RegKeys& m_store;
};

} // namespace tavik::table::core
