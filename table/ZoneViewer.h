#pragma once

// The zone viewer (dlgLibrary): one non-modal tool window on top of the table that lists the
// cards of one zone, all of them or the top N, and moves the selected card with its buttons and
// keys, by dragging out of the list or within it, and takes cards dropped from the table. The
// rules are the ViewerModel's; this window shows its state and forwards its events.

#include "table/core/ViewerModel.h"

#include <QDialog>
#include <QJsonObject>
#include <QPoint>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace tavik::foundation {
class Texts;
}
namespace tavik::lookfeel {
class GButton;
}
namespace tavik::table::cards {
class TableDrops;
}

namespace tavik::table {

class TableProgram;

class ZoneViewer final : public QDialog {
    Q_OBJECT
public:
    struct Parts {
        const foundation::Texts& texts;
        session::apply::TableCore& core;
        std::function<void(const QString&)> execute;
        core::ZonePrompts& prompts;
        // The zone menu's entries and register: the shuffle after a full view.
        core::ZoneActions& zoneActions;
        core::MenuRegister& deckMenu;
        std::function<bool()> autoShuffle;
        // The table's drags: the viewer records its own there and reads those dropped on it.
        std::function<cards::TableDrops*()> drops;
        std::function<void(qint32 cardId)> showBigCard;
        // The card information window and the theme, applied now and whenever the viewer opens.
        TableProgram& program;
    };
    ZoneViewer(const Parts& parts, QWidget* owner);

    core::ViewerModel& model() { return m_model; }
    bool isOpen() const { return m_model.state().DlgOpen; }

    // The zone menu's Show entry (1119) for the register it reads.
    void showEntry(const core::MenuRegister& reg);

    // The zone layer changed a zone or a dealer deck: the list follows when it shows it.
    void zoneChanged(const session::view::ZoneEvent& e);
    void dealerDeckChanged(int deck);
    // Shows the model's state: caption, rows, selection, buttons, on screen or not.
    void sync();

    QTreeWidget* list() const { return m_list; }
    QLineEdit* findBox() const { return m_find; }
    QComboBox* moveTo() const { return m_moveTo; }
    lookfeel::GButton* button(core::ViewerButton b) const { return m_buttons[size_t(b)]; }
    // The automation's view of the viewer.
    QJsonObject viewJson() const;
    // The messages the last drop on the list dispatched.
    const QStringList& lastDrop() const { return m_lastDrop; }
    // The automation's drop endpoints: a row from 1 (one past the last: below the rows) as a
    // target, pressed as a source.
    std::optional<QPoint> rowPoint(int row, bool source) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The window the viewer came from takes the keyboard again.
    void hideEvent(QHideEvent* event) override;
    void reject() override;

private:
    void build();
    void fillRows();
    void fitColumns();
    void takeFocus();
    bool listEvent(QEvent* event);
    bool findEvent(QEvent* event);
    bool dropEvent(QEvent* event);
    QString text(int id) const;

    Parts m_p;
    core::ViewerModel m_model;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_find = nullptr;
    QLabel* m_label = nullptr;
    QComboBox* m_moveTo = nullptr;
    std::array<lookfeel::GButton*, core::kViewerButtons> m_buttons{};
    QList<core::ViewerRow> m_shownRows;
    bool m_syncing = false;
    bool m_active = false;
    bool m_wasShown = false;
    QPoint m_pressAt;
    Qt::KeyboardModifiers m_pressMods;
    int m_pressRow = -1;
    QStringList m_lastDrop;
};

} // namespace tavik::table
