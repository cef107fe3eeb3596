#pragma once

// Decks in a seat: loading the chosen deck of the card database (the chooser's and the deck
// editor's OK, the table timer's deferred reload), the sealed deck editor's hand-over, saving a
// seat's cards as a new deck, unloading a deck and the legality entry. Every change to the table
// is a message for the dispatcher; the database is read and written with bound statements on the
// program's one connection.

#include "table/core/TableUiState.h"

#include "foundation/TextId.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavik::foundation {
class CardInfoCache;
struct DeckSelection;
namespace db {
class Database;
}
} // namespace tavik::foundation
namespace tavik::session::apply {
class TableCore;
}
namespace tavik::session::net {
class SessionTicker;
}

namespace tavik::table::core {

// The boxes of the deck entries; every answer comes through its callback, now or later.
class DeckPrompts {
public:
    enum class SaveFirst { Yes, No, Cancel };
    virtual ~DeckPrompts() = default;
    // The title to save a deck under (input box); none: cancelled.
    virtual void askDeckTitle(const QString& prompt, const QString& defaultTitle,
                              std::function<void(std::optional<QString>)> answer) = 0;
    // A box with OK only; warning: with the exclamation icon.
    virtual void showMessage(const QString& text, bool warning) = 0;
    // The error report of a failed database write.
    virtual void reportError(const QString& text) = 0;
    // Yes, No or Cancel before a deck is unloaded.
    virtual void askSaveBeforeUnload(const QString& text, std::function<void(SaveFirst)> answer) = 0;
};

struct DeckActionParts {
    session::apply::TableCore& core;
    // A local action for the dispatcher (no origin).
    std::function<void(const QString&)> execute;
    DeckPrompts& prompts;
    foundation::DeckSelection& selection;
    // The player menu's register: its tag is the seat of the entries, its caption "LOAD" while a
    // deck load resets the seat.
    std::function<MenuRegister&()> playerRegister;
    // The player menu's reset of a seat with a caption ("LOAD" skips its question), and the
    // unchecking of the allow-saving option.
    std::function<void(qint16 seat, const QString& caption)> resetSeat;
    std::function<void()> clearAllowSaving;
    // Shuffles a seat's library and announces the shuffle.
    std::function<void(qint16 seat)> shuffleLibrary;
    // The first of n consecutive new card numbers (the host's, a bounded wait on a client); 0: none.
    std::function<qint32(qint64 n)> newCardNumbers;
    // Neither connected to a host nor hosting.
    std::function<bool()> offline;
    // The table timer whose flags a load clears and sets; none: no deferred reload.
    session::net::SessionTicker* ticker = nullptr;
    // The card database and the card records a save adds missing card rows from; none: no decks.
    foundation::db::Database* database = nullptr;
    // The deck legality check of a seat, writing into the own table log.
    std::function<void(qint16 seat)> checkLegality;
    // The default life of the table defaults ("DefaultLife").
    std::function<int()> defaultLife;
};

class DeckActions {
public:
    explicit DeckActions(const DeckActionParts& parts) : m_p(parts) {}

    // Loads the deck of the selection into the seat (the local seat for every caller). Nothing
    // for a selection with id 0; an empty deck leaves the seat cleared and named.
    void PlayerLoadDeck(qint16 seat);
    // The table timer's deferred reload: the chosen deck into the local seat again, then forgotten.
    void deferredDeckLoad();
    // Selects a deck by its id (its title read from the database) as the chooser's OK does;
    // false for an id no deck has.
    bool selectDeck(qint64 deckId);
    // The sealed deck editor's deck: the card ids of its deck grid (library) and of its pool grid
    // (sideboard), rowCount the data rows of both grids. True when the cards were handed over
    // (the editor may then close).
    bool PlayerLoadSealedDeck(qint16 seat, const QStringList& deckIds, const QStringList& poolIds, int rowCount);

    // The player menu's entries (the seat from the register's tag).
    void saveDeck() { saveSeat(registerSeat(), {}); }
    void unloadDeck();
    void checkLegality();

    // Saves a seat's cards under a title asked from the user; done(true) once the deck and all its
    // cards are stored, done(false) when nothing was saved.
    void saveSeat(qint16 seat, std::function<void(bool saved)> done);

    // Adds the cards of one list to a deck (one row per card) with the sideboard flag; false at the
    // first card that fails.
    bool SaveZoneCards(qint64 deckId, const QList<qint32>& cardIds, bool sideboard);

private:
    // Shuffles a seat's library through the shuffle hook.
    void shuffleLibrary(qint16 seat);
    qint16 registerSeat() const;
    qint16 localSeat() const;
    void send(const QString& message) const { m_p.execute(message); }
    // The announcement naming a seat: the numbered text with feature 4, else "*" + name + words.
    void announceSeat(qint16 seat, foundation::TextId id, const QString& words) const;
    void sendA(qint16 seat, qint32 first, const QList<qint32>& library, const QList<qint32>& sideboard) const;
    // Stores the deck; a failure is reported and rolled back. True when stored.
    bool storeDeck(qint16 seat, const QString& title);
    void unloadLocalSeat();

    DeckActionParts m_p;
};

} // namespace tavik::table::core
