// The flood figures of TavikChat's receiving path with and without its windows.
//
//   bench_chat_flood [N]                  (N joins, then N parts; default 100,000)
//   bench_chat_flood --transcript FILE    (a recorded or generated transcript of received bytes,
//                                          e.g. what bench_irc_parse --write FILE makes)
//
// Feeds N JOINs of distinct nicks into one channel and then N PARTs, and then 2N numerics, to
// the chat core the way the socket hands them on: slices of at most IrcConnection::kSliceLines
// lines, one per pass of the event loop. Once with a null sink (the core and its window models
// alone) and once with real chat windows on the offscreen platform, which queue the lines and
// render them in batches of at most 8 ms per pass, as the main window's area does. Prints the
// whole time (wall, and user CPU of the thread), the longest pass (what a user waits for an
// answer at worst) and the lines the channel window holds at the end. A transcript is fed the
// same way, whole, and its lines per second are printed with and without the windows.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/irc/IrcConnection.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/render/LineRender.h"
#include "chat/settings/ChatSettings.h"
#include "chat/theme/ChatTheme.h"
#include "chat/ui/ChatWindow.h"
#include "foundation/RegKeys.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>
#include <map>
#include <memory>
#include <sys/resource.h>

using namespace tavik;
using namespace tavik::chat;

namespace {

// Chat windows for the core's models, each a top-level offscreen window of the design size.
class WindowSink : public NullChatSink {
public:
    explicit WindowSink(ChatWindowContext& context)
        : m_context(context)
    {
    }
    void windowOpened(ChatWindowModel& model, bool) override
    {
        auto w = std::make_unique<ChatWindow>(m_context, ChatLog::Kind::Channel);
        w->setChannel(model.Channel);
        w->resize(420, 290);
        w->show();
        m_windows[&model] = std::move(w);
    }
    void addText(ChatWindowModel& model, const QString& text, int type, bool) override
    {
        if (const auto it = m_windows.find(&model); it != m_windows.end())
            it->second->queueText(text, type);
    }
    // One pass's rendering budget.
    bool flush(int ms)
    {
        const QDeadlineTimer deadline(ms);
        bool done = true;
        for (auto& [model, w] : m_windows)
            done = w->flushPending(deadline) && done;
        return done;
    }
    int lines(const ChatWindowModel* model) const
    {
        const auto it = m_windows.find(model);
        return it == m_windows.end() ? 0 : it->second->txtIncoming->document()->blockCount();
    }

private:
    ChatWindowContext& m_context;
    std::map<const ChatWindowModel*, std::unique_ptr<ChatWindow>> m_windows;
};

// User CPU time of this thread: what the work costs, less disturbed by a loaded machine.
double userSeconds()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6;
}

struct Figures {
    double seconds = 0;
    double cpu = 0;
    qint64 longestPassMs = 0;
};

