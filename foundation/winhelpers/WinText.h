#pragma once

#include <QByteArray>
#include <QString>

namespace tavik::foundation::WinTools {

// Trims outer spaces, then every leading and trailing CR and LF (spaces after leading line
// breaks stay: CR LF " word" gives " word").
QString TrimCrLf(const QString& text);

// The text before its first NUL character (the whole text when there is none).
QString CutAtNul(const QString& text);

// Whether a downloaded body is usable: not empty, not starting with "<" or with LF "<" (an HTML
// page), and not holding "error 404" in any letter case. Judged on the bytes as received.
bool HttpBodyUsable(const QByteArray& body);

} // namespace tavik::foundation::WinTools
