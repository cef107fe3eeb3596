/*
 * Turns the text of the two list files into lines, and a line into a Feature or a Version. Both
 * line parsers share splitLine for the cut at the bar and int16 for the number range. A bad line
 * is reported only through nullopt, so logging it and stopping are left to the caller.
 */
#include "foundation/features/FeatureFiles.h"

#include "foundation/lang/TextRender.h"

namespace tavik::foundation::features {

namespace {

std::optional<int> int16(const QString& text)
{
    const auto value = lang::wholeNumber(text);
    if (!value || *value < -32768 || *value > 32767)
        return std::nullopt;
    return value;
}

// The fields before the first "|" (split at spaces) and the text after it.
bool splitLine(const QString& line, QStringList& fields, QString& description)
{
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return false;
    // Several spaces in a row count as one separator. Only the first bar cuts, so the description
    // may hold further bars and keeps its own spaces.
    fields = line.left(bar).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    description = line.mid(bar + 1);
    return true;
}

} // namespace

QStringList fileLines(const QString& content)
{
    QStringList lines = content.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

std::optional<Feature> parseFeatureLine(const QString& line)
{
    QStringList fields;
    QString description;
    if (!splitLine(line, fields, description) || fields.size() < 2)
        return std::nullopt;
    const auto id = int16(fields[0]);
    if (!id)
        return std::nullopt;
    Feature feature;
    feature.ID = *id;
    // Any number but 0 means on; the words are tried only when the field is no number. "False"
    // needs no assignment because Available starts as false.
    if (const auto number = lang::wholeNumber(fields[1]))
        feature.Available = *number != 0;
    else if (fields[1].compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        feature.Available = true;
    else if (fields[1].compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    feature.Description = description;
    return feature;
}

std::optional<Version> parseVersionLine(const QString& line)
{
    QStringList fields;
    QString description;
    // Fields beyond the fourth are ignored.
    if (!splitLine(line, fields, description) || fields.size() < 4)
        return std::nullopt;
    const auto major = int16(fields[0]);
    const auto minor = int16(fields[1]);
    const auto revision = int16(fields[2]);
    if (!major || !minor || !revision)
        return std::nullopt;
    Version version;
    version.Major = *major;
    version.Minor = *minor;
    version.Revision = *revision;
    // Built from the parsed numbers in the same form as VersionNumber::text(), which
    // GetFeatureCode compares it with.
    version.Name = QString::number(*major) + QLatin1Char('.') + QString::number(*minor) + QLatin1Char('.')
        + QString::number(*revision);
    version.FeatureCode = fields[3];
    version.Description = description;
    return version;
}

} // namespace tavik::foundation::features
