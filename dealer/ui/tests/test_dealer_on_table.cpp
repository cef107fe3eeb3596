// The dealer panel on a table window of one machine with the real dealer: what its mouse, its menus
// and drops on it hand to the dispatcher, how it follows MOVEDEALER, and what LOCK may lock.
#include "table/tests/WindowMachine.h"

#include "dealer/messages/DealerEngine.h"
#include "dealer/panel/PanelLayout.h"
#include "dealer/ui/DealerOnTable.h"
#include "dealer/ui/Lockable.h"
#include "dealer/ui/TableDealerWindows.h"

#include "table/GameMenu.h"
#include "table/cards/TableDrops.h"

#include "session/model/Card.h"

#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;

namespace {

// Only notes the lock and never disables itself, so a test can tell a call of FLock() from a plain
// setEnabled(false).
struct LockableWindow final : QWidget, dealer::ui::Lockable {
    bool isLocked = false;
    void FLock() override { isLocked = true; }
    void FUnlock() override { isLocked = false; }
    bool locked() const override { return isLocked; }
};

// Hal at seat 0 of a shown table window; the dealer's deck 1 holds two cards and is drawn by seat
// 0, the panel shows three decks and the states Start and Pass, and Hal starts the game.
struct DealerOnTableTest : ::testing::Test {
    // The fixture's members include a window, and they are constructed before SetUp() runs. The
    // application must therefore exist at suite level.
    static void SetUpTestSuite() { tests::ensureApp(); }

    void SetUp() override
    {
        m.recordSent(sent);
        m.window.showAndFinishStartup();
        // The reset comes first, so that the values below are laid over a known state and not
        // wiped by it.
        engine.DealerReset();
        dealer::DealerState& s = engine.state();
        for (qint32 n : {1, 2}) {
            auto c = std::make_shared<session::model::Card>(1000 + n, n, qint16(-1));
            // The table's card list and the deck share one card object.
            m.table.Cards.Add(c);
            s.dealerDeck(1)->AddCard(c);
        }
        // Seat 0 is Hal's, so he may draw; the automation test sets 2 here to take that right
        // away.
        s.dealerDeck(1)->DrawTo = 0;
        s.panel.decks[1] = {QStringLiteral("Stock"), 2, 0};
        s.dealerDeck(1)->ControlTo = 2;
        s.GameInfo.insert(QStringLiteral("GAMESTARTER"), QStringLiteral("PLAYER:Hal:0"));
        s.panel.stateMenu.clear();
        s.panel.addStateEntry(QStringLiteral("Start"), QStringLiteral("START:32"));
        // The first argument is the menu text. Choosing the entry sends the word before the colon
        // of the second: "Pass" gives STATE=PASS.
        s.panel.addStateEntry(QStringLiteral("Pass"), QStringLiteral("PASS:128"));
        s.panel.visible = true;
        s.panel.decksShown = 3;
        s.panel.left = 6000;
        s.panel.top = 1500;
        onTable = std::make_unique<dealer::ui::DealerOnTable>(
            dealer::ui::DealerTableParts{m.window,
                                         m.stack.core,
                                         engine.state(),
                                         [this] { return games.path(); },
                                         {},
                                         [this](const QString& line) { logLines.append(line); }});
        // The engine gets plain pointers to the panel and the windows, which TearDown() has to
        // take back.
        engine.attach(onTable.get(), &windows);
        // The panel's state was written directly, past the engine, so the widget has to be told by
        // hand.
        onTable->panelChanged();
        onTable->menus().popupHook = [this](QMenu* menu, QPoint) { popped = menu; };
        // Messages sent during the setup do not count; each test starts with an empty list.
        sent.clear();
    }
    // Members are destroyed in reverse order, so onTable and windows go before the engine. Without
    // this the engine would outlive the objects it points to.
    void TearDown() override { engine.attach(nullptr, nullptr); }

    dealer::ui::DealerPanel& panel() { return onTable->panel(); }
    // Drag enter and drop of a recorded session on the panel at a point of its own.
    void dropOnPanel(const core::DragSession& s, QPoint at)
    {
        cards::TableDrops& drops = *m.window.parts().tableDrops();
        // Both events only point to the mime data, so it must live until the drop has been
        // handled.
        std::unique_ptr<QMimeData> data(cards::TableDrops::mimeData(drops.record(s)));
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel(), &enter);
        QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel(), &drop);
    }

    // Declared before the window machine, which takes its address.
    dealer::DealerEngine engine;
    tests::WindowMachine m{QStringLiteral("Hal"), QSize(1024, 768), 1024, nullptr, &engine};
    QStringList logLines;
    dealer::ui::TableDealerWindows windows{[this](const QString& line) { logLines.append(line); }};
    std::unique_ptr<dealer::ui::DealerOnTable> onTable;
    QTemporaryDir games;
    QStringList sent;
    QMenu* popped = nullptr;
};

} // namespace

