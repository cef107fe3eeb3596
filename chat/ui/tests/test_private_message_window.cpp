// The query and server-messages window offscreen, in the main window, over a real chat core whose
// network is a fake server on loopback: typed lines and pastes on the wire, the input line's keys,
// the size snap, minimising, the server tab and the spectator start.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/tests/test_irc_support.h"
#include "chat/theme/ChatTheme.h"
#include "chat/ui/ChatInputLine.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/tests/MainWindowBench.h"
#include "chat/ui/PrivateMessageLayout.h"
#include "chat/ui/PrivateMessageWindow.h"
#include "chat/ui/main/MainWindow.h"
#include "foundation/Texts.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/tests/GuiTestApp.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

using testing::FakeServer;
using testing::waitUntil;

// Sets an environment variable for one scope. The destructor removes it and does not bring back an
// earlier value. Only the pointer to the name is kept, so the name has to outlive the guard, as a
// string literal does.
struct EnvGuard {
    EnvGuard(const char* name, const QByteArray& value)
        : name(name)
    {
        qputenv(name, value);
    }
    ~EnvGuard() { qunsetenv(name); }
    const char* name;
};

struct PrivateWindowTest : testing::MainWindowBench {
    PrivateWindowTest()
        : MainWindowBench(QStringLiteral("alice"))
    {
        show();
    }

    void login()
    {
        core->fileConnectNetwork_Click(0);
        ASSERT_TRUE(fake.waitFor("USER "));
        fake.send(":127.0.0.1 001 alice :Welcome alice!a@localhost\r\n");
        ASSERT_TRUE(waitUntil([&] { return ctx.networks.at(0)->connected(); }));
        fake.received.clear();
        fake.pieces.clear();
    }
    // Gives null for a window of another class too, because of the cast.
    PrivateMessageWindow* window(const QString& channel) const
    {
        return qobject_cast<PrivateMessageWindow*>(main->area().chatWindow(core->findWindow(0, channel)));
    }
    // Opens the query and makes it the active window. The EXPECT does not stop the test, so
    // callers check the result for null.
    PrivateMessageWindow* query(const QString& nick)
    {
        core->windows().openQuery(0, nick, Qt::CaseInsensitive);
        PrivateMessageWindow* w = window(nick);
        EXPECT_TRUE(w);
        if (w)
            main->area().activate(w);
        return w;
    }
    QString shown(ChatWindow* w) const
    {
        // Text may still be waiting to be put into the box; without the flush the last lines could
        // be missing from what is read.
        main->area().flushText();
        return w->txtIncoming->toPlainText();
    }
    // The wire lines received so far, with the time each one's piece arrived.
    QList<QPair<qint64, QByteArray>> wireLines() const
    {
        // Lines that came in one piece share its time: "A\r\nB\r\n" gives A and B with the same
        // stamp. The empty rest after the last line break is dropped, and so is each line's
        // carriage return.
        QList<QPair<qint64, QByteArray>> out;
        for (const auto& [at, piece] : fake.pieces)
            for (const QByteArray& line : piece.split('\n'))
                if (!line.isEmpty())
                    out.append({at, line.chopped(line.endsWith('\r') ? 1 : 0)});
        return out;
    }
    QList<QByteArray> linesOnly() const
    {
        QList<QByteArray> out;
        for (const auto& l : wireLines())
            out << l.second;
        return out;
    }
    // Takes the way Qt itself uses for a paste, unlike setPlainText, and leaves the system
    // clipboard alone.
    void paste(ChatInputLine* line, const QString& text)
    {
        QMimeData data;
        data.setText(text);
        line->insertFromMimeData(&data);
    }
};

