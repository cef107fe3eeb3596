/*
 * Checks the rules behind the chat's main window that can be computed without showing one: reading
 * irc links, storing and restoring window positions, docking, size limits, the tray and the step
 * run after a version change. Most of them are plain functions, tested with tables whose rows are
 * named by SCOPED_TRACE on failure. TrayShell and ChatVersionStep depend on what happened before,
 * so their tests are sequences whose order matters.
 */
#include "chat/ChatContext.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/shell/ChatPlacement.h"
#include "chat/shell/ChatVersion.h"
#include "chat/shell/IrcLink.h"
#include "chat/shell/ShellRules.h"
#include "chat/tests/test_chatsettings_env.h"

#include <gtest/gtest.h>

using namespace tavik::chat;

namespace {

const QString kHub = QStringLiteral("hub.example");

TEST(IrcLinkTest, LinkTable)
{
    struct Case {
        const char* text;
        bool ircLink;
        const char* host;
        int port;
        const char* channel;
    };
    const Case cases[] = {
        {"irc://host:6668/cards", true, "host", 6668, "#cards"},
        {"irc://host/&chat", true, "host", 0, "&chat"},
        {"irc://host/", true, "host", 0, "#"},
        {"irc://host", true, "host", 0, "#"},
        {"irc://host:6667", true, "host", 6667, "#"},
        {"IRC://Host/&chat", true, "Host", 0, "&chat"},
        {"irc:\\\\host\\chan", true, "host", 0, "#chan"},
        {"irc://:7000/x", true, "hub.example", 7000, "#x"},
        {"irc://host/6669", true, "host", 6669, "#"},
        // A port part that is no number is the channel.
        {"irc://host:lobby", true, "host", 0, "#lobby"},
        {"irc://host/#a/b", true, "host", 0, "#a"},
        {"host/cards", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const IrcLinkTarget t = parseIrcLink(QString::fromLatin1(c.text), kHub);
        EXPECT_EQ(t.ircLink, c.ircLink);
        EXPECT_EQ(t.host, QString::fromLatin1(c.host));
        EXPECT_EQ(t.port, c.port);
        EXPECT_EQ(t.channel, QString::fromLatin1(c.channel));
    }
}

TEST(IrcLinkTest, LinkNetworkIsTemporaryAndConnectsOnStart)
{
    const QString text = QStringLiteral("irc://host:6668/cards");
    // The text is passed besides the parsed target because the network's name shows the link as it
    // was written.
    auto net = makeLinkNetwork(text, parseIrcLink(text, kHub));
    EXPECT_EQ(net->name(), QStringLiteral("Link: irc://host:6668/cards"));
    EXPECT_TRUE(net->temp());
    EXPECT_TRUE(net->connectOnStart());
    EXPECT_FALSE(net->UseNickServ);
    EXPECT_EQ(net->takeServer(), QStringLiteral("host"));
    EXPECT_EQ(net->takePort(), 6668);
    EXPECT_EQ(net->takeJoinEntry(), QStringLiteral("#cards"));

    // Without "IRC:" the network has no server and no join.
    auto plain = makeLinkNetwork(QStringLiteral("cards"), parseIrcLink(QStringLiteral("cards"), kHub));
    EXPECT_EQ(plain->name(), QStringLiteral("Link: cards"));
    EXPECT_TRUE(plain->takeServer().isEmpty());
    EXPECT_FALSE(plain->joinsLeft());
}

TEST(ChatPlacementTest, ValueNames)
{
    const QString net = QStringLiteral("Local");
    // The names keep windows apart that share a title: a query with obs has no prefix, a DCC chat
    // with obs has "DCC:". Other windows use their caption and leave the network out.
    EXPECT_EQ(placementValueName(PlacementOwner::ServerMessages, net, QStringLiteral("SERVERMESSAGES"), {}),
              QStringLiteral("Local:SERVERMESSAGES_Position"));
    EXPECT_EQ(placementValueName(PlacementOwner::Channel, net, QStringLiteral("#t"), {}), QStringLiteral("Local:C:#t_Position"));
    EXPECT_EQ(placementValueName(PlacementOwner::Query, net, QStringLiteral("obs"), {}), QStringLiteral("Local:obs_Position"));
    EXPECT_EQ(placementValueName(PlacementOwner::DccChat, net, QStringLiteral("obs"), {}), QStringLiteral("Local:DCC:obs_Position"));
    EXPECT_EQ(placementValueName(PlacementOwner::Other, net, {}, QStringLiteral("Tavik Chat")),
              QStringLiteral("Tavik Chat_Position"));
}

TEST(ChatPlacementTest, SaveRule)
{
    // In twips: left, top, width and height, in the order in which they are stored.
    const QRect r(1500, 3000, 6000, 4500);
    struct Case {
        const char* old;
        ShowState state;
        bool visible;
        ShowState stored;
        const char* expected;
    };
    // The rectangle is written if the window is visible and normal, or if the old value has fewer
    // than five fields. Otherwise just the fifth field changes, so a maximised or hidden window
    // keeps its last normal position. That field is 0 for normal and 2 for maximised, and a sixth
    // field is carried over untouched.
    const Case cases[] = {
        {"", ShowState::Normal, true, ShowState::Normal, "1500;3000;6000;4500;0"},
        // Six fields: the sixth stays.
        {"1;2;3;4;2;extra", ShowState::Normal, true, ShowState::Normal, "1500;3000;6000;4500;0;extra"},
        // Minimised with five fields: only the fifth, to the stored state (LastWindowState).
        {"1;2;3;4;0", ShowState::Minimized, true, ShowState::Maximized, "1;2;3;4;2"},
        {"1;2;3;4;0;x", ShowState::Maximized, true, ShowState::Maximized, "1;2;3;4;2;x"},
        {"1;2;3;4;2", ShowState::Normal, false, ShowState::Normal, "1;2;3;4;0"},
        // Fewer than five old fields: the whole value.
        {"Max", ShowState::Maximized, true, ShowState::Maximized, "1500;3000;6000;4500;2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        EXPECT_EQ(placementToSave(QString::fromLatin1(c.old), PlacementSnapshot{r, c.state, c.visible, c.stored}),
                  QString::fromLatin1(c.expected));
    }
}

TEST(ChatPlacementTest, RestoreTable)
{
    // Limits the position: with a width of 9000, a left edge of 8999 is kept and 9000 becomes 0.
    const QSize inner(9000, 6000);
    using K = PlacementPlan::Kind;
    struct Case {
        const char* value;
        K kind;
        QRect rect;
        std::optional<ShowState> state;
    };
    // Too few fields or fields that are no numbers leave the window alone. A width or height of -1
    // means the full inner size, and fractions are rounded, so 200.6 becomes 201. A state that is
    // absent or unknown, such as 7, gives no state, but the rectangle still applies.
    const Case cases[] = {
        {"", K::Nothing, {}, std::nullopt},
        {"Max", K::Maximize, {}, std::nullopt},
        {"Min", K::Minimize, {}, std::nullopt},
        {"1500", K::Nothing, {}, std::nullopt},
        {"a;b;c;d;0", K::Nothing, {}, std::nullopt},
        {"1;2;3", K::Nothing, {}, std::nullopt},
        // The channel value of the edge case: full inner size.
        {"1500;3000;-1;-1;0", K::Place, QRect(1500, 3000, 9000, 6000), ShowState::Normal},
        // At or past the limit, or below 0: 0.
        {"9000;6000;100;200", K::Place, QRect(0, 0, 100, 200), std::nullopt},
        {"-5;-1;100;200;2;more", K::Place, QRect(0, 0, 100, 200), ShowState::Maximized},
        {"8999;5999;100.4;200.6;7", K::Place, QRect(8999, 5999, 100, 201), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const PlacementPlan p = planPlacement(QString::fromLatin1(c.value), inner);
        EXPECT_EQ(p.kind, c.kind);
        // The rectangle and state are compared for Place alone; the other kinds say everything by
        // themselves.
        if (c.kind == K::Place) {
            EXPECT_EQ(p.twips, c.rect);
            EXPECT_EQ(p.state, c.state);
        }
    }
}

TEST(ShellRulesTest, DockEdgeAndCorners)
{
    // Inner 16000 x 12000 (a sixteenth 1000, a twelfth 1000), outer width 16200.
    const auto at = [](double x, double y, DockEdge current = DockEdge::Bottom) {
        // The last argument is the edge the bar has now, which is also the answer when the point
        // is near no edge.
        return dockEdge(x, y, 16000, 12000, 16200, current);
    };
    EXPECT_EQ(at(999, 6000), DockEdge::Left);
    EXPECT_EQ(at(1000, 6000), DockEdge::Bottom);
    // Distance to the right is taken from the outer width of 16200, not from the inner 16000, and
    // has to be less than 1000. So 15201 docks and 15200 does not.
    EXPECT_EQ(at(15201, 6000), DockEdge::Right);  // 16200 - 15201 < 1000
    EXPECT_EQ(at(15200, 6000, DockEdge::Left), DockEdge::Left); // keeps its edge
    EXPECT_EQ(at(8000, 999, DockEdge::Left), DockEdge::Top);
    // 12000 - 11001 is 999, just inside the lower twelfth.
    EXPECT_EQ(at(8000, 11001, DockEdge::Top), DockEdge::Bottom);
    // Corners: top or bottom wins.
    EXPECT_EQ(at(10, 10), DockEdge::Top);
    EXPECT_EQ(at(16100, 11900), DockEdge::Bottom);

    EXPECT_EQ(dockLayout(DockEdge::Left).sizeTwips, 1200);
    EXPECT_TRUE(dockLayout(DockEdge::Right).iconView);
    EXPECT_EQ(dockLayout(DockEdge::Top).sizeTwips, 1845);
    EXPECT_FALSE(dockLayout(DockEdge::Bottom).iconView);
}

TEST(ShellRulesTest, SizeSnapAndTags)
{
    // Width and height are raised separately to at least 7470 and 4710. If neither is too small
    // there is no result, which tells the caller that no resize is needed.
    EXPECT_EQ(snapMainSize(QSize(4500, 3000)), QSize(7470, 4710));
    EXPECT_EQ(snapMainSize(QSize(9000, 3000)), QSize(9000, 4710));
    EXPECT_EQ(snapMainSize(QSize(7470, 4710)), std::nullopt);

    // Just the first bar separates index and name, so a channel name may contain bars itself. A
    // tag without a bar or without a number in front is refused.
    const auto tag = parseWindowTag(QStringLiteral("1|#a|b"));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->index, 1);
    EXPECT_EQ(tag->name, QStringLiteral("#a|b"));
    EXPECT_FALSE(parseWindowTag(QStringLiteral("#a")));
    EXPECT_FALSE(parseWindowTag(QStringLiteral("x|#a")));
    EXPECT_EQ(windowTagText(0, QStringLiteral("#t")), QStringLiteral("0|#t"));

    const QStringList types{QStringLiteral("#"), QStringLiteral("&")};
    EXPECT_TRUE(namesChannel(QStringLiteral("&x"), types));
    EXPECT_FALSE(namesChannel(QStringLiteral("obs"), types));
    // An empty name has no first character to compare and counts as no channel.
    EXPECT_FALSE(namesChannel(QString(), types));
}

TEST(ShellRulesTest, TrayStateMachine)
{
    // One object goes through the whole sequence, since the reaction to a resize depends on the
    // mode left by the one before.
    TrayShell tray;
    // Maximised, then minimised into the tray.
    EXPECT_TRUE(tray.resized(ShowState::Maximized, true, true).layout);
    const TrayShell::ResizeStep down = tray.resized(ShowState::Minimized, true, true);
    EXPECT_TRUE(down.toTray);
    EXPECT_FALSE(down.layout);
    EXPECT_TRUE(tray.inTray());
    // Minimising does not overwrite the last state, so the window can later come back maximised.
    EXPECT_EQ(tray.LastWindowState, ShowState::Maximized);
    // A second minimised resize while hidden does not fill the tray again.
    EXPECT_FALSE(tray.resized(ShowState::Minimized, true, true).toTray);

    using A = TrayShell::TrayAction;
    EXPECT_EQ(tray.trayMessage(512, false), A::None);
    EXPECT_EQ(tray.trayMessage(515, false), A::RestoreLast);
    EXPECT_EQ(tray.trayMessage(517, false), A::PopupMenu);
    EXPECT_EQ(tray.trayMessage(1029, false), A::OpenRemembered);
    // The same message that restores the window above does nothing when the second argument is
    // true.
    EXPECT_EQ(tray.trayMessage(515, true), A::None);

    // Back: the tray items go, LastWindowState follows.
    const TrayShell::ResizeStep up = tray.resized(ShowState::Normal, true, true);
    EXPECT_TRUE(up.leftTray);
    EXPECT_TRUE(up.layout);
    EXPECT_EQ(tray.LastWindowState, ShowState::Normal);

    // Without a tray host (or without MinimizeToTray) minimising keeps the window.
    for (const auto& [toTray, host] : {std::pair{true, false}, std::pair{false, true}}) {
        TrayShell t;
        t.resized(ShowState::Maximized, toTray, host);
        EXPECT_FALSE(t.resized(ShowState::Minimized, toTray, host).toTray);
        EXPECT_EQ(t.mode(), TrayShell::Mode::Minimized);
        EXPECT_EQ(t.LastWindowState, ShowState::Maximized);
    }
}

TEST(ChatVersionTest, VersionChangeAddsTheLobbyOnceAndShowsTheSplash)
{
    EXPECT_EQ(ChatAppVersion(), QStringLiteral("1.0.31"));
    tavik::chat::testing::ChatEnv env;
    ChatContext ctx(env.data, env.reg, env.prompts);
    // With the splash switched off, a result of true can come only from the version change.
    ctx.settings.ShowSplash = false;
    const QString list = env.path(QStringLiteral("db/AutoJoins.lst"));

    // No Version stored: a change.
    EXPECT_TRUE(ChatVersionStep(ctx));
    EXPECT_EQ(tavik::chat::testing::fileBytes(list), QByteArray("#Tavik\r\n"));
    EXPECT_EQ(env.stored(tavik::foundation::kChatSettingsKey, QStringLiteral("Version")), QStringLiteral("1.0.31"));
    // The same version again: no splash, the list untouched.
    QFile::remove(list);
    EXPECT_FALSE(ChatVersionStep(ctx));
    EXPECT_FALSE(QFileInfo::exists(list));
    ctx.settings.ShowSplash = true;
    // The version is unchanged here, so the setting alone is enough for the splash.
    EXPECT_TRUE(ChatVersionStep(ctx));
    // An older version with "#Tavik" listed already: the list is not written again.
    env.setUserValue(tavik::foundation::kChatSettingsKey, QStringLiteral("Version"), QStringLiteral("1.0.30"));
    // Switched off again so that the result depends on the older stored version. The file is still
    // deleted, so the channel is found in the list held by the context, and nothing is written.
    ctx.settings.ShowSplash = false;
    EXPECT_TRUE(ChatVersionStep(ctx));
    EXPECT_FALSE(QFileInfo::exists(list));
}

} // namespace
