#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace tavik::foundation::db {

// The old engine's IsNumeric: after blanks, an optional sign and a decimal number (digits with
// at most one ".", at least one digit, an optional exponent E or D), or "&H" hexadecimal or "&O"
// octal digits; blanks may follow. The empty text and NULL are not numeric.
bool IsNumeric(const QString& text);
// The old engine's Val: blanks, TABs and line feeds are skipped anywhere; the longest leading
// number (sign, digits, one ".", exponent; or "&H"/"&O") is read; 0 when there is none.
double Val(const QString& text);

// ISNUMERIC(x) and VAL(x) on the connection, as the statements the program and its users type
// expect them. ISNUMERIC gives 0 or -1 (the old engine's True), VAL a real number, NULL for NULL.
// False when the driver gives no handle to register them on.
bool RegisterSqlCompat(QSqlDatabase db);

} // namespace tavik::foundation::db
