#pragma once

#include <QString>

namespace tavik::foundation::Startup {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 3;
inline constexpr int kVersionRevision = 533;

// "1.3.533": major, minor and revision joined by ".".
QString AppVersion();

// A file's length in bytes; a missing file is created empty and gives 0, as does a file that
// cannot be opened.
qint64 FileLength(const QString& path);

} // namespace tavik::foundation::Startup