TEST_F(DealerOnTableTest, PanelShowsTheModel)
{
    EXPECT_EQ(panel().objectName(), QStringLiteral("CDealer"));
    EXPECT_TRUE(panel().isVisible());
    // The model's 6000 and 1500 become pixels at 15 to one: 6000 / 15 = 400 and 1500 / 15 = 100.
    EXPECT_EQ(panel().geometry(), QRect(400, 100, 159, 259)) << "three decks: the row of decks 2-3";
    EXPECT_TRUE(panel().deckImage(2)->isVisible());
    // Decks count from 0, so the three shown are 0, 1 and 2. Deck 3 stays hidden although its row
    // is part of the panel's height.
    EXPECT_FALSE(panel().deckImage(3)->isVisible());
    EXPECT_EQ(panel().deckImage(1)->property("shows").toString(), QStringLiteral("back")) << "seen by nobody";
    EXPECT_EQ(panel().deckLabel(1)->text(), QStringLiteral("Stock 2"));
}

TEST_F(DealerOnTableTest, DoubleClickDrawsUnlessTheDealerIsLocked)
{
    QTest::mouseDClick(panel().deckImage(1), Qt::LeftButton);
    // F=1 names the deck that was double-clicked, and SP=0 is Hal's seat.
    EXPECT_EQ(sent, QStringList{QStringLiteral("=DEALER;SP=0;DC=M;F=1;T=HAND;P=0;S=1")});
    sent.clear();
    // The lock silences both the double-click and the right click on a deck's picture.
    engine.state().LockDealer = true;
    QTest::mouseDClick(panel().deckImage(1), Qt::LeftButton);
    QTest::mouseClick(panel().deckImage(1), Qt::RightButton);
    EXPECT_TRUE(sent.isEmpty());
    // The background's dealer menu still opens.
    QTest::mouseClick(&panel(), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(popped, onTable->menus().dealerMenu());
}

TEST_F(DealerOnTableTest, BackgroundMenuHoldsDealAndTheStates)
{
    QTest::mouseClick(&panel(), Qt::RightButton, {}, QPoint(2, 2));
    ASSERT_EQ(popped, onTable->menus().dealerMenu());
    QStringList shown;
    QAction* pass = nullptr;
    // Hidden entries stay in the menu, so only visible ones are compared with the expected list.
    for (QAction* a : popped->actions()) {
        if (a->isVisible())
            shown << a->objectName() + QLatin1Char(':') + a->text();
        if (a->text() == u"Pass")
            pass = a;
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("mnuDealerDeal:Deal"), QStringLiteral("mnuDealerState:Start"),
                                  QStringLiteral("mnuDealerState:Pass")}));
    ASSERT_NE(pass, nullptr);
    pass->trigger();
    EXPECT_EQ(sent, QStringList{QStringLiteral("=DEALER;SP=0;DC=SETSTATE;STATE=PASS")});
}

