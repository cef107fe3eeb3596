#pragma once

#include <QString>

namespace tavik::foundation {

// Escaping of protocol field values. Every value put between ";" and "=" in a message goes
// through EscapeField; every value read from a message goes through UnescapeField.
//
// EscapeField replaces, each over the whole text and in this order: "%" by "%25", ";" by "%3B",
// "#" by "%23", NUL by "%00" and "=" by "%3D". Nothing else changes.
QString EscapeField(const QString& text);

// EscapeField, then CR by "%0D" and LF by "%0A": a value that never breaks the line (or the
// message) it is put in. UnescapeField restores the line breaks.
QString EscapeLineField(const QString& text);

// Scans for "%" from the start. Each "%" and the (at most) two characters after it become one
// character whose code is the hexadecimal number at the start of those two characters (either
// case, 0 when none is a hex digit). Codes above 127 are Windows-1252 characters. The scan goes
// on after the inserted character, so a decoded "%" is never decoded again. Never fails.
QString UnescapeField(const QString& text);

} // namespace tavik::foundation
