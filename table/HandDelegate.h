#pragma once

#include <QFontMetricsF>
#include <QStyledItemDelegate>

namespace tavik::table {

// Draws a hand row "COST<TAB>TITLE" with the tab stop just past the widest cost of the list, so
// a title starts next to the costs instead of at the default 80-pixel stop, which left a narrow
// hand list only the first letters of each title. A title longer than the list is cut at its
// end: the list never scrolls sideways.
class HandDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The tab stop of the list of index's model in the font of option, pixels.
    static qreal tabStop(const QStyleOptionViewItem& option, const QModelIndex& index);
    // A row as it fits width pixels: the title after the stop cut at its end with "…".
    static QString fittedRow(const QString& text, const QFontMetricsF& metrics, qreal tabStop, qreal width);
};

} // namespace tavik::table
