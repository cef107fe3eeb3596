// The hand list of a seat area: "COST<TAB>TITLE" rows show the whole title in the list's width.

#include "WindowMachine.h"

#include "table/HandDelegate.h"
#include "table/SeatArea.h"

#include "foundation/ScreenScale.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;

namespace {

// The rightmost column of row's rectangle holding a pixel darker than the list's base, or -1.
int lastInkColumn(const QImage& image, const QRect& row)
{
    for (int x = std::min(row.right(), image.width() - 1); x >= row.left(); --x)
        for (int y = row.top(); y <= std::min(row.bottom(), image.height() - 1); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST(HandList, TitlesStartNextToTheCostsAndFitTheList)
{
    tests::ensureApp();
    SeatArea area(0, nullptr);
    area.layoutChildren(4350, foundation::ScreenScale{});
    QListWidget* hand = area.hand();
    const QStringList rows{QStringLiteral("1R\tGoblin Tinker"), QStringLiteral("G\tForest"),
                           QStringLiteral("\tCard")};
    hand->addItems(rows);
    area.resize(area.childrenRect().size());
    area.show();
    QApplication::processEvents();

    const int width = hand->viewport()->width();
    const QFontMetrics fm(hand->font());
    // Costs and titles in one line fit the hand as it is laid out on the table.
    ASSERT_LT(fm.horizontalAdvance(QStringLiteral("1R   Goblin Tinker")) + 8, width);
    EXPECT_EQ(hand->horizontalScrollBar()->maximum(), 0);
    const QImage image = hand->viewport()->grab().toImage();
    const int ink = lastInkColumn(image, hand->visualItemRect(hand->item(0)));
    EXPECT_GT(ink, fm.horizontalAdvance(QStringLiteral("Goblin Tinker")));
    EXPECT_LT(ink, width - 2) << "the title runs into the list's edge";
    // The hidden card's row: its title alone, at the same stop.
    EXPECT_GE(lastInkColumn(image, hand->visualItemRect(hand->item(2))), 0);
}

TEST(HandList, ALongTitleIsCutAtItsEndWithoutASidewaysScrollBar)
{
    tests::ensureApp();
    SeatArea area(0, nullptr);
    area.layoutChildren(4350, foundation::ScreenScale{});
    QListWidget* hand = area.hand();
    hand->addItems({QStringLiteral("2GG\tBramblefire Shepherd of the Ninth Grove"), QStringLiteral("G\tForest")});
    area.resize(area.childrenRect().size());
    area.show();
    QApplication::processEvents();

    EXPECT_FALSE(hand->horizontalScrollBar()->isVisible());
    const int width = hand->viewport()->width();
    const QImage image = hand->viewport()->grab().toImage();
    EXPECT_LT(lastInkColumn(image, hand->visualItemRect(hand->item(0))), width - 2) << "the title runs into the edge";

    const QFontMetricsF fm(hand->font());
    const qreal stop = fm.horizontalAdvance(QStringLiteral("2GG  "));
    const QString fitted = HandDelegate::fittedRow(hand->item(0)->text(), fm, stop, 120);
    EXPECT_TRUE(fitted.startsWith(QStringLiteral("2GG\tBramblefire"))) << fitted.toStdString();
    EXPECT_TRUE(fitted.endsWith(QChar(0x2026))) << fitted.toStdString();
    EXPECT_LE(fm.horizontalAdvance(fitted.section(u'\t', 1)), 120 - stop);
    EXPECT_EQ(HandDelegate::fittedRow(QStringLiteral("G\tForest"), fm, stop, 120), QStringLiteral("G\tForest"));
}

} // namespace
