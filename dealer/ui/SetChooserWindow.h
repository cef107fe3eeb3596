#pragma once

// The set chooser (frmSealed): the sets with starters and with boosters, and the products chosen
// from them; OK proposes a draft or a sealed play with the chosen lists. Not modal; its
// placement is kept under "Sealed". The rules are SetChooserModel's; this window shows them.

#include "dealer/chooser/ChooserLayout.h"
#include "dealer/chooser/SetChooserModel.h"
#include "dealer/ui/ChooserServices.h"

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QGroupBox;
class QLabel;
class QListWidget;

namespace tavik::lookfeel {
class GButton;
}

namespace tavik::dealer::ui {

class SetChooserWindow final : public QWidget {
    Q_OBJECT
public:
    // The lists are read from the database once; call gets OK's lists in the mode's order.
    SetChooserWindow(const ChooserServices& services, chooser::ChooserMode mode, chooser::SetChooserModel::Call call,
                     QWidget* owner = nullptr);

    const chooser::SetChooserModel& model() const { return *m_model; }
    // OK as its button does: the notice when nothing is chosen, else the proposal and the close.
    void okay();
    // The lists, selections, caption and enabled states, for the automation's view.
    QJsonObject stateJson() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    using Side = chooser::SetChooserModel::Side;
    using Via = chooser::SetChooserModel::Via;
    struct SideWidgets {
        QGroupBox* setFrame = nullptr;
        QLabel* setLabel = nullptr;
        QListWidget* sets = nullptr;
        QGroupBox* chosenFrame = nullptr;
        QLabel* chosenLabel = nullptr;
        lookfeel::GButton* add = nullptr;
        lookfeel::GButton* remove = nullptr;
        QListWidget* chosen = nullptr;
    };

    struct SideNames;
    void build(SideWidgets& w, const SideNames& names);
    void connectSide(Side side);
    // The widgets follow the model.
    void refresh();
    void layoutControls();
    SideWidgets& widgets(Side side) { return side == Side::Starter ? m_starter : m_booster; }

    ChooserServices m_services;
    std::optional<chooser::SetChooserModel> m_model;
    chooser::ChooserDesign m_design;
    SideWidgets m_starter;
    SideWidgets m_booster;
    lookfeel::GButton* m_okay = nullptr;
    lookfeel::GButton* m_cancel = nullptr;
    bool m_refreshing = false;
};

} // namespace tavik::dealer::ui
