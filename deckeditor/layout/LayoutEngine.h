#pragma once

#include "deckeditor/layout/LayoutControl.h"
#include "deckeditor/layout/LayoutTable.h"

#include <functional>
#include <optional>
#include <set>

namespace tavik::deckeditor::layout {

struct LayoutRecord;

// Places the window's controls from the active layout's records for the current editor state
// (the custom layout, mode 2). Targets and stop controls are laid out before the control that
// refers to them; one reached again while it is being laid out is used as it stands, so controls
// placed against each other end.
class LayoutEngine {
public:
    // readCustom: the active layout file read anew (none when there is no table).
    LayoutEngine(LayoutWindow& window, LayoutTable& active, std::function<std::optional<LayoutTable>()> readCustom);

    // The whole window in mode 2: the main menus as SHOWMAIN says, then every control not yet
    // laid out for the current state, then the card list's card into the picture.
    void ApplyActiveLayout();
    // One control from its record; a control without one gets the default record and stays.
    void ApplyLayout(LayoutControl& control);
    // The first control whose reference ("name.index") equals the text in any case.
    LayoutControl* FindLayoutControl(const QString& reference) const;
    // The screen width in twips over RESOLUTION, 1 without one.
    double layoutScale() const;

    static const char* const kMainMenus[6];

private:
    // Lays a target or stop control out first when it is not laid out for this state.
    LayoutControl* readyTarget(const QString& reference);
    std::optional<int> matchedLength(const LayoutRecord& record, int matchField, int lengthField,
                                     int clientLength) const;
    void place(LayoutControl& control, const LayoutRecord& record, int flags, double s);
    void stretch(LayoutControl& control, const LayoutRecord& record);
    void fitDeckInfoRows(const LayoutControl& frame);

    LayoutWindow& m_window;
    LayoutTable& m_active;
    std::function<std::optional<LayoutTable>()> m_readCustom;
    std::set<const LayoutControl*> m_inProgress;
};

} // namespace tavik::deckeditor::layout
