#pragma once

// The zone menu (mnuDeck): one persistent pop-up menu that shows what the zone menu model built
// for the zone right-clicked, and runs the zone actions when an entry is chosen. It watches the
// piles and hand lists of the seat areas for the right press.

#include "table/core/ZoneActions.h"
#include "table/core/ZoneMenuModel.h"

#include "foundation/random/SecondaryRandom.h"

#include <QJsonObject>
#include <QObject>
#include <QPoint>

#include <array>
#include <functional>

class QAction;
class QMenu;

namespace tavik::foundation {
struct AppContext;
class HookList;
}

namespace tavik::table {

class SeatArea;

class ZoneMenu final : public QObject, private core::ZonePrompts {
    Q_OBJECT
public:
    struct Parts {
        foundation::AppContext& context;
        session::apply::TableCore& core;
        std::function<void(const QString&)> execute;
        core::TableUiState& ui;
    };
    ZoneMenu(const Parts& parts, QWidget* window);
    ~ZoneMenu() override;

    QMenu* menu() const { return m_menu; }
    core::ZoneActions& actions() { return m_actions; }
    // The boxes of the table's menus: a waiting automation answer first, else a box that does not block.
    core::ZonePrompts& prompts() { return *this; }
    const core::ZoneMenuState& state() const { return m_state; }

    // Builds the menu for a seat's zone (zone word) or, with "DEALER", for dealer deck
    // `seatOrDeck`, and pops it up at the point when the model shows one. Returns the model.
    const core::ZoneMenuState& open(qint16 seatOrDeck, const QString& zoneWord, QPoint globalPos);
    // The automation's "menu deck SEAT ZONE" and "menu deck DEALER:D": the menu opened at the
    // zone's pile (a further argument names a submenu to open too) and the model as JSON.
    QJsonObject openForAutomation(const QStringList& args);
    QJsonObject stateJson() const;

    // Watches a seat area's piles and hand list for the right press.
    void watch(SeatArea* area);
    // Instead of popping up (tests): receives the menu and the point.
    void setPopupHook(std::function<void(QMenu*, QPoint)> hook) { m_popupHook = std::move(hook); }
    // Sees every message the entries hand to the dispatcher, before it goes (tests).
    void setSentHook(std::function<void(const QString&)> hook) { m_sentHook = std::move(hook); }
    // The Show (the zone viewer) and Show card entries and the dealer deck's Draw entry belong to
    // other parts of the table: they receive the register when chosen.
    void setShowEntry(std::function<void(const core::MenuRegister&)> show) { m_show = std::move(show); }
    void setDealerDraw(std::function<void(int deck)> draw) { m_dealerDraw = std::move(draw); }
    void setShowCardEntry(std::function<void(const core::MenuRegister&)> show) { m_showCard = std::move(show); }
    // Runs the Show entry for the register as it stands (a pile's double click sets it first).
    void runShowEntry();
    // Whether the zone viewer is open: the Show entry is disabled meanwhile.
    void setViewerOpen(std::function<bool()> open) { m_viewerOpen = std::move(open); }
    // The hooks other parts set, each as required or optional.
    void listHooks(foundation::HookList& list) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ZonePrompts: a waiting automation answer first, else a box that does not block.
    void askYesNo(const QString& title, const QString& text, std::function<void(bool)> answer) override;
    void askOkCancel(const QString& title, const QString& text, std::function<void(bool)> answer) override;
    // A question box with the two buttons; the automation's answer is the first button's word.
    void askQuestion(const QString& title, const QString& text, bool okCancel, std::function<void(bool)> answer);
    void askText(const QString& title, const QString& prompt, const QString& defaultText,
                 std::function<void(std::optional<QString>)> answer) override;

    core::MenuRegister reg() const;
    void createEntries();
    QAction* makeAction(QMenu* in, const QString& name, int index = -1);
    void ensureSeatEntries(qsizetype count);
    void apply();
    QWidget* pileOf(qint16 seat, const QString& zoneWord) const;

    Parts m_p;
    QWidget* m_window;
    QMenu* m_menu = nullptr;
    std::array<QAction*, core::kZoneItemCount> m_items{};
    std::array<QMenu*, core::kZoneItemCount> m_submenus{};
    QList<QAction*> m_visibleTo;
    QList<QAction*> m_revealTo;
    QList<QAction*> m_controlTo;
    std::array<std::array<QAction*, core::kMoveFromEntries>, 6> m_moveFrom{};
    std::array<QAction*, 6> m_returnTo{};
    core::ZoneMenuState m_state;
    foundation::SecondaryRandom m_random;
    core::ZoneActions m_actions;
    QList<SeatArea*> m_watched;
    std::function<void(QMenu*, QPoint)> m_popupHook;
    std::function<void(const QString&)> m_sentHook;
    std::function<void(const core::MenuRegister&)> m_show;
    std::function<void(const core::MenuRegister&)> m_showCard;
    std::function<void(int)> m_dealerDraw;
    std::function<bool()> m_viewerOpen;
};

} // namespace tavik::table
