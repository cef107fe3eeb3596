// The hand list of a seat area: "COST<TAB>TITLE" rows show the whole title in the list's width.

#include "WindowMachine.h"

#include "table/SeatArea.h"

#include "foundation/ScreenScale.h"

#include <QFontMetrics>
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

} // namespace
