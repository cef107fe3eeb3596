#pragma once

// One machine of a table-window test: a program context in a folder of its own, the table window
// and a whole session (the program's own assembly) over real sockets, with the window's seams in
// the view relay and the program's duties handed to the window as Tavik hands them.

#include "table/TableProgram.h"
#include "table/TableWindow.h"
#include "table/MenuEntries.h"
#include "table/core/ViewRelay.h"

#include "session/assembly/SessionAssembly.h"
#include "session/assembly/SessionProgram.h"
#include "session/apply/TableTexts.h"
#include "session/testing/RecordingDealer.h"
#include "session/testing/ScriptedRng.h"
#include "session/tests/NetTestLoop.h"
#include "session/view/NullView.h"

#include "foundation/AppContext.h"
#include "foundation/DeckSelection.h"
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
#include <QSystemTrayIcon>
#include <QTemporaryDir>

namespace tavik::table::tests {

// Widgets need a QApplication, and a process may have only one, so an existing instance is kept.
// Call this before constructing a window.
inline void ensureApp()
{
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // and not locals that end with this call.
        static int argc = 1;
        static char name[] = "table_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

// Members are built in the order of declaration: the folder first, then the stores and the log
// that take their paths from it, and the context that bundles them last.
struct ProgramContext {
    ProgramContext()
    {
        // This body runs after the members are constructed, so the log object exists before its
        // folder does. The folder must be made before OpenLog().
        QDir().mkpath(dir.filePath(QStringLiteral("cfg")));
        QDir().mkpath(dir.filePath(QStringLiteral("Logs")));
        log.OpenLog();
    }
    // Declared first and so destroyed last: the temporary folder is removed only after the log and
    // the stores that use it are gone.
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
    // Takes the members above, so it has to stay below them.
    foundation::AppContext context{folder, settings, protect, regKeys, log, texts, prompts, clock, errors, shell, http};

    // Gives an empty string if the log cannot be opened, so a test cannot tell that case from an
    // empty log. Latin-1 maps one byte to one character, so no byte is lost in decoding.
    QString logText() const
    {
        QFile f(log.currentPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

// compute() comes after both widths are set because it takes no arguments and works from the
// fields.
inline foundation::ScreenScale screenOf(int px, int virtualWidth)
{
    foundation::ScreenScale s;
    s.screenWidthPx = px;
    s.virtualWidth = virtualWidth;
    s.compute();
    return s;
}

// The program's side of a test's table window: what a test sets is called, the rest answers as a
// program without pictures, sounds, theme, tokens or decks would.
struct TestProgram final : TableProgram {
    // These hooks start out empty, and an override tests its hook before calling it, since an
    // empty std::function throws. A test sets only those it cares about.
    std::function<void()> closed;
    std::function<bool(const QString&, const QString&)> start;
    std::function<bool()> tray;
    std::function<void(QMenu*, QPoint)> popup;
    std::function<qint32(qint32)> pick;
    std::function<void(lookfeel::SoundKind)> sound;
    std::function<void(const core::ServerOptions&)> optionsSaved;
    std::function<QImage(qint32, bool, bool*)> pictures;
    std::function<void(qint32)> cardInfo;
    QList<const foundation::CardInfo*> tokens;
    int tokenReloads = 0;
    foundation::DeckSelection selection;
    std::function<void(int)> chooser;
    std::function<void(qint16)> legality;
    std::function<void(int)> deckEditor;
    std::function<void(const QString&)> admin;
    std::function<void(const QString&, bool, std::optional<int>)> received;

    void tableClosed() override
    {
        if (closed)
            closed();
    }
    // Without a hook the answer is false, as if the program could not be started.
    bool startProgram(const QString& line, const QString& folder) override { return start && start(line, folder); }
    // Without a hook the real desktop answers, so the result then depends on the machine; a test
    // that needs a fixed answer sets tray.
    bool trayAvailable() const override { return tray ? tray() : QSystemTrayIcon::isSystemTrayAvailable(); }
    void popupMenu(QMenu* menu, QPoint at) override { popupAt(menu, at, popup); }
    void applyTheme(QWidget*) override {}
    QString backgroundPath() const override { return {}; }
    // Without a hook the starting colour comes back, so the choice changes nothing.
    qint32 pickColor(qint32 start) override { return pick ? pick(start) : start; }
    void playSound(lookfeel::SoundKind kind) override
    {
        if (sound)
            sound(kind);
    }
    void serverOptionsSaved(const core::ServerOptions& o) override
    {
        if (optionsSaved)
            optionsSaved(o);
    }
    QImage cardPicture(qint32 cardId, bool large, bool* own) override
    {
        // Without a hook the picture is a null QImage and the flag behind own is left as the
        // caller set it.
        return pictures ? pictures(cardId, large, own) : QImage();
    }
    void showCardInfo(qint32 cardId) override
    {
        if (cardInfo)
            cardInfo(cardId);
    }
    QList<const foundation::CardInfo*> tokenCards() const override { return tokens; }
    // Only counts the calls; the list in tokens stays as the test filled it.
    void reloadTokenCards() override { ++tokenReloads; }
    // Returns the member itself, not a copy, so changes made by the window stay visible to the
    // test through selection.
    foundation::DeckSelection& deckSelection() override { return selection; }
    void openDeckChooser(int seat) override
    {
        if (chooser)
            chooser(seat);
    }
    void checkLegality(qint16 seat) override
    {
        if (legality)
            legality(seat);
    }
    void openDeckEditor(int seat) override
    {
        if (deckEditor)
            deckEditor(seat);
    }
    void adminCommand(const QString& line) override
    {
        if (admin)
            admin(line);
    }
    void showReceivedText(const QString& text, bool sound, std::optional<int> origin) override
    {
        if (received)
            received(text, sound, origin);
    }
};

// The session's program duties handed to the table window, as Tavik's ProgramSession hands them.
struct WindowSessionProgram final : session::assembly::SessionProgram {
    // Null until the constructor of WindowMachine sets it. The forwarding methods below use it
    // without a test, so the session must not call them before that.
    TableWindow* window = nullptr;

    void reopenDeckEditor() override {}
    void deferredDeckLoad() override { window->duties().deferredDeckLoad(); }
    void hoverText() override { window->duties().hoverText(); }
    // Settings the session wants stored are dropped, so they do not reach the test's settings
    // files.
    void storeSetting(const QString&, const QString&) override {}
    void reloadTokens() override { window->duties().reloadTokens(); }
    void showStatus(const QString& text) override { window->duties().showStatus(text); }
    QSize playAreaPixels() const override { return window->duties().playAreaPixels(); }
    void seatReply(int seat, const QString& reason) override { window->duties().seatReply(seat, reason); }
    void virtualWidthChanged(qint32 width) override { window->duties().virtualWidthChanged(width); }
    void pictureStored(qint32 cardId, bool large) override { window->duties().pictureStored(cardId, large); }
    bool autosave() const override { return false; }
    void closeProgram(bool restart) override { window->closing().closeProgram(restart); }
};

// A function, so that the flags are already extended when they initialise the member that the
// session is built with.
inline foundation::FeatureFlags tableFlags()
{
    foundation::FeatureFlags flags;
    flags.extendTo(32);
    return flags;
}

// The window is declared after the session and is therefore destroyed before it. References such
// as dealerSeam must come after what they refer to and before the session that receives them.
struct WindowMachine {
    // `realDealer`: the session's dealer instead of the recording one.
    explicit WindowMachine(const QString& name, QSize screenPx = QSize(1024, 768), int virtualWidth = 1024,
                           const foundation::AppSettings* settings = nullptr, session::links::Dealer* realDealer = nullptr)
        : screen(screenOf(screenPx.width(), virtualWidth))
        , dealerSeam(realDealer ? *realDealer : dealer)
        , window(TableWindowParts{program.context, screen, side, screenPx, screenPx.height() - 40, {}, nullptr, settings})
    {
        // The session was built with duties while the window did not exist yet; from here on its
        // forwarded calls have a target.
        duties.window = &window;
        net.own.name = name;
        net.own.id = foundation::Security::NewChallenge();
        control.settings.dataFolder = program.dir.path();
        control.settings.ipAddressSite.clear();
        // Port 0 asks the system for a free port, so several machines in one test process do not
        // compete for the same one.
        control.settings.localPort = QStringLiteral("0");
        bind([this](const QString& m, std::optional<int> o) { return stack.execute(m, o); });
        // Until this line the session's output went to the null view; now it reaches the window.
        // The window is bound first, so it knows the table before it is shown changes.
        relay.setViews(window.observer(), window.prompts(), window.metrics());
        tableServices.bindActions(&window.actions());
    }
    // The window goes before the session: the session shows the null view again.
    ~WindowMachine()
    {
        // The body of a destructor runs before any member is destroyed, so window and session both
        // still exist while they are taken apart here.
        tableServices.bindActions(nullptr);
        relay.restore();
    }

    ProgramContext program;
    foundation::ScreenScale screen;
    TestProgram side;
    WindowSessionProgram duties;
    session::model::ScriptedRng rng;
    session::links::RecordingDealer dealer;
    session::links::Dealer& dealerSeam;
    foundation::PlainTexts plain;
    session::apply::PlainTableTexts texts{plain, [](foundation::TextId, int, const QStringList&) {}};
    foundation::FeatureFlags flags = tableFlags();
    platform::Clock clock;
    QStringList log;
    foundation::SecretMask mask;
    foundation::Security security{foundation::Security::defaultSharedKey()};
    foundation::NullTableServices nullServices{foundation::LogLine()};
    foundation::CardInfoCache records{nullServices};
    session::view::NullView nullView{[this](const QString& l) { log.append(l); }};
    // Starts on the null view, which gives the session something to talk to while the window is
    // still being built.
    core::ViewRelay relay{nullView};
    session::assembly::SessionAssembly session{{screen, records, rng, relay.observer, relay.prompts, relay.metrics,
                                                duties, dealerSeam, texts, plain, flags, clock, security, mask,
                                                [this](const QString& l) { log.append(l); }, nullptr}};
    TableWindow window;
    // This and the references below are short names for parts of the session, so they must be
    // declared after it.
    session::model::TableState& table = session.table;
    session::dispatch::TableStack& stack = session.stack;
    session::net::SessionNet& net = session.net;
    session::dispatch::SessionTableServices& tableServices = session.tableServices;
    session::net::SessionTicker& ticker = session.ticker;
    session::net::SessionControl& control = session.control;

    // Goes straight to the stack and not through the function given to bind(), so messages a test
    // sends this way do not show up in the list of recordSent().
    void execute(const QString& message) { stack.execute(message); }

    // Binds the window to the session with this dispatcher entry.
    void bind(std::function<bool(const QString&, std::optional<int>)> execute)
    {
        // Binding again replaces the earlier dispatcher entry; the other parts stay the same
        // objects.
        window.bindSession({table, stack.core, std::move(execute), tableServices, &control, &net.seatSpace(), &net.own});
    }

    // Binds the window again so that every message it hands to the dispatcher is also kept in sent.
    void recordSent(QStringList& sent)
    {
        // The list is held by reference, so it must be alive whenever the window dispatches. A
        // message is noted before it runs: it is kept even if the stack refuses it, and it stands
        // ahead of messages the window sends while it is being executed.
        bind([this, &sent](const QString& m, std::optional<int> o) {
            sent.append(m);
            return stack.execute(m, o);
        });
    }

    // Turns the callback of connectTo() into a plain result by waiting for it. The host is
    // expected on this computer, and the join uses an empty password and no spectator mode.
    bool joinHost(quint16 port)
    {
        // An optional separates no answer yet from a refusal: empty means still waiting, false
        // means the join failed. Both a timeout and a refusal make the method return false.
        std::optional<bool> joined;
        control.connectTo(QStringLiteral("127.0.0.1"), port, QString(), 0, [&](bool ok) { joined = ok; });
        if (!session::tests::waitUntil([&] { return joined.has_value(); }, 10000))
            return false;
        // Settling comes before the return for a refusal as well as for a success, so the caller
        // goes on only after it.
        session::tests::settle(50);
        return *joined;
    }
};

} // namespace tavik::table::tests
