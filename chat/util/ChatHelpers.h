#pragma once

#include "foundation/text/QuickSort.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::platform {
class Clock;
class DataFolder;
} // namespace tavik::platform

namespace tavik::chat {

// The small stateless helpers of the chat program: dates as Unix seconds, IPv4 texts and DCC
// numbers, sorting, files, words and links.

// The form of every date text of the chat program (local time).
inline const QString kChatDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Seconds to add to UTC to get local time at the given moment. One offset, the present moment's,
// serves every date the program converts, whatever its season.
qint32 LocalTimeOffset(const QDateTime& present);
qint32 LocalTimeOffset(const platform::Clock& clock);

// Local date text of Unix seconds, and back. A text that is not in kChatDateFormat gives 0 and a
// log line.
QString UnixTimeToDate(qint32 seconds, qint32 offset);
qint32 DateToUnixTime(const QString& date, qint32 offset, const std::function<void(const QString&)>& log = {});

// Minus the fractional part of x: x plus the result is floor(x).
double GetNegativeFraction(double x);

// Dotted IPv4 text of a host name or dotted address; "" when the name does not resolve. A dotted
// address (four parts) is taken as it stands, a name goes to the system resolver (its first IPv4
// address). reverse gives the parts in the opposite order, the form DCC offers need.
QString ResolveAddress(const QString& name, bool reverse = true);

// A DCC address number (most significant octet first; negative numbers are the signed form) as
// dotted text. A text that is not a whole number gives "".
QString DccNumberToAddress(qint64 number);
QString DccNumberToAddress(const QString& number);

// Sorts items[low..high] ascending by compare(a, b) (<0, 0, >0); elements equal to a pivot end on
// its left; not stable.
template <class Items, class Compare>
void QuickSortObjects(Items& items, qsizetype low, qsizetype high, Compare compare)
{
    foundation::QuickSort(items, low, high, compare);
}

// Length of a file in bytes, 0 when it cannot be opened.
qint64 GetFileLength(const QString& path);

QString JoinWords(const QStringList& words, const QString& separator = QStringLiteral(" "));
// Every word's first character upper-cased; words split at single blanks, so doubled blanks stay.
QString CapitalizeWords(const QString& text);
// A link without its trailing punctuation (. , ' ? - + = and line ends) and outer blanks.
QString TrimLinkEnd(const QString& text);

// Writes Links\<name>.url in the program folder for a web address (a final ")" is dropped from
// the address, also in the caller's variable). Returns the file's path, "" when it was not
// written.
QString WriteUrlShortcut(QString& address, const platform::DataFolder& folder);

} // namespace tavik::chat
