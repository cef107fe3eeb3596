#pragma once

#include <QString>

namespace tavik::foundation {

// The details of an error being handled, passed by the caller to the error report: the error's
// number, description and source, and the operating system's last error number (errno).
struct ErrInfo {
    long number = 0;
    QString description;
    QString source;
    int systemError = 0;
};

} // namespace tavik::foundation
