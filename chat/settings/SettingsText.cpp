/*
 * Strict conversion of stored texts into option values, where anything doubtful becomes nullopt
 * instead of a guess.
 */
#include "chat/settings/SettingsText.h"

namespace tavik::chat {

std::optional<bool> boolFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<qint32> wholeFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A sign counts only in first place with something after it: "-5" passes, while "-" and
        // "5-" are refused.
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && t.size() > 1;
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    const int value = t.toInt(&ok, 10);
    // Digits alone can still be too large: "2147483648" does not fit and gives nullopt.
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace tavik::chat
