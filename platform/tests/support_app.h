#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace tavik::platform::test {

// One QCoreApplication per test executable, made on first use, for tests that need an event loop.
inline QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "platform_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)instance;
    return *QCoreApplication::instance();
}

// Runs the event loop until done() holds or the time is up; returns done().
inline bool spinUntil(const std::function<bool()>& done, int ms = 10000)
{
    app();
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

} // namespace tavik::platform::test
