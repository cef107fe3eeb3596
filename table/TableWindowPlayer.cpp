// The table window's player menu (mnuPlayer) and the personal options of mnuMoreOptions.

#include "table/GameMenu.h"
#include "table/PlayerMenu.h"
#include "table/SeatArea.h"
#include "table/TableWindow.h"
#include "table/ZoneMenu.h"

#include "session/net/SessionControl.h"

#include <QMenu>

namespace tavik::table {

// Builds the player menu for the current session and may run again for a later one: the old menu
// goes first, the new one watches the seat areas that already exist, and ensureSeatArea hands it
// the areas made afterwards. The session, the zone menu and the GAME menu must exist beforehand.
void TableWindow::bindPlayerMenu()
{
    const bool first = m_playerMenu == nullptr;
    delete m_playerMenu;
    // Copied into the callbacks below, so they keep to the control of this binding, while the
    // execute callback looks at m_session on each call. With a null control, kicking and
    // spectating do nothing and the mode reads 0.
    session::net::SessionControl* control = m_session->control;
    PlayerMenu::Parts parts{m_session->core,
                            m_ui,
                            m_zoneMenu->prompts(),
                            m_context.regKeys,
                            [this](const QString& m) {
                                if (m_session && m_session->execute)
                                    m_session->execute(m, std::nullopt);
                            },
                            m_session->own,
                            [this] { return hosting(); },
                            [this](qint16 seat) { m_zoneMenu->actions().ShuffleLibrary(seat); },
                            [control](qint16 seat) {
                                if (control)
                                    control->kick(seat);
                            },
                            [control](qint16 seat) {
                                if (control)
                                    control->becomeSpectator(seat);
                            },
                            [this](qint32 start) { return m_pickColor ? m_pickColor(start) : start; },
                            [control] { return control ? control->settings.spectatorMode : 0; }};
    m_playerMenu = new PlayerMenu(parts, this);
    for (SeatArea* a : std::as_const(m_seats))
        m_playerMenu->watch(a);
    // The personal options go into the GAME menu once; later bindings keep them (their actions
    // belong to the first menu object, so they are made again with the new one).
    if (QMenu* more = m_gameMenu->findChild<QMenu*>(QStringLiteral("mnuMoreOptions"))) {
        if (!first) {
            // Found by object name and removed first, or the menu would hold these options twice;
            // a name not found gives null, which delete accepts.
            for (const char* name : {"mnuChangeName", "mnuOptionsMale", "mnuChangeColor", "mnuOptionsAllowSaving"})
                delete more->findChild<QAction*>(QString::fromLatin1(name));
        }
        m_playerMenu->addPersonalOptions(*more, m_context.texts);
    }
    // Reads m_playerMenu when called, so it opens the menu of the latest binding.
    registerMenuKind(QStringLiteral("player"), [this](const QStringList& args) { return m_playerMenu->openForAutomation(args); });
}

} // namespace tavik::table
