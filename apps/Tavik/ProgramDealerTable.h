#pragma once

// The dealer on Tavik's table window: once the window is bound to the session, the dealer panel
// with its menus is placed on it and attached to the dealer with the program's windows (which
// the dealer locks and unlocks and the set chooser opens over), and the player menu's sealed
// deck entry opens the chooser; before the window goes, both are detached again.

#include "dealer/ui/DealerOnTable.h"
#include "dealer/ui/SetChoosers.h"
#include "dealer/ui/TableDealerWindows.h"

#include <QJsonObject>

#include <memory>

namespace tavik::dealer {
class DealerEngine;
}
namespace tavik::session::assembly {
class SessionAssembly;
}
namespace tavik::table {
class TableWindow;
}

namespace tavik::app {

class ProgramDealerTable {
public:
    struct Parts {
        dealer::DealerEngine& dealer;
        session::assembly::SessionAssembly& session;
        std::function<QString()> gamesFolder;
        std::function<void()> shuffleSound;
        foundation::LogLine log;
        // The set chooser's services: the kit, the settings and the card database.
        dealer::ui::ChooserServices choosers;
    };
    explicit ProgramDealerTable(Parts parts);
    ~ProgramDealerTable();

    void tableOpened(table::TableWindow& window);
    void tableClosing();

    // The automation's view: the panel and every top-level window's enabled and locked states.
    QJsonObject viewJson() const;
    dealer::ui::DealerOnTable* onTable() const { return m_onTable.get(); }
    dealer::ui::SetChoosers& choosers() { return m_choosers; }

private:
    Parts m_p;
    dealer::ui::TableDealerWindows m_windows;
    dealer::ui::SetChoosers m_choosers;
    std::unique_ptr<dealer::ui::DealerOnTable> m_onTable;
};

} // namespace tavik::app
