#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavik::platform {

// Whole-file text access. Callers split lines themselves (readers accept CR LF and LF alone;
// what happens to a last piece without a line end differs between callers).
namespace TextFile {

enum class Encoding { Cp1252, Utf16Le };

// Reads the whole file; nullopt when it cannot be opened. UTF-16 drops a leading BOM.
std::optional<QString> read(const QString& path, Encoding encoding);
// Writes text as it stands (the caller supplies CR LF). UTF-16 files start with a BOM.
// Replaces the file atomically; false on failure.
bool write(const QString& path, const QString& text, Encoding encoding);
// Appends; UTF-16 files get a BOM only when they are created.
bool append(const QString& path, const QString& text, Encoding encoding);

// Joins lines with CR LF, with a CR LF after the last one.
QString joinLines(const QStringList& lines);

} // namespace TextFile
} // namespace tavik::platform