// Hands bytes on in slices of kSliceLines lines, a pass of the event loop (and the windows'
// rendering) after each, then renders what is left.
Figures feed(QApplication& app, ChatCore& core, WindowSink* windows, const QByteArray& bytes)
{
    Figures f;
    QElapsedTimer whole;
    whole.start();
    const double cpu = userSeconds();
    qsizetype at = 0;
    bool rendered = true;
    while (at < bytes.size() || !rendered) {
        QElapsedTimer pass;
        pass.start();
        if (at < bytes.size()) {
            qsizetype end = at;
            for (int n = 0; n < IrcConnection::kSliceLines && end < bytes.size(); ++n) {
                end = bytes.indexOf('\n', end);
                end = end < 0 ? bytes.size() : end + 1;
            }
            core.ChatExecute(0, bytes.mid(at, end - at));
            at = end;
        }
        rendered = !windows || windows->flush(8);
        app.processEvents();
        f.longestPassMs = qMax(f.longestPassMs, pass.elapsed());
    }
    f.seconds = double(whole.nsecsElapsed()) / 1e9;
    f.cpu = userSeconds() - cpu;
    return f;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool transcriptMode = argc > 2 && QByteArray(argv[1]) == "--transcript";
    QByteArray transcript;
    if (transcriptMode) {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        transcript = f.readAll();
    }
    const int n = transcriptMode ? 0 : argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    QByteArray joins = ":me!~tavikchat@10.0.0.1 JOIN :#huge\r\n:irc.example 366 me #huge :End\r\n";
    QByteArray parts;
    QByteArray numerics;
    for (int i = 0; i < n; ++i) {
        const QByteArray nick = "guest" + QByteArray::number(i);
        joins += ":" + nick + "!~g@h" + QByteArray::number(i % 997) + ".example JOIN :#huge\r\n";
        parts += ":" + nick + "!~g@h" + QByteArray::number(i % 997) + ".example PART #huge :bye\r\n";
    }
    for (int i = 0; i < 2 * n; ++i)
        numerics += ":irc.example 372 me :- message of the day line " + QByteArray::number(i) + "\r\n";

    for (const bool withWindows : {false, true}) {
        QTemporaryDir dir;
        platform::DataFolder data{dir.path()};
        platform::SettingsStore store{dir.filePath(QStringLiteral("registry.ini")),
                                      dir.filePath(QStringLiteral("machine.ini"))};
        platform::Protect protect{dir.filePath(QStringLiteral("protect.key"))};
        foundation::RegKeys reg{store, protect};
        platform::NullPrompts prompts;
        ChatContext ctx{data, reg, prompts};
        ctx.settings.ScrollbackLines = 5000;
        ctx.networks.add(std::make_unique<IrcNetwork>());
        ctx.CurrentNicks = {QStringLiteral("me")};
        ChatTheme theme;
        LoadChatTheme(theme, ChatThemeEnv{reg, data, QLocale::c()}, QString());
        const IrcColorTable colors = LoadIrcColors();
        ChatWindowContext windowContext{theme, colors, ctx.settings, data, nullptr, nullptr, {}, {}};
        WindowSink windowSink(windowContext);
        NullChatSink nullSink;
        ChatSink& sink = withWindows ? static_cast<ChatSink&>(windowSink) : nullSink;
        ChatCore core(ctx, sink);
        core.setTimersRunning(false);
        WindowSink* windows = withWindows ? &windowSink : nullptr;

        if (transcriptMode) {
            const Figures t = feed(app, core, windows, transcript);
            const qsizetype lines = transcript.count('\n');
            std::printf(
                "%-13s %lld lines %6.2f s wall, %5.2f s user, %9.0f lines/s user (longest pass %lld ms, %zu windows)\n",
                withWindows ? "with windows" : "core alone", static_cast<long long>(lines), t.seconds, t.cpu,
                double(lines) / t.cpu, static_cast<long long>(t.longestPassMs), core.windows().all().size());
            continue;
        }
        const Figures j = feed(app, core, windows, joins);
        const ChatWindowModel* huge = core.findWindow(0, QStringLiteral("#huge"));
        const qsizetype afterJoins = huge ? huge->ChatParticipants.size() : -1;
        const Figures p = feed(app, core, windows, parts);
        const qsizetype afterParts = huge ? huge->ChatParticipants.size() : -1;
        const Figures m = feed(app, core, windows, numerics);
        const char* what = withWindows ? "with windows" : "core alone";
        std::printf(
            "%-13s %7d joins %5.2f s wall %5.2f s user (longest pass %4lld ms, %lld nicks)  %7d parts %5.2f s wall "
            "%5.2f s user (longest %4lld ms, %lld nicks)  %7d numerics %5.2f s wall %5.2f s user (longest %4lld ms)",
            what, n, j.seconds, j.cpu, static_cast<long long>(j.longestPassMs), static_cast<long long>(afterJoins), n,
            p.seconds, p.cpu, static_cast<long long>(p.longestPassMs), static_cast<long long>(afterParts), 2 * n,
            m.seconds, m.cpu, static_cast<long long>(m.longestPassMs));
        if (withWindows)
            std::printf("  channel window holds %d lines", windowSink.lines(huge));
        std::printf("\n");
    }
    return 0;
}
