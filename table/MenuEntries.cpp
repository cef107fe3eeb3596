/*
 * Copies menu model entries onto existing actions and into JSON, without creating or deleting an
 * action.
 */
#include "table/MenuEntries.h"

#include <QAction>
#include <QMenu>

namespace tavik::table {

void applyEntry(QAction* a, const core::MenuEntry& e, bool escapeAmpersand)
{
    a->setVisible(e.visible);
    a->setEnabled(e.enabled);
    a->setChecked(e.checked);
    // Doubling turns "A & B" into "A && B", which Qt shows with one "&".
    if (!a->isSeparator())
        a->setText(escapeAmpersand ? QString(e.caption).replace(QLatin1Char('&'), QStringLiteral("&&")) : e.caption);
}

// With three actions, two entries and lastIsText, the first name is escaped, the second keeps its
// mnemonic and the third action is hidden. Entries past the actions are dropped.
void applyList(const QList<QAction*>& actions, const QList<core::MenuEntry>& entries, bool lastIsText)
{
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (i >= entries.size())
            actions[i]->setVisible(false);
        else
            applyEntry(actions[i], entries[i], !(lastIsText && i + 1 == entries.size()));
    }
}

void popupAt(QMenu* menu, QPoint globalPos, const std::function<void(QMenu*, QPoint)>& hook)
{
    menu->hide();
    if (hook)
        hook(menu, globalPos);
    else
        menu->popup(globalPos);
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
    // The index is the list position from 0, so the prefix "seat" gives "seat0", then "seat1".
    for (qsizetype i = 0; i < list.size(); ++i)
        out.append(entryJson(prefix + QString::number(i), list[i]));
    return out;
}

} // namespace tavik::table
