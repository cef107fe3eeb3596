// The seat areas' piles and hand lists in the table window: double clicks, clicks, the pointer over
// a pile and the zone menu's Show card, through real mouse events and the real dispatcher.
#include "WindowMachine.h"

#include "table/PileEvents.h"
#include "table/SeatArea.h"
#include "table/ZoneMenu.h"
#include "table/cards/BigCardView.h"

#include "session/model/Card.h"
#include "session/model/Zone.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;
using session::view::ZoneKind;

namespace {

// Alice sits at the local seat 0 and Bob at seat 1. The tests send mouse and key events to the
// widgets and read the effects from three lists: sent for messages, shows for the zone menu's show
// entry and infos for card information.
struct PileEventsWindow : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }

    void SetUp() override
    {
        // The list is not cleared after startup, so the first exact comparison in the double click
        // test also requires that startup, Bob's arrival and filling the libraries send nothing.
        m.recordSent(sent);
        m.window.showAndFinishStartup();
        m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=x1;COLOR=65280;WIDTH=15360;HEIGHT=11520;PICW=7710"));
        // Stands in for the viewer and notes seat and zone, as in "0 GRAVEYARD".
        m.window.parts().zoneMenu()->setShowEntry(
            [this](const core::MenuRegister& reg) { shows.append(reg.tag + u' ' + reg.caption); });
        // The empty hook keeps the menu off the screen; the tests trigger its actions directly.
        m.window.parts().zoneMenu()->setPopupHook([](QMenu*, QPoint) {});
        m.side.cardInfo = [this](qint32 id) { infos.append(id); };
    }

    // Cards numbered first .. first + n - 1 (id 1000 + number) into a seat's zone.
    void put(qint16 seat, ZoneKind kind, qint32 first, int n)
    {
        // The first card added stays on top: numbers 21 and 22 in a graveyard leave 1021 as the
        // top card, not 1022.
        for (qint32 k = first; k < first + n; ++k) {
            auto c = std::make_shared<session::model::Card>(1000 + k, k, seat);
            m.table.Cards.Add(c);
            // Hand cards go in through the core's HandPush and turn up as rows of the hand list.
            // The other zones are filled directly.
            if (kind == ZoneKind::Hand)
                m.stack.core.HandPush(seat, c, true, 0);
            else
                m.stack.core.zone(seat, kind)->AddCard(c);
        }
    }
    SeatArea& area(qint16 seat) { return *m.window.seats().seat(seat); }
    QWidget* pile(qint16 seat, ZoneKind kind) { return area(seat).pile(kind); }
    QListWidget* hand(qint16 seat) { return area(seat).hand(); }
    // The point is in the coordinates of the list's viewport, so mouse events using it must go to
    // the viewport and not to the list. Rows count from 0 but GetCard from 1: row 1 is GetCard(2).
    QPoint rowPoint(qint16 seat, int row) { return hand(seat)->visualItemRect(hand(seat)->item(row)).center(); }
    qint32 bigCard() { return m.window.parts().bigCardView()->cardId(); }

    tests::WindowMachine m{QStringLiteral("Alice")};
    QStringList sent;
    QStringList shows;
    QList<qint32> infos;
};

} // namespace

