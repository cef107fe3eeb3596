/*
 * Passes each request on to the part that carries it out and reads the two picture options from
 * the display settings at each call. Loading a deck and connecting go straight through, while a
 * card state depends on the cards in play existing and is otherwise only logged.
 */
#include "table/WindowActions.h"

#include "table/SessionParts.h"
#include "table/TableDecks.h"
#include "table/TableShared.h"
#include "table/cards/PlayCards.h"
#include "table/dialogs/ServerMenu.h"

#include "foundation/AppContext.h"

namespace tavik::table {

void WindowActions::cardAttack(qint32 cardNumber, qint32 kind)
{
    if (cards::PlayCards* cards = m_parts.playCards()) {
        cards->cardAttack(cardNumber, kind);
        return;
    }
    m_shared.context.log.WriteLog(QStringLiteral("Card state %1 for card %2: no cards on the table").arg(kind).arg(cardNumber));
}

void WindowActions::playerLoadDeck(int seat)
{
    m_decks.playerLoadDeck(seat);
}

void WindowActions::connect(const QString& host, const QString& port, const QString& password, bool spectator)
{
    m_serverMenu.joinHost(host, port, password, spectator);
}

bool WindowActions::downloadMissing() const
{
    // The option is a number in the settings; any value but zero counts as on.
    return m_shared.ui.display.Download != 0;
}

bool WindowActions::downloadFromInternet() const
{
    return m_shared.ui.display.DownloadFromInternet != 0;
}

} // namespace tavik::table
