// Closing the table window over a real session: the held seat given up, kept or left alone as
// the user or DisconnectSetting says, the server files and the placement, the restart; and
// minimising into the tray and back.
#include "table/GameMenu.h"
#include "table/SeatArea.h"
#include "table/tests/WindowMachine.h"

#include "session/net/ServerInfoFile.h"

#include "foundation/startup/AppSettings.h"
#include "lookfeel/widgets/TrayIcon.h"

#include <QAction>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tavik;
using namespace tavik::table;

namespace {

struct ClosingWindow : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }
};

// A hosts, B joins and holds seat 1; B counts its closings.
struct Table {
    tests::WindowMachine a{QStringLiteral("Alice")};
    tests::WindowMachine b{QStringLiteral("Bob")};
    int bClosed = 0;

    bool seat()
    {
        a.window.showAndFinishStartup();
        b.window.showAndFinishStartup();
        b.side.closed = [this] { ++bClosed; };
        return a.control.startHosting() && b.joinHost(a.control.listeningPort())
            && session::tests::waitUntil([&] { return a.table.Player(1) != nullptr; }) && b.table.LocalSeat == 1;
    }
};

} // namespace

TEST_F(ClosingWindow, APlayerSeatIsGivenUpOrKeptAsTheAnswerOrTheSettingSays)
{
    const struct {
        const char* what;
        int setting;
        const char* answer; // to the question; null: none may be asked
        bool kept;
    } cases[] = {
        {"3 gives up without asking", 3, nullptr, false},
        {"5 keeps without asking", 5, nullptr, true},
        {"asked, yes gives up", 4, "Yes", false},
        {"asked, no keeps", 4, "No", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        ASSERT_TRUE(t.seat());
        t.b.control.settings.disconnectSetting = c.setting;
        t.b.window.close();
        if (c.answer) {
            ASSERT_TRUE(t.b.program.prompts.hasOpenQuestions());
            EXPECT_TRUE(t.b.program.prompts.answerOldest(QString::fromLatin1(c.answer)));
        } else {
            EXPECT_FALSE(t.b.program.prompts.hasOpenQuestions());
        }
        ASSERT_TRUE(session::tests::waitUntil([&] { return t.bClosed == 1; }, 8000));
        EXPECT_FALSE(t.b.control.connecting());
        EXPECT_FALSE(t.b.window.isVisible());
        EXPECT_TRUE(t.b.program.logText().contains(QStringLiteral("Program Closes: ")));
        if (c.kept) {
            // The host keeps the seat for a reconnection.
            EXPECT_TRUE(session::tests::waitUntil([&] {
                return t.a.window.seats().seat(1)->name()->text() == QLatin1String("Bob (disconnected)");
            }));
            EXPECT_NE(t.a.table.Player(1), nullptr);
        } else {
            // The player seat was unloaded on the host before the connection closed.
            EXPECT_TRUE(session::tests::waitUntil([&] { return t.a.table.Player(1) == nullptr; }));
        }
        session::tests::settle(100);
        EXPECT_EQ(t.bClosed, 1);
    }
}

TEST_F(ClosingWindow, CancelKeepsWindowConnectionAndSeatAndASpectatorIsNeverAsked)
{
    Table t;
    ASSERT_TRUE(t.seat());
    t.b.window.close();
    ASSERT_TRUE(t.b.program.prompts.hasOpenQuestions());
    // A second close while the question is open changes nothing.
    t.b.window.close();
    EXPECT_TRUE(t.b.program.prompts.answerOldest(QStringLiteral("Cancel")));
    session::tests::settle(100);
    EXPECT_EQ(t.bClosed, 0);
    EXPECT_TRUE(t.b.window.isVisible());
    EXPECT_TRUE(t.b.window.services().isConnectedClient());
    EXPECT_NE(t.a.table.Player(1), nullptr);
    EXPECT_FALSE(t.b.program.logText().contains(QStringLiteral("Program Closes: ")));

    // As a spectator B is not asked and leaves its spectator seat behind with the connection.
    t.b.control.becomeSpectator(1);
    ASSERT_TRUE(session::tests::waitUntil([&] { return t.b.table.LocalSpectatorSeat >= 0; }));
    t.b.window.close();
    EXPECT_FALSE(t.b.program.prompts.hasOpenQuestions());
    EXPECT_EQ(t.bClosed, 1);
    EXPECT_FALSE(t.b.window.services().isConnectedClient());
}

TEST_F(ClosingWindow, AHostDeletesItsServerFilesSavesThePlacementAndRestartsOnRequest)
{
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.window.showAndFinishStartup();
    ASSERT_TRUE(m.control.startHosting());
    const quint16 port = m.control.listeningPort();
    const QString folder = m.program.dir.path();
    for (const bool refresh : {false, true}) {
        QFile f(session::net::ServerInfoFile::path(folder, port, refresh));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\r\n");
    }
    QStringList started;
    m.side.start = [&started](const QString& kept, const QString& in) {
        started << kept << in;
        return true;
    };
    int closed = 0;
    m.side.closed = [&closed] { ++closed; };

    m.window.closing().closeProgram(true);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(m.control.hosting());
    EXPECT_FALSE(QFile::exists(session::net::ServerInfoFile::path(folder, port, false)));
    EXPECT_FALSE(QFile::exists(session::net::ServerInfoFile::path(folder, port, true)));
    EXPECT_EQ(m.program.regKeys.get(QStringLiteral("Position")), QStringLiteral("0;0;15360;11520"));
    EXPECT_EQ(started, (QStringList{QString(), m.program.folder.root()}));
}

TEST_F(ClosingWindow, MinimisingGoesIntoTheTrayOnlyWithATrayAndItsDoubleClickBringsTheModeBack)
{
    foundation::AppSettings settings;
    settings.MinimizeToTray = true;
    tests::WindowMachine m(QStringLiteral("Alice"), QSize(1024, 768), 1024, &settings);
    m.window.showAndFinishStartup();
    GameMenu& menu = m.window.gameMenu();
    QAction* minimise = menu.entry(QStringLiteral("mnuMainMinimize"));
    menu.modeEntry(4)->trigger();
    const QRect windowed = m.window.layout().outerGeometry();

    // No tray host: a normal minimise that the task bar can undo.
    m.side.tray = [] { return false; };
    minimise->trigger();
    EXPECT_TRUE(minimise->isChecked());
    EXPECT_TRUE(m.window.isMinimized());
    EXPECT_TRUE(m.window.isVisible());
    EXPECT_EQ(m.window.closing().trayIcon(), nullptr);
    m.window.showNormal();
    session::tests::settle(50);
    EXPECT_FALSE(minimise->isChecked());

    m.side.tray = [] { return true; };
    minimise->trigger();
    ASSERT_NE(m.window.closing().trayIcon(), nullptr);
    EXPECT_FALSE(m.window.isVisible());
    EXPECT_EQ(m.window.closing().trayIcon()->TrayToolTip(), m.window.windowTitle());

    // The right button's release pops up the GAME menu; the left double click restores windowed.
    m.window.closing().trayIcon()->callback(517);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    session::tests::settle(50);
    m.window.closing().trayIcon()->callback(515);
    session::tests::settle(50);
    EXPECT_TRUE(m.window.isVisible());
    EXPECT_FALSE(m.window.isMinimized());
    EXPECT_EQ(m.window.layout().mode(), 4);
    // The windowed placement (the offscreen frame may shift it by its border).
    const QRect back = m.window.layout().outerGeometry();
    EXPECT_LE((back.center() - windowed.center()).manhattanLength(), 4) << back.x() << "," << back.y();
    EXPECT_LE(std::abs(back.width() - windowed.width()) + std::abs(back.height() - windowed.height()), 8);
    EXPECT_FALSE(minimise->isChecked());
}
