// The table window's keys and its GAME menu over a real session: key releases anywhere in the
// window run what the key map gives, the chat input and auto-repeat keep them out, Alt+G pops
// the GAME menu up, which reads in its order with the states of the table.

#include "table/ChatLine.h"
#include "table/GameMenu.h"
#include "table/cards/PlayCards.h"
#include "table/tests/WindowMachine.h"

#include "session/model/Card.h"
#include "session/saved/SavedGameOps.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;

namespace {

struct GameMenuWindow : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }

    void SetUp() override
    {
        m.recordSent(sent);
        m.window.showAndFinishStartup();
        m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=x1;COLOR=65280;WIDTH=15360;HEIGHT=11520;PICW=7710"));
        m.side.popup = [this](QMenu* menu, QPoint) { popups.append(menu->objectName()); };
        for (const auto& [n, seat] : {std::pair{5, 0}, std::pair{7, 1}}) {
            auto c = std::make_shared<session::model::Card>(1000 + n, n, seat);
            m.table.Cards.Add(c);
            m.stack.core.PlayPush(c, 3000 * n, 3000, 0);
        }
        sent.clear();
    }
    void release(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyRelease(w, key, mods);
    }
    // The GAME menu's top entries as names, separators as "-".
    QStringList shownOrder() const
    {
        QStringList out;
        for (const QAction* a : m.window.gameMenu().actions()) {
            if (a->isVisible())
                out.append(a->isSeparator() ? QStringLiteral("-") : a->objectName());
        }
        return out;
    }

    tests::WindowMachine m{QStringLiteral("Alice")};
    QStringList sent;
    QStringList popups;
};

} // namespace

TEST_F(GameMenuWindow, KeyReleasesRunTheKeyMap)
{
    m.window.ui().hoverCard = 5;
    // A release on any widget of the window reaches the shortcuts, once.
    release(m.window.parts().playCards()->picture(5), Qt::Key_F9);
    EXPECT_EQ(sent, QStringList{QStringLiteral("=T;I=5")});
    sent.clear();
    release(&m.window, Qt::Key_Equal);
    EXPECT_EQ(sent, QStringList{QStringLiteral("=SETLIFE;I=0;VALUE=21")});
    sent.clear();
    release(&m.window, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    m.window.ui().hoverCard = 7;
    release(&m.window, Qt::Key_F3);
    EXPECT_TRUE(sent.isEmpty()) << sent.join(u'\n').toStdString();

    // An auto-repeated release is ignored.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&m.window, &repeat);
    EXPECT_TRUE(sent.isEmpty());

    // Keys typed into the chat input reach only the chat input.
    m.window.activateWindow();
    m.window.leftPanel().chatInput()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.window.chat().typing(); }, 2000));
    QTest::keyClick(m.window.leftPanel().chatInput(), Qt::Key_Plus, Qt::NoModifier);
    release(m.window.leftPanel().chatInput(), Qt::Key_Equal);
    EXPECT_TRUE(sent.filter(QStringLiteral("SETLIFE")).isEmpty()) << sent.join(u'\n').toStdString();
    EXPECT_EQ(m.window.leftPanel().chatInput()->text(), QStringLiteral("+"));
    m.window.leftPanel().chatInput()->clearFocus();

    // Alt+D presses the deck editor button.
    int editors = 0;
    m.side.deckEditor = [&editors](int) { ++editors; };
    release(&m.window, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(editors, 1);

    // Alt+G pops the GAME menu up; F2 puts the focus into the chat input.
    release(&m.window, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(popups, QStringList{QStringLiteral("mnuMain")});
    release(&m.window, Qt::Key_F2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.window.chat().typing(); }, 2000));
}

TEST_F(GameMenuWindow, TheMenuReadsInOrderWithTheStatesOfTheTable)
{
    m.window.keys().refreshGameMenu();
    EXPECT_EQ(shownOrder().join(u' '),
              QStringLiteral("mnuMainServe mnuMainServerOptions mnuMainServerStatus mnuMainStopServing - mnuMainConnect "
                             "mnuMainDisconnect - mnuMainSaveGame mnuMainLoadGame mnuMainAutosave - mnuMoreOptions "
                             "mnuCardOptions mnuMainDealer mnuDatabase - mnuMainChat - mnuMainFullscreen "
                             "mnuMainFullscreenTitlebar mnuMainFullscreenStartbar mnuMainWindowed mnuMainMinimize - "
                             "mnuMainAbout - mnuMainExit"));
    GameMenu& menu = m.window.gameMenu();
    EXPECT_FALSE(menu.entry(QStringLiteral("mnuMainStopServing"))->isEnabled()) << "alone";
    EXPECT_TRUE(menu.entry(QStringLiteral("mnuMainConnect"))->isEnabled());
    ASSERT_TRUE(m.control.startHosting());
    Q_EMIT menu.aboutToShow();
    EXPECT_TRUE(menu.entry(QStringLiteral("mnuMainStopServing"))->isEnabled()) << "hosting";
    EXPECT_FALSE(menu.entry(QStringLiteral("mnuMainConnect"))->isEnabled());
    // The debug entry stays hidden; choosing it turns the trace on.
    menu.entry(QStringLiteral("mnuMainDebug"))->trigger();
    EXPECT_TRUE(m.window.keys().debugTrace());
    EXPECT_FALSE(menu.entry(QStringLiteral("mnuMainDebug"))->isVisible());
    EXPECT_TRUE(menu.entry(QStringLiteral("mnuMainDebug"))->isChecked());
    // Exit closes the window.
    int closed = 0;
    m.side.closed = [&closed] { ++closed; };
    menu.exitEntry()->trigger();
    EXPECT_EQ(closed, 1);
}

// GAME > Save game as the table window shows it: the file dialog opens in "Saved Games" with the
// saved games' filter, and a name typed without an extension is saved as a .sav file there.
TEST_F(GameMenuWindow, SaveGameOpensInSavedGamesAndAddsTheExtension)
{
    session::saved::SavedGameOps::Hooks hooks;
    hooks.execute = [this](const QString& message, session::proto::Origin origin) { m.stack.execute(message, origin); };
    session::saved::SavedGameOps games{
        m.stack.core, m.program.folder,
        [this] { return session::saved::SaveOwner{QStringLiteral("1.3.533"), m.program.dir.path(), QStringLiteral("Alice")}; },
        hooks};
    games.Save(m.window.prompts(), QStringLiteral("Save game"));
    auto* dialog = m.window.findChild<QFileDialog*>(QStringLiteral("dlgSaveFile"));
    ASSERT_NE(dialog, nullptr);
    const QString folder = m.program.dir.filePath(QStringLiteral("Saved Games"));
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder).absolutePath());
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("*.sav")});
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral("game1"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/game1.sav")));
    EXPECT_FALSE(QFile::exists(m.program.dir.filePath(QStringLiteral("game1"))));
}
