#pragma once

// The entries of the table's menus as data. Each menu model holds one MenuTable in the order of
// its item enum: the control name the widgets and the automation find an entry by, the caption's
// text id and the shortcut shown beside it. Nothing else lists a menu's entries.

#include "foundation/TextId.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <span>

namespace tavik::session::apply {
class TableTexts;
}

namespace tavik::table::core {

// What an entry shows after a build: shown, enabled, checked and its caption.
struct MenuEntry {
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    QString caption;
    bool operator==(const MenuEntry&) const = default;
};

// One entry of a menu table; without a text id the entry is captioned when the menu is built.
struct MenuTableEntry {
    const char* name = nullptr;
    std::optional<foundation::TextId> text;
    const char* shortcut = "";
    bool separator = false;
};

// A separator line of a menu, named (and captioned) as the menu's other entries.
constexpr MenuTableEntry separatorEntry(const char* name, std::optional<foundation::TextId> text = std::nullopt)
{
    return MenuTableEntry{name, text, "", true};
}

// True when every entry has a name: a table shorter than its item enum leaves the last ones
// without, which the models refuse at compile time.
constexpr bool everyEntryNamed(std::span<const MenuTableEntry> entries)
{
    return std::all_of(entries.begin(), entries.end(), [](const MenuTableEntry& e) { return e.name != nullptr; });
}

// The index of the entry with the control name, or -1.
int menuTableIndex(std::span<const MenuTableEntry> entries, const QString& name);

// Captions every entry that has a text id: items[i] takes the text of entry i.
void captionMenu(std::span<const MenuTableEntry> entries, std::span<MenuEntry> items,
                 const session::apply::TableTexts& texts);

// A menu's entries in menu order, read by the menu's item enum (an int for a plain list).
template <typename Item>
class MenuTable {
public:
    constexpr explicit MenuTable(std::span<const MenuTableEntry> entries)
        : m_entries(entries)
    {
    }

    std::span<const MenuTableEntry> entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    const MenuTableEntry& operator[](Item item) const { return m_entries[size_t(item)]; }

    QString name(Item item) const { return QLatin1String((*this)[item].name); }
    std::optional<foundation::TextId> text(Item item) const { return (*this)[item].text; }
    QString shortcut(Item item) const { return QLatin1String((*this)[item].shortcut); }
    std::optional<Item> itemOfName(const QString& name) const
    {
        const int i = menuTableIndex(m_entries, name);
        return i < 0 ? std::nullopt : std::optional<Item>(Item(i));
    }
    void caption(std::span<MenuEntry> items, const session::apply::TableTexts& texts) const
    {
        captionMenu(m_entries, items, texts);
    }

private:
    std::span<const MenuTableEntry> m_entries;
};

} // namespace tavik::table::core