TEST_F(PileEventsWindow, DoubleClicksOnPilesDrawOrRunTheShowEntry)
{
    put(0, ZoneKind::Library, 1, 3);
    put(1, ZoneKind::Library, 11, 3);
    QTest::mouseDClick(pile(0, ZoneKind::Library), Qt::LeftButton);
    EXPECT_EQ(sent, QStringList{QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0")});
    // The message is carried out as well as recorded, so the hand list gains a row.
    EXPECT_EQ(hand(0)->count(), 1) << "the top card went into the hand";

    sent.clear();
    QTest::mouseDClick(pile(1, ZoneKind::Library), Qt::LeftButton);
    EXPECT_TRUE(sent.isEmpty()) << "another seat's library without control";
    // Gives the local seat control of Bob's seat. The same double click now sends a draw, in which
    // SP stays 0 while P and S name the library's seat.
    m.table.Player(1)->Controller = 0;
    QTest::mouseDClick(pile(1, ZoneKind::Library), Qt::LeftButton);
    EXPECT_EQ(sent, QStringList{QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=1;S=1")});

    // The graveyard opens the viewer only under control; the register follows either way.
    QTest::mouseDClick(pile(0, ZoneKind::Graveyard), Qt::LeftButton);
    // Takes control away again, so the double click on Bob's graveyard sets the register but adds
    // nothing to shows.
    m.table.Player(1)->Controller = 1;
    QTest::mouseDClick(pile(1, ZoneKind::Graveyard), Qt::LeftButton);
    EXPECT_EQ(m.window.ui().menus.value(QStringLiteral("deck")).tag, QStringLiteral("1"));
    EXPECT_EQ(m.window.ui().menus.value(QStringLiteral("deck")).caption, QStringLiteral("GRAVEYARD"));
    // Bob's sideboard runs the show entry although the local seat has no control, unlike his
    // graveyard just before.
    QTest::mouseDClick(pile(1, ZoneKind::Sideboard), Qt::LeftButton);
    EXPECT_EQ(shows, (QStringList{QStringLiteral("0 GRAVEYARD"), QStringLiteral("1 SIDEBOARD")}));
}

TEST_F(PileEventsWindow, HandRowsShowTheCardLargeAndItsInformation)
{
    put(0, ZoneKind::Hand, 1, 3);
    put(1, ZoneKind::Hand, 11, 2);
    ASSERT_EQ(hand(0)->count(), 3);
    QTest::mouseClick(hand(0)->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(0, 1));
    EXPECT_EQ(bigCard(), m.stack.core.zone(0, ZoneKind::Hand)->GetCard(2).value());
    QTest::mouseDClick(hand(0)->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(0, 1));
    EXPECT_EQ(infos, QList<qint32>{m.stack.core.zone(0, ZoneKind::Hand)->GetCard(2).value()});
    // Moves from row 1 to row 2. That row stays selected, and the Show card check at the end of
    // this test depends on it.
    QTest::keyClick(hand(0), Qt::Key_Down);
    EXPECT_EQ(bigCard(), m.stack.core.zone(0, ZoneKind::Hand)->GetCard(3).value()) << "a key moves the selection";

    // Another seat's hidden hand shows nothing, its revealed hand shows.
    const qint32 before = bigCard();
    // With Visible at 1, RevealTo decides who sees the hand. The value 1 does not include the
    // local seat 0, so the click leaves the big card as it was; -1 below lets seat 0 see it.
    m.stack.core.zone(1, ZoneKind::Hand)->Visible = 1;
    m.stack.core.zone(1, ZoneKind::Hand)->RevealTo = 1;
    QTest::mouseClick(hand(1)->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(1, 0));
    EXPECT_EQ(bigCard(), before);
    m.stack.core.zone(1, ZoneKind::Hand)->RevealTo = -1;
    QTest::mouseClick(hand(1)->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(1, 1));
    EXPECT_EQ(bigCard(), m.stack.core.zone(1, ZoneKind::Hand)->GetCard(2).value());

    // The zone menu's Show card on a hand is the hand list's double click (its selected row);
    // elsewhere the top card.
    infos.clear();
    put(0, ZoneKind::Graveyard, 21, 2);
    // Opening the menu sets the seat and zone that its actions work on, so it is opened again
    // before the graveyard's turn.
    m.window.menus().open(QStringLiteral("deck"), {QStringLiteral("0"), QStringLiteral("HAND")});
    m.window.parts().zoneMenu()->menu()->findChild<QAction*>(QStringLiteral("mnuDeckShowCard"))->trigger();
    m.window.menus().open(QStringLiteral("deck"), {QStringLiteral("0"), QStringLiteral("GRAVEYARD")});
    m.window.parts().zoneMenu()->menu()->findChild<QAction*>(QStringLiteral("mnuDeckShowCard"))->trigger();
    // The hand gives its selected row 2, which is GetCard(3); the graveyard gives its top card,
    // 1021.
    EXPECT_EQ(infos, (QList<qint32>{m.stack.core.zone(0, ZoneKind::Hand)->GetCard(3).value(), 1021}));
    EXPECT_TRUE(shows.isEmpty()) << "Show card does not reach the viewer's hook";
}

TEST_F(PileEventsWindow, PointerOverAPileShowsItsVisibleTopCard)
{
    put(1, ZoneKind::Graveyard, 21, 2);
    put(1, ZoneKind::Library, 31, 2);
    // The two piles differ in their visibility: -1 shows the graveyard's top card to the local
    // seat, -2 hides the library's.
    m.stack.core.zone(1, ZoneKind::Graveyard)->Visible = -1;
    m.stack.core.zone(1, ZoneKind::Library)->Visible = -2;
    // Any number other than 0 will do here. Moving onto a pile must reset it, even when the pile's
    // top card is hidden.
    m.window.ui().hoverCard = 7;
    QTest::mouseMove(pile(1, ZoneKind::Library));
    // Runs the event loop for a moment, so that the pointer's move is handled before the checks.
    QTest::qWait(20);
    // Only the hidden top card is ruled out; what the view holds instead does not matter here.
    EXPECT_NE(bigCard(), 1031);
    EXPECT_EQ(m.window.ui().hoverCard, 0);
    QTest::mouseMove(pile(1, ZoneKind::Graveyard), QPoint(5, 5));
    QTest::qWait(20);
    EXPECT_EQ(bigCard(), 1021);
}
