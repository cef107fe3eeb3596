#pragma once

#include <QStyledItemDelegate>

namespace tavik::table {

// Draws a hand row "COST<TAB>TITLE" with the tab stop just past the widest cost of the list, so
// a title starts next to the costs instead of at the default 80-pixel stop, which left a narrow
// hand list only the first letters of each title.
class HandDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The tab stop of the list of index's model in the font of option, pixels.
    static qreal tabStop(const QStyleOptionViewItem& option, const QModelIndex& index);
};

} // namespace tavik::table
