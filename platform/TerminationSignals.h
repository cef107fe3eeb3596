#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace tavik::platform {

// Ends the program's event loop on SIGTERM and SIGINT. The event loop sees no POSIX signal by
// itself: the handler only writes a byte to a pipe whose read end a socket notifier watches, and
// the loop then runs `onSignal` (by default QCoreApplication::quit(), so exec() returns 0). One
// instance at a time, made after the application object; the destructor puts the previous
// handlers back. Elsewhere than on Unix it does nothing.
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

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

} // namespace tavik::platform
