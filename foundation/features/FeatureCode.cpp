/*
 * Reads feature codes, in which a hexadecimal digit holds four on/off flags, and three-part
 * version numbers. A code goes through padCode before codeHasFeature, which counts digits from the
 * left and would answer for the wrong features on a short code.
 */
#include "foundation/features/FeatureCode.h"

#include <QStringList>

#include <algorithm>

namespace tavik::foundation::features {

bool TestHexBit(QChar digit, int n)
{
    if (n < 0 || n > 3)
        return false;
    const ushort c = digit.unicode();
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    if (value < 0)
        return false;
    // n counts from the high bit: for "A" (1010) n = 0 and n = 2 give true, n = 1 and n = 3 false.
    return (value >> (3 - n)) & 1;
}

QString padCode(const QString& code, int featureCount)
{
    QString padded = code;
    while (4 * padded.size() < featureCount)
        padded.prepend(QLatin1Char('0'));
    return padded;
}

bool codeHasFeature(const QString& paddedCode, int feature)
{
    // A feature past the end of the code reads as off.
    if (feature < 0 || feature / 4 >= paddedCode.size())
        return false;
    return TestHexBit(paddedCode[feature / 4], feature % 4);
}

QString VersionNumber::text() const
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.')
        + QString::number(revision);
}

namespace {
std::optional<int> component(const QString& part)
{
    // Five digits at most keep toInt far from overflow; leading zeros pass, so "00007" is 7.
    if (part.isEmpty() || part.size() > 5)
        return std::nullopt;
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int value = part.toInt();
    if (value > 32767)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<VersionNumber> parseVersion(const QString& text)
{
    // Empty parts are kept, so "1..3" splits into three and is turned down by component().
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto major = component(parts[0]);
    const auto minor = component(parts[1]);
    const auto revision = component(parts[2]);
    if (!major || !minor || !revision)
        return std::nullopt;
    return VersionNumber{*major, *minor, *revision};
}

VersionNumber lowestPerComponent(const VersionNumber& a, const VersionNumber& b)
{
    return {std::min(a.major, b.major), std::min(a.minor, b.minor), std::min(a.revision, b.revision)};
}

} // namespace tavik::foundation::features
