#pragma once

// What the session's table services hand to the table window: the dealer's card states run on
// the cards in play, the chosen deck loaded through the deck entries, start-up's connect request
// through the server menu, and the picture options of the display settings.

#include "session/view/TableActions.h"

namespace tavik::table {
namespace dialogs {
class ServerMenu;
}

class SessionParts;
class TableDecks;
class TableShared;

class WindowActions final : public session::view::TableActions {
public:
    WindowActions(TableShared& shared, SessionParts& parts, TableDecks& decks, dialogs::ServerMenu& serverMenu)
        : m_shared(shared)
        , m_parts(parts)
        , m_decks(decks)
        , m_serverMenu(serverMenu)
    {
    }

    // Before a session is bound there are no cards: the card state is logged.
    void cardAttack(qint32 cardNumber, qint32 kind) override;
    void playerLoadDeck(int seat) override;
    void connect(const QString& host, const QString& port, const QString& password, bool spectator) override;
    bool downloadMissing() const override;
    bool downloadFromInternet() const override;

private:
    TableShared& m_shared;
    SessionParts& m_parts;
    TableDecks& m_decks;
    dialogs::ServerMenu& m_serverMenu;
};

} // namespace tavik::table
