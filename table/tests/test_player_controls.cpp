// The player controls in the table window: life buttons, life menus and the life editor, the
// player picker before the dice, the phase and combat lists, the seat area's name and middle
// click, and the token menus.

#include "WindowMachine.h"

#include "table/PlayerControls.h"
#include "table/SeatArea.h"
#include "table/cards/PlayCards.h"

#include "foundation/cards/CardInfo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;

namespace {

// Drives the table window offscreen with real mouse and key events and judges the result by the
// messages the table sends and by what the widgets then show. Alice sits at seat 0 and Bob is
// loaded at seat 1. Recording starts after that load, so its messages never reach `sent`. A test
// clears `sent` between steps where it needs to, since each comparison is with the whole list and
// a surplus message fails it.
struct PlayerControlsWindow : ::testing::Test {
    // Runs before the fixture is built, and it has to: `m` holds widgets, and Qt needs its
    // application object before the first widget.
    static void SetUpTestSuite() { tests::ensureApp(); }

    tests::WindowMachine m{QStringLiteral("Alice")};
    QStringList sent;

    void SetUp() override
    {
        m.window.showAndFinishStartup();
        m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=x1;COLOR=255;WIDTH=15360;HEIGHT=11520;PICW=7710"));
        m.recordSent(sent);
    }
    SeatArea* area(qint16 seat) const { return m.window.seats().seat(seat); }
    QWidget* child(qint16 seat, core::SeatChild c) const { return area(seat)->child(c); }
    // Looks through all levels below the window by object name. The result is null when no object
    // has that name or when it isn't a T, so callers assert it before they use it.
    template <typename T>
    T* find(const char* name) const
    {
        return m.window.findChild<T*>(QString::fromLatin1(name));
    }
    // Runs `inside` on the modal window once it is up, while `open` blocks in it.
    void withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside)
    {
        bool seen = false;
        // The timer must be queued before `open` is called: `open` doesn't return while the modal
        // window is up, and it is that window's own event loop that fires the timer. `inside`
        // therefore has to bring the window to a close, or the test hangs.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            seen = modal != nullptr;
            if (modal)
                inside(modal);
            else if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        open();
        EXPECT_TRUE(seen) << "no modal window opened";
    }
};

} // namespace

// Life starts at 20, so one plus and two minus clicks give 21, 20, 19. The label is compared as
// well, which shows that the seat area follows the messages.
TEST_F(PlayerControlsWindow, LifeButtonsAndTheirMenus)
{
    QTest::mouseClick(child(0, core::SeatChild::cmdPlus), Qt::LeftButton);
    QTest::mouseClick(child(0, core::SeatChild::cmdMinus), Qt::LeftButton);
    QTest::mouseClick(child(0, core::SeatChild::cmdMinus), Qt::LeftButton);
    EXPECT_EQ(sent, (QStringList{"=SETLIFE;I=0;VALUE=21", "=SETLIFE;I=0;VALUE=20", "=SETLIFE;I=0;VALUE=19"}));
    EXPECT_EQ(area(0)->life()->text(), QStringLiteral("19"));

    // The right press pops the menu up for that seat; item 10 ("+1&0") adds ten.
    sent.clear();
    PlayerControls* controls = m.window.parts().playerControls();
    ASSERT_TRUE(controls);
    QTest::mousePress(child(0, core::SeatChild::cmdPlus), Qt::RightButton);
    QMenu* plus = controls->lifeMenu(true);
    EXPECT_TRUE(plus->isVisible());
    // Ten entries for steps of one to ten: the entry at index i changes life by i + 1. Index 9
    // takes 19 to 29, and index 2 of the minus menu then takes 29 to 26.
    ASSERT_EQ(plus->actions().size(), 10);
    EXPECT_EQ(plus->actions()[9]->text(), QStringLiteral("+1&0"));
    plus->actions()[9]->trigger();
    // Triggering the action from code doesn't close the popup as a user's click would, so it is
    // hidden by hand before the next press.
    plus->hide();
    QTest::mousePress(child(0, core::SeatChild::cmdMinus), Qt::RightButton);
    QMenu* minus = controls->lifeMenu(false);
    EXPECT_TRUE(minus->isVisible());
    minus->actions()[2]->trigger();
    minus->hide();
    EXPECT_EQ(sent, (QStringList{"=SETLIFE;I=0;VALUE=29", "=SETLIFE;I=0;VALUE=26"}));

    // Another seat without control: neither button nor menu acts.
    sent.clear();
    QTest::mouseClick(child(1, core::SeatChild::cmdPlus), Qt::LeftButton);
    QTest::mousePress(child(1, core::SeatChild::cmdMinus), Qt::RightButton);
    // The minus menu was hidden above, so it would be visible here if the press on Bob's button
    // had opened it again.
    EXPECT_FALSE(minus->isVisible());
    EXPECT_TRUE(sent.isEmpty());
}

