/*
 * Lays out a hand row's cost and title itself, leaving the background, selection and focus to the
 * style. tabStop() measures the costs of the whole list, and both paint() and sizeHint() build on
 * it, so the titles line up. fittedRow() then shortens the title to the space left. Both overrides
 * run initStyleOption() first, so the measuring uses the item's own font.
 */
#include "table/HandDelegate.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace tavik::table {

namespace {

QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// One pixel past the focus frame, as Qt's common style insets item text. paint() and sizeHint()
// must use the same value, or the hinted width would not match the text drawn.
int textMargin(const QStyleOptionViewItem& option)
{
    return styleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

QTextOption rowTextOption(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
    to.setWrapMode(QTextOption::NoWrap);
    to.setTabStopDistance(HandDelegate::tabStop(option, index));
    return to;
}

} // namespace

// A row without a tab counts with its full text. With costs of 20 and 35 pixels and a space of 4
// the stop is 35 + 8 = 43. Nothing is cached: each call walks the rows, so a changed cost counts
// at the next painting.
qreal HandDelegate::tabStop(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QFontMetricsF fm(option.font);
    qreal widest = 0;
    if (const QAbstractItemModel* model = index.model()) {
        for (int row = 0; row < model->rowCount(index.parent()); ++row) {
            const QString text = model->index(row, index.column(), index.parent()).data().toString();
            widest = std::max(widest, fm.horizontalAdvance(text.section(QLatin1Char('\t'), 0, 0)));
        }
    }
    return widest + 2 * fm.horizontalAdvance(QLatin1Char(' '));
}

QString HandDelegate::fittedRow(const QString& text, const QFontMetricsF& metrics, qreal tabStop, qreal width)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return metrics.elidedText(text, Qt::ElideRight, width);
    const QString title = text.mid(tab + 1);
    // With a width of 200 and a stop of 43 the title gets 157 pixels; in a list narrower than the
    // stop it gets 0, not a negative width.
    return text.left(tab + 1) + metrics.elidedText(title, Qt::ElideRight, std::max<qreal>(0, width - tabStop));
}

void HandDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The style would otherwise draw the text too, with its own tab stop.
    opt.text.clear();
    QStyle* style = styleOf(opt);
    // Background, selection and focus as the style draws them, then the text with the hand's stop.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const int margin = textMargin(opt);
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
    QRectF textArea(area.adjusted(margin, 0, -margin, 0));
    // A row as wide as its longest title reaches past the list, which does not scroll sideways.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(opt.widget))
        textArea.setRight(std::min(textArea.right(), qreal(view->viewport()->width() - margin)));
    painter->drawText(textArea, fittedRow(text, QFontMetricsF(opt.font), tabStop(opt, index), textArea.width()),
                      rowTextOption(opt, index));
    painter->restore();
}

QSize HandDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QFontMetricsF fm(opt.font);
    // A row without a tab has no title here, but tabStop() has already counted its full text, so
    // it still fits. A stop of 43, a title of 100.4 and two margins of 3 make 149.4, rounded up to
    // 150.
    const QString title = opt.text.section(QLatin1Char('\t'), 1);
    const qreal width = tabStop(opt, index) + fm.horizontalAdvance(title) + 2 * textMargin(opt);
    size.setWidth(int(std::ceil(width)));
    return size;
}

} // namespace tavik::table
