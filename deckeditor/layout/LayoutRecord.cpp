/*
 * Turns the semicolon-joined text of a placement record into 16 text fields and back, and reads
 * single fields as numbers or booleans on demand. Fields stay text in between, so a record of 16
 * fields passes through parse and toText unchanged, even when a field holds no valid value.
 */
#include "deckeditor/layout/LayoutRecord.h"

#include "deckeditor/layout/LayoutControl.h"

#include <QStringList>

#include <cmath>

namespace tavik::deckeditor::layout {

std::optional<double> NumberOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<bool> BooleanOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = NumberOf(t))
        return *n != 0;
    return std::nullopt;
}

LayoutRecord LayoutRecord::parse(const QString& value)
{
    LayoutRecord r;
    const QStringList parts = value.split(QLatin1Char(';'));
    for (int i = 0; i < kFields && i < parts.size(); ++i)
        r.fields[size_t(i)] = parts[i];
    return r;
}

QString LayoutRecord::toText() const
{
    QStringList parts;
    for (const QString& f : fields)
        parts << f;
    return parts.join(QLatin1Char(';'));
}

int LayoutRecord::flags() const
{
    const auto n = number(6);
    return n ? int(std::lround(*n)) : 0;
}

bool LayoutRecord::spellOutTargets()
{
    // A text with a colon is left as it is, even a lone ":"; "gridDecks.-1" becomes
    // "gridDecks.-1:gridDecks.-1".
    QString& targets = fields[7];
    if (targets.contains(QLatin1Char(':')))
        return false;
    const QString t = targets.isEmpty() ? kWindowName : targets;
    targets = t + QLatin1Char(':') + t;
    return true;
}

QString LayoutRecord::defaultRecord(int top, int left, int width, int height, bool visible, bool enabled)
{
    const auto word = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    // Writes 12 fields; parse leaves fields 12 to 15 empty.
    return QStringLiteral("%1;%2;%3;%4;%5;%6;0;:;False;;False;")
        .arg(top)
        .arg(left)
        .arg(width)
        .arg(height)
        .arg(word(visible), word(enabled));
}

} // namespace tavik::deckeditor::layout
