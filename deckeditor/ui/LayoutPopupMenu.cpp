/*
 * Builds a menu with submenus from a flat list of entries and keeps it in step with a menu state.
 * The object names link the parts: the constructor gives each named entry its name, a triggered
 * item passes it to the command handler, and apply() finds items by it. popup() applies a state
 * and then shows the menu, while apply() alone refreshes it.
 */
#include "deckeditor/ui/LayoutPopupMenu.h"

#include "deckeditor/layout/LayoutMenu.h"
#include "foundation/Check.h"

#include <QAction>
#include <QHash>
#include <QMenu>

namespace tavik::deckeditor {

LayoutPopupMenu::LayoutPopupMenu(QWidget& window, std::function<void(const QString& item)> command)
    : m_menu(new QMenu(&window))
    , m_command(std::move(command))
{
    m_menu->setObjectName(QStringLiteral("mnuLayout"));
    QHash<QString, QMenu*> submenus;
    // An entry is a submenu if some other entry names it as its parent, so the whole list is
    // searched, including entries further down.
    const auto isParent = [](const char* name) {
        for (const layout::LayoutMenuEntry& e : layout::LayoutMenuEntries()) {
            if (e.parent && name && qstrcmp(e.parent, name) == 0)
                return true;
        }
        return false;
    };
    for (const layout::LayoutMenuEntry& e : layout::LayoutMenuEntries()) {
        // Submenus are entered as the loop meets them, so a parent must stand before its children
        // in the list. A child whose parent is not yet known lands in the main menu.
        QMenu* into = e.parent ? submenus.value(QString::fromLatin1(e.parent), m_menu.data()) : m_menu.data();
        // An entry without a name is a separator and cannot be reached by apply().
        if (!e.name) {
            into->addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(e.name);
        if (isParent(e.name)) {
            QMenu* sub = into->addMenu(QString::fromLatin1(e.caption));
            sub->setObjectName(name);
            submenus.insert(name, sub);
            continue;
        }
        QAction* a = into->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(name);
        a->setCheckable(e.checkable);
        // The title and the "Attached to" lines only inform.
        if (name == QLatin1String("MnuLayoutTitle") || name.startsWith(QLatin1String("mnuLayoutAttachlbl"))) {
            // Left unconnected as well, so these lines cannot run a command even if they were
            // enabled.
            a->setEnabled(false);
            continue;
        }
        connect(a, &QAction::triggered, this, [this, name] {
            TAVIK_CHECK(m_command, return );
            m_command(name);
        });
    }
}

void LayoutPopupMenu::apply(const layout::LayoutMenuState& state)
{
    if (!m_menu)
        return;
    for (auto it = state.items().cbegin(); it != state.items().cend(); ++it) {
        QAction* a = nullptr;
        // Submenus are looked up first, because a submenu's caption and visibility belong to its
        // menuAction(), which does not carry the name.
        if (auto* sub = m_menu->findChild<QMenu*>(it.key()))
            a = sub->menuAction();
        else
            a = m_menu->findChild<QAction*>(it.key());
        // A state item with no counterpart in the menu is passed over.
        if (!a)
            continue;
        a->setVisible(it->visible);
        a->setText(it->caption);
        if (a->isCheckable())
            a->setChecked(it->checked);
    }
}

void LayoutPopupMenu::popup(const layout::LayoutMenuState& state, const QPoint& globalPos)
{
    apply(state);
    if (m_menu)
        m_menu->popup(globalPos);
}

} // namespace tavik::deckeditor
