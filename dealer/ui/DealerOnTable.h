#pragma once

// The dealer on the table window: the panel placed on the play area, drawn from the dealer's
// panel model whenever the dealer says it changed, with its events and menus. A zone viewer on a
// dealer deck follows that deck's changes. Made once the window is bound to its session; the
// program attaches it to the dealer as its observer.

#include "dealer/state/DealerSeams.h"
#include "dealer/ui/DealerMenus.h"
#include "dealer/ui/DealerPanel.h"
#include "dealer/ui/DealerPanelEvents.h"

#include <QJsonObject>
#include <QPointer>

#include <memory>

namespace tavik::dealer::ui {

class DealerOnTable final : public DealerObserver {
public:
    explicit DealerOnTable(const DealerTableParts& parts);
    ~DealerOnTable() override;
    DealerOnTable(const DealerOnTable&) = delete;
    DealerOnTable& operator=(const DealerOnTable&) = delete;

    DealerPanel& panel() const { return *m_panel; }
    DealerMenus& menus() { return m_menus; }

    void panelChanged() override;
    void pileChanged(int index) override;
    void stateMenuChanged() override {}
    void shuffleSound() override;

    // The automation's view: the panel's rectangle, header and decks.
    QJsonObject viewJson() const;

private:
    void renderPile(int index);

    DealerTableParts m_p;
    QPointer<DealerPanel> m_panel;
    DealerMenus m_menus;
    DealerPanelEvents m_events;
    panel::DeckLabels m_labels;
};

} // namespace tavik::dealer::ui
