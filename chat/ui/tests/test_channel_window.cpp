// The channel window offscreen, in the main window, over a real chat core whose network is a fake
// server on loopback: the nick list, its menu and what the items send, the query window of a
// double-click, nick completion, and the channel options request.
#include "chat/ChatContext.h"
#include "chat/channel/ChannelLayout.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/settings/ChatLists.h"
#include "chat/tests/test_irc_support.h"
#include "chat/theme/ChatTheme.h"
#include "chat/ui/ChannelWindow.h"
#include "chat/ui/ChatInputLine.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/tests/MainWindowBench.h"
#include "chat/ui/main/MainWindow.h"
#include "foundation/Texts.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/tests/GuiTestApp.h"

#include <QAction>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

using testing::FakeServer;
using testing::waitUntil;

// A test first calls joined(), then finds nick list rows by their displayed text, mode prefix
// included. Menu actions keep their state once the menu is hidden, so rightClick() comes first,
// then item() or trigger().
struct ChannelWindowTest : testing::MainWindowBench {
    ChannelWindowTest()
        : MainWindowBench(QStringLiteral("me"))
    {
        // The base constructor has already built the core and the main window; show() hands the
        // one to the other.
        core->senders().setGapMs(0);
        show();
    }

    // Logged in as "me" and joined to #c, an operator there beside bob, hal, carol and dave.
    ChannelWindow* joined()
    {
        core->fileConnectNetwork_Click(0);
        // The welcome goes out only after USER has come in, so the connection is up before the
        // server writes to it.
        EXPECT_TRUE(fake.waitFor("USER "));
        fake.send(":127.0.0.1 001 me :Welcome me!m@localhost\r\n"
                  ":me!m@x.y JOIN #c\r\n"
                  ":127.0.0.1 353 me = #c :@me!m@x.y dave!d@a.b.c +carol!c@a.b.c %hal!h@a.b.c @bob!b@a.b.c\r\n"
                  ":127.0.0.1 366 me #c :End of /NAMES list.\r\n");
        ChannelWindow* w = nullptr;
        // The order of the conditions matters: Joined is read through findWindow() without a null
        // check, so the window must be known to exist first. The count of 5 matches the five nicks
        // in the 353 line.
        EXPECT_TRUE(waitUntil([&] {
            w = window(QStringLiteral("#c"));
            return w && w->UserCount() == 5 && core->findWindow(0, QStringLiteral("#c"))->Joined;
        }));
        // Drops the login lines, so that a test can compare the whole of received with what it
        // caused itself. A failed wait above doesn't stop here and may return null, which is why
        // the tests assert the result.
        fake.received.clear();
        return w;
    }
    // Null when the channel's window is not a ChannelWindow; joined() polls it until one turns up.
    ChannelWindow* window(const QString& channel) const
    {
        return qobject_cast<ChannelWindow*>(main->area().chatWindow(core->findWindow(0, channel)));
    }
    // Row texts from top to bottom, as the list shows them.
    QStringList entries(ChannelWindow* w) const
    {
        QStringList out;
        for (int row = 0; row < w->UserCount(); ++row)
            out << w->lstNameList->model()->index(row, 0).data().toString();
        return out;
    }
    // The point is in viewport coordinates, which clicks sent to the list's viewport need. For a
    // missing entry the test is marked failed and the point is (0, 0).
    QPoint entryPoint(ChannelWindow* w, const QString& text) const
    {
        const QAbstractItemModel* m = w->lstNameList->model();
        for (int row = 0; row < m->rowCount(); ++row)
            if (m->index(row, 0).data().toString() == text)
                return w->lstNameList->visualRect(m->index(row, 0)).center();
        ADD_FAILURE() << "no entry " << text.toStdString();
        return {};
    }
    // A right click on the entry: true when the menu opened.
    bool rightClick(ChannelWindow* w, const QString& text)
    {
        // Hidden before the click, so that a visible menu afterwards can only come from this
        // click. Reading it straight away relies on the menu opening without blocking the click.
        QMenu* menu = main->menus().popup(QStringLiteral("MnuNameList"));
        menu->hide();
        QTest::mouseClick(w->lstNameList->viewport(), Qt::RightButton, {}, entryPoint(w, text));
        const bool open = menu->isVisible();
        menu->hide();
        return open;
    }
    // Searches by object name, in nested menus too; null when there is no such action.
    QAction* item(const QString& name) const
    {
        return main->menus().popup(QStringLiteral("MnuNameList"))->findChild<QAction*>(name);
    }
    // ASSERT_TRUE needs a void function and leaves only this one: after a missing item the calling
    // test goes on, marked as failed.
    void trigger(const QString& name)
    {
        QAction* a = item(name);
        ASSERT_TRUE(a) << name.toStdString();
        a->trigger();
    }
    // Also empty when the file can't be opened, so a check for contained text fails in that case
    // too.
    QString ignoreFile() const
    {
        QFile f(env.data.resolve(QStringLiteral("Ignore.lst")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(ChannelWindowTest, NickListAndItsMenu)
{
    ChannelWindow* w = joined();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmMDIChannel"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Local: #c"));
    // The server named me, dave, carol, hal, bob in that order; the list sorts by rank (@, %, +,
    // none) and then by name, which puts @bob before @me.
    EXPECT_EQ(entries(w), (QStringList{"@bob", "@me", "%hal", "+carol", "dave"}));

    ASSERT_TRUE(rightClick(w, QStringLiteral("@bob")));
    EXPECT_EQ(item(QStringLiteral("mnuNameListName"))->text(), QStringLiteral("bob"));
    EXPECT_TRUE(item(QStringLiteral("mnuNameListIRCOP"))->isChecked());
    EXPECT_FALSE(item(QStringLiteral("mnuNameListIRCVoice"))->isChecked());
    EXPECT_TRUE(item(QStringLiteral("mnuNameListIRCHOP"))->isEnabled());
    // Items whose part is missing are disabled.
    EXPECT_FALSE(item(QStringLiteral("mnuNameListIRCDCCSend"))->isEnabled());

    // Bob is an operator and the item is checked, so triggering it takes the mode away: -o rather
    // than +o.
    trigger(QStringLiteral("mnuNameListIRCOP"));
    ASSERT_TRUE(fake.waitFor("MODE #c -o bob\r\n"));
    fake.received.clear();
    // The item toggles: the first trigger sets the ban, the second lifts it. Bob's host a.b.c
    // gives the mask *.b.c. Waiting for the second line means both have arrived, so the whole
    // buffer can be compared.
    trigger(QStringLiteral("mnuNameListIRCBan"));
    trigger(QStringLiteral("mnuNameListIRCBan"));
    ASSERT_TRUE(fake.waitFor("MODE #c -b *!*@*.b.c\r\n"));
    EXPECT_EQ(fake.received, QByteArray("MODE #c +b *!*@*.b.c\r\nMODE #c -b *!*@*.b.c\r\n"));
    fake.received.clear();
    // The ban was lifted just before, so this one sets it again, and it must reach the server
    // ahead of the kick.
    trigger(QStringLiteral("mnuNameListIRCBanKick"));
    ASSERT_TRUE(fake.waitFor("KICK #c bob\r\n"));
    EXPECT_EQ(fake.received, QByteArray("MODE #c +b *!*@*.b.c\r\nKICK #c bob\r\n"));

    // A nick the participants do not hold opens no menu.
    core->findWindow(0, QStringLiteral("#c"))->ChatParticipants.remove(QStringLiteral("dave"));
    // Dave was removed from the participants alone, so his row is still there to be clicked.
    EXPECT_FALSE(rightClick(w, QStringLiteral("dave")));
}

TEST_F(ChannelWindowTest, TempIgnoreAndTheCapturedChannel)
{
    ChannelWindow* w = joined();
    ASSERT_TRUE(w);
    ASSERT_TRUE(rightClick(w, QStringLiteral("+carol")));
    // Taken before the trigger, with the clock read again afterwards: the expiry must lie between
    // the two readings plus 300, which holds even if a second ticks over in between.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    env.prompts.typed.push_back(QStringLiteral("300"));
    trigger(QStringLiteral("mnuNameListIRCTempIgnore"));
    const std::optional<qint64> until = ctx.ignoreList.expiry(QStringLiteral("carol"));
    ASSERT_TRUE(until);
    EXPECT_GE(*until, before + 300);
    EXPECT_LE(*until, QDateTime::currentSecsSinceEpoch() + 300);
    EXPECT_TRUE(ignoreFile().contains(QStringLiteral("carol ") + QString::number(*until)));
    // Cancelled, and answered with no whole number above 0: the entry stays as it was.
    for (const char* answer : {"", "-5", "ten"}) {
        // One answer is queued for each trigger; comparing with until shows that a refused answer
        // neither moves nor removes the expiry.
        env.prompts.typed.push_back(QString::fromLatin1(answer));
        trigger(QStringLiteral("mnuNameListIRCTempIgnore"));
        EXPECT_EQ(ctx.ignoreList.expiry(QStringLiteral("carol")), until) << answer;
    }

    // Another window becomes active: the menu opened on #c still acts on #c.
    core->windows().openQuery(0, QStringLiteral("zed"), Qt::CaseInsensitive);
    // The new query has to be the active window, or the next step would not show that the menu
    // keeps its own channel and nick.
    main->area().activate(main->area().chatWindow(core->findWindow(0, QStringLiteral("zed"))));
    ASSERT_NE(main->area().activeChatWindow(), w);
    // Carol has voice, so the item removes it: -v.
    trigger(QStringLiteral("mnuNameListIRCVoice"));
    ASSERT_TRUE(fake.waitFor("MODE #c -v carol\r\n"));
}

TEST_F(ChannelWindowTest, DoubleClickCompletionAndPlainText)
{
    ChannelWindow* w = joined();
    ASSERT_TRUE(w);
    // The second double-click must find the query the first one opened, hence the count of 1
    // below.
    for (int i = 0; i < 2; ++i)
        QTest::mouseDClick(w->lstNameList->viewport(), Qt::LeftButton, {}, entryPoint(w, QStringLiteral("+carol")));
    int queries = 0;
    for (const auto& m : core->windows().all())
        if (m->kind == ChatWindowModel::Kind::Query && m->Channel == QLatin1String("carol"))
            ++queries;
    EXPECT_EQ(queries, 1);
    auto* carol = main->area().chatWindow(core->findWindow(0, QStringLiteral("carol")));
    ASSERT_TRUE(carol);
    EXPECT_EQ(main->area().activeChatWindow(), carol);

    // The query took the activation, so the channel is brought back before typing.
    main->area().activate(w);
    ChatInputLine* line = w->txtOutgoing;
    line->setFocus();
    // Of the five nicks only carol begins with "ca", so Tab has a single match. It must leave the
    // bare nick in the line and keep the focus there, as Return then sends the text.
    QTest::keyClicks(line, QStringLiteral("ca"));
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(line->toPlainText(), QStringLiteral("carol"));
    EXPECT_TRUE(line->hasFocus());
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_TRUE(fake.waitFor("PRIVMSG #c :carol\r\n"));

    // With an empty nick list plain text goes nowhere.
    fake.received.clear();
    core->findWindow(0, QStringLiteral("#c"))->clearNicks();
    line->setPlainText(QStringLiteral("anyone?"));
    line->sendNow();
    // There is no event to wait for when nothing should be sent, so a fixed pause gives a stray
    // line time to arrive.
    QTest::qWait(100);
    EXPECT_TRUE(fake.received.isEmpty()) << fake.received.toStdString();
}

TEST_F(ChannelWindowTest, TopicLayoutSnapAndMinimise)
{
    ChannelWindow* w = joined();
    ASSERT_TRUE(w);
    fake.send(":bob!b@a.b.c TOPIC #c :see www.tavik.example\r\n");
    ASSERT_TRUE(waitUntil([&] { return w->txtTopic->toPlainText().contains(QStringLiteral("www.tavik.example")); }));
    EXPECT_FALSE(w->txtIncoming->toPlainText().isEmpty());

    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(sub);
    // Smaller than the window allows, so the size must snap to the minimum of 2470 by 1710 twips.
    sub->resize(100, 50);
    EXPECT_EQ(sub->size(), QSize(lookfeel::twips(2470), lookfeel::twips(1710)));
    sub->resize(700, 450);
    // The input line's own height goes into the layout, so the expected rectangles are worked out
    // after the resize from the sizes the window really has.
    const ChannelRects r = channelLayout(w->size(), w->txtOutgoing->height());
    EXPECT_EQ(w->txtTopic->geometry(), r.topic);
    EXPECT_EQ(w->txtIncoming->geometry(), r.incoming);
    EXPECT_EQ(w->txtOutgoing->geometry(), r.outgoing);
    EXPECT_EQ(w->lstNameList->geometry(), r.nickList);

    // The channel's own settings are read at every activation.
    env.reg.SetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey,
                        QStringLiteral("HideNotices_Local:#c"), QStringLiteral("True"));
    env.reg.SetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey,
                        QStringLiteral("Advertise_Local:#c"), QStringLiteral("False"));
    // The window has to lose the activation first, so that activating it again is a real change.
    core->windows().openQuery(0, QStringLiteral("zed"), Qt::CaseInsensitive);
    main->area().activate(main->area().chatWindow(core->findWindow(0, QStringLiteral("zed"))));
    // Still the old value, although the registry already says True: writing a setting alone does
    // not reach an open window.
    EXPECT_FALSE(w->HideNotices);
    main->area().activate(w);
    EXPECT_TRUE(w->HideNotices);
    EXPECT_FALSE(core->findWindow(0, QStringLiteral("#c"))->Advertize);

