#pragma once

// A TavikChat main window offscreen over a real chat core whose one network, "Local", is a fake
// server on loopback; the chat window tests build on it.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/tests/test_irc_support.h"
#include "chat/theme/ChatTheme.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/main/MainWindow.h"
#include "foundation/Texts.h"
#include "lookfeel/tests/GuiTestApp.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tavik::chat::testing {

struct MainWindowBench : ::testing::Test {
    static void SetUpTestSuite() { lookfeel::testsupport::ensureApp(); }

    ChatEnv env;
    ChatContext ctx{env.data, env.reg, env.prompts};
    ChatTheme theme;
    IrcColorTable colors = LoadIrcColors();
    ChatWindowContext windows{theme, colors, ctx.settings, env.data, nullptr, nullptr, [](const QUrl&) {}, {}};
    foundation::PlainTexts texts;
    ChatUi ui{env.prompts, texts, [](const QString&, const QStringList&, const QString&) { return true; }};
    FakeServer fake;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<ChatCore> core;

    // nick: the user's nick on the network.
    explicit MainWindowBench(const QString& nick)
    {
        LoadChatTheme(theme, ChatThemeEnv{env.reg, env.data, QLocale::c()}, QString());
        ctx.settings.WriteLog = false;
        auto net = std::make_unique<IrcNetwork>();
        net->setName(QStringLiteral("Local"));
        net->addServer(QStringLiteral("127.0.0.1"));
        net->addPort(fake.port());
        ctx.networks.add(std::move(net));
        ctx.CurrentNicks = {nick};
        MainWindowHooks hooks;
        hooks.trayAvailable = [] { return false; };
        hooks.alert = [](QWidget*) {};
        hooks.applyTheme = [](QWidget*) {};
        hooks.mdiBackground = [] { return std::optional<QColor>(); };
        main = std::make_unique<MainWindow>(ctx, windows, ui, hooks);
        core = std::make_unique<ChatCore>(ctx, main->sink());
        core->setTimersRunning(false);
    }
    ~MainWindowBench() override
    {
        core.reset();
        main.reset();
    }

    // Shows the main window with the core set, active.
    void show()
    {
        main->setCore(core.get());
        main->Load();
        main->resize(900, 700);
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
};

} // namespace tavik::chat::testing
