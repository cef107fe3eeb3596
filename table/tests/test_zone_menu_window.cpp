// The zone menu in the table window: right presses on piles and hand lists open the menu the
// model built, and its entries dispatch the zone actions' messages.

#include "WindowMachine.h"

#include "table/SeatArea.h"
#include "table/ZoneMenu.h"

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

// Sends real mouse presses to the piles and hand lists of a two-seat table and follows them
// through the zone menu to the messages its entries send. The fixture starts the window, seats a
// second player and hooks the menu so that popups are counted and sent messages are recorded in
// order. Tests fill zones directly, press, trigger entries by object name, then compare the
// recorded messages with the zones they changed. SetUp has to seat player 1 before a test can
// address that seat.
struct ZoneMenuWindow : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }

    tests::WindowMachine m{QStringLiteral("Alice")};
    int popups = 0;
    QStringList sent;

    void SetUp() override
    {
        for (int i = 0; i < 20000; ++i)
            m.rng.push(i % 2); // the shuffles draw from the table's generator
        m.window.showAndFinishStartup();
        // The ampersand in the name is there for the reveal entries, where Qt would read a single
        // one as a mnemonic marker.
        m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob&Co;ID=x1;COLOR=255;WIDTH=15360;HEIGHT=11520;PICW=7710"));
        m.window.parts().zoneMenu()->setPopupHook([this](QMenu*, QPoint) { ++popups; });
        m.window.parts().zoneMenu()->setSentHook([this](const QString& s) { sent.append(s); });
    }
    // Puts n cards into the zone without a message, so nothing is added to sent. With first 1 and
    // n 3 they are numbers 1 to 3 with ids 1001 to 1003. Each card goes into both the table's card
    // list and the zone.
    void fill(qint16 seat, ZoneKind zone, qint32 first, int n)
    {
        for (qint32 k = first; k < first + n; ++k) {
            auto c = std::make_shared<session::model::Card>(1000 + k, k, seat);
            c->Controller = seat;
            m.table.Cards.Add(c);
            m.stack.core.zone(seat, zone)->AddCard(c);
        }
    }
    // A list widget is a scroll area whose mouse events arrive at its viewport, so a press on a
    // hand has to go there; a pile takes it itself.
    QWidget* target(qint16 seat, ZoneKind zone) const
    {
        SeatArea* a = m.window.seats().seat(seat);
        return zone == ZoneKind::Hand ? a->hand()->viewport() : static_cast<QWidget*>(a->pile(zone));
    }
    void rightPress(qint16 seat, ZoneKind zone, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(target(seat, zone), Qt::RightButton, mods, QPoint(3, 3));
    }
    // Entries made per seat share one object name and differ in their "index" property. A negative
    // index takes the first match; no match gives null. The search also reaches actions inside
    // submenus.
    QAction* action(const QString& name, int index = -1) const
    {
        for (QAction* a : m.window.parts().zoneMenu()->menu()->findChildren<QAction*>(name)) {
            if (index < 0 || a->property("index").toInt() == index)
                return a;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(ZoneMenuWindow, RightPressesOpenTheMenuOfThatSeatAndZone)
{
    struct Case {
        qint16 seat;
        ZoneKind zone;
        const char* caption;
        bool opens;
    };
    const Case cases[] = {
        {0, ZoneKind::Library, "LIBRARY", true},   {0, ZoneKind::Graveyard, "GRAVEYARD", true},
        {0, ZoneKind::Removed, "REMOVED", true},   {0, ZoneKind::TempStack, "TEMPSTACK", true},
        {0, ZoneKind::Sideboard, "SIDEBOARD", true}, {0, ZoneKind::Hand, "HAND", true},
        {1, ZoneKind::Graveyard, "GRAVEYARD", true}, // viewing only
        {1, ZoneKind::Hand, "", false},            // another seat's hand: not ours
    };
    for (const Case& c : cases) {
        const int before = popups;
        rightPress(c.seat, c.zone);
        EXPECT_EQ(popups, before + (c.opens ? 1 : 0)) << c.caption;
        // The register is compared only after an opening press, as a refused one has no seat or
        // caption of its own to show.
        if (c.opens) {
            EXPECT_EQ(m.window.ui().menus.value(QStringLiteral("deck")).tag, QString::number(c.seat));
            EXPECT_EQ(m.window.ui().menus.value(QStringLiteral("deck")).caption, QLatin1String(c.caption));
        }
    }
    // Shift with the right button on the own hand list opens nothing.
    const int before = popups;
    // The same press without Shift opened this menu in the loop above, so the modifier is the only
    // difference.
    rightPress(0, ZoneKind::Hand, Qt::ShiftModifier);
    EXPECT_EQ(popups, before);
    // The other seat's hand given to everyone: its menu opens.
    m.stack.core.zone(1, ZoneKind::Hand)->ControlTo = -1;
    // This press was refused in the loop; only ControlTo has changed since.
    rightPress(1, ZoneKind::Hand);
    EXPECT_EQ(popups, before + 1);
}

TEST_F(ZoneMenuWindow, TheMenuShowsTheModelAndItsEntriesDispatch)
{
    fill(0, ZoneKind::Library, 1, 3);
    rightPress(0, ZoneKind::Library);
    QMenu* menu = m.window.parts().zoneMenu()->menu();
    // Stops here if there is no default entry, since the next line dereferences it.
    ASSERT_TRUE(menu->defaultAction());
    EXPECT_EQ(menu->defaultAction()->objectName(), QStringLiteral("mnuDeckDraw"));
    EXPECT_FALSE(action(QStringLiteral("mnuDeckMull"))->isVisible());
    EXPECT_TRUE(action(QStringLiteral("mnuDeckDrawN"))->isEnabled());
    // Seat names with "&" show it as written; the controlled seat reads text 1086.
    EXPECT_EQ(action(QStringLiteral("mnuDeckRevealToN"), 1)->text(), QStringLiteral("Bob&&Co"));
    EXPECT_EQ(action(QStringLiteral("mnuDeckRevealToN"), 0)->text(), QStringLiteral("1086"));

    // Three entries, three messages: a draw, a reveal to seat 1 (C=1), and the entry one past the
    // highest seat index, which sends C=-1.
    action(QStringLiteral("mnuDeckDraw"))->trigger();
    action(QStringLiteral("mnuDeckRevealToN"), 1)->trigger();
    action(QStringLiteral("mnuDeckRevealToN"), m.table.MaxPlayerIndex() + 1)->trigger();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0"),
                                 QStringLiteral("=SETLIBRARYVISIBLE;I=0;C=1"), QStringLiteral("=SETLIBRARYVISIBLE;I=0;C=-1")}));
    // The messages were applied as well as recorded: one card was drawn, and the later reveal
    // replaced the 1 with -1.
    EXPECT_EQ(m.stack.core.zone(0, ZoneKind::Hand)->GetCount(), 1);
    EXPECT_EQ(m.stack.core.zone(0, ZoneKind::Library)->RevealTo, -1);

    // The automation's form: the model as JSON, the same register.
    const QJsonObject o = m.window.menus().open(QStringLiteral("deck"), {QStringLiteral("0"), QStringLiteral("HAND")});
    EXPECT_TRUE(o.value(QStringLiteral("shown")).toBool());
    EXPECT_EQ(o.value(QStringLiteral("default")).toString(), QStringLiteral("mnuDeckShowCard"));
    EXPECT_EQ(o.value(QStringLiteral("caption")).toString(), QStringLiteral("HAND"));
    EXPECT_FALSE(m.window.menus().open(QStringLiteral("deck"), {QStringLiteral("0"), QStringLiteral("PLAY")})
                     .value(QStringLiteral("ok")).toBool());
}

TEST_F(ZoneMenuWindow, AMulliganAnsweredFromTheAutomation)
{
    // Ten cards, of which seven are drawn, leave three in the library before the mulligan.
    fill(0, ZoneKind::Library, 1, 10);
    m.execute(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;C=7"));
    rightPress(0, ZoneKind::Hand);
    // No answer waiting: a box that does not block, answered through the prompts' open questions.
    action(QStringLiteral("mnuDeckMull"))->trigger();
    // Nothing may be sent while the question is still open.
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_TRUE(m.program.prompts.hasOpenQuestions());
    EXPECT_TRUE(m.program.prompts.answerOldest(QStringLiteral("Yes")));
    // Runs the event loop briefly so that work queued by the answer can finish.
    QTest::qWait(10);
    // Guards the index 2 read below. The last message draws six, one fewer than the seven held
    // before.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[2], QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;C=6"));
    EXPECT_EQ(m.stack.core.zone(0, ZoneKind::Hand)->GetCount(), 6);
    // The seven cards went back before the new draw: 3 + 7 - 6 = 4.
    EXPECT_EQ(m.stack.core.zone(0, ZoneKind::Library)->GetCount(), 4);
    EXPECT_FALSE(m.program.prompts.hasOpenQuestions());
}
