/*
 * Converts layout files between bytes and a LayoutTable. Reading checks for the old comma form
 * first, then goes line by line up to END; the first bad line gives up the whole table, while a
 * record that is merely too short is skipped. Nothing here touches the disk: converted bytes are
 * handed back for the caller to write.
 */
#include "deckeditor/layout/LayoutFile.h"

#include "deckeditor/layout/LayoutRecord.h"
#include "platform/Cp1252.h"

#include <QStringList>

#include <cmath>

namespace tavik::deckeditor::layout {

namespace {

bool keyHolds(const QString& key, const char* word)
{
    return key.contains(QLatin1String(word), Qt::CaseInsensitive);
}

bool keyIs(const QString& key, const char* word)
{
    return key.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

LayoutRead outcome(LayoutReadOutcome o)
{
    LayoutRead r;
    r.outcome = o;
    return r;
}

} // namespace

LayoutRead ReadLayoutFile(const std::optional<QByteArray>& bytes, UpgradeAnswer answer)
{
    if (!bytes)
        return outcome(LayoutReadOutcome::NoFile);
    QByteArray data = *bytes;
    std::optional<QByteArray> upgraded;
    if (data.count(',') > kOldFormCommas) {
        if (answer == UpgradeAnswer::NotAsked)
            return outcome(LayoutReadOutcome::NeedsUpgrade);
        // With No the commas stay, so a purely comma-separated record counts as one field and is
        // dropped further down.
        if (answer == UpgradeAnswer::Yes) {
            data.replace(',', ';');
            upgraded = data;
        }
    }

    QStringList lines = platform::Cp1252::decode(data).split(QLatin1Char('\n'));
    // A final line break ends the last line; it starts none.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    LayoutRead read;
    read.outcome = LayoutReadOutcome::Table;
    read.upgraded = upgraded;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.compare(QLatin1String("END"), Qt::CaseInsensitive) == 0)
            break;
        // Only the first colon separates, so a value may hold more of them. A blank line before
        // END has none and makes the file unreadable.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return outcome(LayoutReadOutcome::Unreadable);
        const QString key = line.left(colon);
        QString value = line.mid(colon + 1);
        const QStringList fields = value.split(QLatin1Char(';'));
        // Comes before the length test below, so even a five-field value with a number as its
        // fifth field makes the file corrupt.
        if (fields.size() > 4 && (fields.size() > LayoutRecord::kFields || IsNumeric(fields[4])))
            return outcome(LayoutReadOutcome::Corrupt);
        if (fields.size() <= 10 && !keyHolds(key, "RESOLUTION") && !keyHolds(key, "SHOWMAIN"))
            continue;
        // A value of 11 fields gets five more separators and ends up with 16 fields, so code that
        // indexes a record by field finds them all.
        if (!keyIs(key, "RESOLUTION") && !keyIs(key, "SHOWMAIN"))
            value += QString(LayoutRecord::kFields - std::min<int>(int(fields.size()), LayoutRecord::kFields),
                             QLatin1Char(';'));
        LayoutValue stored = LayoutValue::text(value);
        if (const auto n = NumberOf(value)) {
            // Rounded before the range test, under the default mode with halves to even: 2.5 is
            // stored as 2, and 32767.4 still fits as 32767.
            const double whole = std::nearbyint(*n);
            if (whole < -32768 || whole > 32767)
                return outcome(LayoutReadOutcome::Unreadable);
            stored = LayoutValue::number(qint16(whole));
        }
        if (!read.table.add(key, std::move(stored)))
            return outcome(LayoutReadOutcome::Unreadable);
    }
    return read;
}

QByteArray WriteLayoutFile(const LayoutTable& table)
{
    QByteArray out;
    for (const auto& [key, value] : table.entries())
        out += platform::Cp1252::encode(key + QLatin1Char(':') + value.toText()) + "\r\n";
    out += "END\r\n";
    return out;
}

} // namespace tavik::deckeditor::layout