// The editor blocks in the mouse press that opens it, so each round runs its checks and keys
// through `withModal`. Return sends the number and Escape drops it.
TEST_F(PlayerControlsWindow, LifeEditorOpensAtTheSeatAreaAndSendsTheTypedNumber)
{
    QWidget* life = child(0, core::SeatChild::lblLife);
    withModal([&] { QTest::mousePress(life, Qt::RightButton); },
              [&](QWidget* editor) {
                  EXPECT_EQ(editor->objectName(), QStringLiteral("frmLife"));
                  // The editor's corner lies on the seat area's corner in screen coordinates, not
                  // on the life label that was pressed.
                  EXPECT_EQ(editor->pos(), area(0)->mapToGlobal(QPoint(0, 0)));
                  auto* box = editor->findChild<QLineEdit*>(QStringLiteral("txtLife"));
                  ASSERT_TRUE(box);
                  EXPECT_EQ(box->text(), QStringLiteral("20"));
                  // The old number is selected in full, so typing replaces it: "7x" leads to 7,
                  // not to 207, and the letter doesn't get into the value.
                  EXPECT_EQ(box->selectedText(), QStringLiteral("20"));
                  QTest::keyClicks(box, QStringLiteral("7x"));
                  QTest::keyClick(box, Qt::Key_Return);
              });
    EXPECT_EQ(sent, QStringList{QStringLiteral("=SETLIFE;I=0;VALUE=7")});

    sent.clear();
    withModal([&] { QTest::mousePress(life, Qt::RightButton); },
              [&](QWidget* editor) {
                  auto* box = editor->findChild<QLineEdit*>(QStringLiteral("txtLife"));
                  QTest::keyClicks(box, QStringLiteral("3"));
                  QTest::keyClick(box, Qt::Key_Escape);
              });
    EXPECT_TRUE(sent.isEmpty());
}

