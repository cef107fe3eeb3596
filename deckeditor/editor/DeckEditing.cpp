/*
 * Carries out edit commands on the deck-card grid and on the owned copies in the database. run()
 * maps a command to a method, which reads the focus grid and its cursor, changes grid rows,
 * adjusts MainCount and SideboardCount in the core and has the core show them. While DeckView is
 * true, grid edits are just marked as pending; while it is false, adding or removing a row also
 * inserts or deletes an owned copy. The counts are kept by increments here, so a path that adds or
 * removes a card row must adjust them exactly once.
 */
#include "deckeditor/editor/DeckEditing.h"

#include "deckeditor/db/Columns.h"
#include "deckeditor/db/DeckStatements.h"
#include "deckeditor/db/RowSource.h"
#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/DeckEditorView.h"
#include "foundation/Check.h"
#include "foundation/grids/GridOps.h"

#include <algorithm>

namespace tavik::deckeditor::editor {

using db::CardCol;
using db::col;
using foundation::TextId;
using foundation::grids::FlexGrid;
using foundation::grids::GridView;
namespace Statements = db::DeckStatements;
namespace GridOps = foundation::grids::GridOps;

namespace {

constexpr int kSideboard = col(CardCol::Sideboard);
constexpr int kOwnedNumber = col(CardCol::MyCardsID);

// Row 0 is the header. A valid row may still be the empty row of a grid without cards, so callers
// that need a card test its CardID as well.
bool validRow(const GridView& grid, int row)
{
    return row >= 1 && row < grid.rows();
}

// The same exact test for "1" that the core's countDeckCards() uses, so the increments made here
// agree with a full recount.
bool isSideboard(const GridView& grid, int row)
{
    return grid.textMatrix(row, kSideboard) == u"1";
}

} // namespace

DeckEditing::DeckEditing(DeckEditorCore& core, const DeckEditorServices& services, DeckEditorView& view)
    : m_core(core)
    , m_services(services)
    , m_view(view)
{
}

// Null without a grid service; focusIs() then answers false for both grids and addCards() returns.
GridView* DeckEditing::focusGrid() const
{
    TAVIK_CHECK(m_services.grids, return nullptr);
    return m_services.grids->focusGrid();
}

bool DeckEditing::focusIs(const FlexGrid& grid) const
{
    return focusGrid() == &grid;
}

// removeOne() tests the focus again after this call and goes on only if it is now the deck-card
// grid.
void DeckEditing::rememberDeckCards()
{
    TAVIK_CHECK(m_services.grids, return );
    GridOps::RememberGrid(*m_services.grids, m_core.deckCards(), &m_core.deckCards());
}

void DeckEditing::message(const QString& text) const
{
    TAVIK_CHECK(m_services.message, return );
    m_services.message(QStringLiteral("Tavik"), text);
}

// An empty cell reads as 0 and changes nothing. Rows numbered 4 and 9 give 10; a grid without
// numbers gives 2, so the result is above 0, which the callers use to tell the owned view from the
// deck view.
qint64 DeckEditing::nextOwnedNumber() const
{
    const FlexGrid& grid = m_core.deckCards();
    qint64 greatest = 1;
    for (int r = 1; r < grid.rows(); ++r)
        greatest = std::max(greatest, grid.textMatrix(r, kOwnedNumber).toLongLong());
    return greatest + 1;
}

// Builds the tab-separated text that addItem() splits into cells. The row is at least kCardCols
// wide, so a narrower source is padded with empty cells. The sideboard cell is set from the
// argument, not copied; the owned number is replaced only when owned is above 0.
QString DeckEditing::copyOf(const FlexGrid& source, int row, bool sideboard, qint64 owned) const
{
    QStringList cells;
    const int width = std::max(source.cols(), db::kCardCols);
    for (int c = 0; c < width; ++c) {
        if (c == kSideboard)
            cells << (sideboard ? QStringLiteral("1") : QStringLiteral("0"));
        else if (c == kOwnedNumber && owned > 0)
            cells << QString::number(owned);
        else
            cells << (c < source.cols() ? source.textMatrix(row, c) : QString());
    }
    return cells.join(u'\t');
}

// The header test uses the pointer's row, but the card that is added comes from the grid's cursor
// row. A count below 1 does nothing; there is no upper limit here.
void DeckEditing::addCards(int count, bool sideboard)
{
    const GridView* focus = focusGrid();
    if (!focus || focus->mouseRow() == 0 || count < 1)
        return;
    if (focus == &m_core.cards())
        addFromCards({m_core.cards().row()}, count, sideboard);
    else if (focus == &m_core.deckCards())
        addFromDeckCards(count, sideboard);
}

void DeckEditing::addFromCards(const QList<int>& rows, int count, bool sideboard)
{
    const FlexGrid& cards = m_core.cards();
    FlexGrid& deck = m_core.deckCards();
    // 0 stands for the deck view: no numbers are given out and nothing is stored.
    qint64 owned = m_core.DeckView ? 0 : nextOwnedNumber();
    QList<std::pair<qint64, qint64>> stored;
    QString lastTitle;
    qint64 added = 0;
    for (const int r : rows) {
        const QString id = validRow(cards, r) ? cards.textMatrix(r, col(CardCol::CardID)) : QString();
        // A row without a card is skipped and the rest of the batch goes on.
        if (id.isEmpty())
            continue;
        for (int n = 0; n < count; ++n) {
            deck.addItem(copyOf(cards, r, sideboard, owned));
            // The number stored is the one just written into the row; the increment prepares the
            // next copy. Starting at 10, two rows with two copies each take 10 to 13.
            if (owned > 0)
                stored.append({owned++, id.toLongLong()});
            ++added;
        }
        lastTitle = cards.textMatrix(r, col(CardCol::CardTitle));
    }
    if (added == 0)
        return;
    (sideboard ? m_core.SideboardCount : m_core.MainCount) += added;
    m_core.showCounts();
    // Must come before the sort: it looks at row 1 alone, and sorting may move the empty row
    // elsewhere.
    dropPlaceholder();
    // One sort for the whole batch; the title added last becomes the current and top row.
    TAVIK_CHECK(m_services.grids, return );
    GridOps::SortGridByColumn(*m_services.grids, deck);
    deck.setMergeCells(true);
    // Sorting has moved the rows, so the added card is found again by its title and not by an
    // index kept from the loop. With several copies the first one becomes current.
    for (int r = 1; r < deck.rows(); ++r) {
        if (deck.textMatrix(r, col(CardCol::CardTitle)).compare(lastTitle, Qt::CaseInsensitive) == 0) {
            deck.setRow(r);
            deck.setTopRow(r);
            break;
        }
    }
    m_core.markDeckChanged();
    // The deck id is asked for only when there are copies to store, since getOwnedDeckID() may
    // create a deck.
    if (!stored.isEmpty())
        storeOwned(stored, m_core.getOwnedDeckID());
    m_core.showOwnedCounts();
}

// Duplicates the cursor's row within the deck-card grid. The copies go in directly below the
// source, so its index stays valid through the loop and no sort is needed.
void DeckEditing::addFromDeckCards(int count, bool sideboard)
{
    FlexGrid& deck = m_core.deckCards();
    const int source = deck.row();
    if (!validRow(deck, source) || deck.textMatrix(source, col(CardCol::CardID)).isEmpty())
        return;
    const qint64 id = deck.textMatrix(source, col(CardCol::CardID)).toLongLong();
    qint64 owned = m_core.DeckView ? 0 : nextOwnedNumber();
    QList<std::pair<qint64, qint64>> stored;
    for (int n = 0; n < count; ++n) {
        deck.addItem(copyOf(deck, source, sideboard, owned), source + 1);
        if (owned > 0)
            stored.append({owned++, id});
        ++(sideboard ? m_core.SideboardCount : m_core.MainCount);
        m_core.showCounts();
    }
    dropPlaceholder();
    deck.setMergeCells(true);
    m_core.markDeckChanged();
    if (!stored.isEmpty()) {
        const FlexGrid& decks = m_core.decks();
        // Unlike addFromCards(), this assigns the new owned copies to the deck at the deck grid's
        // cursor, not to the owned-cards deck.
        storeOwned(stored, decks.textMatrix(decks.row(), col(db::DeckCol::DeckID)).toLongLong());
    }
    m_core.showOwnedCounts();
}

// Removes the empty first row once a real row stands beside it. Two rows are the header and one
// data row, so the test for more than 2 keeps at least one data row in the grid.
void DeckEditing::dropPlaceholder()
{
    FlexGrid& deck = m_core.deckCards();
    if (deck.rows() > 2 && deck.textMatrix(1, col(CardCol::CardTitle)).isEmpty())
        deck.removeItem(1);
}

// Runs after the rows are in the grid. The inserts are independent: a failing one is reported, its
// row stays in the grid and the next number is tried.
void DeckEditing::storeOwned(const QList<std::pair<qint64, qint64>>& numbersAndIds, qint64 deckId)
{
    for (const auto& [number, cardId] : numbersAndIds) {
        const auto put = Statements::InsertMyCardWithId(m_services.database(), number, cardId, deckId);
        if (!put.ok() && m_services.message)
            m_services.message(QStringLiteral("ADODB Error:"), put.error);
    }
    m_core.markDeckChanged();
    m_core.showOwnedOfCard();
}

void DeckEditing::setSideboardFlag(bool sideboard)
{
    FlexGrid& deck = m_core.deckCards();
    const int r = deck.row();
    if (!focusIs(deck) || !validRow(deck, r) || deck.textMatrix(r, col(CardCol::CardID)).isEmpty())
        return;
    const QString flag = sideboard ? QStringLiteral("1") : QStringLiteral("0");
    // A row that already holds the flag is left alone, or repeating the command would shift the
    // counts again. Moving one card to the sideboard turns 60/15 into 59/16.
    if (deck.textMatrix(r, kSideboard) == flag)
        return;
    deck.setTextMatrix(r, kSideboard, flag);
    m_core.MainCount += sideboard ? -1 : 1;
    m_core.SideboardCount += sideboard ? 1 : -1;
    m_core.showCounts();
    m_core.markDeckChanged();
}

// The owned number and the sideboard flag are read from the row, so both steps that use them come
// before removeItem(). Callers pass a card's row: the empty row would be counted out of MainCount
// too.
void DeckEditing::takeRow(int row)
{
    FlexGrid& deck = m_core.deckCards();
    if (!m_core.DeckView) {
        // A failed delete is ignored; the row goes all the same.
        (void)Statements::DeleteMyCard(m_services.database(), deck.textMatrix(row, kOwnedNumber).toLongLong());
    }
    --(isSideboard(deck, row) ? m_core.SideboardCount : m_core.MainCount);
    // The last data row leaves one empty row behind.
    if (deck.rows() == 2)
        deck.addItem(QString());
    // The blank row was appended at the end, so the index still points at the card. With one card
    // in row 1, the blank enters as row 2 and becomes row 1 here.
    deck.removeItem(row);
}

// Common end of both removals, run once after the last takeRow(). The card info shown is that of
// the row the cursor is on after the removal.
void DeckEditing::editsDone()
{
    m_core.showCounts();
    m_core.showDeckCardInfo();
    m_core.deckCards().setMergeCells(true);
    m_core.markDeckChanged();
    if (!m_core.DeckView)
        m_core.showOwnedOfCard();
}

// With the card grid in focus, the first deck row with the same CardID becomes the cursor row and
// the focus moves to the deck-card grid; the rest of the method then works as if the user had
// started there.
void DeckEditing::removeOne()
{
    FlexGrid& deck = m_core.deckCards();
    if (focusIs(m_core.cards())) {
        const FlexGrid& cards = m_core.cards();
        const int r = cards.row();
        if (!validRow(cards, r))
            return;
        const QString id = cards.textMatrix(r, col(CardCol::CardID));
        // 0 can mean "not found" because row 0 is the header. An empty id matches nothing, so a
        // blank card row cannot pick a blank deck row.
        int found = 0;
        for (int d = 1; d < deck.rows() && !found && !id.isEmpty(); ++d) {
            if (deck.textMatrix(d, col(CardCol::CardID)).compare(id, Qt::CaseInsensitive) == 0)
                found = d;
        }
        if (!found)
            return;
        deck.setRow(found);
        rememberDeckCards();
    }
    if (!focusIs(deck) || deck.mouseRow() == 0 || !validRow(deck, deck.row()))
        return;
    // Without this test the empty row would be counted out and MainCount would fall below 0.
    if (deck.rows() == 2 && deck.textMatrix(1, col(CardCol::CardID)).isEmpty())
        return;
    takeRow(deck.row());
    editsDone();
}

void DeckEditing::removeAll()
{
    FlexGrid& deck = m_core.deckCards();
    QString title;
    if (focusIs(m_core.cards())) {
        const FlexGrid& cards = m_core.cards();
        if (!validRow(cards, cards.row()))
            return;
        title = cards.textMatrix(cards.row(), col(CardCol::CardTitle));
        if (title.isEmpty())
            return;
        rememberDeckCards();
    } else if (focusIs(deck)) {
        if (!validRow(deck, deck.row()))
            return;
        if (deck.rows() == 2 && deck.textMatrix(1, col(CardCol::CardID)).isEmpty())
            return;
        title = deck.textMatrix(deck.row(), col(CardCol::CardTitle));
    } else {
        return;
    }
    // After a removal the next row has moved up into r, so r advances only past a row that stays.
    // If rows 2 and 3 match, takeRow(2) runs twice. The blank row left after the last card has no
    // CardID and ends the loop.
    for (int r = 1; r < deck.rows();) {
        const bool match = !deck.textMatrix(r, col(CardCol::CardID)).isEmpty()
                           && deck.textMatrix(r, col(CardCol::CardTitle)).compare(title, Qt::CaseInsensitive) == 0;
        if (match)
            takeRow(r);
        else
            ++r;
    }
    editsDone();
}

void DeckEditing::addAll()
{
    m_core.cmdSearch();
    FlexGrid& cards = m_core.cards();
    TAVIK_CHECK(m_services.grids, return );
    GridOps::RememberGrid(*m_services.grids, cards, &cards);
    // Gathered before the question so that it can state the number of cards. Rows without a
    // CardID, such as the one in an empty result, are not counted.
    QList<int> rows;
    for (int r = 1; r < cards.rows(); ++r) {
        if (!cards.textMatrix(r, col(CardCol::CardID)).isEmpty())
            rows << r;
    }
    if (rows.isEmpty())
        return;
    if (!m_view.askOkCancel(m_services.text(TextId(8006), {QString::number(rows.size())})))
        return;
    // As many single adds would: nothing while the pointer is on the header.
    if (cards.mouseRow() == 0)
        return;
    cards.setRow(rows.last());
    // The whole list goes in as one batch, which means one sort and one update of the counts.
    addFromCards(rows, 1, false);
}

// 0 means no card: the cursor is on no data row or the id cell is empty. Whenever the card grid is
// not in focus, the deck-card grid is read.
qint64 DeckEditing::ownedSourceId() const
{
    const FlexGrid& grid = focusIs(m_core.cards()) ? m_core.cards() : m_core.deckCards();
    return validRow(grid, grid.row()) ? grid.textMatrix(grid.row(), col(CardCol::CardID)).toLongLong() : 0;
}

void DeckEditing::addOwned(int count)
{
    const qint64 id = ownedSourceId();
    if (id == 0)
        return;
    // Fetched once before the loop, since the call checks that the deck exists and may create it.
    const qint64 deckId = m_core.getOwnedDeckID();
    for (int n = 0; n < count; ++n) {
        const auto put = Statements::InsertMyCard(m_services.database(), id, deckId);
        if (!put.ok() && m_services.message)
            m_services.message(QStringLiteral("ADODB Error:"), put.error);
    }
    m_core.showOwnedOfCard();
    m_core.showOwnedCounts();
}

// Looks up one copy's own number first, because the delete works by that number and not by the
// card id. A failed look-up and a card without copies both end here silently.
void DeckEditing::removeOwned()
{
    const qint64 id = ownedSourceId();
    if (id == 0)
        return;
    const auto copy = Statements::FirstMyCardOfCard(m_services.database(), id);
    if (!copy.ok() || !copy.value)
        return;
    (void)Statements::DeleteMyCard(m_services.database(), *copy.value);
    m_core.showOwnedOfCard();
    m_core.showOwnedCounts();
}

void DeckEditing::showOwned()
{
    if (!m_core.DeckView)
        return;
    // Set before the counts change, so that showCounts() does not write the size of the collection
    // into the current deck's cells of the deck grid.
    m_core.DeckView = false;
    FlexGrid& deck = m_core.deckCards();
    // gridDecksSelChange() gives the column its width back when a deck is shown again.
    deck.setColWidth(kSideboard, 0);
    const auto read = db::FillGrid(m_services.database(),
                                   m_services.queries.OwnedCardsQuery
                                       + QStringLiteral(" ORDER BY tblCards.CardTitle, tblCards.CardSetID, "
                                                        "tblCards.CardVersion"),
                                   {}, deck);
    // No records still leave one empty row, for which rows() - 1 would give 1, and a failed read
    // leaves the former deck's cards in the grid. Both cases are cleared and counted as 0.
    if (!read.ok() || read.value == 0) {
        GridOps::ClearGrid(deck);
        m_core.MainCount = 0;
    } else {
        m_core.MainCount = deck.rows() - 1;
    }
    m_core.SideboardCount = 0;
    m_core.showCounts();
    m_core.showOwnedCounts();
    m_core.cmdSearch();
}

void DeckEditing::addDecksToOwned()
{
    const FlexGrid& deck = m_core.deckCards();
    if (!m_core.DeckView) {
        message(m_services.text(TextId(8012), {}));
        return;
    }
    if (deck.rows() < 3 && deck.textMatrix(1, col(CardCol::CardTitle)).trimmed().isEmpty()) {
        message(m_services.text(TextId(8013), {}));
        return;
    }
    if (!m_view.askYesNo(m_services.text(TextId(8101), {})))
        return;
    FlexGrid& decks = m_core.decks();
    // A selection can run upwards: cursor 5 and selection end 3 give rows 3 to 5. The bounds are
    // taken before the loop because selecting a row there changes both values.
    const int first = std::max(1, std::min(decks.row(), decks.rowSel()));
    const int last = std::max(decks.row(), decks.rowSel());
    // Each deck is shown, then its copies are taken: (card id, deck id) in grid order.
    QList<std::pair<qint64, qint64>> copies;
    for (int r = first; r <= last && r < decks.rows(); ++r) {
        // Runs the selection change, which fills the deck-card grid read below and may first offer
        // to save pending edits. That save opens a transaction of its own, so the copies are
        // gathered before the one for the inserts begins.
        GridOps::SelectGridRow(decks, r);
        const qint64 deckId = decks.textMatrix(r, col(db::DeckCol::DeckID)).toLongLong();
        for (int d = 1; d < deck.rows(); ++d) {
            const QString id = deck.textMatrix(d, col(CardCol::CardID));
            if (!id.isEmpty())
                copies.append({id.toLongLong(), deckId});
        }
    }
    // One transaction: a failing insert undoes only itself and the loop goes on.
    QSqlDatabase d = m_services.database();
    // If no transaction can be opened, the inserts run singly and the commit is skipped.
    const bool inTransaction = d.transaction();
    QString lastError;
    for (const auto& [cardId, deckId] : copies) {
        const auto put = Statements::InsertMyCard(d, cardId, deckId);
        if (!put.ok())
            lastError = put.error;
    }
    if (inTransaction && !d.commit()) {
        lastError = QStringLiteral("commit failed");
        d.rollback();
    }
    message(lastError.isEmpty() ? m_services.text(TextId(8016), {})
                                : m_services.text(TextId(8015), {}) + u'\n' + lastError);
    m_core.showOwnedOfCard();
    m_core.showOwnedCounts();
}

// In the owned view a row is itself an owned copy, so the two owned commands become ordinary row
// edits there; these write to the database as well. In the deck view they leave the grid's rows
// alone.
void DeckEditing::run(EditCommand command)
{
    switch (command) {
    case EditCommand::None:
        break;
    case EditCommand::AddMain:
        addCards(1, false);
        break;
    case EditCommand::AddSideboard:
        addCards(1, true);
        break;
    case EditCommand::AddOwned:
        if (m_core.DeckView)
            addOwned(1);
        else
            addCards(1, false);
        break;
    case EditCommand::RemoveOwned:
        if (m_core.DeckView)
            removeOwned();
        else
            removeOne();
        break;
    case EditCommand::Remove:
        removeOne();
        break;
    case EditCommand::RemoveAll:
        removeAll();
        break;
    case EditCommand::ToDeck:
        setSideboardFlag(false);
        break;
    case EditCommand::ToSideboard:
        setSideboardFlag(true);
        break;
    case EditCommand::Search:
        m_core.cmdSearch();
        break;
    }
}

} // namespace tavik::deckeditor::editor