// Two ways of pressing Enter are compared: in the input line it sends and leaves a line break
// behind, while from the text box above it sends and leaves the line empty.
TEST_F(PrivateWindowTest, QueryInputLineKeysAndTypedCommands)
{
    login();
    PrivateMessageWindow* bob = query(QStringLiteral("bob"));
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->objectName(), QStringLiteral("frmPrivateMessage"));
    EXPECT_EQ(bob->windowTitle(), QStringLiteral("Local: bob"));
    ChatInputLine* line = bob->txtOutgoing;
    line->setFocus();

    QTest::keyClicks(line, QStringLiteral("/join #x"));
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_TRUE(fake.waitFor("JOIN #x\r\n"));
    EXPECT_EQ(linesOnly(), QList<QByteArray>{"JOIN #x"});
    EXPECT_EQ(line->toPlainText(), QStringLiteral("\n")) << "Enter stays a line break";

    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(line->toPlainText(), QString());
    QTest::keyClicks(line, QStringLiteral("ab"));
    QTest::keyClick(line, Qt::Key_Left);
    QTest::keyClick(line, Qt::Key_B, Qt::AltModifier);
    // The cursor stood between the letters, so the bold code lands there. The literal is in two
    // parts because "\x02b" would be read as the single character 0x2b.
    EXPECT_EQ(line->toPlainText(), QStringLiteral("a\x02"
                                                  "b"));
    QTest::keyClick(line, Qt::Key_Escape);

    // The text cleared by Escape was never sent, so Up finds the command as the newest entry, and
    // Down from there leads back to an empty line.
    QTest::keyClick(line, Qt::Key_Up);
    EXPECT_EQ(line->toPlainText(), QStringLiteral("/join #x"));
    QTest::keyClick(line, Qt::Key_Down);
    EXPECT_EQ(line->toPlainText(), QString());

    // Tab leaves the input line; a character typed elsewhere in the window comes back to its end.
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_FALSE(line->hasFocus());
    for (const char c : {'h', 'i', '&', '('}) {
        // Each character moves the focus to the input line, so it has to be set back before the
        // next one.
        bob->txtIncoming->setFocus();
        QTest::keyClick(bob->txtIncoming, c);
    }
    EXPECT_EQ(line->toPlainText(), QStringLiteral("hi&("));
    EXPECT_TRUE(line->hasFocus());
    bob->txtIncoming->setFocus();
    QTest::keyClick(bob->txtIncoming, Qt::Key_Return);
    ASSERT_TRUE(fake.waitFor("PRIVMSG bob :hi&(\r\n"));
    EXPECT_TRUE(shown(bob).endsWith(QStringLiteral("<alice> hi&(")));
    EXPECT_EQ(line->toPlainText(), QString()) << "the window consumes its Enter";
}

// There is no login here, so the network is not connected. The line must leave the box, show the
// notice and stay reachable with Up, without a connection being opened.
TEST_F(PrivateWindowTest, NotConnectedTheLineStaysInTheHistoryOnly)
{
    PrivateMessageWindow* bob = query(QStringLiteral("bob"));
    ASSERT_TRUE(bob);
    bob->txtOutgoing->setPlainText(QStringLiteral("hi"));
    bob->txtOutgoing->sendNow();
    EXPECT_EQ(bob->txtOutgoing->toPlainText(), QString());
    EXPECT_TRUE(shown(bob).endsWith(QStringLiteral("*** You are Disconnected, Please connect or reconnect ***")));
    QTest::keyClick(bob->txtOutgoing, Qt::Key_Up);
    EXPECT_EQ(bob->txtOutgoing->toPlainText(), QStringLiteral("hi"));
    EXPECT_EQ(fake.accepted, 0);
}

// Each pasted line goes out as a message of its own with a pause between them, and a line that
// looks like a command stays plain text.
TEST_F(PrivateWindowTest, PastedLinesLeaveOneByOneAndNoneBecomesACommand)
{
    login();
    PrivateMessageWindow* bob = query(QStringLiteral("bob"));
    ASSERT_TRUE(bob);
    paste(bob->txtOutgoing, QStringLiteral("one\ntwo\nthree"));
    bob->txtOutgoing->sendNow();
    ASSERT_TRUE(fake.waitFor("PRIVMSG bob :three\r\n"));
    const auto lines = wireLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(linesOnly(), (QList<QByteArray>{"PRIVMSG bob :one", "PRIVMSG bob :two", "PRIVMSG bob :three"}));
    // The gap holds between the sends. The fake reads on the test's own event loop, so an arrival
    // it notes late makes the next gap look shorter by as much: a loaded machine costs some ms.
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i].first - lines[i - 1].first, 70) << i;
    // Two gaps lie between the first and the last line. A late reading of the middle one shortens
    // one gap and lengthens the other but leaves this sum alone, so the bound can be tighter than
    // twice 70.
    EXPECT_GE(lines.last().first - lines.first().first, 170);

    fake.received.clear();
    fake.pieces.clear();
    paste(bob->txtOutgoing, QStringLiteral("hi\nQUIT :x"));
    bob->txtOutgoing->sendNow();
    ASSERT_TRUE(fake.waitFor("PRIVMSG bob :QUIT :x\r\n"));
    // Gives a stray extra line time to arrive before the exact comparison.
    QTest::qWait(150);
    EXPECT_EQ(fake.received, QByteArray("PRIVMSG bob :hi\r\nPRIVMSG bob :QUIT :x\r\n"));
}

