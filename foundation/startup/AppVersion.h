#pragma once

#include "foundation/startup/Version.h"

#include <QString>

namespace tavik::foundation::Startup {

// "1.3.533": major, minor and revision of the project version joined by ".".
QString AppVersion();

// A file's length in bytes; a missing file is created empty and gives 0, as does a file that
// cannot be opened.
qint64 FileLength(const QString& path);

} // namespace tavik::foundation::Startup
