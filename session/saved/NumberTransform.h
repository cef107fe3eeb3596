#pragma once

#include <QString>

#include <optional>

namespace tavik::session::model {
class Zone;
}

namespace tavik::session::saved {

// Card ids and card numbers in a saved game are not written as they are: inside a mark "<A>CD="
// each value v is written as v / kDivisor * kFactor + kOffset in its shortest decimal form (C
// locale), and read back through the inverse, rounded to the nearest whole number.
namespace NumberTransform {

inline constexpr double kDivisor = 7.0;
inline constexpr double kFactor = 13.0;
inline constexpr double kOffset = 1021.0;

// The mark that opens a scrambled list, and the one that separates pieces of a line.
inline const QString kMark = QStringLiteral("<A>");
inline const QString kListMark = QStringLiteral("<A>CD=");

QString encode(qint64 value);
// The whole number a written value stands for; none for a text that is no finite number or
// whose value lies outside 0 .. 2^31-1.
std::optional<qint32> decode(QStringView text);

// Items joined by "|", each encoded.
QString encodeList(const QList<qint32>& values);

// A saved-game line with its scrambled lists restored: the line is split at every "<A>" (any
// case); a piece beginning with "CD" becomes the decoded values after its "=" joined by ",";
// other pieces stay; the pieces are joined without the marks. None when a value does not decode.
std::optional<QString> unscrambleLine(const QString& line);

} // namespace NumberTransform

// A zone's contents as the zone menu and the join state write them (card numbers top first,
// joined by ","), or scrambled for a saved game (encoded, joined by "|").
QString GetContents(const model::Zone& zone, bool scramble);

} // namespace tavik::session::saved
