#pragma once

// What the table's pop-up menus share: an entry of a menu model put on its QAction, and the
// entries as JSON for the automation.

#include "table/core/ZoneMenuModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class QAction;

namespace tavik::table {

// Visible, enabled, checked and (except on a separator) the caption; with escapeAmpersand a "&"
// shows as written (player names) instead of marking a mnemonic.
void applyEntry(QAction* a, const core::MenuEntry& e, bool escapeAmpersand = false);

QJsonObject entryJson(const QString& name, const core::MenuEntry& e);
// One object per entry, named prefix + its index.
QJsonArray listJson(const QString& prefix, const QList<core::MenuEntry>& list);

} // namespace tavik::table
