// Dragging on the table: when a drag starts and what it records, the point a drop target hands
// on (with the half-card grid), and what the drop sends, run through the real dispatcher.
#include "table/core/DragStartRules.h"
#include "table/core/DropPoint.h"
#include "table/core/DropRules.h"

#include "session/tests/TableHarness.h"

#include <gtest/gtest.h>

using namespace tavik::table::core;
using tavik::session::view::ZoneKind;

namespace {

// Seats 0 .. 2, local seat 0, which also controls seat 2; cards in play placed by their corner.
struct DropFixture {
    tavik::session::testing::TableHarness h;
    QStringList sent;

    DropFixture()
    {
        h.seats(3);
        // Seat 1 is thus the seat without local control, and the cases that expect a refusal for
        // want of control use it or its cards.
        h.table.Player(2)->Controller = 0;
    }
    void inPlay(qint32 n, qint16 owner, qint32 left, qint32 top, bool selected = false)
    {
        auto c = h.card(n, 1000 + n, owner);
        // PlayPush is given centres while the tests state corners, so both axes are converted
        // first. A card listed at left 2000 can then be compared with Left directly, without
        // adding half a card width.
        h.core().PlayPush(c, h.core().centreX(left), h.core().centreY(top), 0);
        c->Selected = selected;
    }
    DropTable table(bool snap = false) { return dropTable(h.core(), snap); }
    // As the window does: flags first, then each message to the dispatcher as a local action.
    void apply(const DropOutcome& o)
    {
        for (qint32 n : o.deselect)
            h.table.GetCardByNumber(n)->Selected = false;
        // The order of the list matters: each message has run in the dispatcher before the next
        // one starts, so of several cards sent to the top of a pile the last message's card ends
        // up uppermost.
        for (const QString& m : o.messages) {
            sent.append(m);
            h.run(m);
        }
    }
    bool selected(qint32 n) { return h.table.GetCardByNumber(n)->Selected; }
    bool inPlay(qint32 n) { return h.table.GetCardByNumber(n)->InPlay; }
};

// The grab of a pile is in pixels and is turned into twips at 15 to the pixel, so {10, 20} stands
// for 150 by 300 twips. The digit in mods comes back as the B field of the message.
DragSession pile(int seat, const char* word, QPointF grab = {}, const char* mods = "0")
{
    DragSession s;
    s.kind = DragKind::Pile;
    s.index = seat;
    s.zoneWord = QString::fromLatin1(word);
    s.grab = grab;
    s.mods = QString::fromLatin1(mods);
    return s;
}
// Leaves mods at its default, which the drops below send as B=0. The unit of the grab depends on
// the kind: pixels for cards, but twips for SeatArea and DealerPanel.
DragSession of(DragKind kind, int index, QPointF grab = {})
{
    DragSession s;
    s.kind = kind;
    s.index = index;
    s.grab = grab;
    return s;
}
DragSession hand(int seat, int row)
{
    DragSession s = of(DragKind::Hand, seat);
    s.handRow = row;
    return s;
}
// Unlike a hand row, the viewer's row is sent unchanged: row 4 gives I=4. A deckCount of -1 stands
// for a viewer without a running count. With dealerDeck set, the message names that deck as its
// source, not a zone of the seat.
DragSession viewer(qint16 seat, const char* zone, int deckCount, int row, std::optional<int> dealerDeck = {})
{
    DragSession s = of(DragKind::Viewer, 0);
    // The aggregate is filled in member order, with dealerDeck before deckCount and row, which
    // differs from the order of the parameters.
    s.viewer = {seat, QString::fromLatin1(zone), dealerDeck, deckCount, row};
    return s;
}

} // namespace