TEST_F(DealerOnTableTest, PileDroppedOnADeckGoesIntoIt)
{
    core::DragSession library;
    library.kind = core::DragKind::Pile;
    library.index = 0;
    library.zoneWord = QStringLiteral("LIBRARY");
    dropOnPanel(library, panel().deckImage(2)->geometry().center());
    // T=2 is the deck found under the drop point, and F=LIBRARY is the zone word of the drag.
    EXPECT_EQ(sent, QStringList{QStringLiteral("=DEALER;SP=0;DC=M;F=LIBRARY;T=2;P=0;S=0;B=0")});
    sent.clear();
    // Over deck 2's label, between the pictures of decks 0 and 2.
    dropOnPanel(library, QPoint(20, 146));
    EXPECT_TRUE(sent.isEmpty());
    // A file from the desktop is no drag of the table.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(games.filePath(QStringLiteral("x.txt")))});
    // Sent without a drag enter, so the drop handler itself has to turn the file down. The file
    // need not exist, as only its URL is carried.
    QDropEvent drop(QPointF(panel().deckImage(2)->geometry().center()), Qt::CopyAction, &files, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(&panel(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(sent.isEmpty());
}

// The automation's drop reaches the panel's sources and the panel as a target, pressed and moved
// as the mouse would.
TEST_F(DealerOnTableTest, AutomationDropsFromAndOntoThePanel)
{
    cards::TableDrops& drops = *m.window.parts().tableDrops();
    const QPoint deck2 = panel().deckImage(2)->geometry().center();
    // The command takes the drop point as "x,y" in the panel's own coordinates.
    const QString at = QStringLiteral("%1,%2").arg(deck2.x()).arg(deck2.y());
    QJsonObject r = drops.command(
        {QStringLiteral("dealer:1"), QStringLiteral("dealerpanel"), at, QStringLiteral("--mods"), QStringLiteral("1")});
    // With --mods 1 the message ends in B=1, where the plain drop of a pile in the test above ends
    // in B=0.
    EXPECT_EQ(r.value("messages").toArray(), QJsonArray{QStringLiteral("=DEALER;SP=0;DC=M;F=1;T=2;P=0;S=1;B=1")});
    // The panel is the source here: dropped on the background it moves, so the message is a
    // MOVEDEALER. Only its start is compared.
    r = drops.command({QStringLiteral("dealerpanel"), QStringLiteral("background"), QStringLiteral("100,50")});
    ASSERT_EQ(r.value("messages").toArray().size(), 1) << QJsonDocument(r).toJson().constData();
    EXPECT_TRUE(r.value("messages").toArray().at(0).toString().startsWith(QStringLiteral("=MOVEDEALER;")));
    // With three decks shown, deck 4 has no visible picture to drag.
    r = drops.command({QStringLiteral("dealer:4"), QStringLiteral("dealerpanel"), at});
    EXPECT_FALSE(r.value("ok").toBool()) << "a hidden deck is no source";
    // Deck 1 now belongs to seat 2, while Hal sits at seat 0.
    engine.state().dealerDeck(1)->DrawTo = 2;
    r = drops.command({QStringLiteral("dealer:1"), QStringLiteral("dealerpanel"), at});
    EXPECT_FALSE(r.value("ok").toBool()) << "a deck the seat may not draw from is not dragged";
}

TEST_F(DealerOnTableTest, MoveDealerPlacesTheWidgetAsTheModel)
{
    m.execute(QStringLiteral("=MOVEDEALER;X=5000;Y=1200"));
    const dealer::DealerPanelModel& p = engine.state().panel;
    EXPECT_EQ(QPoint(p.left, p.top), QPoint(5000, 1200));
    // The expected geometry comes from the layout functions, so it follows a change in them; the
    // fixed point at the end pins the scale.
    const QSize size = dealer::panel::panelSize(p, engine.state().seatCount());
    EXPECT_EQ(panel().geometry(), dealer::panel::toPixels(QRect(QPoint(p.left, p.top), size), 1.0));
    // 5000 / 15 is 333.3, which gives 333, and 1200 / 15 is 80.
    EXPECT_EQ(panel().geometry().topLeft(), QPoint(333, 80));
}

TEST_F(DealerOnTableTest, LockNeverReachesTheTableWindow)
{
    // Neither window is shown. The lookup still finds them, because Qt lists hidden top-level
    // widgets too.
    LockableWindow editor;
    editor.setObjectName(QStringLiteral("frmDraftEditor"));
    QWidget other;
    other.setObjectName(QStringLiteral("frmOther"));
    // The steps build on each other, so a row gives the state after all rows before it. Step 3
    // disables frmOther, which is still disabled in step 4 and enabled again by step 5, while the
    // editor locked in step 4 stays locked.
    const struct {
        const char* message;
        bool tableEnabled, otherEnabled, editorLocked;
    } steps[] = {
        {"=DEALER;SP=-1;DC=LOCK;T=frmMain", true, true, false},
        {"=DEALER;SP=-1;DC=LOCK;T=FRMMAIN", true, true, false},
        {"=DEALER;SP=-1;DC=LOCK;T=FRMOTHER", true, false, false},
        {"=DEALER;SP=-1;DC=LOCK;T=frmDraftEditor", true, false, true},
        {"=DEALER;SP=-1;DC=UNLOCK;T=frmOther", true, true, true},
    };
    for (const auto& s : steps) {
        m.execute(QString::fromLatin1(s.message));
        EXPECT_EQ(m.window.isEnabled(), s.tableEnabled) << s.message;
        EXPECT_EQ(other.isEnabled(), s.otherEnabled) << s.message;
        EXPECT_EQ(editor.isLocked, s.editorLocked) << s.message;
        // A Lockable window is left enabled even while it is locked.
        EXPECT_TRUE(editor.isEnabled()) << s.message;
    }
    // One log line for each of the two spellings of the table window's name.
    EXPECT_EQ(logLines.filter(QStringLiteral("table window")).size(), 2);
    // The editor is still locked from step 4, so enableAll() has one window of each kind to
    // release.
    windows.lock(QStringLiteral("frmOther"));
    windows.enableAll();
    EXPECT_TRUE(other.isEnabled());
    EXPECT_FALSE(editor.isLocked);
}

TEST_F(DealerOnTableTest, GamesEntriesSendLoadGameOrLogAVanishedFile)
{
    QFile f(games.filePath(QStringLiteral("Duel.Game")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GAME: Duel\r\n");
    // Closing writes the text out before fillGames() reads the folder.
    f.close();
    onTable->menus().fillGames();
    QAction* entry = m.window.gameMenu().findChild<QAction*>(QStringLiteral("mnuMainDealerGames"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Duel"));
    // Path and number are joined by a tab. The 12 equals the length of the line written above: ten
    // characters and the two of its line end.
    EXPECT_EQ(entry->data().toString(), f.fileName() + QStringLiteral("\t12"));
    // Removed only after the menu was filled, so the entry is still there but its file is gone.
    ASSERT_TRUE(QFile::remove(f.fileName()));
    entry->trigger();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(logLines.filter(QStringLiteral("Duel.Game")).size(), 1);
}
