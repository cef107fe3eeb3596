#pragma once

// The display options' menu entries in the GAME menu: mnuCardOptions with its submenu
// mnuDeckStatusOptions, mnuMoreOptions and mnuMainAutosave. The check marks follow the values
// each time the GAME menu opens; a click toggles the option and reports what to redraw.

#include "table/core/DisplayOptions.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;

namespace tavik::foundation {
class Texts;
}

namespace tavik::table {

class OptionEntries final : public QObject {
    Q_OBJECT
public:
    // toggled: after the option is stored, with the row toggled.
    OptionEntries(core::DisplayOptions& options, const foundation::Texts& texts, QMenu& gameMenu, QAction* before,
                  std::function<void(const core::DisplayOptionRow&)> toggled);

    QAction* entry(const QString& name) const;
    // Check marks and enabling from the values.
    void refresh();

private:
    core::DisplayOptions& m_options;
    std::function<void(const core::DisplayOptionRow&)> m_toggled;
    QList<std::pair<const core::DisplayOptionRow*, QAction*>> m_entries;
};

} // namespace tavik::table
