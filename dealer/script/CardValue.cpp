/*
 * Finds a card's value entry by title, exact first and then by "%" patterns, and turns it into a
 * number. Plain number texts are read directly; other texts go through the script callback, which
 * also learns whether the match was exact.
 */
#include "dealer/script/CardValue.h"

#include <cmath>
#include <limits>

namespace tavik::dealer::script {

std::optional<CardValueEntry> findCardValue(const QString& title, const CardValueFind& find, int maxLen)
{
    if (const QString* exact = find(title))
        return CardValueEntry{*exact, true};
    const qsizetype last = std::min<qsizetype>(title.size(), maxLen);
    // At s = 2 "Bolt" tries "Bo%", then "%olt", then "%o%", "%ol%" and so on. The first hit wins,
    // so this order decides between overlapping patterns.
    for (qsizetype s = 1; s <= last; ++s) {
        const QString* found = find(title.left(s) + u'%');
        if (!found)
            found = find(u'%' + title.mid(s - 1));
        for (int n = 1; !found && n <= maxLen; ++n)
            found = find(u'%' + title.mid(s - 1, n) + u'%');
        if (found)
            return CardValueEntry{*found, false};
    }
    return std::nullopt;
}

double cardValue(const QString& title, const CardValueFind& find, int maxLen, const CardValueScript& script)
{
    const auto entry = findCardValue(title, find, maxLen);
    if (!entry)
        return 0;
    if (isNumberText(entry->text))
        return leadingNumber(entry->text);
    // An infinite or NaN result counts as 0.
    const double v = script(entry->text, entry->exact).leadingNumber();
    return std::isfinite(v) ? v : 0;
}

qint32 addCardValue(qint32 sum, double value)
{
    const double r = std::nearbyint(double(sum) + value);
    // Written as a negated range test so that NaN, which fails every comparison, also leaves the
    // sum unchanged. It must precede the cast, which is undefined outside the range.
    if (!(r >= double(std::numeric_limits<qint32>::min()) && r <= double(std::numeric_limits<qint32>::max())))
        return sum;
    return static_cast<qint32>(r);
}

} // namespace tavik::dealer::script
