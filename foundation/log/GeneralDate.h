#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tavik::foundation {

// The program's general date format, used for log line prefixes and dated file names:
// month/day/year and the time with AM/PM, in the C locale ("12/15/2005 10:30:00 PM").
inline QString GeneralDate(const QDateTime& when)
{
    return QLocale::c().toString(when, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

} // namespace tavik::foundation
