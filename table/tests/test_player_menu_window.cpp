// The player menu in the table window: right presses on a seat area open the menu the model
// built for that seat, its entries dispatch the player menu's messages, and the personal options
// sit in the GAME menu's mnuMoreOptions.

#include "WindowMachine.h"

#include "table/GameMenu.h"
#include "table/PlayerMenu.h"
#include "table/SeatArea.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;
using session::view::ZoneKind;

namespace {

// Opens the player menu by right presses and by name, then triggers its entries and compares the
// messages they send. The menu is one object shared by the seats: each opening sets its tag to the
// seat, and an entry acts for that seat. A test therefore opens the menu for a seat before it
// triggers an entry. Where the menu was asked to open is kept in `popups`, one point for each
// opening.
struct PlayerMenuWindow : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }

    tests::WindowMachine m{QStringLiteral("Alice")};
    QList<QPoint> popups;
    QStringList sent;

    void SetUp() override
    {
        // Filled before start-up, so random draws from then on get a fixed series of 0 and 1 and
        // the tests don't depend on chance.
        for (int i = 0; i < 20000; ++i)
            m.rng.push(i % 2);
        m.recordSent(sent);
        m.window.showAndFinishStartup();
        // The "&" in the name is there for the menu texts, where a single one would mark a
        // shortcut letter.
        m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob&Co;ID=x1;COLOR=255;WIDTH=15360;HEIGHT=11520;PICW=7710"));
        menu().setPopupHook([this](QMenu*, QPoint at) { popups.append(at); });
        // Recording began before start-up here, so what start-up and the load sent is thrown away.
        sent.clear();
    }
    PlayerMenu& menu() const { return *m.window.parts().playerMenu(); }
    // Submenus are searched too. Numbered entries share one object name and differ in their
    // "index" property; a negative index takes the first match. An action without that property
    // reads as 0, so index 0 would match it as well.
    QAction* action(const QString& name, int index = -1) const
    {
        for (QAction* a : menu().menu()->findChildren<QAction*>(name)) {
            if (index < 0 || a->property("index").toInt() == index)
                return a;
        }
        return nullptr;
    }
    // The seat number as text, as set by the last opening.
    QString tag() { return m.window.ui().menus.value(QStringLiteral("player")).tag; }
};

} // namespace

