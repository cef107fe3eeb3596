#include "table/core/DisplayOptions.h"

#include "foundation/RegKeys.h"

#include <array>
#include <cstring>

namespace tavik::table::core {

namespace {

using S = TableDisplaySettings;
using E = OptionEffect;

constexpr std::array<DisplayOptionRow, 17> kRows{{
    {"mnuCardOptionsShowFDCardNames", 1066, "ShowFDCardNames", &S::ShowFDCardNames, false, E::None, "mnuCardOptions"},
    {"mnuCardOptionsSnapToGrid", 1064, "SnapToGrid", &S::SnapToGrid, false, E::None, "mnuCardOptions"},
    {"mnuCardOptionsShowMyCardText", 1017, "CardShowMyText", &S::CardShowMyText, false, E::TextLabels, "mnuCardOptions"},
    {"mnuCardOptionsShowOthersCardText", 1018, "CardShowOthersText", &S::CardShowOthersText, false, E::TextLabels,
     "mnuCardOptions"},
    {"mnuCardOptionsShowActionBorders", 1019, "CardShowAction", &S::CardShowAction, false, E::None, "mnuCardOptions"},
    {"mnuCardOptionsMarkYourCards", 1020, "CardShowMyColor", &S::CardShowMyColor, false, E::Borders, "mnuCardOptions"},
    {"mnuCardOptionsMarkOthersCards", 1021, "CardShowOthersColor", &S::CardShowOthersColor, false, E::Borders,
     "mnuCardOptions"},
    {"mnuCardOptionsTappedMessage", 1065, "ShowTappedMessage", &S::ShowTappedMessage, false, E::None, "mnuCardOptions"},
    {"mnuCardOptionsAutoUntap", 1063, "AutoUntap", &S::AutoUntap, false, E::None, "mnuCardOptions"},
    {"mnuCardOptionsShowFaceDownOnRollover", 1055, "ShowFaceDown", &S::ShowFaceDown, false, E::TextLabels,
     "mnuCardOptions"},
    {"mnuMainAutosave", 1246, "AutoSave", &S::AutoSave, false, E::None, "mnuMain"},
    {"mnuChatShowColors", 1014, "ChatShowColors", &S::ChatShowColors, false, E::None, "mnuMoreOptions"},
    {"mnuDisableAvatars", 1243, "AvatarsEnabled", &S::AvatarsEnabled, true, E::None, "mnuMoreOptions"},
    {"mnuShowPlayerDeckCount", 1113, "ShowPlayerDeckCount", &S::ShowPlayerDeckCount, false, E::CountEntries,
     "mnuDeckStatusOptions"},
    {"mnuShowPlayerLibraryCount", 1114, "ShowPlayerLibraryCount", &S::ShowPlayerLibraryCount, false, E::None,
     "mnuDeckStatusOptions"},
    {"mnuShowPlayerHandCount", 1115, "ShowPlayerHandCount", &S::ShowPlayerHandCount, false, E::None,
     "mnuDeckStatusOptions"},
    {"mnuShowPlayerGraveCount", 1116, "ShowPlayerGraveCount", &S::ShowPlayerGraveCount, false, E::None,
     "mnuDeckStatusOptions"},
}};

constexpr std::array<OptionMenu, 3> kMenus{{
    {"mnuCardOptions", 1016, nullptr},
    {"mnuDeckStatusOptions", 1112, "mnuCardOptions"},
    {"mnuMoreOptions", 1010, nullptr},
}};

bool isCountEntry(const DisplayOptionRow& row)
{
    return row.value == &S::ShowPlayerLibraryCount || row.value == &S::ShowPlayerHandCount
        || row.value == &S::ShowPlayerGraveCount;
}

} // namespace

std::span<const DisplayOptionRow> displayOptionRows()
{
    return kRows;
}

const DisplayOptionRow* displayOptionRow(const QString& entry)
{
    for (const DisplayOptionRow& row : kRows) {
        if (entry == QLatin1String(row.entry))
            return &row;
    }
    return nullptr;
}

std::span<const OptionMenu> displayOptionMenus()
{
    return kMenus;
}

bool optionChecked(const TableDisplaySettings& values, const DisplayOptionRow& row)
{
    return (values.*row.value) != row.inverted;
}

bool optionEnabled(const TableDisplaySettings& values, const DisplayOptionRow& row)
{
    return !isCountEntry(row) || values.ShowPlayerDeckCount;
}

OptionEffect DisplayOptions::toggle(const DisplayOptionRow& row)
{
    const bool check = !checked(row);
    bool& value = m_values.*row.value;
    value = check != row.inverted;
    m_store.set(QString::fromLatin1(row.setting), value ? QStringLiteral("True") : QStringLiteral("False"));
    return row.effect;
}

} // namespace tavik::table::core
