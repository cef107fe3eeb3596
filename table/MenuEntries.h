#pragma once

// What the table's pop-up menus share: an entry of a menu model put on its QAction, and the
// entries as JSON for the automation.

#include "table/core/ZoneMenuModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <QPoint>

#include <functional>

class QAction;
class QMenu;

namespace tavik::table {

// Visible, enabled, checked and (except on a separator) the caption; with escapeAmpersand a "&"
// shows as written (player names) instead of marking a mnemonic.
void applyEntry(QAction* a, const core::MenuEntry& e, bool escapeAmpersand = false);

// A per-seat list of entries on its actions, names shown as written (a last entry that is a text
// of the program, with lastIsText, keeps its mnemonic); actions past the list are hidden.
void applyList(const QList<QAction*>& actions, const QList<core::MenuEntry>& entries, bool lastIsText = false);

// Pops the menu up at the point (hidden first, so it moves there when open), or hands it to the
// hook instead (tests).
void popupAt(QMenu* menu, QPoint globalPos, const std::function<void(QMenu*, QPoint)>& hook);

QJsonObject entryJson(const QString& name, const core::MenuEntry& e);
// One object per entry, named prefix + its index.
QJsonArray listJson(const QString& prefix, const QList<core::MenuEntry>& list);

} // namespace tavik::table
