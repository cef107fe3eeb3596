/*
 * Binds menu entries to fields of the settings struct through one constant table, so reading a
 * check mark, enabling an entry and toggling it need no branch per option. A caller finds a row by
 * its menu name and hands it to the free functions or the class, which reach the value through the
 * row's member pointer. Toggling writes both the live struct and the settings store, then returns
 * the row's effect so that the caller can redraw.
 */
#include "table/core/DisplayOptions.h"

#include "foundation/RegKeys.h"

#include <array>
#include <cstring>

namespace tavik::table::core {

namespace {

using foundation::TextId;
using S = TableDisplaySettings;
using E = OptionEffect;

// The size is written out: a surplus row fails to compile, while a missing one leaves a zeroed row
// at the end with null name and member pointers.
constexpr std::array<DisplayOptionRow, 17> kRows{{
    {"mnuCardOptionsShowFDCardNames", TextId(1066), "ShowFDCardNames", &S::ShowFDCardNames, false, E::None,
     "mnuCardOptions"},
    {"mnuCardOptionsSnapToGrid", TextId(1064), "SnapToGrid", &S::SnapToGrid, false, E::None, "mnuCardOptions"},
    {"mnuCardOptionsShowMyCardText", TextId(1017), "CardShowMyText", &S::CardShowMyText, false, E::TextLabels,
     "mnuCardOptions"},
    {"mnuCardOptionsShowOthersCardText", TextId(1018), "CardShowOthersText", &S::CardShowOthersText, false,
     E::TextLabels, "mnuCardOptions"},
    {"mnuCardOptionsShowActionBorders", TextId(1019), "CardShowAction", &S::CardShowAction, false, E::None,
     "mnuCardOptions"},
    {"mnuCardOptionsMarkYourCards", TextId(1020), "CardShowMyColor", &S::CardShowMyColor, false, E::Borders,
     "mnuCardOptions"},
    {"mnuCardOptionsMarkOthersCards", TextId(1021), "CardShowOthersColor", &S::CardShowOthersColor, false, E::Borders,
     "mnuCardOptions"},
    {"mnuCardOptionsTappedMessage", TextId(1065), "ShowTappedMessage", &S::ShowTappedMessage, false, E::None,
     "mnuCardOptions"},
    {"mnuCardOptionsAutoUntap", TextId(1063), "AutoUntap", &S::AutoUntap, false, E::None, "mnuCardOptions"},
    {"mnuCardOptionsShowFaceDownOnRollover", TextId(1055), "ShowFaceDown", &S::ShowFaceDown, false, E::TextLabels,
     "mnuCardOptions"},
    {"mnuMainAutosave", TextId(1246), "AutoSave", &S::AutoSave, false, E::None, "mnuMain"},
    {"mnuChatShowColors", TextId(1014), "ChatShowColors", &S::ChatShowColors, false, E::None, "mnuMoreOptions"},
    {"mnuDisableAvatars", TextId(1243), "AvatarsEnabled", &S::AvatarsEnabled, true, E::None, "mnuMoreOptions"},
    {"mnuShowPlayerDeckCount", TextId(1113), "ShowPlayerDeckCount", &S::ShowPlayerDeckCount, false, E::CountEntries,
     "mnuDeckStatusOptions"},
    {"mnuShowPlayerLibraryCount", TextId(1114), "ShowPlayerLibraryCount", &S::ShowPlayerLibraryCount, false, E::None,
     "mnuDeckStatusOptions"},
    {"mnuShowPlayerHandCount", TextId(1115), "ShowPlayerHandCount", &S::ShowPlayerHandCount, false, E::None,
     "mnuDeckStatusOptions"},
    {"mnuShowPlayerGraveCount", TextId(1116), "ShowPlayerGraveCount", &S::ShowPlayerGraveCount, false, E::None,
     "mnuDeckStatusOptions"},
}};

// mnuMain is not listed although a row names it as its menu, so code that places rows by menu name
// must get that menu elsewhere.
constexpr std::array<OptionMenu, 3> kMenus{{
    {"mnuCardOptions", TextId(1016), nullptr},
    {"mnuDeckStatusOptions", TextId(1112), "mnuCardOptions"},
    {"mnuMoreOptions", TextId(1010), nullptr},
}};

// Compares member pointers, so the answer follows the field a row is bound to, not its name or
// caption.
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
    // The new mark is worked out before the value is overwritten, because checked() reads that
    // same value. For mnuDisableAvatars with avatars on, the mark was false, so check becomes true
    // and the value becomes true != true, which is false.
    const bool check = !checked(row);
    bool& value = m_values.*row.value;
    value = check != row.inverted;
    // The setting's value is stored, not the check mark, so ticking an inverted row writes False.
    m_store.set(QString::fromLatin1(row.setting), value ? QStringLiteral("True") : QStringLiteral("False"));
    return row.effect;
}

} // namespace tavik::table::core
