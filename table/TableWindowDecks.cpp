// The table window's decks: loading the chosen deck into the local seat, the deferred reload,
// and the player menu's deck entries (load, save, unload, legality).

#include "table/DeckBoxes.h"
#include "table/PlayerMenu.h"
#include "table/TableWindow.h"
#include "table/ZoneMenu.h"

#include "table/core/DeckActions.h"

namespace tavik::table {

// Binding again at once gives the menu entries and the deck actions the new hooks.
void TableWindow::setDeckHooks(DeckHooks hooks)
{
    m_deckHooks = std::move(hooks);
    bindDecks();
}

// Needs the session, a deck selection and both menus. If one of them is not there it does nothing,
// so it can be called again once the rest is set up.
void TableWindow::bindDecks()
{
    if (!m_session || !m_deckHooks.selection || !m_zoneMenu || !m_playerMenu)
        return;
    // The boxes come first because the deck actions are given a reference to them.
    m_deckBoxes = std::make_unique<DeckBoxes>(m_context, m_zoneMenu->prompts(), this);
    core::DeckActionParts parts{m_session->core,
                                [this](const QString& m) {
                                    if (m_session && m_session->execute)
                                        m_session->execute(m, std::nullopt);
                                },
                                *m_deckBoxes,
                                *m_deckHooks.selection,
                                [this]() -> core::MenuRegister& { return m_ui.menus[QStringLiteral("player")]; },
                                [this](qint16 seat, const QString& caption) {
                                    m_playerMenu->actions().resetSeat(seat, caption);
                                },
                                [this] { m_playerMenu->actions().clearAllowSaving(); },
                                [this](qint16 seat) { m_zoneMenu->actions().ShuffleLibrary(seat); },
                                m_session->newCardNumbers,
                                [this] { return !isHosting() && !isConnectedClient(); },
                                m_session->ticker,
                                m_database,
                                m_deckHooks.checkLegality,
                                [this] { return m_ui.display.DefaultLife; }};
    m_deckActions = std::make_unique<core::DeckActions>(parts);
    // The entries below hold this plain pointer, so they must be set again each time m_deckActions
    // is rebuilt, or they would call into a destroyed object.
    core::DeckActions* decks = m_deckActions.get();
    // Loading only opens the chooser for the local seat; the seat passed by the menu is ignored.
    // The hook is tested on each use.
    m_playerMenu->setEntry(core::PlayerItem::LoadDeck, [this](qint16) {
        if (m_deckHooks.openChooser)
            m_deckHooks.openChooser(localSeat());
    });
    m_playerMenu->setEntry(core::PlayerItem::SaveDeck, [decks](qint16) { decks->saveDeck(); });
    m_playerMenu->setEntry(core::PlayerItem::UnloadDeck, [decks](qint16) { decks->unloadDeck(); });
    m_playerMenu->setEntry(core::PlayerItem::CheckLegality, [decks](qint16) { decks->checkLegality(); });
}

// Does nothing until bindDecks has built the deck actions.
void TableWindow::deferredDeckLoad()
{
    if (m_deckActions)
        m_deckActions->deferredDeckLoad();
}

// Selects the deck first, since playerLoadDeck is given only the seat and not the deck. Returns
// false, with nothing loaded, when there are no deck actions or the deck cannot be selected.
bool TableWindow::loadDeckById(qint64 deckId)
{
    if (!m_deckActions || !m_deckActions->selectDeck(deckId))
        return false;
    playerLoadDeck(localSeat());
    return true;
}

} // namespace tavik::table
