#pragma once

// The player picker (frmPlayerNames): the seats the user controls by name; a double click on a
// row chooses its seat and closes, Escape closes without a choice (SelectedIndex stays -1).

#include "table/core/PlayerActions.h"

#include <QDialog>

class QListWidget;

namespace tavik::table::dialogs {

class PlayerPicker final : public QDialog {
    Q_OBJECT
public:
    PlayerPicker(const QList<core::SeatChoice>& seats, QWidget* parent);

    qint16 SelectedIndex() const { return m_selected; }
    QListWidget* list() const { return m_list; }

private:
    qint16 m_selected = -1;
    QListWidget* m_list;
};

} // namespace tavik::table::dialogs
