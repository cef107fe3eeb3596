#pragma once

// One set for an "Any" entry (frmSelectSet): the sets with starters or with boosters, and OK,
// the only way out. Centred, on top, window-modal over its parent; the caller resumes in the
// callback with the chosen set's stored name (empty when the set is no longer there).

#include "dealer/ui/ChooserServices.h"

#include <QDialog>
#include <QJsonObject>

#include <functional>

class QListWidget;

namespace tavik::lookfeel {
class GButton;
}

namespace tavik::dealer::ui {

class SelectSetWindow final : public QDialog {
    Q_OBJECT
public:
    using Chosen = std::function<void(const QString& setName)>;

    SelectSetWindow(const ChooserServices& services, QWidget* parent);

    // The starter sets (true) or the booster sets, the caption of that kind, the first line
    // selected.
    void setMode(bool starters);
    // Shown window-modal over the parent; OK hands the lookup's result to chosen and closes.
    void open(Chosen chosen);
    // A window for one choice, deleted once it is made.
    static SelectSetWindow* choose(const ChooserServices& services, QWidget* parent, bool starters, Chosen chosen);

    // The caption, the list and its selected row, for the automation's view.
    QJsonObject stateJson() const;
    QListWidget* list() const { return m_list; }
    lookfeel::GButton* okButton() const { return m_okay; }

public Q_SLOTS:
    void accept() override;
    // No way out but OK.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ChooserServices m_services;
    QListWidget* m_list = nullptr;
    lookfeel::GButton* m_okay = nullptr;
    Chosen m_chosen;
    bool m_done = false;
};

} // namespace tavik::dealer::ui
