/*
 * Keeps the deck list, the card grid and the deck-card grid, and moves decks between them and the
 * database. load() fills them and selects the first deck; a change of selection runs
 * gridDecksSelChange(), which offers to save pending edits, fills the deck-card grid and the info
 * boxes and clears the pending mark. Edits set PendingDeckID, which tells saveDeck() whose cards
 * the grid holds even after the selection has moved on. DeckView tells whether that grid shows a
 * deck or the owned collection; saving and Deck Info need it to be true.
 */
#include "deckeditor/editor/DeckEditorCore.h"

#include "deckeditor/db/Columns.h"
#include "deckeditor/db/DeckStatements.h"
#include "deckeditor/db/RowSource.h"
#include "deckeditor/editor/DeckEditorView.h"
#include "deckeditor/editor/DeckRules.h"
#include "foundation/cards/CardInfo.h"
#include "foundation/db/SqlUtil.h"
#include "foundation/grids/GridOps.h"

namespace tavik::deckeditor::editor {

using db::CardCol;
using db::col;
using db::DeckCol;
using foundation::TextId;
namespace Statements = db::DeckStatements;
namespace GridOps = foundation::grids::GridOps;

namespace {

// The deck columns the Deck Info panel may write, by grid column.
QString DeckColumnName(int j)
{
    // The grid shows the type's name but the table column takes its id, so saveDeckInfo() converts
    // that value. An empty result marks a column that the panel cannot write, such as the two
    // counts.
    switch (static_cast<DeckCol>(j)) {
    case DeckCol::DeckTitle: return QStringLiteral("DeckTitle");
    case DeckCol::DeckTypeName: return QStringLiteral("DeckTypeID");
    case DeckCol::Creator: return QStringLiteral("Creator");
    case DeckCol::Version: return QStringLiteral("Version");
    case DeckCol::Description: return QStringLiteral("Description");
    case DeckCol::Email: return QStringLiteral("Email");
    case DeckCol::Comments: return QStringLiteral("Comments");
    case DeckCol::IsSealedDeck: return QStringLiteral("IsSealedDeck");
    default: return {};
    }
}

// Runs the steps in one transaction; the first failure rolls everything back.
QString InTransaction(QSqlDatabase db, const std::function<QString()>& steps)
{
    // Steps report failure through their text alone: an empty text commits, so a step must not
    // return one for an error. The result follows the same rule, empty meaning committed.
    if (!db.transaction())
        return QStringLiteral("no transaction");
    const QString error = steps();
    if (!error.isEmpty()) {
        db.rollback();
        return error;
    }
    if (!db.commit()) {
        db.rollback();
        return QStringLiteral("commit failed");
    }
    return {};
}

} // namespace

DeckEditorCore::DeckEditorCore(DeckEditorServices services, DeckEditorView& view)
    : m_services(std::move(services)), m_view(view)
{
    m_decks.setSelectionMode(foundation::grids::GridView::SelectionMode::ByRow);
    // The hook captures this, so the object must stay at its address for as long as the grid can
    // call it.
    m_decks.setSelChangeHook([this] { gridDecksSelChange(); });
}

// Gives "60/15" for a deck and a single number such as "312" for the owned collection.
QString DeckEditorCore::countLabel() const
{
    return DeckView ? QString::number(MainCount) + u'/' + QString::number(SideboardCount) : QString::number(MainCount);
}

// Gives -1 for the header, for a row past the end and for the empty row of a list without decks. A
// valid result is at least 1, so callers may test either for above 0 or for below 0.
int DeckEditorCore::currentDeckRow() const
{
    const int r = m_decks.row();
    if (r < 1 || r >= m_decks.rows() || m_decks.textMatrix(r, col(DeckCol::DeckID)).isEmpty())
        return -1;
    return r;
}

// A failed read is not reported and leaves the old list standing. The cursor is not set here;
// createDeck() and load() select a row afterwards.
void DeckEditorCore::refreshDecks()
{
    db::FillGrid(db(), m_services.queries.DeckListQuery, {}, m_decks);
}

void DeckEditorCore::load()
{
    m_services.selection.SelectedDeckID = 0;
    refreshDecks();
    const auto types = Statements::DeckTypeNames(db());
    if (types.ok())
        deckTypes = types.value;
    // A list without decks still has an empty row, whose id reads as 0, so both card grids are
    // then filled for deck 0.
    const qint64 first = m_decks.rows() >= 2 ? m_decks.textMatrix(1, 0).toLongLong() : 0;
    db::FillGrid(db(), m_services.queries.DeckCardsSql(first), {}, m_cards);
    db::FillGrid(db(), m_services.queries.DeckCardsSql(first), {}, m_deckCards);
    DeckView = true;
    // Keys act on the row the pointer was last over; until it has been over one, the first.
    m_cards.setMouseCell(1, 0);
    m_deckCards.setMouseCell(1, 0);
    countDeckCards();
    // Runs the selection change, which shows the deck and its Deck Info.
    GridOps::SelectGridRow(m_decks, 1);
    showOwnedOfCard();
}

// Tries the deck's cards, then a blank row for the deck, then an empty grid. The last step matters
// because a failed FillGrid() leaves the grid as it was: without it the previous deck's cards
// would stand under the newly selected deck.
void DeckEditorCore::showDeckCards(qint64 deckId)
{
    auto read = db::FillGrid(db(), m_services.queries.DeckCardsSql(deckId), {}, m_deckCards);
    if (read.ok() && read.value > 0)
        return;
    read = db::FillGrid(db(), m_services.queries.BlankDeckRowSql(deckId), {}, m_deckCards);
    if (!read.ok() || read.value == 0)
        GridOps::ClearGrid(m_deckCards);
}

void DeckEditorCore::gridDecksSelChange()
{
    m_view.setControlVisible(QStringLiteral("gridDeckCards"), true);
    // showOwned() sets this width to 0; a deck needs the column visible again.
    m_deckCards.setColWidth(col(CardCol::Sideboard), 300);
    const int r = currentDeckRow();
    if (r > 0) {
        // Must run before the grid is refilled, since it saves the rows now in it, and before
        // DeckView is set to true below. In the owned view the grid holds the collection, and the
        // old value of DeckView keeps saveDeck() from writing that as a deck's cards.
        saveDeck(false);
        showDeckCards(m_decks.textMatrix(r, 0).toLongLong());
        if (m_deckCards.rows() > 1) {
            m_deckCards.setRow(1);
            m_deckCards.setCol(1);
        }
        SearchMode = false;
        countDeckCards();
    }
    // Set before cmdInfo(), which returns at once while DeckView is false.
    DeckView = true;
    cmdInfo();
    clearDeckChanged();
    showOwnedCounts();
}

namespace {

// A failed count reads as no copy owned.
qint64 OwnedOf(QSqlDatabase db, qint64 cardId)
{
    const auto n = Statements::CountMyCardsById(db, cardId);
    return n.ok() ? n.value : 0;
}

} // namespace

void DeckEditorCore::showOwnedOfCard()
{
    const int r = m_cards.row();
    // With no card at the cursor the id is 0; the database is then not asked and "0" is shown.
    const qint64 id = r >= 1 && r < m_cards.rows() ? m_cards.textMatrix(r, col(CardCol::CardID)).toLongLong() : 0;
    NumberOwned = QString::number(id ? OwnedOf(db(), id) : 0);
    m_view.refreshShownValues();
}

// Builds the label for the deck-card grid's current row from the copies owned of its title and a
// look-up by card id. Without a current row the label becomes empty, so the previous card's text
// does not linger.
void DeckEditorCore::showOwnedCounts()
{
    const int r = m_deckCards.row();
    QString label;
    if (r >= 1 && r < m_deckCards.rows()) {
        const auto ofTitle = Statements::CountMyCardsByTitle(db(), m_deckCards.textMatrix(r, col(CardCol::CardTitle)));
        QSqlDatabase d = db();
        label = OwnedCountsLabel(m_deckCards, r, DeckView, ofTitle.ok() ? ofTitle.value : 0,
                                 [&d](qint64 id) { return OwnedOf(d, id); });
    }
    CardCount = label;
    m_view.refreshShownValues();
}

bool DeckEditorCore::deckFullyOwned()
{
    QSqlDatabase d = db();
    return DeckFullyOwned(m_deckCards, [&d](qint64 id) { return OwnedOf(d, id); });
}

// Recounts from the grid, setting right whatever the increments in DeckEditing have left. Rows
// flagged "1" and "0" plus one blank row give 1 and 1: the blank row has no CardID and is left
// out.
void DeckEditorCore::countDeckCards()
{
    MainCount = 0;
    SideboardCount = 0;
    for (int r = 1; r < m_deckCards.rows(); ++r) {
        if (m_deckCards.textMatrix(r, col(CardCol::Sideboard)) == u"1")
            ++SideboardCount;
        else if (!m_deckCards.textMatrix(r, col(CardCol::CardID)).isEmpty())
            ++MainCount;
    }
}

void DeckEditorCore::showCounts()
{
    // In the owned view MainCount is the size of the collection, which must not end up in the
    // deck's row.
    if (DeckView) {
        const int r = currentDeckRow();
        if (r > 0) {
            m_decks.setTextMatrix(r, col(DeckCol::MainCount), QString::number(MainCount));
            m_decks.setTextMatrix(r, col(DeckCol::SideboardCount), QString::number(SideboardCount));
        }
    }
    m_view.refreshShownValues();
}

// Keeps the deck's id and title as text, because the cursor may be on another deck by the time
// saveDeck() asks about them. On the empty row of a list without decks the id stays empty and
// saveDeck() has nothing to do.
void DeckEditorCore::markDeckChanged()
{
    m_view.setDeckSelectionColour(kPendingColour);
    const int r = m_decks.row();
    if (r < 1 || r >= m_decks.rows())
        return;
    PendingDeckID = m_decks.textMatrix(r, col(DeckCol::DeckID));
    PendingDeckTitle = m_decks.textMatrix(r, col(DeckCol::DeckTitle));
}

void DeckEditorCore::clearDeckChanged()
{
    m_view.setDeckSelectionColour(kCleanColour);
    PendingDeckID.clear();
    PendingDeckTitle.clear();
}

void DeckEditorCore::infoEdited(int box, const QString& value)
{
    if (box < 0 || box >= kInfoBoxes)
        return;
    info[size_t(box)] = value;
    // While cmdInfo() fills the boxes, a value coming back from the view is not an edit by the
    // user and must not mark the deck.
    if (!DeckInfoFilling)
        markDeckChanged();
}

// Creates an empty deck when sourceDeckId is 0, otherwise a copy of that deck with its cards.
// Returns the new id, or 0 after reporting the error.
qint64 DeckEditorCore::createDeck(const QString& title, qint64 sourceDeckId)
{
    QSqlDatabase d = db();
    const QString newTitle = NextDeckTitle(title, [&d](const QString& candidate) {
        const auto found = Statements::DeckIdByTitle(d, candidate);
        // A failed look-up counts as taken, so no title is used twice.
        return !found.ok() || found.value.has_value();
    });
    if (newTitle.isEmpty()) {
        m_view.reportError(text(TextId(8014)), QStringLiteral("no free title"));
        return 0;
    }
    qint64 newId = 0;
    // The deck and its cards share one transaction, so a failed copy leaves no deck without cards
    // behind. An id of 0 or less counts as a failure as well, since the cards would have no deck
    // to go to.
    const QString error = InTransaction(d, [&]() -> QString {
        const auto made = sourceDeckId ? Statements::InsertDeckCopy(d, sourceDeckId, newTitle)
                                       : Statements::InsertDeck(d, newTitle);
        if (!made.ok())
            return made.error;
        newId = made.value;
        if (newId <= 0)
            return QStringLiteral("no deck id");
        if (sourceDeckId) {
            const auto copied = Statements::CopyDeckCards(d, sourceDeckId, newId);
            if (!copied.ok())
                return copied.error;
        }
        return {};
    });
    if (!error.isEmpty()) {
        m_view.reportError(text(TextId(8014)), error);
        return 0;
    }
    // The new deck has no row until the list is read again. Its row is then found by id, and
    // selecting it runs the selection change that shows the deck.
    refreshDecks();
    const int row = GridOps::FindGridRow(m_decks, col(DeckCol::DeckID), QString::number(newId));
    GridOps::SelectGridRow(m_decks, row);
    return newId;
}

// The copy is made from the stored deck before the selection change offers to save, so pending
// edits of the source are not part of it.
qint64 DeckEditorCore::cloneDeck()
{
    const int r = currentDeckRow();
    if (r < 0)
        return 0;
    return createDeck(m_decks.textMatrix(r, col(DeckCol::DeckTitle)), m_decks.textMatrix(r, 0).toLongLong());
}

qint64 DeckEditorCore::getOwnedDeckID()
{
    QSqlDatabase d = db();
    // Without a setting the id is 1.
    const qint64 stored = m_services.ownedDeckId ? m_services.ownedDeckId() : 1;
    m_ownedDeckId = stored;
    const auto exists = Statements::DeckExists(d, stored);
    // If the check itself fails, the stored id is kept; creating a deck on a mere read error could
    // leave a second "Owned" deck. If the deck is missing and the insert fails, the stored id is
    // returned too.
    if (!exists.ok() || exists.value)
        return stored;
    const auto made = Statements::InsertDeck(d, QStringLiteral("Owned"));
    if (made.ok() && made.value > 0) {
        m_ownedDeckId = made.value;
        if (m_services.setOwnedDeckId)
            m_services.setOwnedDeckId(made.value);
    }
    return m_ownedDeckId;
}

void DeckEditorCore::deleteDecks()
{
    const int first = std::min(m_decks.row(), m_decks.rowSel());
    const int last = std::max(m_decks.row(), m_decks.rowSel());
    QSqlDatabase d = db();
    // Runs from the bottom up, so removing a row does not shift those still to come: for rows 3 to
    // 5 the order is 5, 4, 3.
    for (int r = last; r >= first; --r) {
        if (r < 1 || r >= m_decks.rows())
            continue;
        const QString title = m_decks.textMatrix(r, col(DeckCol::DeckTitle));
        // Cancel ends the whole run; decks already deleted stay deleted.
        if (!m_view.askOkCancel(text(TextId(8017), {foundation::db::SqlQuote(title)})))
            break;
        const qint64 deckId = m_decks.textMatrix(r, 0).toLongLong();
        // Asked for outside the transaction below, since it may itself insert a deck.
        const qint64 owned = getOwnedDeckID();
        // The deck goes last, once its cards are deleted and its owned copies are assigned to the
        // owned-cards deck. If one step fails, the deck keeps its cards and copies, and its row
        // stays in the grid.
        const QString error = InTransaction(d, [&]() -> QString {
            if (auto a = Statements::DeleteDeckCards(d, deckId); !a.ok())
                return a.error;
            if (auto b = Statements::MoveMyCardsToDeck(d, deckId, owned); !b.ok())
                return b.error;
            if (auto c = Statements::DeleteDeck(d, deckId); !c.ok())
                return c.error;
            return {};
        });
        if (!error.isEmpty())
            m_view.reportError(text(TextId(8019)), error);
        else
            m_decks.removeItem(r);
        // Shrinks the selection to the decks still to be asked about: after row 5 of 3 to 5 it is
        // 3 to 4.
        if (r != first) {
            m_decks.setRow(first);
            m_decks.setRowSel(r - 1);
        }
        gridDecksSelChange();
    }
    if (first >= 1 && first < m_decks.rows()) {
        m_decks.setRow(first);
        m_decks.setRowSel(first);
    }
}

// Returns false only when writing the cards fails. Nothing to save and a refused save both count
// as done; a refusal also drops the pending mark, so the question is not asked twice. With force
// the question is left out.
bool DeckEditorCore::saveDeck(bool force)
{
    if (!DeckView || PendingDeckID.isEmpty())
        return true;
    if (!force && !m_view.askYesNo(text(TextId(8004), {PendingDeckTitle}))) {
        clearDeckChanged();
        return true;
    }
    // Runs in its own transaction, so changed fields may be stored even if writing the cards then
    // fails. Its result does not stop the cards from being written.
    saveDeckInfo(PendingDeckID);
    const qint64 deckId = PendingDeckID.toLongLong();
    QSqlDatabase d = db();
    // Replaces the deck's card list as a whole: the old rows are deleted and one is inserted for
    // each grid row with a CardID. A failing insert rolls the delete back too, so the stored deck
    // keeps its former cards.
    const QString error = InTransaction(d, [&]() -> QString {
        if (auto gone = Statements::DeleteDeckCards(d, deckId); !gone.ok())
            return gone.error;
        for (int r = 1; r < m_deckCards.rows(); ++r) {
            const QString id = m_deckCards.textMatrix(r, col(CardCol::CardID));
            if (id.isEmpty())
                continue;
            // An empty flag reads as 0, the main deck.
            const int sideboard = m_deckCards.textMatrix(r, col(CardCol::Sideboard)).toInt();
            if (auto put = Statements::InsertDeckCard(d, deckId, id.toLongLong(), sideboard); !put.ok())
                return put.error;
        }
        return {};
    });
    if (!error.isEmpty()) {
        m_view.reportError(text(TextId(8005)), error);
        return false;
    }
    clearDeckChanged();
    return true;
}

// Finds the deck by id and not by the cursor, which may already be on another deck. Changes are
// gathered first and written together; a deck no longer in the list counts as done.
bool DeckEditorCore::saveDeckInfo(const QString& deckId)
{
    int row = -1;
    for (int r = 1; r < m_decks.rows(); ++r) {
        if (m_decks.textMatrix(r, 0) == deckId) {
            row = r;
            break;
        }
    }
    if (row < 0)
        return true;
    QSqlDatabase d = db();
    std::vector<std::pair<QString, QVariant>> changes;
    // Box j and grid column j hold the same field, so comparing them finds the edited ones. The
    // comparison ignores case: "Goblins" retyped as "goblins" counts as unchanged.
    for (int j = 0; j <= col(DeckCol::SideboardCount); ++j) {
        const QString typed = info[size_t(j)];
        if (typed.compare(m_decks.textMatrix(row, j), Qt::CaseInsensitive) == 0)
            continue;
        const QString column = DeckColumnName(j);
        if (column.isEmpty())
            continue;
        if (j == col(DeckCol::DeckTitle)) {
            // Two decks never share a title: a title another deck holds is refused and the box
            // shows the deck's own title again; the other fields are still saved.
            const auto taken = Statements::DeckTitleTaken(d, typed, m_decks.textMatrix(row, 0).toLongLong());
            if (!taken.ok() || taken.value) {
                if (taken.ok())
                    m_view.reportError(text(TextId(8050), {foundation::db::SqlQuote(typed)}), QString());
                else
                    m_view.reportError(text(TextId(8021)), taken.error);
                info[size_t(j)] = m_decks.textMatrix(row, j);
                m_view.refreshShownValues();
                continue;
            }
            changes.emplace_back(column, typed);
        } else if (j == col(DeckCol::DeckTypeName)) {
            const auto type = Statements::DeckTypeIdByName(d, typed);
            // An unknown type name, like a failed look-up, puts the old name back into the box;
            // the other fields are still saved.
            if (!type.ok() || !type.value) {
                info[size_t(j)] = m_decks.textMatrix(row, j);
                m_view.refreshShownValues();
                continue;
            }
            changes.emplace_back(column, *type.value);
        } else if (j == col(DeckCol::IsSealedDeck)) {
            const auto sealed = ParseSealedText(typed);
            // Unlike a refused title or type, an unreadable value here ends the method. The
            // changes gathered so far are not written, since the update comes after the loop.
            if (!sealed) {
                m_view.reportError(text(TextId(8021)), typed);
                return false;
            }
            changes.emplace_back(column, *sealed);
        } else {
            changes.emplace_back(column, typed);
        }
    }
    if (changes.empty())
        return true;
    const qint64 id = m_decks.textMatrix(row, 0).toLongLong();
    const QString error = InTransaction(d, [&]() -> QString {
        for (const auto& [column, value] : changes) {
            if (auto r = Statements::UpdateDeckColumn(d, id, column, value); !r.ok())
                return r.error;
        }
        return {};
    });
    if (!error.isEmpty()) {
        m_view.reportError(text(TextId(8021)), error);
        return false;
    }
    // The grid takes over the box texts only after the commit, so after a failure the boxes still
    // differ from it and the next save tries them again.
    for (int j = 0; j <= col(DeckCol::SideboardCount); ++j)
        m_decks.setTextMatrix(row, j, info[size_t(j)]);
    return true;
}

void DeckEditorCore::cmdSave()
{
    if (currentDeckRow() > 0)
        saveDeck(true);
}

void DeckEditorCore::cmdInfo()
{
    const int r = currentDeckRow();
    if (!DeckView || r < 0)
        return;
    m_view.setControlVisible(QStringLiteral("fraDeckInfo"), true);
    m_view.bringToFront(QStringLiteral("fraDeckInfo"));
    // Stays set until the boxes are filled and both the counts and the layout are refreshed, so
    // that infoEdited() does not take the filling for an edit.
    DeckInfoFilling = true;
    for (int j = 0; j <= col(DeckCol::SideboardCount); ++j)
        info[size_t(j)] = m_decks.textMatrix(r, j);
    // The grid cuts long texts at 999 characters.
    QString& comments = info[size_t(col(DeckCol::Comments))];
    // A text of exactly 999 characters may have been cut, so the full one is read; if that fails,
    // the cut text stays. The full text then differs from the grid's cell, and a later
    // saveDeckInfo() writes it whole.
    if (comments.size() == 999) {
        const auto full = Statements::DeckComments(db(), m_decks.textMatrix(r, 0).toLongLong());
        if (full.ok())
            comments = full.value;
    }
    // The first legality column goes to box 11, the next to box 12 and so on. These boxes and box
    // 16 are computed from the deck-card grid, which must therefore hold this deck already.
    for (int c = col(CardCol::TournClassic); c <= col(CardCol::TournLegacy); ++c)
        info[size_t(11 + c - col(CardCol::TournClassic))] = deckLegality(c);
    info[16] = deckFullyOwned() ? QStringLiteral("True") : QStringLiteral("False");
    m_view.bringToFront(QStringLiteral("gridCards"));
    showCounts();
    EditorState = EditorStates::DeckInfo;
    m_view.applyActiveLayout();
    DeckInfoFilling = false;
}

QString DeckEditorCore::deckLegality(int column)
{
    QSqlDatabase d = db();
    LegalityLookups lookups;
    // QSqlDatabase is a handle, so the copies captured by these functions use the same connection.
    lookups.cycleOfSetName = [d](const QString& name) { return Statements::CycleOfSetName(d, name).value; };
    lookups.setIdsOfTitle = [d](const QString& title) { return Statements::SetIdsOfTitle(d, title).value; };
    lookups.cycleOfSetId = [d](const QString& id) { return Statements::CycleOfSetId(d, id).value; };
    return DeckLegality(m_deckCards, column, lookups);
}

void DeckEditorCore::cmdSelect()
{
    const int r = currentDeckRow();
    if (Pindex == -1 || r < 0)
        return;
    m_services.selection.SelectedDeckID = m_decks.textMatrix(r, 0).toLongLong();
    m_services.selection.SelectedDeckName = m_decks.textMatrix(r, col(DeckCol::DeckTitle));
    // m_services and Pindex are still read after this call, so unload() must not destroy this
    // object. The chosen deck is stored beforehand.
    m_view.unload();
    if (m_services.playerLoadDeck)
        m_services.playerLoadDeck(Pindex);
}

// The layout is applied only on a change of state, while the search window is shown on every call.
void DeckEditorCore::cmdSearch()
{
    if (EditorState != EditorStates::Search) {
        EditorState = EditorStates::Search;
        m_view.applyActiveLayout();
    }
    m_view.showSearchWindow();
}

// Puts the deck at the cursor into both card grids, so the search layout starts from that deck's
// cards. An empty list gives id 0.
void DeckEditorCore::showInSearchGrid()
{
    const qint64 id = m_decks.rows() >= 2 ? m_decks.textMatrix(m_decks.row(), 0).toLongLong() : 0;
    db::FillGrid(db(), m_services.queries.DeckCardsSql(id), {}, m_cards);
    db::FillGrid(db(), m_services.queries.DeckCardsSql(id), {}, m_deckCards);
    cmdSearch();
}

void DeckEditorCore::showSearchCardInfo()
{
    const int r = m_cards.row();
    if (r < 1 || r >= m_cards.rows())
        return;
    const qint64 id = m_cards.textMatrix(r, 0).toLongLong();
    // Moving between rows of the same card repeats no look-up. showDeckCardInfo() neither makes
    // this test nor updates LastShownCardID.
    if (id == 0 || id == LastShownCardID)
        return;
    LastShownCardID = id;
    // Before showCardDetails(), which asks the cache for this record.
    cacheCardInfo(m_cards, r);
    showCardDetails(qint32(id), m_cards, r);
    showOwnedOfCard();
}

void DeckEditorCore::showDeckCardInfo()
{
    // Done before the row is checked, so the panel goes back even when there is no card to show.
    m_view.sendToBack(QStringLiteral("fraDeckInfo"));
    const int r = m_deckCards.row();
    if (r < 1 || r >= m_deckCards.rows())
        return;
    const qint64 id = m_deckCards.textMatrix(r, 0).toLongLong();
    if (id == 0)
        return;
    cacheCardInfo(m_deckCards, r);
    showCardDetails(qint32(id), m_deckCards, r);
    showOwnedCounts();
}

void DeckEditorCore::cacheCardInfo(const foundation::grids::FlexGrid& source, int row)
{
    if (m_services.cardCache)
        m_services.cardCache->CacheCardInfo(CardRecordOfRow(source, row));
}

// Takes the card from the cache, or builds it from the grid row if there is no cache or it returns
// no record, so a card can be shown either way.
void DeckEditorCore::showCardDetails(qint32 cardId, const foundation::grids::FlexGrid& source, int row)
{
    foundation::CardInfoPtr record = m_services.cardCache ? m_services.cardCache->GetCardInfo(cardId) : nullptr;
    const foundation::CardInfo card = record ? *record : CardRecordOfRow(source, row);
    // Cards of the database are never tokens.
    const bool toolTip = m_services.cardCache && card.ShowToolTip([](qint32) { return false; });
    // toolTip is true only with a cache present, which makes the dereference valid; otherwise the
    // plain title is the headline.
    const QString headline = toolTip ? card.GetToolTipText(*m_services.cardCache) : card.CardTitle;
    m_view.showCardPicture(cardId, card.OracleText);
    m_view.setCardText(CardText(card, headline));
    if (EditorState == EditorStates::DeckInfo) {
        // The card is shown where the Deck Info panel lay over the picture column: the panel
        // goes behind, whichever grid (and whatever key) chose the card.
        m_view.sendToBack(QStringLiteral("fraDeckInfo"));
        EditorState = EditorStates::DeckEdit;
        m_view.applyActiveLayout();
    }
}

} // namespace tavik::deckeditor::editor
