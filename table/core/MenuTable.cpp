/*
 * Finds menu entries by control name with a linear search and fills in captions from the text ids,
 * pairing table and items by position.
 */
#include "table/core/MenuTable.h"

#include "session/apply/TableTexts.h"

namespace tavik::table::core {

int menuTableIndex(std::span<const MenuTableEntry> entries, const QString& name)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (name == QLatin1String(entries[i].name))
            return int(i);
    }
    return -1;
}

void captionMenu(std::span<const MenuTableEntry> entries, std::span<MenuEntry> items,
                 const session::apply::TableTexts& texts)
{
    // The shorter span ends the loop; entries without an id keep their caption.
    for (size_t i = 0; i < entries.size() && i < items.size(); ++i) {
        if (entries[i].text)
            items[i].caption = texts.text(*entries[i].text);
    }
}

} // namespace tavik::table::core
