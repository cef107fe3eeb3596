#pragma once

// The dealer's menus on the table window: the dealer menu (mnuDealer) built from its model on
// each opening, the zone menu's Draw of a dealer deck, and the GAME menu's dealer submenu with
// its deactivate entry and one entry per game file (mnuMainDealerGames), filled on opening.

#include "dealer/panel/GameEntries.h"
#include "dealer/ui/DealerTableParts.h"

#include <QJsonObject>
#include <QObject>

class QMenu;

namespace tavik::dealer::ui {

class DealerMenus final : public QObject {
    Q_OBJECT
public:
    explicit DealerMenus(const DealerTableParts& parts);
    // The table's menus forget the entries' handlers.
    ~DealerMenus() override;

    QMenu* dealerMenu() const { return m_dealer; }
    // The dealer menu for a right press on the panel: built and popped up when its model opens
    // it. Returns the model.
    panel::DealerMenuModel openDealerMenu(QPoint globalPos);
    // The automation's "menu dealer": the menu as a right press would open it, as JSON.
    QJsonObject openForAutomation();
    // The GAME menu's dealer entries made again from the games folder.
    void fillGames();
    // Instead of popping the dealer menu up (tests): receives the menu and the point.
    std::function<void(QMenu*, QPoint)> popupHook;

private:
    void build(const panel::DealerMenuModel& m);
    void dealerDraw(int deck);
    void chooseGame(const panel::GameEntry& entry);

    DealerTableParts m_p;
    QMenu* m_dealer;
    QMenu* m_gameDealer = nullptr;
};

} // namespace tavik::dealer::ui
