#pragma once

#include "table/core/GameMenuModel.h"

#include <QJsonArray>
#include <QMap>
#include <QMenu>

#include <functional>

class QAction;
class QActionGroup;

namespace tavik::foundation {
class Texts;
}

namespace tavik::table {

// The GAME menu (mnuMain), popped up by the GAME button, the keys and the tray icon. It holds its
// own entries (saved games, the dealer and database submenus, chat, window modes, minimise, the
// hidden debug entry, about, exit); other parts of the table add theirs by name, and arrange()
// puts every entry in the menu's order with its separators. What an own entry does is set by
// name (setHandler); an entry without a handler does nothing.
class GameMenu final : public QMenu {
    Q_OBJECT
public:
    GameMenu(const foundation::Texts& texts, QWidget* parent);

    // The entry of a window mode (0 to 5); null for none.
    QAction* modeEntry(int mode) const;
    QAction* exitEntry() const { return m_exit; }
    // The named entry anywhere in the menu or its submenus, null when there is none.
    QAction* entry(const QString& name) const;
    // Checks the mode's entry and unchecks the others.
    void checkMode(int mode);

    void setHandler(const QString& name, std::function<void()> run) { m_handlers.insert(name, std::move(run)); }
    // Puts the entries in the menu's order; entries of other names stay above the exit entry.
    void arrange();
    // Visible, enabled and checked states by entry name.
    void applyStates(const QMap<QString, core::MenuEntry>& states);
    // The entries as the automation's view shows them, submenus nested.
    QJsonArray stateJson() const;

Q_SIGNALS:
    void modeChosen(int mode);
    void minimiseChosen();
    void exitChosen();

private:
    QAction* addOwn(QMenu* in, const core::GameMenuSlot& slot, const QString& caption, bool checkable = false);
    void run(const QString& name);

    QActionGroup* m_modes;
    // The context of the entries' connections: a menu drops the connections of an action to
    // itself when the action is taken out (arrange() moves entries).
    QObject* m_links;
    QAction* m_minimise;
    QAction* m_exit;
    QList<QAction*> m_separators;
    QMap<QString, std::function<void()>> m_handlers;
};

} // namespace tavik::table
