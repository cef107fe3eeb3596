/*
 * Fills a text's numbered placeholders with arguments, then its tab and line break marks.
 */
#include "foundation/lang/TextRender.h"

namespace tavik::foundation::lang {

QString substitute(QString text, const QStringList& args)
{
    for (qsizetype n = 0; n < args.size(); ++n) {
        const QString placeholder = QStringLiteral("<A") + QString::number(n + 1) + QLatin1Char('>');
        const qsizetype count = text.count(placeholder);
        if (count == 0)
            continue;
        // The length is worked out before replacing: 20 characters with two "<A1>" and a
        // 10-character argument give 20 + 2 * (10 - 4) = 32.
        const qsizetype grown = text.size() + count * (args[n].size() - placeholder.size());
        if (grown > kMaxRenderedLength)
            break;
        text.replace(placeholder, args[n]);
    }
    text.replace(QStringLiteral("<T>"), QStringLiteral("\t"));
    text.replace(QStringLiteral("<CL>"), QStringLiteral("\r\n"));
    return text;
}

} // namespace tavik::foundation::lang
