#pragma once

// Shared by the window tests of the kit: one QApplication for the test program, and QString in
// test messages.

#include <QApplication>
#include <QString>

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

} // namespace tavik::lookfeel::testsupport
