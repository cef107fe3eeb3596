// The two built-in arrangements as numbers: a 1152 by 864 pixel client at 15 twips a pixel, a
// client lower than the top buttons, a small screen's scale, and the made places laid out in
// mode 0 at several sizes without a control covering another.
#include "deckeditor/editor/EditorPlacement.h"
#include "deckeditor/layout/BuiltInLayouts.h"
#include "deckeditor/layout/tests/FakeControls.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavik::deckeditor::layout;
using tavik::deckeditor::layout::testing::FakeWindow;

namespace {

constexpr int kT = 15;

// The places the layouts read, in twips.
BuiltInInput input(int widthPx, int heightPx, double k = 1.0)
{
    BuiltInInput in;
    in.W = widthPx * kT;
    in.H = heightPx * kT;
    in.k = k;
    in.twipsPerPixel = kT;
    // Row 7 is the control txtDeck.7 put in below, and infoTop repeats its top of 6960; the two
    // must be changed together.
    in.commentsRow = 7;
    in.infoTop = 6960;
    // Takes top before left, as the entries of in.controls do and unlike QRect, which starts with
    // x.
    const auto put = [&in](const char* ref, int top, int left, int width, int height) {
        in.controls[QString::fromLatin1(ref)] = {top, left, width, height};
    };
    put("gridDecks.-1", 870, 60, 4950, 3000);
    put("gridCards.-1", 870, 5100, 7200, 7950);
    put("gridDeckCards.-1", 4320, 60, 4950, 4500);
    put("cmdSelect.-1", 60, 60, 900, 750);
    put("cmdDeck.-1", 3930, 60, 1050, 360);
    put("cmdOwned.-1", 3930, 1140, 1050, 360);
    put("lblCount.-1", 3990, 2310, 900, 270);
    put("imgCardB.-1", 0, 12540, 4680, 6675);
    put("lblCard3.-1", 6675, 12540, 4710, 5400);
    put("fraDeckInfo.-1", 0, 12540, 4680, 12075);
    put("txtDeck.1", 330, 1770, 2880, 360);
    put("cmbDeck.2", 690, 1770, 2880, 360);
    put("txtDeck.7", 6960, 90, 4500, 1440);
    put("cmdSearch.-1", 60, 5190, 1050, 360);
    put("cmdAddAll.-1", 60, 6240, 1050, 360);
    put("lblNumberOwnedLabel.-1", 120, 7380, 1440, 270);
    put("lblDEMode.-1", 60, 10785, 960, 375);
    put("cmdDEMode.-1", 60, 10515, 270, 375);
    put("cmdUnlock.-1", 0, 9900, 615, 360);
    return in;
}

// The last value given to a property; none when there is no assignment.
std::optional<int> last(const BuiltInLayout& layout, const char* ref, Property p)
{
    // Runs through the whole list without stopping at the first match, because a layout may assign
    // a property more than once and the later value is the one that remains.
    std::optional<int> out;
    for (const Assignment& a : layout.assignments) {
        // A marked value below zero counts as 0: at a client height of 600 twips the deck list
        // would get 600 / 3 - 870 - 60 = -730, which is read here as 0.
        if (a.control == QLatin1String(ref) && a.property == p)
            out = a.atLeastZero && a.value < 0 ? 0 : a.value;
    }
    return out;
}

// One row of a table of expected values: the property of that control must end with this value, in
// twips.
struct Expect {
    const char* ref;
    Property property;
    int value;
};

} // namespace

