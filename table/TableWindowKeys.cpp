// The table window's keyboard shortcuts (a filter that sees every key released in the window) and
// the GAME menu's own entries and opening.

#include "table/ChatLine.h"
#include "table/GameMenu.h"
#include "table/MenuEntries.h"
#include "table/PlayerControls.h"
#include "table/PlayerMenu.h"
#include "table/TableWindow.h"
#include "table/ZoneMenu.h"
#include "table/cards/CardMenu.h"
#include "table/cards/PlayCards.h"
#include "table/core/KeyMap.h"
#include "table/core/PlayerActions.h"

#include "session/apply/TableCore.h"
#include "session/links/Dealer.h"
#include "session/model/TableState.h"
#include "session/net/SessionControl.h"

#include "foundation/cardsets/CardSetImport.h"
#include "foundation/db/Patch.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QAbstractButton>

namespace tavik::table {

namespace {

// Sees every key released in one window before its widgets do (the window's key preview).
class KeyPreview final : public QObject {
public:
    // Installed on the application, because a filter on the window alone would not see keys sent
    // to its child widgets. As a child of the window it is deleted with it, and Qt then drops the
    // filter.
    explicit KeyPreview(TableWindow& window) : QObject(&window), m_window(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt delivers a key to the native window object before the widget. Passing over objects
        // that are not widgets keeps one release from being handled twice, and makes the cast
        // below valid.
        if (event->type() != QEvent::KeyRelease || !watched->isWidgetType())
            return false;
        // Dialogs and open menus are windows of their own, so keys released in them do not work as
        // table shortcuts.
        if (static_cast<QWidget*>(watched)->window() != &m_window)
            return false;
        // An acted-on key is taken, so it is not acted on again as it passes to the parents.
        return m_window.keyReleased(*static_cast<QKeyEvent*>(event));
    }

private:
    TableWindow& m_window;
};

} // namespace

void TableWindow::bindKeysAndGameMenu()
{
    // No pointer is kept because the filter belongs to the window.
    new KeyPreview(*this);
    GameMenu& menu = *m_gameMenu;
    // The window is activated first, since keyboard focus inside it has an effect only while it is
    // the active window.
    menu.setHandler(QStringLiteral("mnuMainChat"), [this] {
        activateWindow();
        m_chatInput->setFocus(Qt::ShortcutFocusReason);
    });
    // The switch is kept in m_debug even without a session, and the menu is refreshed so that its
    // check mark follows.
    menu.setHandler(QStringLiteral("mnuMainDebug"), [this] {
        m_debug = !m_debug;
        if (m_session && m_session->control)
            m_session->control->setDebug(m_debug);
        refreshGameMenu();
    });
    menu.setHandler(QStringLiteral("mnuMainLoadDatabasePatch"), [this] {
        if (!m_database)
            return;
        setCursor(Qt::WaitCursor);
        foundation::db::PatchEngine(*m_database, *this).LoadDatabasePatch();
        unsetCursor();
    });
    // Importing needs both the database and the session's card records. The importer reports when
    // it is busy, and the cursor follows those reports.
    menu.setHandler(QStringLiteral("mnuMainLoadNewCards"), [this] {
        if (!m_database || !m_session || !m_session->core.records)
            return;
        foundation::cardsets::CardSetImporter importer(m_context, *m_database, *m_session->core.records, *this);
        importer.LoadNewCards([this](bool busy) {
            if (busy)
                setCursor(Qt::WaitCursor);
            else
                unsetCursor();
        });
    });
    // Checked as the values stand, after every other part refreshed its entries.
    QObject::connect(m_gameMenu, &QMenu::aboutToShow, this, [this] { refreshGameMenu(); });
}

// Collects the current facts and lets core::openGameMenu work out the state of the entries from
// them. A window hidden in the tray counts as minimised too.
void TableWindow::refreshGameMenu() const
{
    m_gameMenu->arrange();
    core::GameMenuFacts facts;
    facts.minimised = isMinimized() || isHidden();
    facts.hosting = hosting();
    facts.connected = m_session && m_session->services.isConnectedClient();
    facts.male = m_playerMenu && m_playerMenu->actions().maleChecked();
    facts.dealerActive = m_session && m_session->core.dealer.RunsGame();
    facts.debug = m_debug;
    m_gameMenu->applyStates(core::openGameMenu(facts, m_ui.display));
}

void TableWindow::popupGameMenu(QPoint globalPos)
{
    refreshGameMenu();
    popupAt(m_gameMenu, globalPos, m_gameMenuPopup);
}

// Turns a released key into an action and runs it. True tells the filter to take the key; false
// lets it travel on to the widgets.
bool TableWindow::keyReleased(const QKeyEvent& event)
{
    // A held key sends repeated releases marked as auto-repeat, so passing over them makes one
    // press act once. While the user types in the chat, letters must reach the input and not act
    // as shortcuts.
    if (event.isAutoRepeat() || chatTyping() || !m_session)
        return false;
    session::net::SessionControl* control = m_session->control;
    const core::KeyAction action =
        core::keyAction(event.key(), event.modifiers(),
                        core::keyContext(m_session->core, m_ui.hoverCard, control && control->connecting()));
    if (action.target == core::KeyTarget::None)
        return false;
    // core::runKeyAction picks the handler that fits the action. The handlers test their menu or
    // part first, as these may not exist yet.
    core::runKeyAction(
        action,
        {m_session->core, [this](const QString& kind) -> core::MenuRegister& { return m_ui.menus[kind]; },
         [this](const QString& name) { return m_cardMenu && m_cardMenu->actions().trigger(name); },
         [this](const QString& name) { return m_zoneMenu && core::runZoneEntry(m_zoneMenu->actions(), name); },
         [this](const QString& name) {
             // Sentences are actions made by makeSentences and not entries of the player menu, so
             // they are looked up by name on the window. Before they are made, the result is
             // false.
             if (name.startsWith(u"mnuSentence")) {
                 QAction* sentence = findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
                 if (sentence)
                     sentence->trigger();
                 return sentence != nullptr;
             }
             return m_playerMenu && m_playerMenu->runEntry(name);
         },
         [this](qint16 seat, qint64 delta) {
             if (m_controls)
                 m_controls->actions().stepLife(seat, delta);
         },
         [this](const QString& name) { windowKey(name); },
         [control] {
             if (control)
                 control->connectStop();
         },
         [this](qint32) {
             if (m_cards)
                 m_cards->markAll();
         }});
    // The key counts as used even if its handler found nothing to do, so it does not go on to
    // other widgets.
    return true;
}

// Runs a shortcut that concerns the window itself. The first two names are compared whole, names
// starting with "cmd" click a button, and the rest trigger the GAME menu entry of that name. An
// unknown name does nothing.
void TableWindow::windowKey(const QString& name)
{
    if (name == u"mnuMain") {
        popupGameMenu(QCursor::pos());
    } else if (name == u"mnuMainExit") {
        // Goes through closeEvent, so the question about the seat is asked here as well.
        close();
    } else if (name.startsWith(u"cmd")) {
        // The button is searched for at any depth below the window. click() does nothing on a
        // disabled button, so the shortcut obeys the same limits as the mouse.
        if (auto* button = findChild<QAbstractButton*>(name))
            button->click();
    } else if (QAction* entry = m_gameMenu->entry(name)) {
        entry->trigger();
    }
}

} // namespace tavik::table
