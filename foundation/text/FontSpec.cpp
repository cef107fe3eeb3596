/*
 * Converts a font between its fields and the text form joined by "|". text() writes the size
 * through a locale. parse() reads it back through a locale too, but first applies a DecimalProbe,
 * so a size written with the other decimal separator still reads.
 */
#include "foundation/text/FontSpec.h"

#include <QStringList>

#include <cmath>

namespace tavik::foundation {

DecimalProbe DecimalProbe::of(const QLocale& locale)
{
    DecimalProbe probe;
    // 9.25 is too small to need a group separator, so a comma in the result can only be the
    // decimal mark.
    probe.probe = locale.toString(9.25);
    if (probe.probe.contains(QLatin1Char(','))) {
        probe.find = QStringLiteral(".");
        probe.replace = QStringLiteral(",");
    } else {
        probe.find = QStringLiteral(",");
        probe.replace = QStringLiteral(".");
    }
    return probe;
}

namespace {

QString flagText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString FontSpec::text(const QLocale& locale) const
{
    return QStringList{name,
                       locale.toString(size, 'g', 7),
                       flagText(bold),
                       flagText(italic),
                       flagText(strikethrough),
                       flagText(underline)}
        .join(QLatin1Char('|'));
}

bool FontSpec::flag(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    // "-1" counts as True, while "0" and "yes" are False.
    const double n = QLocale::c().toDouble(t, &isNumber);
    return isNumber && n != 0;
}

std::optional<FontSpec> FontSpec::parse(const QString& text, const QLocale& locale, const DecimalProbe& probe,
                                        bool wholeSize)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() < 4)
        return std::nullopt;
    QString sizeText = parts.at(1).trimmed();
    // A default-made probe has an empty find, and replacing an empty string would insert the
    // replacement around every character.
    if (!probe.find.isEmpty())
        sizeText.replace(probe.find, probe.replace);
    bool ok = false;
    double size = locale.toDouble(sizeText, &ok);
    // NaN compares false with 0, so the sign test alone would let it through.
    if (!ok || !std::isfinite(size) || size < 0)
        return std::nullopt;
    if (wholeSize)
        size = std::nearbyint(size);
    FontSpec font;
    font.name = parts.at(0);
    font.size = size;
    font.bold = flag(parts.at(2));
    font.italic = flag(parts.at(3));
    font.strikethrough = parts.size() > 4 && flag(parts.at(4));
    font.underline = parts.size() > 5 && flag(parts.at(5));
    return font;
}

} // namespace tavik::foundation
