/*
 * Turns key releases in the table window into menu entries, button clicks and game actions, and
 * keeps the GAME menu's checks current. An application-wide filter hands releases to
 * keyReleased(), which has the key map choose an action from the key and the table's state, then
 * runs it through callbacks into the session parts. Those parts are looked up as a key arrives,
 * because they are missing before a session is bound and are replaced by later ones.
 */
#include "table/TableKeys.h"

#include "table/ChatLine.h"
#include "table/GameMenu.h"
#include "table/LeftPanel.h"
#include "table/PlayerControls.h"
#include "table/PlayerMenu.h"
#include "table/SessionParts.h"
#include "table/TableChat.h"
#include "table/TableProgram.h"
#include "table/TableShared.h"
#include "table/ZoneMenu.h"
#include "table/cards/CardMenu.h"
#include "table/cards/PlayCards.h"
#include "table/core/GameMenuModel.h"
#include "table/core/KeyMap.h"

#include "session/apply/TableCore.h"
#include "session/links/Dealer.h"
#include "session/net/SessionControl.h"

#include "foundation/AppContext.h"
#include "foundation/cardsets/CardSetImport.h"
#include "foundation/db/Patch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMainWindow>

namespace tavik::table {

namespace {

// Sees every key released in one window before its widgets do (the window's key preview).
class KeyPreview final : public QObject {
public:
    // The window owns the filter, and Qt drops it from the application when it is destroyed.
    KeyPreview(QMainWindow& window, TableKeys& keys) : QObject(&window), m_window(window), m_keys(keys)
    {
        // Installed on the application because a key goes to the focused widget, which a filter on
        // the window alone would not see.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt also sends keys to the native window object, which is no widget; skipping it keeps
        // one release from acting twice.
        if (event->type() != QEvent::KeyRelease || !watched->isWidgetType())
            return false;
        // Dialogs and open menus are windows of their own and keep their keys.
        if (static_cast<QWidget*>(watched)->window() != &m_window)
            return false;
        // An acted-on key is taken, so it is not acted on again as it passes to the parents.
        return m_keys.keyReleased(*static_cast<QKeyEvent*>(event));
    }

private:
    QMainWindow& m_window;
    TableKeys& m_keys;
};

} // namespace

TableKeys::TableKeys(const Parts& parts) : m_p(parts)
{
    new KeyPreview(parts.window, *this);
    bindGameMenu();
}

void TableKeys::bindGameMenu()
{
    GameMenu& menu = m_p.gameMenu;
    TableShared& shared = m_p.shared;
    QMainWindow& window = m_p.window;
    menu.setHandler(QStringLiteral("mnuMainChat"), [this] {
        // The window is activated first, as focus set in an inactive window receives no typing
        // yet.
        m_p.window.activateWindow();
        m_p.panel.chatInput()->setFocus(Qt::ShortcutFocusReason);
    });
    menu.setHandler(QStringLiteral("mnuMainDebug"), [this] {
        // The switch is kept here and flips even without a connection control to pass it to.
        m_debug = !m_debug;
        if (session::net::SessionControl* control = m_p.shared.control())
            control->setDebug(m_debug);
        refreshGameMenu();
    });
    menu.setHandler(QStringLiteral("mnuMainLoadDatabasePatch"), [&shared, &window] {
        if (!shared.database)
            return;
        // The cursor shows the wait because the patch is loaded within this call.
        window.setCursor(Qt::WaitCursor);
        foundation::db::PatchEngine(*shared.database, shared.services()).LoadDatabasePatch();
        window.unsetCursor();
    });
    menu.setHandler(QStringLiteral("mnuMainLoadNewCards"), [&shared, &window] {
        // The import needs the database as well as the session's card records, so it does nothing
        // before a session is bound.
        if (!shared.database || !shared.session || !shared.session->core.records)
            return;
        foundation::cardsets::CardSetImporter importer(shared.context, *shared.database, *shared.session->core.records,
                                                       shared.services());
        importer.LoadNewCards([&window](bool busy) {
            if (busy)
                window.setCursor(Qt::WaitCursor);
            else
                window.unsetCursor();
        });
    });
    // Checked as the values stand, after every other part refreshed its entries.
    QObject::connect(&menu, &QMenu::aboutToShow, &window, [this] { refreshGameMenu(); });
}

void TableKeys::refreshGameMenu() const
{
    const TableShared& shared = m_p.shared;
    // The entries are arranged before their states are applied, so the states land on the menu as
    // it will be shown.
    m_p.gameMenu.arrange();
    core::GameMenuFacts facts;
    // A window hidden in the tray counts as minimised too.
    facts.minimised = m_p.window.isMinimized() || m_p.window.isHidden();
    facts.hosting = shared.services().isHosting();
    facts.connected = shared.services().isConnectedClient();
    // Without a player menu, as before a session, this is simply false.
    facts.male = m_p.parts.playerMenu() && m_p.parts.playerMenu()->actions().maleChecked();
    facts.dealerActive = shared.session && shared.session->core.dealer.RunsGame();
    facts.debug = m_debug;
    m_p.gameMenu.applyStates(core::openGameMenu(facts, shared.ui.display));
}

void TableKeys::popupGameMenu(QPoint globalPos) const
{
    // aboutToShow refreshes too, but here the entries are already right when the program is asked
    // to show the menu.
    refreshGameMenu();
    m_p.shared.program.popupMenu(&m_p.gameMenu, globalPos);
}

bool TableKeys::keyReleased(const QKeyEvent& event)
{
    TableShared& shared = m_p.shared;
    // Holding a key down can send repeated releases; only the final one acts. While the user types
    // in the chat, the key passes on to the input untouched.
    if (event.isAutoRepeat() || m_p.chat.typing() || !shared.session)
        return false;
    session::net::SessionControl* control = shared.control();
    session::apply::TableCore& tableCore = shared.session->core;
    // The same key can mean different things depending on the card under the mouse and on whether
    // a connection is being made.
    const core::KeyAction action = core::keyAction(
        event.key(), event.modifiers(), core::keyContext(tableCore, shared.ui.hoverCard, control && control->connecting()));
    if (action.target == core::KeyTarget::None)
        return false;
    SessionParts& parts = m_p.parts;
    QMainWindow& window = m_p.window;
    // The callbacks for cards, zones and player entries return false when their menu is missing or
    // has no such entry, which tells the runner that nothing was triggered.
    core::runKeyAction(
        action,
        {tableCore, [&shared](const QString& kind) -> core::MenuRegister& { return shared.ui.menus[kind]; },
         [&parts](const QString& name) { return parts.cardMenu() && parts.cardMenu()->actions().trigger(name); },
         [&parts](const QString& name) { return parts.zoneMenu() && core::runZoneEntry(parts.zoneMenu()->actions(), name); },
         [&parts, &window](const QString& name) {
             if (name.startsWith(u"mnuSentence")) {
                 // The sentence entries are looked for among the window's own direct actions, not
                 // in the player menu.
                 QAction* sentence = window.findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
                 if (sentence)
                     sentence->trigger();
                 return sentence != nullptr;
             }
             return parts.playerMenu() && parts.playerMenu()->runEntry(name);
         },
         [&parts](qint16 seat, qint64 delta) {
             if (parts.playerControls())
                 parts.playerControls()->actions().stepLife(seat, delta);
         },
         [this](const QString& name) { windowKey(name); },
         [control] {
             if (control)
                 control->connectStop();
         },
         [&parts](qint32) {
             // The number passed in is ignored: all cards in play are marked.
             if (parts.playCards())
                 parts.playCards()->markAll();
         }});
    // The key is taken once it has an action, even if that action found nothing to run, so no
    // widget reacts to it as well.
    return true;
}

void TableKeys::windowKey(const QString& name)
{
    // The two exact names come before the general lookup: "mnuMain" opens the menu at the mouse,
    // while "mnuMainChat" falls through to the entry of that name.
    if (name == u"mnuMain") {
        popupGameMenu(QCursor::pos());
    } else if (name == u"mnuMainExit") {
        // Takes the same road as the user closing the window, so the close event can still refuse.
        m_p.window.close();
    } else if (name.startsWith(u"cmd")) {
        // click() does nothing on a disabled button, so a key cannot do what the mouse could not.
        if (auto* button = m_p.window.findChild<QAbstractButton*>(name))
            button->click();
    } else if (QAction* entry = m_p.gameMenu.entry(name)) {
        entry->trigger();
    }
}

} // namespace tavik::table