TEST(BuiltInLayouts, ModesAtTheReferenceClient)
{
    // 17280 by 12960 twips.
    const Expect mode0[] = {
        {"gridDecks.-1", Property::Height, 3390}, // H/3 - Top - 60
        {"gridCards.-1", Property::Top, 870},
        {"gridCards.-1", Property::Height, 12030},
        {"cmdDeck.-1", Property::Top, 4320},
        {"cmdOwned.-1", Property::Top, 4320},
        {"lblCount.-1", Property::Top, 4380},
        {"gridDeckCards.-1", Property::Top, 4680},
        {"gridDeckCards.-1", Property::Height, 8220},
        {"imgCardB.-1", Property::Left, 12540},
        {"lblCard3.-1", Property::Width, 4710},
        {"lblCard3.-1", Property::Height, 6285},
        // u = 12540 - 60 - 120 = 12360: 40 % (330 pixels) and 60 % beside it.
        {"gridDecks.-1", Property::Width, 4944},
        {"gridCards.-1", Property::Left, 5070},
        {"gridCards.-1", Property::Width, 7416},
        {"fraDeckInfo.-1", Property::Height, 12960},
        {"txtDeck.1", Property::Width, 2850},
        {"cmbDeck.2", Property::Width, 2850},
        {"cmdSearch.-1", Property::Left, 5260},
        {"cmdAddAll.-1", Property::Left, 6315},
        {"lblNumberOwnedLabel.-1", Property::Left, 7455},
        {"cmdDEMode.-1", Property::Height, 375},
        {"lblDEMode.-1", Property::Left, 11520},
        {"cmdDEMode.-1", Property::Left, 11250},
        {"cmdColumnDefault.-1", Property::Top, 435},
        {"txtDeck.7", Property::Height, 6000},
        {"cmdUnlock.-1", Property::Left, 10635},
        {"cmdUnlock.-1", Property::Width, 615},
    };
    // The values hang together from top to bottom: the deck list ends at 870 + 3390 = 4260, the
    // buttons follow 60 lower at 4320, the deck's cards start below their 360 at 4680 and stop 60
    // above the client's end, 12960 - 4680 - 60 = 8220.
    const BuiltInLayout zero = LayoutMode0(input(1152, 864));
    // An optional without a value equals no number, so a property that was never assigned fails
    // here too.
    for (const Expect& e : mode0)
        EXPECT_EQ(last(zero, e.ref, e.property), e.value) << e.ref << " " << int(e.property);
    EXPECT_FALSE(zero.scaleRows);
    EXPECT_FALSE(zero.gridFonts);

    const Expect mode1[] = {
        {"gridDecks.-1", Property::Top, 810},
        {"gridDecks.-1", Property::Height, 1290}, // H/6 - Top - 60
        {"gridDecks.-1", Property::Width, 12420},
        {"gridCards.-1", Property::Left, 60},
        {"cmdDeck.-1", Property::Top, 2160},
        {"gridDeckCards.-1", Property::Top, 2580},
        {"gridDeckCards.-1", Property::Height, 3450}, // H/3 - 810 - 60
        {"gridCards.-1", Property::Top, 6090},
        {"gridCards.-1", Property::Height, 6870},
        {"lblCount.-1", Property::Top, 2220},
        {"cmdSearch.-1", Property::Left, 5850},
        {"lblNumberOwnedLabel.-1", Property::Left, 8040},
    };
    // Here the three lists lie below each other: 810 + 1290 + 60 puts the buttons at 2160, their
    // 360 and another 60 put the deck's cards at 2580, and 2580 + 3450 + 60 puts the card list at
    // 6090. It takes the remaining 12960 - 6090 = 6870.
    const BuiltInLayout one = LayoutMode1(input(1152, 864));
    for (const Expect& e : mode1)
        EXPECT_EQ(last(one, e.ref, e.property), e.value) << e.ref << " " << int(e.property);
    // For SendToBack only the presence of an assignment is tested; the optional is true even if it
    // holds 0.
    EXPECT_TRUE(one.gridFonts);
    // The card list goes behind the others unless it shows a search.
    EXPECT_TRUE(last(one, "gridCards.-1", Property::SendToBack));
    BuiltInInput searching = input(1152, 864);
    searching.searchMode = true;
    EXPECT_FALSE(last(LayoutMode0(searching), "gridCards.-1", Property::SendToBack));
    // Without Deck Info rows the comments box stays.
    searching.commentsRow = 0;
    EXPECT_FALSE(last(LayoutMode1(searching), "txtDeck.7", Property::Top));
}

