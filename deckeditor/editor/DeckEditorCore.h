#pragma once

#include "deckeditor/editor/DeckEditing.h"
#include "foundation/DeckSelection.h"
#include "foundation/TextId.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/db/QueryTemplates.h"
#include "foundation/grids/FlexGrid.h"
#include "foundation/grids/GridOps.h"

#include <QSqlDatabase>
#include <QStringList>

#include <array>
#include <functional>

namespace tavik::deckeditor::editor {

class DeckEditorView;

// What the editor's rules use of the program.
struct DeckEditorServices {
    std::function<QSqlDatabase()> database;
    foundation::db::QueryTemplates queries;
    std::function<QString(foundation::TextId, const QStringList&)> text;
    // The OwnedDeckID setting (default 1).
    std::function<qint64()> ownedDeckId;
    std::function<void(qint64)> setOwnedDeckId;
    foundation::DeckSelection& selection;
    // The table's deck load into a seat.
    std::function<void(int seat)> playerLoadDeck;
    // The program's card records; shown cards are entered and read back (none: the row alone).
    foundation::CardInfoCache* cardCache = nullptr;
    // The grids' shared state: the focus grid the card commands act on and the sort state.
    foundation::grids::GridState* grids = nullptr;
    // A message box with a title and an OK button.
    std::function<void(const QString& title, const QString& text)> message;
};

enum class EditorStates { DeckEdit = 0, Search = 1, DeckInfo = 2 };

// The deck editor without widgets: its three grids and their row sources, the Deck Info values
// and the deck operations. The window shows the grids and calls these; the rules reach the
// window only through DeckEditorView.
class DeckEditorCore {
public:
    static constexpr int kInfoBoxes = 17; // txtDeck(0)..(16); (2) is the type combo box
    static constexpr quint32 kPendingColour = 0xff800000; // dark red
    static constexpr quint32 kCleanColour = 0xff000080;   // dark blue

    DeckEditorCore(DeckEditorServices services, DeckEditorView& view);

    foundation::grids::FlexGrid& decks() { return m_decks; }
    foundation::grids::FlexGrid& cards() { return m_cards; }
    foundation::grids::FlexGrid& deckCards() { return m_deckCards; }
    // Adding, moving and removing copies; the owned collection.
    DeckEditing& editing() { return m_editing; }

    // Fields shared with the window.
    int Pindex = -1;
    bool SearchMode = false;
    EditorStates EditorState = EditorStates::DeckEdit;
    bool DeckView = true;
    QString PendingDeckID;
    QString PendingDeckTitle;
    qint64 MainCount = 0;
    qint64 SideboardCount = 0;
    bool DeckInfoFilling = false;
    qint64 LastShownCardID = 0;

    // Owned copies: of the card grid's card (lblNumberOwned) and the deck-card row's counts
    // (lblCardCount).
    QString NumberOwned = QStringLiteral("0");
    QString CardCount;
    void showOwnedOfCard();
    void showOwnedCounts();
    bool deckFullyOwned();

    // The Deck Info boxes' texts (the window shows and edits them) and the type list.
    std::array<QString, kInfoBoxes> info;
    QStringList deckTypes;
    QString countLabel() const;
    // Reads the deck grid anew from the database.
    void refreshDecks();

    // Loading steps 4 to 9 and 11 (grids, counts, first row, Deck Info); each ignores failure.
    void load();
    // The deck grid's selection change: shows the current deck.
    void gridDecksSelChange();
    void showDeckCards(qint64 deckId);
    void countDeckCards();
    void showCounts();

    void markDeckChanged();
    void clearDeckChanged();
    // A Deck Info box edited by the user.
    void infoEdited(int box, const QString& text);

    // New (title "Untitled", no source) and clone. The value is the new deck's id, 0 on failure.
    qint64 createDeck(const QString& title, qint64 sourceDeckId = 0);
    qint64 newDeck() { return createDeck(QStringLiteral("Untitled")); }
    qint64 cloneDeck();
    void deleteDecks();
    // Returns false when a save was attempted and failed.
    bool saveDeck(bool force);
    bool saveDeckInfo(const QString& deckId);
    void cmdSave();
    void cmdInfo();
    void cmdSelect();
    void cmdSearch();
    void showInSearchGrid();
    QString deckLegality(int column);
    // The owned-cards deck's id, created when the stored one is gone.
    qint64 getOwnedDeckID();

    // Showing the current card of a grid.
    void showSearchCardInfo();
    void showDeckCardInfo();
    // Enters a grid row into the card-information cache (a cached record is kept).
    void cacheCardInfo(const foundation::grids::FlexGrid& source, int row);
    // The card's record: picture, its tool tip (the oracle text) and the card text.
    void showCardDetails(qint32 cardId, const foundation::grids::FlexGrid& source, int row);

private:
    QSqlDatabase db() const { return m_services.database(); }
    QString text(foundation::TextId id, const QStringList& args = {}) const { return m_services.text(id, args); }
    int currentDeckRow() const;

    DeckEditorServices m_services;
    DeckEditorView& m_view;
    foundation::grids::FlexGrid m_decks{QStringLiteral("gridDecks")};
    foundation::grids::FlexGrid m_cards{QStringLiteral("gridCards")};
    foundation::grids::FlexGrid m_deckCards{QStringLiteral("gridDeckCards")};
    qint64 m_ownedDeckId = 1;
    DeckEditing m_editing{*this, m_services, m_view};
};

} // namespace tavik::deckeditor::editor