// Seats 1, 0 and 1 are pressed in turn, so the tag has to change each time and a value left from
// the press before can't pass.
TEST_F(PlayerMenuWindow, RightPressesOnTheAreaItsStripAndNameOpenTheSeatsMenu)
{
    SeatArea* bob = m.window.seats().seat(1);
    ASSERT_TRUE(bob);
    const QPoint free(bob->width() - 3, bob->height() - 3);
    // Makes sure that no child covers the point, so the press reaches the area itself.
    ASSERT_EQ(bob->childAt(free), nullptr);
    QTest::mousePress(bob, Qt::RightButton, Qt::NoModifier, free);
    EXPECT_EQ(tag(), QStringLiteral("1"));
    QTest::mousePress(m.window.seats().seat(0)->name(), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(tag(), QStringLiteral("0"));
    QTest::mousePress(bob->nameBack(), Qt::RightButton, Qt::NoModifier, QPoint(bob->nameBack()->width() - 2, 2));
    EXPECT_EQ(tag(), QStringLiteral("1"));
    ASSERT_EQ(popups.size(), 3);
    // The menu opens where the mouse was pressed, given in screen coordinates.
    EXPECT_EQ(popups[1], m.window.seats().seat(0)->name()->mapToGlobal(QPoint(2, 2)));
    // The left button, a pile and the life label are not the player menu's.
    QTest::mousePress(bob, Qt::LeftButton, Qt::NoModifier, free);
    QTest::mousePress(bob->pile(ZoneKind::Graveyard), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mousePress(bob->life(), Qt::RightButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(popups.size(), 3);
    // A spectator who does not host gets no menu.
    m.table.LocalSeat = -1;
    QTest::mousePress(bob->name(), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(popups.size(), 3);
    // Opening a menu is a local matter: none of the presses above sent a message.
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(PlayerMenuWindow, EntriesShowTheModelAndDispatch)
{
    QTest::mousePress(m.window.seats().seat(0)->name(), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    // Names with "&" show as written; the everyone item closes the allow submenu.
    EXPECT_EQ(action(QStringLiteral("mnuPlayerGiveControlToN"), 1)->text(), QStringLiteral("Bob&&Co"));
    // There are two seats, 0 and 1, so the entry for index 2 stays hidden.
    EXPECT_FALSE(action(QStringLiteral("mnuPlayerGiveControlToN"), 2)->isVisible());
    // The everyone item is numbered one past the highest seat index, so it can't clash with a
    // seat's own entry.
    QAction* everyone = action(QStringLiteral("mnuPlayerAllowControlN"), m.table.MaxPlayerIndex() + 1);
    ASSERT_TRUE(everyone);
    EXPECT_EQ(everyone->text(), QStringLiteral("1084"));
    EXPECT_TRUE(action(QStringLiteral("mnuPlayerGiveControlTo"))->isEnabled());
    EXPECT_FALSE(action(QStringLiteral("mnuPlayerKick"))->isEnabled());
    // The chat's predefined sentences stand before Slap.
    const QList<QAction*> all = menu().menu()->actions();
    // Gives the position among the top-level entries, or -1. The cast is needed because both
    // returns of the lambda must have the same type. If both sentences were absent, the check
    // below would compare 0 with -1 and fail.
    const auto at = [&](const char* name) {
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i]->objectName() == QLatin1String(name))
                return i;
        return qsizetype(-1);
    };
    EXPECT_EQ(at("mnuSentence2") + 1, at("mnuSentence1"));
    EXPECT_EQ(at("mnuSentence1") + 1, at("mnuPlayerSlap"));

    action(QStringLiteral("mnuPlayerGiveControlToN"), 1)->trigger();
    everyone->trigger();
    action(QStringLiteral("mnuPlayerSlap"))->trigger();
    // Giving control names the seat in C, here 1, while the everyone item sends -1 instead of its
    // own index.
    EXPECT_EQ(sent, (QStringList{"=REQUESTGIVECONTROLTO;I=0;C=1;B=0", "=PLAYERALLOWCONTROL;I=0;C=-1;B=0",
                                 "=SLAPPLAYER;I=0"}));
    // After both entries the controller is the -1 of the everyone message, not the seat 1 named in
    // the request before it.
    EXPECT_EQ(m.table.Player(0)->Controller, -1);

    // The automation's form: the menu of seat 1 and its model.
    const QJsonObject o = m.window.menus().open(QStringLiteral("player"), {QStringLiteral("1")});
    EXPECT_TRUE(o.value(QStringLiteral("shown")).toBool());
    EXPECT_EQ(o.value(QStringLiteral("tag")).toString(), QStringLiteral("1"));
    EXPECT_EQ(tag(), QStringLiteral("1"));
    // The argument must be a seat number; "x" is answered with a failed result.
    EXPECT_FALSE(m.window.menus().open(QStringLiteral("player"), {QStringLiteral("x")}).value(QStringLiteral("ok")).toBool());
}

// The reset asks first without blocking: `trigger` returns with the question open and nothing
// sent, which lets the test give the answer itself.
TEST_F(PlayerMenuWindow, ResetAnsweredThroughTheOpenQuestion)
{
    QTest::mousePress(m.window.seats().seat(0)->name(), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    action(QStringLiteral("mnuPlayerReset"))->trigger();
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_TRUE(m.program.prompts.hasOpenQuestions());
    EXPECT_TRUE(m.program.prompts.answerOldest(QStringLiteral("OK")));
    // Runs the event loop for a moment so that an answer passed on through it takes effect before
    // `sent` is compared. The same wait after Cancel gives a wrong message time to show up.
    QTest::qWait(10);
    EXPECT_EQ(sent, (QStringList{"=H;T=*Alice resets", "=SETHANDVISIBLE;I=0;C=0", "=SETLIFE;I=0;VALUE=20",
                                 "=PLAYRESET;I=0"}));
    // Cancel sends nothing.
    sent.clear();
    action(QStringLiteral("mnuPlayerReset"))->trigger();
    EXPECT_TRUE(m.program.prompts.answerOldest(QStringLiteral("Cancel")));
    QTest::qWait(10);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(PlayerMenuWindow, PersonalOptionsInMoreOptions)
{
    QMenu* more = m.window.gameMenu().findChild<QMenu*>(QStringLiteral("mnuMoreOptions"));
    ASSERT_TRUE(more);
    QStringList order;
    for (QAction* a : more->actions())
        order.append(a->objectName());
    // The first six entries are fixed in this order; more may follow them.
    EXPECT_EQ(order.mid(0, 6), (QStringList{"mnuChangeName", "mnuDisableAvatars", "mnuOptionsMale", "mnuChangeColor",
                                             "mnuChatShowColors", "mnuOptionsAllowSaving"}));
    QAction* male = more->findChild<QAction*>(QStringLiteral("mnuOptionsMale"));
    // The menu isn't really opened here, so the signal that refreshes its check marks is sent by
    // hand.
    Q_EMIT more->aboutToShow();
    EXPECT_TRUE(male->isChecked());
    male->trigger();
    EXPECT_FALSE(male->isChecked());
    // One click has three effects: the check mark, the stored key and the value that goes out with
    // the player's own data all have to agree.
    EXPECT_EQ(m.program.regKeys.get(QStringLiteral("Male")), QStringLiteral("0"));
    EXPECT_FALSE(m.net.own.male);
    more->findChild<QAction*>(QStringLiteral("mnuOptionsAllowSaving"))->trigger();
    // The colour goes even without a chooser (the old colour).
    more->findChild<QAction*>(QStringLiteral("mnuChangeColor"))->trigger();
    const QString color = QString::number(m.table.Player(0)->Color);
    // Saving is switched on with -1, not 1. The colour is read back from the seat as a decimal
    // number, so the test doesn't depend on which colour Alice was given.
    EXPECT_EQ(sent, (QStringList{"=ALLOWSAVING;I=0;C=-1", "=SETPLAYERCOLOR;I=0;VALUE=" + color}));
    EXPECT_TRUE(more->findChild<QAction*>(QStringLiteral("mnuOptionsAllowSaving"))->isChecked());
}