TEST(DropPoint, SnapsToTheHalfCardGrid)
{
    // Each value is rounded to the nearest half unit: 2260 is 2.26 cards and goes to 2.5, and -260
    // goes to -0.5. The exact tie at 2250 goes down to 2000. The card height works alike: 5125 /
    // 1575 is 3.25 and a bit, hence 3.5.
    const struct {
        double p, unit, corner;
    } cases[] = {
        {2260, 1000, 2500}, {2250, 1000, 2000}, {2700, 1000, 2500}, {2500, 1000, 2500},
        {-260, 1000, -500}, {1575 * 3 + 400, 1575, 1575 * 3.5}, {0, 1000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snapAxis(c.p, c.unit), c.corner) << c.p << " / " << c.unit;
}

TEST(DropPoint, TargetsAcceptOffsetAndSnap)
{
    // Card 1125 x 1575 twips; the target's corner at (3000, 1500) twips; pointer (20, 10) px.
    const QPointF origin(3000, 1500);
    // The pointer is scaled by 15 and added to the target's corner: 3000 + 20 * 15 = 3300 and 1500
    // + 10 * 15 = 1650.
    const QPointF atPointer(3300, 1650);
    const DragSession seat = of(DragKind::SeatArea, 1, {450, 300});
    // An empty point means that the target refuses the drag. Where a point is expected unsnapped,
    // it is the bare pointer with the grab still in it; subtracting the grab is then left to
    // dropOnTable. Only the snapped rows have it taken off already, because the corner has to be
    // known before it can be rounded.
    const struct {
        const char* what;
        DragSession s;
        DropTarget target;
        bool snap;
        bool controlled;
        std::optional<QPointF> point;
    } cases[] = {
        {"snap off: the pointer as it is", pile(0, "LIBRARY", {10, 20}), DropTarget::Background, false, false, atPointer},
        // corner 3300 - 150 = 3150 -> 2.8 cards -> 3.0 = 3375; 1650 - 300 = 1350 -> 0.857 -> 1.0 = 1575
        {"snap on: the grabbed corner snapped", pile(0, "LIBRARY", {10, 20}), DropTarget::CardPicture, true, false,
         QPointF(3375, 1575)},
        // a hand takes a quarter card less a twip: 3300 - 280.25 -> 2.68 -> 2.5; 1650 - 392.75 -> 0.80 -> 1.0
        {"hand row, snap on", hand(0, 0), DropTarget::CaptionLabel, true, false, QPointF(2812.5, 1575)},
        {"hand row, snap off: grabbed at its corner", hand(0, 0), DropTarget::Background, false, false, atPointer},
        {"border never snaps", pile(0, "LIBRARY", {10, 20}), DropTarget::Border, true, false, atPointer},
        {"tapped label never snaps", pile(0, "LIBRARY", {10, 20}), DropTarget::TappedLabel, true, false, atPointer},
        {"seat area on a card: never snapped", seat, DropTarget::CardPicture, true, false, atPointer},
        {"seat area on its controlled area", seat, DropTarget::SeatArea, true, true, atPointer},
        {"seat area on an area out of control", seat, DropTarget::SeatBack, false, false, std::nullopt},
        {"seat area on a name: no control test", seat, DropTarget::SeatName, false, false, atPointer},
        {"a card on a name label", of(DragKind::PlayCard, 7), DropTarget::SeatName, false, true, std::nullopt},
        {"a pile on a seat area", pile(0, "LIBRARY"), DropTarget::SeatArea, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        // The snap flag travels with the geometry, yet the kind of target and of drag can overrule
        // it, as the border, tapped label and seat area rows show with snap set to true.
        const DropGeometry g{origin, c.controlled, c.snap, 1125, 1575};
        EXPECT_EQ(dropPoint(c.s, c.target, QPoint(20, 10), g), c.point) << c.what;
    }
}

TEST(DragStart, WhoMayDragAndTheGrab)
{
    // The label sits at (0, 80) on a picture of 75 by 105 pixels, so a pointer given relative to a
    // label has to be shifted by 80 down to become a grab relative to the card.
    const auto card = [](DragKind kind, bool controller, bool owner, QPoint pointer = {5, 6}) {
        CardGrab g;
        g.kind = kind;
        g.number = 7;
        g.controllerControlled = controller;
        g.ownerControlled = owner;
        g.pointer = pointer;
        g.labelPos = QPoint(0, 80);
        g.picture = QSize(75, 105);
        return startCardDrag(g);
    };
    // On the picture itself the pointer already is the grab. The right to drag comes from the
    // controller here, and the owner's control alone does not replace it.
    EXPECT_EQ(card(DragKind::PlayCard, true, false)->grab, QPointF(5, 6));
    EXPECT_FALSE(card(DragKind::PlayCard, false, true));
    EXPECT_FALSE(card(DragKind::CaptionLabel, false, true));
    // 6 pixels into a label that starts at 80 is 86 down the card.
    EXPECT_EQ(card(DragKind::CaptionLabel, true, false)->grab, QPointF(5, 86));
    // Not its controller's, but its owner's "Tapped" label still drags it.
    EXPECT_EQ(card(DragKind::TappedLabel, false, true)->grab, QPointF(5, 86));
    EXPECT_FALSE(card(DragKind::TappedLabel, true, false));
    // The hover text adds one pixel across, so x becomes 6 where the other labels give 5, while y
    // is shifted by the label position alone.
    EXPECT_EQ(card(DragKind::HoverText, true, false)->grab, QPointF(6, 86));
    // Over the text hanging below the picture: the picture's centre.
    EXPECT_EQ(card(DragKind::HoverText, true, false, {5, 25})->grab, QPointF(37.5, 52.5));

    // An empty pile gives no drag even with control, and a filled one gives none without it.
    EXPECT_FALSE(startPileDrag(0, QStringLiteral("LIBRARY"), true, 0, {}, {}));
    EXPECT_FALSE(startPileDrag(1, QStringLiteral("LIBRARY"), false, 3, {}, {}));
    const auto p = startPileDrag(0, QStringLiteral("LIBRARY"), true, 3, {10, 20}, Qt::ControlModifier);
    EXPECT_EQ(p->mods, QStringLiteral("2"));
    EXPECT_EQ(p->grab, QPointF(10, 20));
    // The modifiers add up to one number: Ctrl alone gives 2, all three together 7.
    EXPECT_EQ(modifierNumber(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), QStringLiteral("7"));

    // Row -1 means that no row was hit, and a hand of 0 cards has nothing to drag even at row 0.
    // Control of the seat helps in neither case.
    EXPECT_FALSE(startHandDrag(0, true, 0, 0, 3, -1, {}));
    EXPECT_FALSE(startHandDrag(0, true, 0, 0, 0, 0, {}));
    // Without control of the seat, its ControlTo decides: 1 does not match the local seat 0,
    // whereas -1 and 0 further down let the drag start.
    EXPECT_FALSE(startHandDrag(1, false, 1, 0, 3, 0, {}));
    EXPECT_EQ(startHandDrag(1, false, -1, 0, 3, 2, {})->handRow, 2); // ControlTo everyone
    EXPECT_TRUE(startHandDrag(1, false, 0, 0, 3, 0, {}));
}

TEST(DropOnTable, LibraryCardEntersPlayAtTheDropPoint)
{
    DropFixture f;
    f.h.fill(0, ZoneKind::Library, {1, 2, 3});
    const DragSession s = pile(0, "LIBRARY", {10, 20});
    // The background starts after a left panel 500 twips wide: window twips (5000, 3000).
    const DropGeometry g{QPointF(500, 0), false, false, 1125, 1575};
    const auto at = dropPoint(s, DropTarget::Background, QPoint(300, 200), g);
    // The later lines dereference the point, so the test has to stop here if the target refused.
    ASSERT_TRUE(at);
    const DropOutcome o = dropOnTable(s, *at, f.table());
    // The message carries the card's centre. Across, 5000 - 150 + 562.5 = 5412.5 is sent as 5412;
    // down, 3000 - 300 + 787.5 = 3487.5 is sent as 3488. Both halves go to the even number.
    EXPECT_EQ(o.messages, QStringList{QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=PLAY;S=0;X=5412;Y=3488;B=0")});
    EXPECT_TRUE(o.closeHover);
    f.apply(o);
    EXPECT_EQ(f.h.core().zone(0, ZoneKind::Library)->GetCount(), 2);
    EXPECT_TRUE(f.inPlay(1));
    // Converting the sent centre back keeps the expectation in step with the rounding, which a
    // literal corner of 4850 might not be.
    EXPECT_EQ(f.h.table.GetCardByNumber(1)->Left, f.h.core().leftFromCentre(5412));
}

TEST(DropOnTable, MessagesBySource)
{
    DropFixture f;
    f.inPlay(7, 0, 2000, 2000, true);
    f.inPlay(8, 0, 2300, 2000, true);
    f.inPlay(9, 1, 6000, 6000);
    // Card 9 stays owned by seat 1 but can be moved locally. Its messages below carry P=1, so P
    // follows the owner and not the controller.
    f.h.table.GetCardByNumber(9)->Controller = 0;
    const QPointF at(3000, 2000);
    DragSession ctrlHand = hand(0, 1);
    ctrlHand.mods = QStringLiteral("2");
    // Cards already in play are moved with =O by their corner, whereas cards entering play get =M
    // or =DEALER with a centre: 3000 becomes 3562 and 2000 becomes 2788. lastPlayCard is set for
    // the selected card 7 but not for card 9, which is not selected.
    const struct {
        const char* what;
        DragSession s;
        bool snap;
        QStringList messages;
        std::optional<qint32> lastPlayCard;
    } cases[] = {
        // Both selected, 300 apart, moved 1000 right: the other first, the dragged last.
        {"selected cards keep their offsets", of(DragKind::PlayCard, 7), false,
         {"=O;P=0;S=8;L=8;X=3300;Y=2000", "=O;P=0;S=7;L=7;X=3000;Y=2000"}, 7},
        {"grab subtracted in pixels with snap off", of(DragKind::TappedCard, 9, {10, 0}), false,
         {"=O;P=1;S=9;L=9;X=2850;Y=2000"}, std::nullopt},
        {"the snapping target took the grab already", of(DragKind::CaptionLabel, 9, {10, 0}), true,
         {"=O;P=1;S=9;L=9;X=3000;Y=2000"}, std::nullopt},
        {"seat area: its own twips, snap or not", of(DragKind::SeatArea, 1, {450, 300}), true,
         {"=MOVEPLAYER;P=1;SOURCE=1;X=2550;Y=1700"}, std::nullopt},
        {"dealer panel", of(DragKind::DealerPanel, 0, {100, 100}), false, {"=MOVEDEALER;X=2900;Y=1900"}, std::nullopt},
        {"hand row with Ctrl", ctrlHand, false, {"=M;SP=0;P=0;F=HAND;T=PLAY;S=0;I=2;X=3562;Y=2788;B=2"}, std::nullopt},
        {"dealer deck image", of(DragKind::DealerImage, 3), false,
         {"=DEALER;SP=0;DC=M;P=0;F=3;T=PLAY;S=1;X=3562;Y=2788;B=0"}, std::nullopt},
        {"viewer of a seat's removed pile", viewer(1, "Rem.", -1, 4), false,
         {"=M;SP=0;P=1;F=REMOVED;T=PLAY;S=1;I=4;X=3562;Y=2788;B=0"}, std::nullopt},
        {"viewer of a dealer deck", viewer(0, "Deck", -1, 2, 5), false,
         {"=DEALER;SP=0;DC=M;F=5;T=PLAY;P=0;S=5;I=2;X=3562;Y=2788;B=0"}, std::nullopt},
        {"a card no longer in play", of(DragKind::PlayCard, 99), false, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The outcome is only computed here, not applied, so all cases can share one fixture and
        // see the cards at their starting places.
        const DropOutcome o = dropOnTable(c.s, at, f.table(c.snap));
        EXPECT_EQ(o.messages, c.messages) << c.what;
        EXPECT_EQ(o.lastPlayCard, c.lastPlayCard) << c.what;
        EXPECT_TRUE(o.closeHover) << c.what; // also after a drop that sent nothing
        EXPECT_TRUE(o.deselect.isEmpty()) << c.what;
    }
    f.apply(dropOnTable(of(DragKind::PlayCard, 7), at, f.table()));
    // Card 8 moves by the same 3000 - 2000 = 1000 as the dragged card, from 2300 to 3300, and both
    // remain selected afterwards.
    EXPECT_EQ(f.h.table.GetCardByNumber(8)->Left, 3300);
    EXPECT_EQ(f.h.table.GetCardByNumber(7)->Left, 3000);
    EXPECT_TRUE(f.selected(7) && f.selected(8));
}

TEST(DropOnZone, PermissionsAndMessages)
{
    // In a plain zone message P is the seat that receives the card, and S is the source seat or,
    // with F=PLAY, the card's number. The viewer differs: its P is the source seat, so the
    // sideboard card dropped on seat 2's graveyard lands in seat 0's. Cases without messages must
    // leave that graveyard at {20}.
    const struct {
        const char* what;
        DragSession s;
        const char* target;
        qint16 seat;
        QStringList selected; // of cards 7 (owner 0), 8 (owner 0), 9 (owner 0), 10 (owner 1)
        QStringList messages;
        QList<qint32> stillSelected;
        QList<qint32> graveyard0; // seat 0's graveyard afterwards, top first
    } cases[] = {
        {"three selected onto a graveyard: the dragged last", of(DragKind::PlayCard, 8), "GRAVEYARD", 0,
         {"7", "8", "9"},
         {"=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=7;B=0", "=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=9;B=0",
          "=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=8;B=0"},
         {}, {8, 9, 7, 20}},
        {"another owner's selected card stays", of(DragKind::PlayCard, 8), "GRAVEYARD", 0, {"7", "8", "10"},
         {"=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=7;B=0", "=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=8;B=0"}, {10}, {8, 7, 20}},
        {"a card only to its owner's zones", of(DragKind::TappedLabel, 10), "GRAVEYARD", 0, {}, {}, {}, {20}},
        {"the owner's zone needs its control", of(DragKind::PlayCard, 10), "GRAVEYARD", 1, {}, {}, {}, {20}},
        {"library on a library", pile(0, "LIBRARY"), "LIBRARY", 2, {}, {}, {}, {20}},
        {"hand on a hand", hand(0, 0), "HAND", 0, {}, {}, {}, {20}},
        {"Ctrl at the start: to the bottom", pile(0, "LIBRARY", {}, "2"), "GRAVEYARD", 0, {},
         {"=M;SP=0;F=LIBRARY;T=GRAVEYARD;P=0;S=0;B=2"}, {}, {20, 1}},
        {"hand row onto a controlled seat's pile", hand(0, 1), "TEMPSTACK", 2, {},
         {"=M;SP=0;F=HAND;T=TEMPSTACK;P=2;S=0;I=2;B=0"}, {}, {20}},
        {"hand of an uncontrolled seat", hand(1, 0), "GRAVEYARD", 0, {}, {}, {}, {20}},
        {"dealer card dealt into any hand", of(DragKind::DealerImage, 3), "HAND", 1, {},
         {"=DEALER;SP=0;DC=M;F=3;T=HAND;P=1;S=1;B=0"}, {}, {20}},
        {"dealer card onto that seat's graveyard", of(DragKind::DealerImage, 3), "GRAVEYARD", 1, {}, {}, {}, {20}},
        {"viewer keeps the card with its seat", viewer(0, "SB", -1, 1), "GRAVEYARD", 2, {},
         {"=M;SP=0;P=0;F=SB;T=GRAVEYARD;S=0;I=1;X=562;Y=788;B=0"}, {}, {30, 20}},
        {"viewer of an uncontrolled seat", viewer(1, "Library", -1, 1), "GRAVEYARD", 0, {}, {}, {}, {20}},
    };
    for (const auto& c : cases) {
        // Applying an outcome really moves cards, so each case needs a table of its own.
        DropFixture f;
        f.h.fill(0, ZoneKind::Graveyard, {20});
        f.h.fill(0, ZoneKind::Library, {1});
        f.h.fill(0, ZoneKind::Hand, {40, 41});
        f.h.fill(0, ZoneKind::Sideboard, {30});
        f.h.fill(1, ZoneKind::Hand, {50});
        f.inPlay(7, 0, 1000, 1000);
        f.inPlay(8, 0, 2000, 1000);
        f.inPlay(9, 0, 3000, 1000);
        f.inPlay(10, 1, 4000, 1000);
        // Local control with a foreign owner separates the two checks: card 10 may be dragged, yet
        // it is refused by seat 0's graveyard because of its owner and by seat 1's because that
        // seat is out of control.
        f.h.table.GetCardByNumber(10)->Controller = 0;
        for (const QString& n : c.selected)
            f.h.table.GetCardByNumber(n.toInt())->Selected = true;
        // The pointer and the picture's corner are both zero, so the viewer's X=562 and Y=788 are
        // just half a card, rounded.
        const DropOutcome o =
            dropOnZone(c.s, QString::fromLatin1(c.target), c.seat, QPoint(0, 0), QPointF(), f.table());
        EXPECT_EQ(o.messages, c.messages) << c.what;
        f.apply(o);
        QList<qint32> still;
        // A card that left play is not counted whatever its flag says, so the list shows the
        // selected cards that stayed behind. It is built in ascending order, as the table expects.
        for (qint32 n : {7, 8, 9, 10})
            if (f.inPlay(n) && f.selected(n))
                still.append(n);
        EXPECT_EQ(still, c.stillSelected) << c.what;
        EXPECT_EQ(f.h.numbers(0, ZoneKind::Graveyard), c.graveyard0) << c.what;
    }
}

TEST(DropOnZone, PartialViewerCountsDownAndUnloads)
{
    DropFixture f;
    f.h.fill(0, ZoneKind::Library, {1, 2, 3});
    const DropTable t = f.table();
    // The count comes from the drag session, not from the library. No outcome is applied, so the
    // three cards stay put and the calls do not affect each other.
    DropOutcome o = dropOnZone(viewer(0, "Library", 2, 1), QStringLiteral("GRAVEYARD"), 0, {}, {}, t);
    EXPECT_EQ(o.viewerDeckCount, 1);
    EXPECT_FALSE(o.hideViewer || o.unloadViewer);
    o = dropOnZone(viewer(0, "Library", 1, 1), QStringLiteral("GRAVEYARD"), 0, {}, {}, t);
    EXPECT_EQ(o.viewerDeckCount, 0);
    // Taking the last card of a partial view brings the count from 1 to 0, and that is what closes
    // and unloads the viewer.
    EXPECT_TRUE(o.hideViewer && o.unloadViewer);
    EXPECT_EQ(o.messages.size(), 1);
    o = dropOnZone(viewer(0, "Library", -1, 1), QStringLiteral("GRAVEYARD"), 0, {}, {}, t);
    // A count of -1 is not counted down to -2, and the viewer stays open with its contents.
    EXPECT_FALSE(o.viewerDeckCount || o.hideViewer || o.unloadViewer);
}

TEST(DropOnZone, SeatAreaOnItsPileLandsAsOnTheTable)
{
    DropFixture f;
    // Snap is on to show that a seat area ignores it on this path too.
    const DropTable t = f.table(true);
    const DragSession s = of(DragKind::SeatArea, 0, {450, 300});
    // The sideboard picture at (900, 150) in a seat area at (6000, 9000); pointer (10, 20) px.
    const DropOutcome onPile = dropOnZone(s, QStringLiteral("SIDEBOARD"), 0, QPoint(10, 20), QPointF(6900, 9150), t);
    // The pointer adds 150 and 300 twips to the picture's corner, giving (7050, 9450). Less the
    // grab of 450 by 300 this leaves X=6600 and Y=9150. Comparing whole outcomes also covers the
    // flags beside the messages.
    EXPECT_EQ(onPile, dropOnTable(s, QPointF(7050, 9450), t));
    EXPECT_EQ(onPile.messages, QStringList{QStringLiteral("=MOVEPLAYER;P=0;SOURCE=0;X=6600;Y=9150")});
    // The same drag on a pile of another seat sends nothing.
    EXPECT_TRUE(dropOnZone(s, QStringLiteral("SIDEBOARD"), 1, QPoint(10, 20), QPointF(6900, 9150), t).messages.isEmpty());
}

// A drop on the dealer panel goes into the deck under the point: any card the user could drag,
// with no right over that deck tested; a point between piles or a foreign hand sends nothing, and
// the dragged panel or a seat area lands on the table there.
TEST(DropOnDealerPanel, DeckUnderThePointAndSources)
{
    DropFixture f;
    f.inPlay(7, 0, 1000, 1000, true);
    // Selected but owned by seat 1, this card shows that the dealer panel takes a mixed selection
    // whole, unlike a graveyard.
    f.inPlay(8, 1, 2000, 1000, true);
    f.inPlay(9, 0, 3000, 1000);
    // Decks from 6 up stay false and count as hidden. The rows of decks 2 and 5 lie 1740 apart, so
    // the point at 7500, three rows below 2280, falls on such a deck.
    tavik::dealer::panel::DeckFlags decks{};
    for (int i = 0; i < 6; ++i)
        decks[static_cast<std::size_t>(i)] = true;
    const QPointF deck2(60 + 562, 2280 + 787); // deck 2's centre
    const QPointF deck5(1200 + 1125, 4020 + 1575); // deck 5's bottom right corner
    // The left column runs from 60 to 60 + 1125 = 1185 and the right one starts at 1200, so 1190
    // lies in the gap.
    const QPointF between(1190, 1000);             // between decks 0 and 1
    DragSession shiftImage = of(DragKind::DealerImage, 2);
    shiftImage.mods = QStringLiteral("1");
    const QPointF corner(9000, 3000);
    // Piles are not checked for control again at the drop: seat 1's graveyard is accepted although
    // a hand row of that seat is refused. The deselect list is in ascending order, although the
    // messages put the dragged card 7 after 8.
    const struct {
        const char* what;
        DragSession s;
        QPointF at;
        double scale;
        QStringList messages;
        QList<qint32> deselect;
    } cases[] = {
        {"library pile onto deck 2", pile(0, "LIBRARY"), deck2, 1, {"=DEALER;SP=0;DC=M;F=LIBRARY;T=2;P=0;S=0;B=0"}, {}},
        {"between two piles", pile(0, "LIBRARY"), between, 1, {}, {}},
        {"a hidden deck takes nothing", pile(0, "LIBRARY"), QPointF(60, 7500), 1, {}, {}},
        {"deck image 2 onto deck 5 with Shift, edge included", shiftImage, deck5, 1,
         {"=DEALER;SP=0;DC=M;F=2;T=5;P=0;S=1;B=1"}, {}},
        {"the point is scaled back to the design", pile(1, "GRAVEYARD"), deck2 / 2, 0.5,
         {"=DEALER;SP=0;DC=M;F=GRAVEYARD;T=2;P=0;S=1;B=0"}, {}},
        {"own hand row", hand(0, 1), deck2, 1, {"=DEALER;SP=0;DC=M;F=HAND;T=2;P=0;S=0;I=2;B=0"}, {}},
        {"hand of a seat out of control", hand(1, 0), deck2, 1, {}, {}},
        {"a selection goes in whole, the dragged card last", of(DragKind::PlayCard, 7), deck2, 1,
         {"=DEALER;SP=0;DC=M;F=PLAY;T=2;P=0;S=8;B=0", "=DEALER;SP=0;DC=M;F=PLAY;T=2;P=0;S=7;B=0"}, {7, 8}},
        {"a lone card in play", of(DragKind::CaptionLabel, 9), deck2, 1, {"=DEALER;SP=0;DC=M;F=PLAY;T=2;P=0;S=9;B=0"}, {}},
        {"the viewer sends nothing here", viewer(0, "Library", -1, 1), deck2, 1, {}, {}},
        {"the panel dragged over itself moves", of(DragKind::DealerPanel, 0, {100, 200}), QPointF(300, 400), 1,
         {"=MOVEDEALER;X=9200;Y=3200"}, {}},
        {"a seat area lands on the table", of(DragKind::SeatArea, 1, {0, 0}), QPointF(300, 400), 1,
         {"=MOVEPLAYER;P=1;SOURCE=1;X=9300;Y=3400"}, {}},
    };
    for (const auto& c : cases) {
        // The point is relative to the panel and is divided by the scale before a deck is looked
        // up. For a panel or seat area the corner is added instead: 9000 + 300 - 100 = 9200 and
        // 3000 + 400 - 200 = 3200.
        const DropOutcome o = dropOnDealerPanel(c.s, c.at, corner, c.scale, decks, f.table());
        EXPECT_EQ(o.messages, c.messages) << c.what;
        EXPECT_EQ(o.deselect, c.deselect) << c.what;
    }
}