// The picker depends on how many seats the local player controls. With one, the dice roll at once
// for Alice; with two, the roll waits for a choice and is then made in the chosen player's name.
TEST_F(PlayerControlsWindow, PickerBeforeTheDiceWithTwoControlledSeats)
{
    auto* dice = find<QAbstractButton>("cmdDiceRoll");
    ASSERT_TRUE(dice);
    // One controlled seat: no picker.
    m.rng.push(3);
    dice->click();
    EXPECT_EQ(sent, QStringList{QStringLiteral("=H;T=*Alice rolled \t#4")});

    sent.clear();
    // Seat 0 now controls seat 1 too, which makes Bob a second candidate for the roll.
    m.table.Player(1)->Controller = 0;
    // The roll is the scripted random value plus one: 3 above gives #4, and 5 here gives #6.
    m.rng.push(5);
    withModal([&] { dice->click(); },
              [&](QWidget* picker) {
                  EXPECT_EQ(picker->objectName(), QStringLiteral("frmPlayerNames"));
                  auto* list = picker->findChild<QListWidget*>(QStringLiteral("lstPlayers"));
                  ASSERT_TRUE(list);
                  ASSERT_EQ(list->count(), 2);
                  EXPECT_EQ(list->item(1)->text(), QStringLiteral("Bob"));
                  // Item rectangles are in the coordinates of the list's viewport, so the clicks
                  // go to the viewport and not to the list widget.
                  const QPoint row = list->visualItemRect(list->item(1)).center();
                  // A double click as a user makes it: the first click, then the second.
                  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
                  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
              });
    EXPECT_EQ(sent, QStringList{QStringLiteral("=H;T=*Bob rolled \t#6")});

    sent.clear();
    // Escape leaves the picker without a choice, and then no roll is announced.
    withModal([&] { dice->click(); }, [&](QWidget* picker) { QTest::keyClick(picker, Qt::Key_Escape); });
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(PlayerControlsWindow, PhaseAndCombatLists)
{
    auto* phase = find<QComboBox>("cmbPhase");
    auto* combat = find<QComboBox>("cmbCombat");
    ASSERT_TRUE(phase && combat);
    // Taken before any combat, as the reference for the colour that must not change when a combat
    // step is refused.
    const QColor normal = phase->palette().color(QPalette::Base);
    // A combat step outside phase 2 snaps back.
    combat->setCurrentIndex(1);
    EXPECT_EQ(combat->currentIndex(), 0);
    EXPECT_EQ(m.table.CombatIndex, 0);
    EXPECT_EQ(phase->palette().color(QPalette::Base), normal);

    // Combat Phase: phase 2, first step, the phase list red.
    find<QAbstractButton>("cmdNextCombat")->click();
    // `sent` wasn't cleared after the refused step, so this exact list also proves that the
    // refusal sent nothing.
    EXPECT_EQ(sent, (QStringList{"=PHASE;I=2", "=COMBAT;I=1"}));
    EXPECT_EQ(phase->currentIndex(), 2);
    EXPECT_EQ(combat->currentIndex(), 1);
    EXPECT_EQ(phase->palette().color(QPalette::Base), QColor(255, 64, 64));
    EXPECT_EQ(phase->palette().color(QPalette::Button), QColor(255, 64, 64));

    // A theme given during combat: the list stays red, and the theme's colour is the one it gets
    // back when a received combat end comes; choosing a phase ends combat too.
    QPalette themed = phase->palette();
    themed.setColor(QPalette::Base, QColor(10, 20, 200));
    phase->setPalette(themed);
    EXPECT_EQ(phase->palette().color(QPalette::Base), QColor(255, 64, 64));
    m.execute(QStringLiteral("=COMBAT;I=0"));
    EXPECT_EQ(phase->palette().color(QPalette::Base), QColor(10, 20, 200));
    // An empty palette takes the theme away again, and the colour read next is the one to expect
    // after the second combat.
    phase->setPalette(QPalette());
    const QColor plain = phase->palette().color(QPalette::Base);
    // The received combat end left the phase at 2, so step 3 is accepted here, unlike step 1 at
    // the start.
    combat->setCurrentIndex(3);
    EXPECT_EQ(m.table.CombatIndex, 3);
    EXPECT_EQ(phase->palette().color(QPalette::Base), QColor(255, 64, 64));
    phase->setCurrentIndex(4);
    EXPECT_EQ(m.table.PhaseIndex, 4);
    EXPECT_EQ(combat->currentIndex(), 0);
    EXPECT_EQ(phase->palette().color(QPalette::Base), plain);

    sent.clear();
    find<QAbstractButton>("cmdNextPhase")->click();
    find<QAbstractButton>("cmdEndOfTurn")->click();
    // The phase message after phase 4 carries 0, so the phases wrap round. The messages of both
    // clicks are compared as one sequence.
    EXPECT_EQ(sent, (QStringList{"=PHASE;I=0", "=COMBAT;I=0", "=EoT;eot=1"}));
}

TEST_F(PlayerControlsWindow, NameDoubleClickAndMiddleClickOnTheSeatArea)
{
    QTest::mouseDClick(child(1, core::SeatChild::lblPlayerName), Qt::LeftButton);
    // The double click may send other messages too, so the test asks just that this one is among
    // them and prints the list on failure.
    EXPECT_TRUE(sent.contains(QStringLiteral("=SETACTIVEPLAYER;I=1"))) << sent.join(u'|').toStdString();

    sent.clear();
    QTest::mousePress(area(1), Qt::MiddleButton, {}, QPoint(200, 60));
    EXPECT_TRUE(sent.isEmpty()) << "targeting needs feature 5";
    // The same press is made before and after the flag is set, so the flag alone makes the
    // difference.
    m.flags.set(5, true);
    QTest::mousePress(area(1), Qt::MiddleButton, {}, QPoint(200, 60));
    QTest::mousePress(child(1, core::SeatChild::lblPlayerBack), Qt::MiddleButton);
    EXPECT_EQ(sent, (QStringList{"=TARGETPLAYER;I=1", "=TARGETPLAYER;I=1"}));
}

// One green card is enough to show both outcomes: a colour with a card gets an entry of title and
// set, and a colour without one gets a disabled submenu.
TEST_F(PlayerControlsWindow, TokenMenusFilledFromTheTokenCards)
{
    foundation::CardInfo wolf;
    wolf.CardID = 900;
    wolf.CardTitle = QStringLiteral("Wolf");
    wolf.CardSetName = QStringLiteral("Core");
    wolf.ColorCode = QStringLiteral("G");
    QMenu* tokens = m.window.parts().playCards()->tokenMenu();
    m.window.parts().playerControls()->fillTokenMenus(tokens, {&wolf});
    auto* green = tokens->findChild<QMenu*>(QStringLiteral("mnuFormTokenGreen"));
    auto* black = tokens->findChild<QMenu*>(QStringLiteral("mnuFormTokenBlack"));
    ASSERT_TRUE(green && black);
    ASSERT_EQ(green->actions().size(), 1);
    EXPECT_EQ(green->actions()[0]->text(), QStringLiteral("Wolf [Core]"));
    EXPECT_EQ(green->actions()[0]->objectName(), QStringLiteral("mnuFormTokenCardGreen"));
    // The empty submenu still holds an action, but a hidden one, so reading index 0 is valid here.
    EXPECT_FALSE(black->actions()[0]->isVisible());
    EXPECT_FALSE(black->menuAction()->isEnabled());
}
