#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tavik::platform {

#ifdef Q_OS_UNIX
namespace {

// The pipe the handler writes to: a signal handler reaches nothing but what is static. Only the
// one live TerminationSignals sets it.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[2];
constexpr int kSignals[2] = {SIGTERM, SIGINT};

extern "C" void onTerminationSignal(int signal)
{
    const unsigned char byte = static_cast<unsigned char>(signal);
    // Async-signal-safe: one write to a non-blocking pipe; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace
#endif

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(onSignal ? std::move(onSignal) : [this] { endProgram(); })
{
#ifdef Q_OS_UNIX
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifdef Q_OS_UNIX
    if (!notifier_)
        return;
    for (int i = 0; i < 2; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete notifier_;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
#endif
}

void TerminationSignals::endProgram()
{
    QCoreApplication::quit();
    if (ending_)
        return;
    constexpr int kAgainMs = 100;
    constexpr qint64 kGraceMs = 1000;
    QElapsedTimer since;
    since.start();
    ending_ = new QTimer(this);
    connect(ending_, &QTimer::timeout, this, [since] {
        if (since.elapsed() >= kGraceMs)
            std::_Exit(0); // the program did not come to its end in time
        QCoreApplication::quit();
    });
    ending_->start(kAgainMs);
}

void TerminationSignals::drain()
{
#ifdef Q_OS_UNIX
    unsigned char bytes[16];
    ssize_t got = 0;
    bool any = false;
    while ((got = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        received_ = bytes[got - 1];
        any = true;
    }
    if (any)
        onSignal_();
#endif
}

} // namespace tavik::platform
