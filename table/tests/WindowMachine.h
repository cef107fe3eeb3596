#pragma once

// One machine of a table-window test: a program context in a folder of its own, the table window
// and a whole session over real sockets with the window as its observer, prompts and metrics.

#include "table/TableWindow.h"

#include "session/apply/Reconnect.h"
#include "session/net/TakeBackExchange.h"
#include "session/apply/TableTexts.h"
#include "session/dispatch/SessionTableServices.h"
#include "session/dispatch/TableStack.h"
#include "session/testing/RecordingDealer.h"
#include "session/testing/ScriptedRng.h"
#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/model/TableState.h"
#include "session/net/MaskRules.h"
#include "session/net/SessionControl.h"
#include "session/net/SessionNet.h"
#include "session/net/SessionTicker.h"
#include "session/tests/NetTestLoop.h"

#include "foundation/AppContext.h"
#include "foundation/ScreenScale.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/crypto/Security.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/log/Log.h"
#include "foundation/log/SecretMask.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/HttpGet.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tavik::table::tests {

inline void ensureApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "table_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

struct ProgramContext {
    ProgramContext()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("cfg")));
        QDir().mkpath(dir.filePath(QStringLiteral("Logs")));
        log.OpenLog();
    }
    QTemporaryDir dir;
    platform::DataFolder folder{dir.path()};
    platform::SettingsStore settings{dir.filePath(QStringLiteral("cfg/registry.ini")),
                                     dir.filePath(QStringLiteral("sys/registry.ini"))};
    platform::Protect protect{dir.filePath(QStringLiteral("cfg/protect.key"))};
    foundation::RegKeys regKeys{settings, protect};
    foundation::Log log{dir.filePath(QStringLiteral("Logs"))};
    foundation::PlainTexts texts;
    platform::NullPrompts prompts;
    platform::Clock clock;
    foundation::ErrorReporter errors{log, prompts};
    foundation::WinTools::ShellOpener shell{foundation::processStarter(), errors, texts};
    platform::HttpGet http;
    foundation::AppContext context{folder, settings, protect, regKeys, log, texts, prompts, clock, errors, shell, http};

    QString logText() const
    {
        QFile f(log.currentPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

inline foundation::ScreenScale screenOf(int px, int virtualWidth)
{
    foundation::ScreenScale s;
    s.screenWidthPx = px;
    s.virtualWidth = virtualWidth;
    s.compute();
    return s;
}

struct WindowMachine {
    explicit WindowMachine(const QString& name, QSize screenPx = QSize(1024, 768), int virtualWidth = 1024,
                           const foundation::AppSettings* settings = nullptr)
        : screen(screenOf(screenPx.width(), virtualWidth))
        , window(TableWindowParts{program.context, screen, screenPx, screenPx.height() - 40, {}, {}, nullptr, settings})
    {
        flags.extendTo(32);
        session::net::addSessionMaskRules(mask);
        net.own.name = name;
        net.own.id = foundation::Security::NewChallenge();
        net.bind(stack.dispatcher, stack.core, nullptr, flags);
        control.settings.dataFolder = program.dir.path();
        control.settings.ipAddressSite.clear();
        control.settings.localPort = QStringLiteral("0");
        takeBack.install();
        window.bindSession({table, stack.core,
                            [this](const QString& m, std::optional<int> o) { return stack.execute(m, o); },
                            tableServices, &control, &net.seatSpace(), &net.own});
    }

    ProgramContext program;
    foundation::ScreenScale screen;
    TableWindow window;
    session::model::MemoryCardInfoProvider traits;
    session::model::ScriptedRng rng;
    session::model::TableState table{screen, traits, rng};
    session::links::RecordingDealer dealer;
    foundation::PlainTexts plain;
    session::apply::PlainTableTexts texts{plain, [](foundation::TextId, int, const QStringList&) {}};
    foundation::FeatureFlags flags;
    platform::Clock clock;
    QStringList log;
    foundation::SecretMask mask;
    foundation::Security security{foundation::Security::defaultSharedKey()};
    session::net::SessionNet net{security, mask, clock, [this](const QString& l) { log.append(l); }};
    foundation::NullTableServices nullServices{foundation::LogLine()};
    foundation::CardInfoCache records{nullServices};
    session::dispatch::TableStack stack{{table, window, window, net.links(), dealer, texts, plain, flags, clock,
                                         [this](const QString& l) { log.append(l); }, &records, nullptr}};
    session::dispatch::SessionTableServices tableServices{stack.dispatcher, net.links(), table, window};
    session::net::TakeBackExchange takeBack{net, stack.core, nullptr};
    session::net::SessionTicker ticker{stack.core, net.links(), clock, &net.timerSuspend()};
    session::net::SessionControl control{net, stack.core, ticker, nullptr, &window};

    void execute(const QString& message) { stack.execute(message); }

    // Binds the window again so that every message it hands to the dispatcher is also kept in sent.
    void recordSent(QStringList& sent)
    {
        window.bindSession({table, stack.core,
                            [this, &sent](const QString& m, std::optional<int> o) {
                                sent.append(m);
                                return stack.execute(m, o);
                            },
                            tableServices, &control, &net.seatSpace(), &net.own});
    }

    bool joinHost(quint16 port)
    {
        std::optional<bool> joined;
        control.connectTo(QStringLiteral("127.0.0.1"), port, QString(), 0, [&](bool ok) { joined = ok; });
        if (!session::tests::waitUntil([&] { return joined.has_value(); }, 10000))
            return false;
        session::tests::settle(50);
        return *joined;
    }
};

} // namespace tavik::table::tests
