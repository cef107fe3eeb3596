/*
 * Builds the display options' submenus and checkable entries from two tables in core, then keeps
 * them in step with the option values. A triggered entry toggles its option, refreshes every entry
 * and only then reports the row through the callback. The option object holds the state; the
 * actions merely mirror it, and are read again whenever the game menu is about to show.
 */
#include "table/OptionEntries.h"

#include "foundation/Check.h"

#include "foundation/Texts.h"

#include <QMap>
#include <QMenu>

namespace tavik::table {

OptionEntries::OptionEntries(core::DisplayOptions& options, const foundation::Texts& texts, QMenu& gameMenu,
                             QAction* before, std::function<void(const core::DisplayOptionRow&)> toggled)
    : QObject(&gameMenu)
    , m_options(options)
    , m_toggled(std::move(toggled))
{
    QMap<QString, QMenu*> menus;
    menus.insert(QStringLiteral("mnuMain"), &gameMenu);
    for (const core::OptionMenu& m : core::displayOptionMenus()) {
        // A parent is looked up by name among the menus already built, so the table must list it
        // before its children.
        QMenu* parent = m.parent ? menus.value(QString::fromLatin1(m.parent)) : &gameMenu;
        auto* menu = new QMenu(texts.text(m.caption), parent);
        menu->setObjectName(QString::fromLatin1(m.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(m.name));
        if (parent == &gameMenu)
            gameMenu.insertMenu(before, menu);
        else
            parent->addMenu(menu);
        menus.insert(menu->objectName(), menu);
    }
    for (const core::DisplayOptionRow& row : core::displayOptionRows()) {
        QMenu* menu = menus.value(QString::fromLatin1(row.menu));
        auto* a = new QAction(texts.text(row.caption), menu);
        a->setObjectName(QString::fromLatin1(row.entry));
        a->setCheckable(true);
        if (menu == &gameMenu)
            gameMenu.insertAction(before, a);
        else
            menu->addAction(a);
        const core::DisplayOptionRow* r = &row;
        // Qt emits triggered for a user's click but not for setChecked, so refresh can set the
        // marks without toggling again. The lambda keeps the row's address, so the table must
        // outlive this object.
        QObject::connect(a, &QAction::triggered, this, [this, r] {
            m_options.toggle(*r);
            refresh();
            TAVIK_CHECK(m_toggled, return);
            m_toggled(*r);
        });
        m_entries.append({r, a});
    }
    QObject::connect(&gameMenu, &QMenu::aboutToShow, this, &OptionEntries::refresh);
    refresh();
}

QAction* OptionEntries::entry(const QString& name) const
{
    for (const auto& [row, action] : m_entries) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

void OptionEntries::refresh()
{
    for (const auto& [row, action] : m_entries) {
        action->setChecked(m_options.checked(*row));
        action->setEnabled(m_options.enabled(*row));
    }
}

} // namespace tavik::table
