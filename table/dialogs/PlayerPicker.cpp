/*
 * Lists seat names and stores the seat number in the row's user data, so a double click returns
 * the seat itself and not the row's position.
 */
#include "table/dialogs/PlayerPicker.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace tavik::table::dialogs {

PlayerPicker::PlayerPicker(const QList<core::SeatChoice>& seats, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPlayerNames"));
    setWindowTitle(QStringLiteral("Select player"));
    setModal(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstPlayers"));
    for (const core::SeatChoice& s : seats) {
        auto* item = new QListWidgetItem(s.name, m_list);
        item->setData(Qt::UserRole, int(s.seat));
    }
    // The list is at least two rows tall: no seat or one seat gives 2, five give 5. With a font
    // height of 16, five rows make 5 * 16 + 12 = 92 pixels.
    const int rows = std::max(2, int(seats.size()));
    m_list->setFixedSize(180, rows * m_list->fontMetrics().height() + 12);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->addWidget(m_list);
    box->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Set before accept(), so code that runs on the dialog's end already reads the chosen
        // seat.
        m_selected = static_cast<qint16>(item->data(Qt::UserRole).toInt());
        accept();
    });
    m_list->setFocus();
}

} // namespace tavik::table::dialogs
