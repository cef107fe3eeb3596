#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace tavik::platform {

// Ends the program on SIGTERM and SIGINT. The event loop sees no POSIX signal by itself: the
// handler only writes a byte to a pipe whose read end a socket notifier watches, and the loop then
// runs `onSignal`. Without one it ends the program: QCoreApplication::quit() (exec() returns 0),
// again every 100 ms for the event loops begun later (a start-up question, then the main loop),
// and when the program still runs after 1 s, an exit with status 0 there and then. One instance
// at a time, made after the application object; the destructor puts the previous handlers back.
// Elsewhere than on Unix it does nothing.
class TerminationSignals final : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onSignal = {});
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The signal that arrived last (0: none yet).
    int received() const { return received_; }

private:
    void drain();
    void endProgram();

    std::function<void()> onSignal_;
    QTimer* ending_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

} // namespace tavik::platform
