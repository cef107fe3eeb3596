#include "foundation/lang/TextRender.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace tavik::foundation::lang {

QString substitute(QString text, const QStringList& args)
{
    for (qsizetype n = 0; n < args.size(); ++n) {
        const QString placeholder = QStringLiteral("<A") + QString::number(n + 1) + QLatin1Char('>');
        const qsizetype count = text.count(placeholder);
        if (count == 0)
            continue;
        const qsizetype grown = text.size() + count * (args[n].size() - placeholder.size());
        if (grown > kMaxRenderedLength)
            break;
        text.replace(placeholder, args[n]);
    }
    text.replace(QStringLiteral("<T>"), QStringLiteral("\t"));
    text.replace(QStringLiteral("<CL>"), QStringLiteral("\r\n"));
    return text;
}

std::optional<int> wholeNumber(const QString& text)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(rounded);
}

} // namespace tavik::foundation::lang
