#pragma once

// The card menu (mnuCard): one persistent pop-up menu showing what the card menu model built for
// the card right-clicked in play; its entries run the card actions by their names.

#include "table/core/CardActions.h"
#include "table/core/CardMenuModel.h"

#include <QJsonObject>
#include <QObject>
#include <QPoint>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tavik::table::cards {

class CardMenu final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        session::apply::TableCore& core;
        core::TableUiState& ui;
        // The card actions' parts (their register is the "card" menu register of ui).
        core::CardActionParts actions;
        // The card-information entry for card n.
        std::function<void(qint32 n)> showInfo;
    };
    CardMenu(const Parts& parts, QWidget* window);
    ~CardMenu() override;

    QMenu* menu() const { return m_menu; }
    // The entries' actions (the keys run them by name after setting the register).
    core::CardActions& actions() { return m_actions; }
    const core::CardMenuState& state() const { return m_state; }

    // Builds the menu for card n in play and pops it up at the point; false when there is no such
    // card.
    bool open(qint32 n, QPoint globalPos);
    // The automation's "menu card N": built as the right press does, not shown; the model as JSON.
    QJsonObject openForAutomation(const QStringList& args);
    QJsonObject stateJson() const;

    // Instead of popping up (tests): receives the menu and the point.
    void setPopupHook(std::function<void(QMenu*, QPoint)> hook) { m_popupHook = std::move(hook); }

private:
    core::MenuRegister& reg();
    bool build(qint32 n);
    void ensureSeatEntries(qsizetype count);
    void apply();
    void run(const QString& name);

    Parts m_p;
    QWidget* m_window;
    QMenu* m_menu = nullptr;
    std::array<QAction*, core::kCardItemCount> m_items{};
    QMenu* m_giveControlTo = nullptr;
    QMenu* m_giveTo = nullptr;
    QList<QAction*> m_giveControlToItems;
    QList<QAction*> m_giveToItems;
    core::CardMenuState m_state;
    core::CardActions m_actions;
    std::function<void(QMenu*, QPoint)> m_popupHook;
};

} // namespace tavik::table::cards
