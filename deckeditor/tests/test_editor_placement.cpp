// The Deck Info rows inside their panel, none covering another.
#include "deckeditor/db/Columns.h"
#include "deckeditor/editor/EditorPlacement.h"

#include <gtest/gtest.h>

using namespace tavik::deckeditor::editor;
using tavik::deckeditor::db::col;
using tavik::deckeditor::db::DeckCol;

TEST(EditorPlacement, DeckInfoRows)
{
    const int rowHeight = 22;
    for (const QSize panel : {QSize(312, 810), QSize(259, 556)}) {
        const DeckInfoPlaces info = PlaceDeckInfo(panel, rowHeight);
        const QRect inside(QPoint(0, 0), panel);
        for (int i = 1; i <= 16; ++i) {
            EXPECT_TRUE(inside.contains(info.boxes[size_t(i)])) << i;
            EXPECT_TRUE(inside.contains(info.labels[size_t(i)])) << i;
            for (int j = i + 1; j <= 16; ++j)
                EXPECT_FALSE(info.boxes[size_t(i)].intersects(info.boxes[size_t(j)])) << i << "/" << j;
        }
        // The description is two rows high, the others one; the comments come last and reach
        // down to the panel's bottom.
        EXPECT_EQ(info.boxes[size_t(col(DeckCol::Description))].height(), 2 * rowHeight);
        EXPECT_EQ(info.boxes[size_t(col(DeckCol::Creator))].height(), rowHeight);
        const QRect comments = info.boxes[size_t(col(DeckCol::Comments))];
        EXPECT_GT(comments.top(), info.boxes[16].bottom());
        EXPECT_GE(comments.height(), 4 * rowHeight);
        EXPECT_GE(comments.bottom(), panel.height() - 8);
        EXPECT_TRUE(info.boxes[0].isNull());
    }
}
