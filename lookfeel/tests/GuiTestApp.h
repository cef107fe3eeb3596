#pragma once

// Shared by the window tests of the kit: one QApplication for the test program, QString in test
// messages, and driving a modal dialog while the call that opens it runs.

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tavik::lookfeel::testsupport {

inline void ensureApp()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// Runs the call; once a dialog of type T is the active modal window, acts on it (once). A dialog
// still open after five seconds is closed, so a test never hangs. True when it acted.
template <typename T>
bool driveModal(const std::function<void()>& call, const std::function<void(T&)>& act)
{
    bool acted = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || acted)
            return;
        acted = true;
        act(*dialog);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* w = QApplication::activeModalWidget())
            w->close();
    });
    poll.start();
    guard.start(5000);
    call();
    return acted;
}

} // namespace tavik::lookfeel::testsupport