    sub->showMinimized();
    // A minimised channel is hidden altogether, and its tab is what brings it back.
    ASSERT_TRUE(waitUntil([&] { return !sub->isVisible(); }, 1000));
    QTabBar* tabs = main->area().tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(main->area().tabOf(w)).center());
    EXPECT_TRUE(sub->isVisible());
}

TEST_F(ChannelWindowTest, OptionsAskTheServerFirst)
{
    ChannelWindow* w = joined();
    ASSERT_TRUE(w);
    QStringList opened;
    // Stands in for the dialog and notes the network number and channel as one string, so network
    // 0 and #c give "0#c".
    ui.openChannelOptions = [&](int net, const QString& channel) { opened << QString::number(net) + channel; };
    const QPoint off = w->txtIncoming->viewport()->rect().center();
    // The request is two lines, the plain MODE and then MODE +b; once the second has arrived the
    // buffer holds both.
    QTest::mouseDClick(w->txtIncoming->viewport(), Qt::LeftButton, {}, off);
    ASSERT_TRUE(fake.waitFor("MODE #c +b\r\n"));
    EXPECT_EQ(fake.received, QByteArray("MODE #c\r\nMODE #c +b\r\n"));
    QTest::qWait(60);
    EXPECT_TRUE(opened.isEmpty()) << "it waits for the end of the ban list";
    // 367 carries one ban and 368 ends the list; the dialog may open only after the 368.
    fake.send(":127.0.0.1 367 me #c *!*@*.b.c bob 1700000000\r\n:127.0.0.1 368 me #c :End of Channel Ban List\r\n");
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    // Leaves time for a second opening, which would show as another entry in opened.
    QTest::qWait(60);
    EXPECT_EQ(opened, QStringList{QStringLiteral("0#c")});
    EXPECT_TRUE(ui.ChannelOptionsOpen);
    // No real dialog was opened that could report its closing, so the test does it before asking
    // again.
    ui.channelOptionsClosed();

    // A silent server: no dialog, a line instead.
    main->channelMenus().setOptionsWaitMs(150);
    opened.clear();
    QTest::mouseDClick(w->txtIncoming->viewport(), Qt::LeftButton, {}, off);
    EXPECT_TRUE(waitUntil([&] {
        // Pending text is written to the view on each poll, so the check sees the line as soon as
        // it exists.
        main->area().flushText();
        return w->txtIncoming->toPlainText().endsWith(QStringLiteral("*** No answer from the server"));
    }));
    // The line has been shown by now; a dialog that still came after it would be caught here.
    QTest::qWait(60);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(core->findWindow(0, QStringLiteral("#c"))->Rmodes);
}

} // namespace
} // namespace tavik::chat
