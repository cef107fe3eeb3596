// Where the deck editor's controls go: inside the window at every size, none hiding another
// except the Deck Info panel over the picture column, and the Deck Info rows inside the panel.
#include "deckeditor/db/Columns.h"
#include "deckeditor/editor/EditorPlacement.h"

#include <gtest/gtest.h>

#include <map>

using namespace tavik::deckeditor::editor;
using tavik::deckeditor::db::col;
using tavik::deckeditor::db::DeckCol;

TEST(EditorPlacement, ControlsFitAndDoNotOverlap)
{
    // The panel lies over the picture and the card text on purpose: the front one shows.
    const auto overlapAllowed = [](const QString& a, const QString& b) {
        const auto panelOver = [](const QString& x, const QString& y) {
            return x == QLatin1String("fraDeckInfo") && (y == QLatin1String("imgCardB") || y == QLatin1String("lblCard3"));
        };
        return panelOver(a, b) || panelOver(b, a);
    };
    for (const QSize client : {QSize(1152, 810), QSize(1280, 990), QSize(960, 560), QSize(1920, 1150)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(client.width()).arg(client.height()).toStdString());
        const std::vector<ControlPlace> places = PlaceEditor(client);
        std::map<QString, QRect> byName;
        for (const ControlPlace& p : places) {
            EXPECT_TRUE(byName.emplace(p.name, p.rect).second) << p.name.toStdString();
            EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(p.rect)) << p.name.toStdString();
            EXPECT_GT(p.rect.height(), 0) << p.name.toStdString();
            EXPECT_GT(p.rect.width(), 0) << p.name.toStdString();
        }
        for (size_t i = 0; i < places.size(); ++i) {
            for (size_t j = i + 1; j < places.size(); ++j) {
                if (!overlapAllowed(places[i].name, places[j].name)) {
                    EXPECT_FALSE(places[i].rect.intersects(places[j].rect))
                        << places[i].name.toStdString() << " / " << places[j].name.toStdString();
                }
            }
        }
        // The grids are large enough to read: the deck list shows several rows and, from the
        // reference width on, its columns up to the counts (740 pixels); the two card grids
        // take most of the height.
        EXPECT_GE(byName["gridDecks"].height(), 100);
        if (client.width() >= 1152) {
            EXPECT_GE(byName["gridDecks"].width(), 740);
        }
        EXPECT_GE(byName["gridDeckCards"].height(), client.height() / 2);
        EXPECT_GE(byName["gridCards"].height(), client.height() / 2);
        EXPECT_EQ(byName["fraDeckInfo"].height(), client.height());
        EXPECT_GE(byName["cmdSelect"].width(), 60);
    }
    // Below the minimum size the placement stays at the minimum (the window cannot be smaller).
    EXPECT_EQ(PlaceEditor(QSize(300, 200)).front().rect, PlaceEditor(MinimumEditorSize()).front().rect);
}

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