TEST(BuiltInLayouts, LowClientAndSmallScreen)
{
    // 40 pixels: lower than the top buttons. Marked heights become 0; mode 1's card list has an
    // unmarked negative height, which the control refuses.
    FakeWindow window;
    // The height of 777 is a marker: it can only survive if the control refused the new height.
    auto& cards = window.add(QStringLiteral("gridCards"), -1, QRect(0, 0, 100, 777));
    // Knows the card list alone and gives null for the other references, so the assignments to
    // those have no target here.
    const auto find = [&](const QString& ref) -> LayoutControl* {
        return ref == QLatin1String("gridCards.-1") ? &cards : nullptr;
    };
    for (const int mode : {0, 1}) {
        const BuiltInLayout low = mode == 0 ? LayoutMode0(input(1152, 40)) : LayoutMode1(input(1152, 40));
        for (const char* grid : {"gridDecks.-1", "gridDeckCards.-1", "lblCard3.-1"})
            EXPECT_EQ(last(low, grid, Property::Height), 0) << mode << grid;
        ApplyAssignments(low.assignments, find);
        EXPECT_EQ(cards.h, mode == 0 ? 0 : 777);
        // Mode 0 has just left the height at 0; without the marker put back, mode 1's refusal
        // would show 0 instead of 777.
        cards.h = 777;
    }
    // k = 0.8: rows scaled on the first layout only, margins of 60k.
    BuiltInInput small = input(921, 691, 0.8);
    EXPECT_TRUE(LayoutMode0(small).scaleRows);
    // With the factor 0.8 the margin of 60 becomes 48: 691 * 15 / 3 = 3455, less 870 and 48, gives
    // 2537. The top of 870 is not scaled, since input() hands over the same places for any factor.
    EXPECT_EQ(last(LayoutMode0(small), "gridDecks.-1", Property::Height), int(std::floor(691 * 15 / 3.0 - 870 - 48)));
    // The caller reports here that the rows were scaled before, which is what keeps a second
    // layout from scaling them again.
    small.rowsScaled = true;
    EXPECT_FALSE(LayoutMode0(small).scaleRows);
    EXPECT_FALSE(LayoutMode1(small).scaleRows);
}

TEST(BuiltInLayouts, MadePlacesInModeZeroFitWithoutOverlap)
{
    // The panel lies over the picture and the card text on purpose: the front one shows.
    const auto overlapAllowed = [](const QString& a, const QString& b) {
        // Checks one order of the pair only; the caller asks both ways round, as the panel may
        // come first or second in the window's list.
        const auto panelOver = [](const QString& x, const QString& y) {
            return x == QLatin1String("fraDeckInfo")
                   && (y == QLatin1String("imgCardB") || y == QLatin1String("lblCard3"));
        };
        return panelOver(a, b) || panelOver(b, a);
    };
    // Three sizes of different proportions, since a formula may fit at one size and let controls
    // run into each other at another.
    for (const QSize client : {QSize(1152, 810), QSize(1280, 990), QSize(1920, 1150)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(client.width()).arg(client.height()).toStdString());
        FakeWindow window;
        // The made places are in pixels; the layouts and the fake controls count in twips.
        for (const auto& p : tavik::deckeditor::editor::DesignPlaces())
            window.add(p.name, -1, QRect(p.rect.x() * kT, p.rect.y() * kT, p.rect.width() * kT, p.rect.height() * kT));
        BuiltInInput in = input(client.width(), client.height());
        // Drops the fixed places of input() and reads them from the window instead, so the layout
        // starts from exactly the controls it will move.
        in.controls.clear();
        for (const LayoutControl* c : window.controls())
            in.controls[c->reference()] = {c->top(), c->left(), c->width(), c->height()};
        ApplyAssignments(LayoutMode0(in).assignments, [&](const QString& ref) -> LayoutControl* {
            for (LayoutControl* c : window.controls())
                if (c->reference() == ref)
                    return c;
            return nullptr;
        });
        // The places are gathered after the assignments were applied, so controls the layout did
        // not touch take part with their made place.
        std::vector<std::pair<QString, QRect>> places;
        for (const LayoutControl* c : window.controls()) {
            // Compares in whole pixels, to the nearest one: a width of 4944 twips is 329.6 pixels
            // and counts as 330. In twips, such fractions could look like overlaps that no screen
            // shows.
            const auto px = [](int twips) { return int(std::lround(twips / double(kT))); };
            places.emplace_back(c->name(), QRect(px(c->left()), px(c->top()), px(c->width()), px(c->height())));
        }
        for (size_t i = 0; i < places.size(); ++i) {
            const auto& [name, rect] = places[i];
            // Inside means completely inside; touching the client's edge is allowed.
            EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(rect)) << name.toStdString();
            EXPECT_GT(rect.height(), 0) << name.toStdString();
            // Starting at i + 1 takes each pair once and never compares a control with itself.
            for (size_t j = i + 1; j < places.size(); ++j) {
                if (!overlapAllowed(name, places[j].first)) {
                    // A QRect ends at left + width - 1, so neighbours that touch do not intersect:
                    // one from 0 with width 330 and one starting at 330 pass.
                    EXPECT_FALSE(rect.intersects(places[j].second))
                        << name.toStdString() << " / " << places[j].first.toStdString();
                }
            }
        }
    }
}
