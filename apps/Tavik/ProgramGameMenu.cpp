// The GAME menu's entries that open the program's shared windows: the about box, the theme
// editor (the table window is its host) and the saved games of the session's administration.

#include "apps/Tavik/ProgramWindows.h"

#include "lookfeel/windows/AboutWindow.h"
#include "table/GameMenu.h"
#include "table/TableWindow.h"

#include "session/assembly/SessionAssembly.h"

#include <QMenu>

namespace tavik::app {

void ProgramWindows::addGameMenuEntries()
{
    // m_table must be set before this call, since its menu is used at once.
    table::TableWindow* window = m_table;
    table::GameMenu& menu = window->gameMenu();
    using foundation::TextId;
    menu.setHandler(QStringLiteral("mnuMainAbout"), [this, window] {
        lookfeel::AboutWindow about(m_kit, window);
        applyTheme(&about);
        about.exec();
    });
    // Without a submenu of this name the theme entry is left out and the other entries are still
    // set up.
    if (QMenu* more = menu.findChild<QMenu*>(QStringLiteral("mnuMoreOptions"))) {
        auto* theme = more->addAction(m_context.texts.text(TextId(2040)));
        theme->setObjectName(QStringLiteral("mnuMoreOptionsTheme"));
        // The window is the context of the connection, so the connection ends with it and the
        // captured pointer is not used afterwards.
        QObject::connect(theme, &QAction::triggered, window, [this, window] {
            m_themeWindows.showThemeEditor(window, window->themeHost());
            applyTheme(window);
            m_colors.OwnerWindow = window;
        });
    }
    // The session and its administration are looked up at each click, so the entries can be set up
    // before either exists. While one of them is null, saving and loading do nothing.
    const auto games = [this]() -> session::saved::SavedGameOps* {
        session::admin::SessionAdmin* admin = m_session ? m_session->admin() : nullptr;
        return admin ? &admin->games : nullptr;
    };
    menu.setHandler(QStringLiteral("mnuMainSaveGame"), [this, window, games] {
        if (session::saved::SavedGameOps* ops = games())
            ops->Save(window->prompts(), m_context.texts.text(TextId(1245)));
    });
    menu.setHandler(QStringLiteral("mnuMainLoadGame"), [this, window, games] {
        if (session::saved::SavedGameOps* ops = games())
            ops->Load(window->prompts(), m_context.texts.text(TextId(1244)));
    });
}

} // namespace tavik::app
