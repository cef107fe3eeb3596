/*
 * Writes card ids and numbers of a saved game in their scaled form and restores them. encodeList
 * and GetContents build the lists, and the caller puts the marks around them; unscrambleLine finds
 * those marks again and decodes what they enclose.
 */
#include "session/saved/NumberTransform.h"

#include "session/model/Zone.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>

namespace tavik::session::saved {

namespace NumberTransform {

// 7 becomes 7 / 7 * 13 + 1021 = 1034, and 0 becomes 1021.
QString encode(qint64 value)
{
    const double v = static_cast<double>(value) / kDivisor * kFactor + kOffset;
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

std::optional<qint32> decode(QStringView text)
{
    if (text.isEmpty() || text.size() > 40)
        return std::nullopt;
    bool ok = false;
    // QString::toDouble reads the C locale; it accepts no group separators and rejects trailing text.
    const double written = text.toDouble(&ok);
    if (!ok || !std::isfinite(written))
        return std::nullopt;
    // Most values have no exact form after the division by 7, so the inverse lands slightly beside
    // a whole number and must be rounded, not truncated.
    const double v = std::nearbyint((written - kOffset) / kFactor * kDivisor);
    if (!(v >= 0.0 && v <= static_cast<double>(std::numeric_limits<qint32>::max())))
        return std::nullopt;
    return static_cast<qint32>(v);
}

QString encodeList(const QList<qint32>& values)
{
    QStringList items;
    items.reserve(values.size());
    for (qint32 v : values)
        items.append(encode(v));
    return items.join(QLatin1Char('|'));
}

// "=C;ID=<A>CD=1034<A>;I=5" splits into "=C;ID=", "CD=1034" and ";I=5", and comes back as
// "=C;ID=7;I=5". An empty list does not decode, so it makes the whole line fail.
std::optional<QString> unscrambleLine(const QString& line)
{
    if (!line.contains(kMark, Qt::CaseInsensitive))
        return line;
    QString out;
    for (const QString& piece : line.split(kMark, Qt::KeepEmptyParts, Qt::CaseInsensitive)) {
        if (!piece.startsWith(QLatin1String("CD"))) {
            out += piece;
            continue;
        }
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        if (eq < 0)
            return std::nullopt;
        QStringList numbers;
        for (const QStringView item : QStringView(piece).mid(eq + 1).split(QLatin1Char('|'))) {
            const auto n = decode(item);
            if (!n)
                return std::nullopt;
            numbers.append(QString::number(*n));
        }
        out += numbers.join(QLatin1Char(','));
    }
    return out;
}

} // namespace NumberTransform

QString GetContents(const model::Zone& zone, bool scramble)
{
    if (!scramble)
        return zone.GetContents();
    // Card numbers go out in the order of zone.Cards(), which is the only record of the zone's
    // order in the scrambled form.
    QList<qint32> numbers;
    numbers.reserve(zone.GetCount());
    for (const auto& card : zone.Cards())
        numbers.append(card->GetCardNumber());
    return NumberTransform::encodeList(numbers);
}

} // namespace tavik::session::saved
