#include "table/MenuEntries.h"

#include <QAction>

namespace tavik::table {

void applyEntry(QAction* a, const core::MenuEntry& e, bool escapeAmpersand)
{
    a->setVisible(e.visible);
    a->setEnabled(e.enabled);
    a->setChecked(e.checked);
    if (!a->isSeparator())
        a->setText(escapeAmpersand ? QString(e.caption).replace(QLatin1Char('&'), QStringLiteral("&&")) : e.caption);
}

QJsonObject entryJson(const QString& name, const core::MenuEntry& e)
{
    return {{QStringLiteral("name"), name},         {QStringLiteral("visible"), e.visible},
            {QStringLiteral("enabled"), e.enabled}, {QStringLiteral("checked"), e.checked},
            {QStringLiteral("caption"), e.caption}};
}

QJsonArray listJson(const QString& prefix, const QList<core::MenuEntry>& list)
{
    QJsonArray out;
    for (qsizetype i = 0; i < list.size(); ++i)
        out.append(entryJson(prefix + QString::number(i), list[i]));
    return out;
}

} // namespace tavik::table
