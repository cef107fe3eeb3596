#pragma once

#include "deckeditor/tools/CardIdCheck.h"
#include "foundation/Expected.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;

namespace tavik::lookfeel {
class GButton;
struct KitServices;
} // namespace tavik::lookfeel

namespace tavik::foundation::grids {
class FlexGrid;
}

namespace tavik::deckeditor {

class FlexGridView;
namespace tools {
struct CardToolsHost;
}

// The card id checker (frmCardIDs): compares the local card database with the installed
// reference lists in four result grids (Extra, Missing, Invalid title, Invalid set), lists a
// selected set group's cards, and writes the local lists in the reference format. While its
// buttons are off (a check or a save runs) it refuses to close.
class CardIdsWindow final : public QWidget {
    Q_OBJECT
public:
    enum List { Extra = 0, Missing = 1, InvalidTitle = 2, InvalidSet = 3 };

    CardIdsWindow(tools::CardToolsHost& host, lookfeel::KitServices& kit,
                  std::function<tools::CardIdCheck::Lists()> reference, QWidget* owner = nullptr);
    ~CardIdsWindow() override;

    void start();
    void saveLists();
    // Lists the cards of the group at the row of a result grid (row 1 the first group).
    void showGroup(List list, int row);

    FlexGridView* resultView(List list) const { return m_views[size_t(list)]; }
    foundation::grids::FlexGrid& resultGrid(List list) const { return *m_grids[size_t(list)]; }
    foundation::grids::FlexGrid& cardsGrid() const { return *m_cards; }
    lookfeel::GButton* startButton() const { return m_start; }
    lookfeel::GButton* saveButton() const { return m_save; }
    QLabel* status() const { return m_status; }

Q_SIGNALS:
    // lblStatus took a text (the save's progress).
    void statusShown(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enableButtons(bool on);
    foundation::Expected<tools::CardIdCheck::Lists> localLists() const;
    void setCardsColumns(bool withReal);
    void setStatus(const QString& text);

    tools::CardToolsHost& m_host;
    lookfeel::KitServices& m_kit;
    std::function<tools::CardIdCheck::Lists()> m_reference;
    std::array<foundation::grids::FlexGrid*, 4> m_grids{};
    std::array<FlexGridView*, 4> m_views{};
    foundation::grids::FlexGrid* m_cards = nullptr;
    FlexGridView* m_cardsView = nullptr;
    lookfeel::GButton* m_start = nullptr;
    lookfeel::GButton* m_save = nullptr;
    lookfeel::GButton* m_close = nullptr;
    QLabel* m_status = nullptr;
    tools::CardIdCheck::Result m_result;
    tools::CardIdCheck::Lists m_referenceLists;
    tools::CardIdCheck::Lists m_localLists;
};

} // namespace tavik::deckeditor
