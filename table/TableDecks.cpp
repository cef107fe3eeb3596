/*
 * Builds the deck actions from the bound session, its menus and the program, and hangs them on the
 * player menu. bind() needs a session and both menus to exist, and must run again whenever the
 * session parts are remade, since the actions and menu entries hold pointers to them. Before the
 * first bind, loading does nothing.
 */
#include "table/TableDecks.h"

#include "table/DeckBoxes.h"
#include "table/PlayerMenu.h"
#include "table/SessionParts.h"
#include "table/TableProgram.h"
#include "table/TableShared.h"
#include "table/ZoneMenu.h"
#include "table/core/DeckActions.h"

namespace tavik::table {

TableDecks::TableDecks(TableShared& shared, SessionParts& parts, QWidget* window)
    : m_shared(shared)
    , m_parts(parts)
    , m_window(window)
{
}

TableDecks::~TableDecks() = default;

void TableDecks::bind()
{
    TableShared& shared = m_shared;
    ZoneMenu* zoneMenu = m_parts.zoneMenu();
    PlayerMenu* playerMenu = m_parts.playerMenu();
    // The old actions hold a reference to the boxes, so they go before the boxes are replaced.
    m_actions.reset();
    m_boxes = std::make_unique<DeckBoxes>(shared.context, zoneMenu->prompts(), m_window);
    // The session's objects are passed by reference and the menus by pointer, so these actions are
    // good only for this binding; menu states, services and default life are looked up at each
    // call.
    core::DeckActionParts parts{shared.session->core,
                                [&shared](const QString& m) { shared.execute(m); },
                                *m_boxes,
                                shared.program.deckSelection(),
                                [&shared]() -> core::MenuRegister& { return shared.ui.menus[QStringLiteral("player")]; },
                                [playerMenu](qint16 seat, const QString& caption) {
                                    playerMenu->actions().resetSeat(seat, caption);
                                },
                                [playerMenu] { playerMenu->actions().clearAllowSaving(); },
                                [zoneMenu](qint16 seat) { zoneMenu->actions().ShuffleLibrary(seat); },
                                shared.session->newCardNumbers,
                                [&shared] {
                                    // True only when playing offline, neither hosting nor joined
                                    // to a host.
                                    const foundation::TableServices& services = shared.services();
                                    return !services.isHosting() && !services.isConnectedClient();
                                },
                                shared.session->ticker,
                                shared.database,
                                [&shared](qint16 seat) { shared.program.checkLegality(seat); },
                                [&shared] { return shared.ui.display.DefaultLife; }};
    m_actions = std::make_unique<core::DeckActions>(parts);
    core::DeckActions* decks = m_actions.get();
    // The seat the menu passes is ignored by these entries; loading uses the local seat at the
    // moment of the click.
    playerMenu->setEntry(core::PlayerItem::LoadDeck,
                         [&shared](qint16) { shared.program.openDeckChooser(shared.services().localSeat()); });
    playerMenu->setEntry(core::PlayerItem::SaveDeck, [decks](qint16) { decks->saveDeck(); });
    playerMenu->setEntry(core::PlayerItem::UnloadDeck, [decks](qint16) { decks->unloadDeck(); });
    playerMenu->setEntry(core::PlayerItem::CheckLegality, [decks](qint16) { decks->checkLegality(); });
}

void TableDecks::playerLoadDeck(int seat)
{
    if (m_actions)
        m_actions->PlayerLoadDeck(static_cast<qint16>(seat));
}

void TableDecks::deferredDeckLoad()
{
    if (m_actions)
        m_actions->deferredDeckLoad();
}

bool TableDecks::loadDeckById(qint64 deckId)
{
    // Selecting comes first because the load takes the program's chosen deck. An unknown id leaves
    // the seat untouched, and so does a call before the first bind.
    if (!m_actions || !m_actions->selectDeck(deckId))
        return false;
    playerLoadDeck(m_shared.services().localSeat());
    return true;
}

} // namespace tavik::table