// The server window is still found under the channel SERVERMESSAGES, while its tab and title show
// the host.
TEST_F(PrivateWindowTest, SnapMinimiseAndTheServerTab)
{
    login();
    fake.send(":127.0.0.1 NOTICE alice :hello\r\n");
    PrivateMessageWindow* server = nullptr;
    // The lambda stores the window as it polls, so server is set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (server = window(QStringLiteral("SERVERMESSAGES"))) != nullptr; }));
    QTabBar* tabs = main->area().tabs();
    EXPECT_EQ(tabs->tabText(main->area().tabOf(server)), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(server->windowTitle(), QStringLiteral("Local: 127.0.0.1"));

    PrivateMessageWindow* bob = query(QStringLiteral("bob"));
    ASSERT_TRUE(bob);
    auto* sub = qobject_cast<QMdiSubWindow*>(bob->parentWidget());
    ASSERT_TRUE(sub);
    sub->resize(100, 300);
    // Each side snaps by itself: here the width is too small and the height stays 300, below it is
    // the other way round.
    EXPECT_EQ(sub->size(), QSize(lookfeel::twips(4200), 300));
    sub->resize(400, 50);
    EXPECT_EQ(sub->size(), QSize(400, lookfeel::twips(2000)));
    // The boxes follow the window's inner size.
    const PrivateMessageRects r = privateMessageLayout(bob->size(), bob->txtOutgoing->height());
    // The expected boxes come from the layout function, so this checks that the window applies it
    // after the resizes, not the sums in it.
    EXPECT_EQ(bob->txtIncoming->geometry(), r.incoming);
    EXPECT_EQ(bob->txtOutgoing->geometry(), r.outgoing);

    sub->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return !sub->isVisible(); }, 1000));
    const int tab = main->area().tabOf(bob);
    ASSERT_GE(tab, 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_FALSE(sub->isMinimized());
}

// The maximised state belongs to whichever child is active and is passed on at each change, by
// opening a window, by activate and by a click on a tab. In the middle step the normal state is
// handed over in the same way.
TEST_F(PrivateWindowTest, AnActivatedWindowTakesTheStateOfTheOneActiveBefore)
{
    PrivateMessageWindow* bob = query(QStringLiteral("bob"));
    ASSERT_TRUE(bob);
    auto* bobSub = qobject_cast<QMdiSubWindow*>(bob->parentWidget());
    bobSub->showMaximized();
    // A new window opened while a maximised one is active comes maximised.
    PrivateMessageWindow* carol = query(QStringLiteral("carol"));
    ASSERT_TRUE(carol);
    auto* carolSub = qobject_cast<QMdiSubWindow*>(carol->parentWidget());
    EXPECT_TRUE(carolSub->isMaximized());
    // Normal again, it hands its normal state to the maximised window it activates.
    carolSub->showNormal();
    ASSERT_FALSE(carolSub->isMaximized());
    main->area().activate(bob);
    EXPECT_EQ(main->area().activeChatWindow(), bob);
    EXPECT_FALSE(bobSub->isMaximized());
    EXPECT_TRUE(bobSub->isVisible());
    // Through its tab the same.
    bobSub->showMaximized();
    QTabBar* tabs = main->area().tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(main->area().tabOf(carol)).center());
    EXPECT_EQ(main->area().activeChatWindow(), carol);
    EXPECT_TRUE(carolSub->isMaximized());
}

// A stub takes the place of the main program and writes its arguments to the file named in
// TAVIK_STUB_LOG, which the test then reads.
TEST_F(PrivateWindowTest, SpectatorStartRunsTheMainProgram)
{
    login();
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("stub.log"));
    const EnvGuard stubLog("TAVIK_STUB_LOG", log.toUtf8());
    PrivateMessageWindow* bob = query(QStringLiteral("bob"));
    ASSERT_TRUE(bob);
    {
        // Lives in its own block so that the variable is removed before the second guard sets the
        // same name to a path that does not exist.
        const EnvGuard program("TAVIK_MAIN_PROGRAM", (TAVIK_SOURCE_DIR + QStringLiteral("/tests/tools/tavik-stub")).toUtf8());
        // Nothing stands between the two colons, so the port becomes 1001, and the 1024 after them
        // is the resolution.
        bob->txtOutgoing->setPlainText(QStringLiteral("/TJ 10.0.0.5::1024"));
        bob->txtOutgoing->sendNow();
        QStringList args;
        // The stub runs as a separate process, so the log is read anew on each try until "--"
        // shows that the arguments before it are complete. A file that is not there yet counts as
        // an empty list.
        waitUntil([&] {
            QFile f(log);
            args =
                f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')) : QStringList();
            return args.contains(QStringLiteral("--"));
        });
        EXPECT_EQ(args.mid(0, args.indexOf(QStringLiteral("--"))),
                  (QStringList{"-RES", "1024", "-Connect", "10.0.0.5:1001", "-Spectate"}));
        EXPECT_TRUE(shown(bob).contains(
            QStringLiteral("*** You are Connecting to 10.0.0.5:1001 at Resolution 1024 as a Spectator")));
    }
    const EnvGuard missing("TAVIK_MAIN_PROGRAM", dir.filePath(QStringLiteral("none")).toUtf8());
    bob->txtOutgoing->setPlainText(QStringLiteral("/TJ 10.0.0.5"));
    bob->txtOutgoing->sendNow();
    // The line waits for the gap after the last one.
    EXPECT_TRUE(waitUntil([&] { return shown(bob).endsWith(QStringLiteral("*** TAVIK IS NOT INSTALLED!")); }));
    EXPECT_TRUE(fake.received.isEmpty()) << "a spectator start sends nothing";
}

} // namespace
} // namespace tavik::chat
