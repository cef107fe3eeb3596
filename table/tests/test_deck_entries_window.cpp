// The player menu's deck entries in the table window: the load entry opens the deck chooser for
// the local seat, the legality entry checks the menu's seat, the unload question's buttons decide
// what is sent, and a load without a card database sends nothing.

#include "WindowMachine.h"

#include "table/PlayerMenu.h"
#include "table/SeatArea.h"

#include "foundation/DeckSelection.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;

namespace {

struct DeckEntriesWindow : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }

    tests::WindowMachine m{QStringLiteral("Alice")};
    QStringList sent;
    foundation::DeckSelection& selection = m.side.selection;
    QList<int> choosers;
    QList<qint16> checked;

    void SetUp() override
    {
        m.recordSent(sent);
        m.window.showAndFinishStartup();
        m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=x1;COLOR=255;WIDTH=15360;HEIGHT=11520;PICW=7710"));
        m.side.chooser = [this](int seat) { choosers.append(seat); };
        m.side.legality = [this](qint16 seat) { checked.append(seat); };
        m.window.parts().playerMenu()->setPopupHook([](QMenu*, QPoint) {});
        sent.clear();
    }
    // Opens the player menu on a seat's name and runs an entry.
    void run(qint16 seat, const char* entry)
    {
        QTest::mousePress(m.window.seats().seat(seat)->name(), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
        QAction* a = m.window.parts().playerMenu()->menu()->findChild<QAction*>(QLatin1String(entry));
        ASSERT_TRUE(a) << entry;
        ASSERT_TRUE(a->isEnabled()) << entry;
        a->trigger();
    }
    QMessageBox* question() const
    {
        for (QMessageBox* b : m.window.findChildren<QMessageBox*>(QStringLiteral("unloadQuestion")))
            if (b->isVisible())
                return b;
        return nullptr;
    }
};

} // namespace

TEST_F(DeckEntriesWindow, LoadOpensTheChooserForTheLocalSeatAndLegalityChecksTheMenusSeat)
{
    run(0, "mnuPlayerLoadDeck");
    EXPECT_EQ(choosers, QList<int>{0});
    run(1, "mnuPlayerCheckLegality");
    EXPECT_EQ(checked, QList<qint16>{1});
    // Without a card database a chosen deck loads nothing.
    selection.SelectedDeckID = 7;
    m.window.decks().playerLoadDeck(0);
    EXPECT_TRUE(sent.isEmpty()) << sent.join(u'\n').toStdString();
}

TEST_F(DeckEntriesWindow, UnloadQuestionButtons)
{
    m.flags.set(11, true);
    run(0, "mnuPlayerUnloadDeck");
    QMessageBox* box = question();
    ASSERT_TRUE(box);
    box->button(QMessageBox::Cancel)->click();
    EXPECT_TRUE(sent.isEmpty());

    run(0, "mnuPlayerUnloadDeck");
    box = question();
    ASSERT_TRUE(box);
    box->button(QMessageBox::No)->click();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("=UNLOADDECK;I=0"), QStringLiteral("=H;T=Alice Unloaded a deck")}));
}
