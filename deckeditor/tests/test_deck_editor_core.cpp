// The deck editor's rules on a fixture database with a fake window: new titles, creation,
// cloning, deletion, saving (also failing half-way), the Deck Info fields, legality, loading
// into a seat, the card text and the stored column widths.
#include "deckeditor/db/Columns.h"
#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/DeckEditorView.h"
#include "deckeditor/editor/DeckRules.h"
#include "deckeditor/tests/DeckDbFixture.h"
#include "deckeditor/tests/EditorFixture.h"
#include "foundation/TableServices.h"
#include "foundation/cards/CardInfo.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/grids/FlexGrid.h"
#include "foundation/grids/GridOps.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <deque>

using namespace tavik::deckeditor;
using namespace tavik::deckeditor::editor;
using tavik::deckeditor::db::CardCol;
using tavik::deckeditor::db::col;
using tavik::deckeditor::db::DeckCol;
using tavik::deckeditor::testing::DeckDb;
using tavik::deckeditor::testing::EditorOn;
using tavik::deckeditor::testing::FakeView;
using tavik::foundation::DeckSelection;
using tavik::foundation::TextId;
using tavik::foundation::grids::FlexGrid;

namespace {

// Deck 7 holds two main cards and one sideboard card, Deck 8 has no deck cards but one owned copy
// in tblMyCards, and Zoo is empty; the counts in the tests rest on this. Deck type 1 is not
// inserted here, because the fixture already has it as "Constructed".
const char* kDecks = R"(
INSERT INTO tlkpDeckTypes (DeckTypeID, DeckTypeName) VALUES (2, 'Sealed');
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID) VALUES (1, 'Alpha', 1);
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID) VALUES (2, 'Mirage', 5);
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID) VALUES (3, 'Tempest', 6);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (10, 'Bolt', 1, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (11, 'Giant', 2, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (12, 'Ring', 2, '');
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID, Creator, Version, Description, Email, Comments, IsSealedDeck) VALUES (7, 'Deck 7', 2, 'Ann', 'v2', 'red', 'a@b', 'hot', 1);
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (8, 'Deck 8', 1);
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (9, 'Zoo', 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (7, 10, 0);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (7, 11, 0);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (7, 12, 1);
INSERT INTO tblMyCards (MyCardsID, CardID, DeckID) VALUES (1, 10, 8);
)";

// Without an argument the database gets kDecks. A null string leaves the bare fixture without
// decks, and a test that needs more rows passes kDecks with its own SQL appended.
struct Editor : EditorOn {
    explicit Editor(const QString& extraSql = QString::fromUtf8(kDecks)) : EditorOn(extraSql) {}
};

} // namespace

// The title is split into a stem and the number at its end, the number goes up by one, and it
// keeps rising while the result is taken. "Deck 7" tries "Deck 8", which is taken, and ends at
// "Deck 9".
TEST(DeckRules, NewTitleNumbering)
{
    const QStringList takenTitles{QStringLiteral("untitled 2"), QStringLiteral("Deck 8")};
    // The check ignores case, so "untitled 2" also blocks "Untitled 2". A title without a number
    // tries 2 first and therefore ends at "Untitled 3".
    const auto taken = [&](const QString& t) { return takenTitles.contains(t, Qt::CaseInsensitive); };
    // One space goes between stem and number whatever stood there before, so "Deck7" gives "Deck
    // 9" and the two spaces of "Deck  12" shrink to one. The number may have a decimal part but no
    // sign or exponent: "Deck -3" keeps the minus in its stem and "Deck 1e5" keeps "1e". "Deck
    // 2.5.1" ends in 5.1, which loses its fraction and goes on to 6, leaving the stem "Deck 2.".
    const std::pair<const char*, const char*> cases[] = {
        {"Untitled", "Untitled 3"}, {"Deck 7", "Deck 9"},   {"Deck 0", "Deck 2"},     {"Deck  12", "Deck 13"},
        {"Deck7", "Deck 9"},        {"Deck 7.5", "Deck 9"}, {"Deck -3", "Deck - 4"}, {"Deck 1e5", "Deck 1e 6"},
        {"Deck 2.5.1", "Deck 2. 6"},
    };
    for (const auto& [title, expected] : cases)
        EXPECT_EQ(NextDeckTitle(QString::fromUtf8(title), taken), QString::fromUtf8(expected)) << title;
    // The last argument bounds the search. With a check that calls every title taken it would
    // otherwise not end; an empty string then means that no free title was found, so a caller has
    // to test for it.
    EXPECT_EQ(NextDeckTitle(QStringLiteral("A"), [](const QString&) { return true; }, 5), QString());
}

TEST(DeckRules, SealedTexts)
{
    // Case and surrounding spaces do not matter, and -1 counts as yes. An unreadable text gives
    // nullopt, which is not the same as 0: "2" is not taken for yes and an empty field is not
    // taken for no.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"Yes", 1}, {"off", 0}, {"-1", 1}, {"TRUE", 1}, {" no ", 0}, {"On", 1}, {"0", 0},
        {"2", std::nullopt}, {"", std::nullopt}, {"1; DROP TABLE tblCards", std::nullopt},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(ParseSealedText(QString::fromUtf8(typed)), expected) << typed;
}

TEST(DeckEditorCore, LoadShowsFirstDeckAndItsInfo)
{
    Editor e;
    // Four rows are the header and three decks. Data starts at row 1, which is why the first deck
    // is read there.
    EXPECT_EQ(e.core.decks().rows(), 4);
    EXPECT_EQ(e.core.decks().textMatrix(1, 1), QStringLiteral("Deck 7"));
    EXPECT_EQ(e.core.decks().textMatrix(1, col(DeckCol::MainCount)), QStringLiteral("2"));
    EXPECT_EQ(e.core.deckCards().rows(), 4);
    // The label is main cards, then sideboard cards: Bolt and Giant make the 2, Ring makes the 1.
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("2/1"));
    EXPECT_EQ(e.core.EditorState, EditorStates::DeckInfo);
    EXPECT_EQ(e.core.info[size_t(col(DeckCol::DeckTypeName))], QStringLiteral("Sealed"));
    EXPECT_EQ(e.core.deckTypes, (QStringList{QStringLiteral("Constructed"), QStringLiteral("Sealed")}));
    // Filling the info fields while loading must not count as an edit, or moving to another deck
    // would ask about saving changes that nobody made.
    EXPECT_TRUE(e.core.PendingDeckID.isEmpty());
    EXPECT_EQ(e.view.selectionColour, DeckEditorCore::kCleanColour);

    // An empty deck shows its blank row; an empty database the grid for deck 0.
    e.select(QStringLiteral("Zoo"));
    // The two rows are the header and the blank one, so the number of rows minus one is not the
    // number of cards here. The label still has to say 0/0.
    EXPECT_EQ(e.core.deckCards().rows(), 2);
    EXPECT_EQ(e.core.countLabel(), QStringLiteral("0/0"));
    // The null string replaces kDecks, so no deck exists at all. Row 1 is still there in both
    // grids but its id cell is empty, and code that reads an id from it must expect that.
    Editor empty{QString()};
    EXPECT_EQ(empty.core.decks().rows(), 2);
    EXPECT_EQ(empty.core.deckCards().rows(), 2);
    EXPECT_TRUE(empty.core.deckCards().textMatrix(1, 0).isEmpty());
}

TEST(DeckEditorCore, NewAndCloneNumberTitlesAndCopyEverything)
{
    Editor e;
    // The first new deck starts from "Untitled" and gets number 2; the second finds that one taken
    // and gets 3. The second is also the current row afterwards, so the grid is reloaded and the
    // new deck selected.
    e.core.newDeck();
    e.core.newDeck();
    EXPECT_EQ(e.f.scalar(QStringLiteral("SELECT group_concat(DeckTitle, '|') FROM (SELECT DeckTitle FROM tblDecks WHERE DeckTitle LIKE 'Untitled%' ORDER BY DeckID)")),
              QStringLiteral("Untitled 2|Untitled 3"));
    EXPECT_EQ(e.core.decks().textMatrix(e.core.decks().row(), 1), QStringLiteral("Untitled 3"));

    e.select(QStringLiteral("Deck 7"));
    // The clone's id is returned, and the queries below depend on it, so the test stops here if no
    // deck was made.
    const qint64 id = e.core.cloneDeck();
    ASSERT_GT(id, 0);
    // In SQLite || gives NULL as soon as one operand is NULL, so a single field missing from the
    // copy would empty the whole text. The expected value reads "Deck 9" (8 is taken), then type
    // 2, Ann, v2, red, a@b, hot and 1.
    const QString copy = QStringLiteral("SELECT DeckTitle||DeckTypeID||Creator||Version||Description||Email||Comments||IsSealedDeck FROM tblDecks WHERE DeckID = ");
    EXPECT_EQ(e.f.scalar(copy + QString::number(id)), QStringLiteral("Deck 92Annv2reda@bhot1"));
    EXPECT_EQ(e.f.scalar(QStringLiteral("SELECT group_concat(CardID||'/'||Sideboard) FROM (SELECT * FROM trelDecks_Cards WHERE DeckID = %1 ORDER BY CardID)").arg(id)),
              QStringLiteral("10/0,11/0,12/1"));
    EXPECT_EQ(e.core.decks().textMatrix(e.core.decks().row(), 0), QString::number(id));
    EXPECT_TRUE(e.view.errors.isEmpty());
}

TEST(DeckEditorCore, DeleteAsksPerDeckAndKeepsOwnedCopies)
{
    Editor e;
    // A stale owned-deck setting beside a user deck titled "Owned": a new "Owned" deck is made.
    e.ownedSetting = 99;
    // This row is written straight to the database, so the grid does not know it until load()
    // runs. Its id 3 is lower than the others, which puts this "Owned" first and the newly made
    // one last when the titles are read by DeckID.
    ASSERT_TRUE(QSqlQuery(e.f.db()).exec(QStringLiteral("INSERT INTO tblDecks (DeckID, DeckTitle) VALUES (3, 'Owned')")));
    e.core.load();
    // Rows: Deck 7, Deck 8, Owned, Zoo; select Deck 8 .. Zoo, cancel on the second question.
    e.core.decks().setRow(e.row(QStringLiteral("Deck 8")));
    // Row and rowSel are the two ends of the selection, here three decks: Deck 8, Owned and Zoo.
    e.core.decks().setRowSel(e.row(QStringLiteral("Zoo")));
    // Zoo, the bottom row, is asked about first and deleted. The second answer ends the whole run,
    // so the third deck gets no question. Cancelling does not bring back what was already
    // confirmed: Zoo stays deleted.
    e.view.answers = {true, false};
    e.core.deleteDecks();
    ASSERT_EQ(e.view.questions.size(), 2);
    EXPECT_EQ(e.view.questions[0], QStringLiteral("8017:'Zoo'"));
    EXPECT_EQ(e.f.scalar(QStringLiteral("SELECT group_concat(DeckTitle, '|') FROM (SELECT DeckTitle FROM tblDecks ORDER BY DeckID)")),
              QStringLiteral("Owned|Deck 7|Deck 8|Owned"));
    // The owned deck is known by its id in the setting, not by its title. The setting must point
    // at the new deck, which has the highest id, and not at the user's deck 3 of the same name.
    EXPECT_EQ(e.ownedSetting, e.f.scalar(QStringLiteral("SELECT MAX(DeckID) FROM tblDecks")).toLongLong());

    // The deletion has changed the grid, so the row is looked up again. Setting both ends to it
    // narrows the old three-row selection to one deck.
    e.core.decks().setRow(e.row(QStringLiteral("Deck 8")));
    e.core.decks().setRowSel(e.row(QStringLiteral("Deck 8")));
    e.core.deleteDecks();
    // The owned copy was placed in Deck 8. Deleting a deck must not lose cards the user owns, so
    // the copy moves to the owned deck, whose id therefore has to be valid before the deletion.
    EXPECT_EQ(e.f.scalar(QStringLiteral("SELECT DeckID FROM tblMyCards WHERE MyCardsID = 1")), QString::number(e.ownedSetting));
    // A title that is not found gives row 0, the header, which no deck can occupy.
    EXPECT_EQ(e.row(QStringLiteral("Deck 8")), 0);
    EXPECT_TRUE(e.view.errors.isEmpty());
}

TEST(DeckEditorCore, SaveWritesTheGridAndAFailedSaveChangesNothing)
{
    QString sql = QString::fromUtf8(kDecks);
    for (int i = 0; i < 45; ++i)
        sql += QStringLiteral("INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (8, 10, 0);\n");
    Editor e(sql);
    e.select(QStringLiteral("Deck 8"));
    ASSERT_EQ(e.core.deckCards().rows(), 46);
    // An edit makes the deck pending; the save writes the grid's rows.
    e.core.deckCards().removeItem(45);
    e.core.markDeckChanged();
    EXPECT_EQ(e.view.selectionColour, DeckEditorCore::kPendingColour);
    e.core.cmdSave();
    EXPECT_EQ(e.f.scalar(QStringLiteral("SELECT COUNT(*) FROM trelDecks_Cards WHERE DeckID = 8")), QStringLiteral("44"));
    EXPECT_TRUE(e.core.PendingDeckID.isEmpty());

    // The 40th insert fails: the old 44 rows survive, the deck stays pending.
    ASSERT_TRUE(QSqlQuery(e.f.db()).exec(QStringLiteral(
        "CREATE TRIGGER failAt40 BEFORE INSERT ON trelDecks_Cards WHEN (SELECT COUNT(*) FROM trelDecks_Cards WHERE DeckID = NEW.DeckID) >= 39 "
        "BEGIN SELECT RAISE(ABORT, 'full'); END")));
    // The grid now holds 43 cards. The trigger counts the stored rows before each insert, lets 39
    // in and aborts the next one. Without one transaction around the delete and the inserts, 39
    // rows would remain; finding 44 shows that both were undone.
    e.core.deckCards().removeItem(44);
    e.core.markDeckChanged();
    e.core.cmdSave();
    EXPECT_EQ(e.view.errors, QStringList{QStringLiteral("8005")});
    EXPECT_EQ(e.f.scalar(QStringLiteral("SELECT COUNT(*) FROM trelDecks_Cards WHERE DeckID = 8")), QStringLiteral("44"));
    // The edits are still in the grid after the failure, so the deck must stay pending. Otherwise
    // a second save would be skipped and the edits would be lost without a question.
    EXPECT_EQ(e.core.PendingDeckID, QStringLiteral("8"));

    // Showing another deck offers the save; No drops the edits.
    e.view.answers = {false};
    e.select(QStringLiteral("Zoo"));
    EXPECT_EQ(e.view.questions.last(), QStringLiteral("8004:Deck 8"));
    EXPECT_TRUE(e.core.PendingDeckID.isEmpty());
}

TEST(DeckEditorCore, DeckInfoFields)
{
    Editor e;
    auto& info = e.core.info;
    // Stands for typing into an info box: the column number and the text go to the core, which
    // marks the deck pending. The database does not change until cmdSave.
    const auto edit = [&](DeckCol c, const char* text) { e.core.infoEdited(col(c), QString::fromUtf8(text)); };
    const QString deck7 = QStringLiteral("SELECT DeckTitle||'|'||Creator||'|'||DeckTypeID||'|'||IsSealedDeck FROM tblDecks WHERE DeckID = 7");

    // A change of letter case alone is not saved; the others are, bound.
    edit(DeckCol::DeckTitle, "DECK 7");
    // Quotes and SQL words in a field have to arrive as plain text. The value read back and the
    // unchanged count of tblCards further down check this.
    edit(DeckCol::Creator, "Zed'); DROP TABLE tblCards; --");
    edit(DeckCol::IsSealedDeck, "off");
    EXPECT_EQ(e.core.PendingDeckID, QStringLiteral("7"));
    e.core.cmdSave();
    EXPECT_EQ(e.f.scalar(deck7), QStringLiteral("Deck 7|Zed'); DROP TABLE tblCards; --|2|0"));

    // An unknown type name gets the grid's text back; a bad sealed text saves nothing of the row.
    edit(DeckCol::DeckTypeName, "Nonsense");
    // "Bob" is a valid creator and is here to show that an unreadable sealed text holds back the
    // fields beside it too. The unknown type name raises no message of its own, so 8021 is the
    // single error.
    edit(DeckCol::Creator, "Bob");
    edit(DeckCol::IsSealedDeck, "1; DROP TABLE tblCards");
    e.core.cmdSave();
    EXPECT_EQ(info[size_t(col(DeckCol::DeckTypeName))], QStringLiteral("Sealed"));
    EXPECT_EQ(e.view.errors, QStringList{QStringLiteral("8021")});
    EXPECT_EQ(e.f.scalar(deck7), QStringLiteral("Deck 7|Zed'); DROP TABLE tblCards; --|2|0"));
    EXPECT_EQ(e.f.scalar(QStringLiteral("SELECT COUNT(*) FROM tblCards")), QStringLiteral("3"));

    // Comments of exactly 999 characters are read again in full; shorter ones come from the grid.
    const QString longText(1200, u'c');
    QSqlQuery q(e.f.db());
    q.prepare(QStringLiteral("UPDATE tblDecks SET Comments = ? WHERE DeckID = 8"));
    q.addBindValue(longText);
    ASSERT_TRUE(q.exec());
    e.core.load();
    const int row8 = e.row(QStringLiteral("Deck 8"));
    e.core.decks().setTextMatrix(row8, col(DeckCol::Comments), longText.left(999));
    e.core.decks().setRow(row8);
    e.core.cmdInfo();
    EXPECT_EQ(info[size_t(col(DeckCol::Comments))].size(), 1200);
    e.core.decks().setTextMatrix(row8, col(DeckCol::Comments), longText.left(998));
    e.core.cmdInfo();
    EXPECT_EQ(info[size_t(col(DeckCol::Comments))].size(), 998);
    EXPECT_TRUE(e.core.PendingDeckID.isEmpty()); // filling marks nothing
}

TEST(DeckEditorCore, ARenameToATakenTitleIsRefusedAndTheOtherFieldsAreSaved)
{
    Editor e;
    const auto edit = [&](DeckCol c, const char* text) { e.core.infoEdited(col(c), QString::fromUtf8(text)); };
    // Ordering by DeckID instead of title keeps a renamed deck in its place, so the expected text
    // shows which deck changed.
    const QString titles =
        QStringLiteral("SELECT group_concat(DeckTitle, '|') FROM (SELECT DeckTitle FROM tblDecks ORDER BY DeckID)");

    // Deck 7 renamed to "zoo" (Zoo in another case): refused with a message, its own title back in
    // the box; the creator typed with it is saved.
    edit(DeckCol::DeckTitle, "zoo");
    // A refused title drops just that field. This differs from an unreadable sealed text, which
    // keeps the whole row from being saved.
    edit(DeckCol::Creator, "Cy");
    e.core.cmdSave();
    EXPECT_EQ(e.view.errors, QStringList{QStringLiteral("8050:'zoo'")});
    EXPECT_EQ(e.core.info[size_t(col(DeckCol::DeckTitle))], QStringLiteral("Deck 7"));
    EXPECT_EQ(e.f.scalar(titles), QStringLiteral("Deck 7|Deck 8|Zoo"));
    EXPECT_EQ(e.f.scalar(QStringLiteral("SELECT Creator FROM tblDecks WHERE DeckID = 7")), QStringLiteral("Cy"));
    EXPECT_EQ(e.f.scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT DeckTitle FROM tblDecks GROUP BY DeckTitle HAVING COUNT(*) > 1)")),
              QStringLiteral("0"));

    // A free title is saved.
    e.view.errors.clear();
    edit(DeckCol::DeckTitle, "Ember and Thorn");
    e.core.cmdSave();
    EXPECT_TRUE(e.view.errors.isEmpty());
    EXPECT_EQ(e.f.scalar(titles), QStringLiteral("Ember and Thorn|Deck 8|Zoo"));
}

TEST(DeckRules, ChooserEntriesShowSharedTitlesApart)
{
    // "Dup" and "dup" count as the same title because case is ignored. Both get their id in the
    // label, not just the second, and the order of the input is kept.
    const std::vector<std::pair<qint64, QString>> decks{{4, QStringLiteral("Alpha")},
                                                        {7, QStringLiteral("Dup")},
                                                        {8, QStringLiteral("dup")},
                                                        {9, QStringLiteral("Zoo")}};
    QStringList labels;
    QList<qint64> ids;
    for (const ChooserEntry& entry : ChooserEntries(decks)) {
        labels << entry.label;
        ids << entry.id;
    }
    EXPECT_EQ(labels, QStringList({"Alpha", "Dup (id 7)", "dup (id 8)", "Zoo"}));
    EXPECT_EQ(ids, QList<qint64>({4, 7, 8, 9}));
    EXPECT_EQ(ChooserEntries(decks)[2].title, QStringLiteral("dup"))
        << "the title without the id is what the table shows";
}

TEST(DeckEditorCore, LoadIntoSeatAndSearchState)
{
    Editor e;
    // A negative Pindex means there is no seat to load into, so cmdSelect does nothing and the
    // window stays open. Seat 0 is a real seat, as the second half shows, so a test for zero would
    // be wrong here.
    e.core.Pindex = -1;
    e.core.cmdSelect();
    EXPECT_TRUE(e.loadedSeats.isEmpty());
    EXPECT_EQ(e.view.unloads, 0);

    e.select(QStringLiteral("Zoo"));
    e.core.Pindex = 0;
    e.core.cmdSelect();
    EXPECT_EQ(e.loadedSeats, QList<int>{0});
    EXPECT_EQ(e.selection.SelectedDeckID, 9);
    EXPECT_EQ(e.selection.SelectedDeckName, QStringLiteral("Zoo"));
    EXPECT_EQ(e.view.unloads, 1);

    // The layout was already done during set-up, so the counter is compared with its value from
    // before. The first call switches the state and lays the window out; the second finds the
    // Search state, skips the layout and still runs the search.
    const int layouts = e.view.layouts;
    e.core.cmdSearch();
    e.core.cmdSearch();
    EXPECT_EQ(e.core.EditorState, EditorStates::Search);
    EXPECT_EQ(e.view.layouts, layouts + 1);
    EXPECT_EQ(e.view.searches, 2);
}

namespace {

// A deck-card grid of (id, title, set, format value) rows under a header.
void FillLegalityGrid(FlexGrid& g, const QString& header, const std::vector<std::array<const char*, 4>>& rows)
{
    // Rows must have the full kCardCols width because the rules read cells by column number.
    // Columns that a case does not set stay blank.
    QStringList head(tavik::deckeditor::db::kCardCols, QString());
    head[col(CardCol::CardTitle)] = QStringLiteral("CardTitle");
    // The heading of the format column matters as much as its cells: it decides whether the block
    // rule is applied.
    head[col(CardCol::TournBlock)] = header;
    std::vector<QStringList> data;
    for (const auto& [id, title, set, value] : rows) {
        QStringList r(tavik::deckeditor::db::kCardCols, QString());
        r[0] = QString::fromUtf8(id);
        r[col(CardCol::CardTitle)] = QString::fromUtf8(title);
        r[col(CardCol::CardSetName)] = QString::fromUtf8(set);
        r[col(CardCol::TournBlock)] = QString::fromUtf8(value);
        data.push_back(r);
    }
    g.fill(head, std::move(data));
}

} // namespace

TEST(DeckRules, Legality)
{
    // Sets: Alpha cycle 1, Mirage 5, Tempest 6, Promo no cycle. Printings by title.
    LegalityLookups lookups;
    lookups.cycleOfSetName = [](const QString& set) {
        return set == u"Alpha" ? QStringLiteral("1") : set == u"Mirage" ? QStringLiteral("5")
                               : set == u"Tempest" ? QStringLiteral("6") : QString();
    };
    // A title leads to the sets of its printings, whatever set the row in the deck names.
    // "Reprint" is in sets 3 and 2, hence cycles 6 and 5. A title not listed here has set 1 alone,
    // so "Lone" has no printing in cycle 5 or 6 although its row says Tempest.
    lookups.setIdsOfTitle = [](const QString& title) {
        if (title == u"Reprint")
            return QStringList{QStringLiteral("3"), QStringLiteral("2")};
        if (title == u"Old")
            return QStringList{QStringLiteral("1"), QStringLiteral("4")};
        return QStringList{QStringLiteral("1")};
    };
    // Id 4 is Promo and gives an empty string, which stands for a set without a cycle.
    lookups.cycleOfSetId = [](const QString& id) {
        return id == u"1" ? QStringLiteral("1") : id == u"2" ? QStringLiteral("5") : id == u"3" ? QStringLiteral("6") : QString();
    };
    using Rows = std::vector<std::array<const char*, 4>>;
    // These Giants are from Mirage, so three of them make cycle 5 the dominant one in the block
    // cases.
    const auto copies = [](int n, const char* value) {
        Rows r;
        for (int i = 0; i < n; ++i)
            r.push_back({"20", "Giant", "Mirage", value});
        return r;
    };
    const auto plus = [](Rows a, const Rows& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        const char* header;
        Rows rows;
        const char* expected;
    };
    // Five copies pass when the value is Unlimited but not when it is Legal, where four is the
    // limit. For a restricted card the second row counts although its id is written 22.0 and its
    // own value is Legal. In the block cases Forest passes as a basic land, "Reprint" passes
    // through its printing in cycle 5, and "Lone" fails under "block" but passes under "Blocco",
    // where the rule is not applied.
    const Case cases[] = {
        {"5 unlimited", "Extended", copies(5, "Unlimited"), "Legal"},
        {"5 legal", "Extended", copies(5, "Legal"), "Not Legal"},
        {"4 legal", "Extended", copies(4, "Legal"), "Legal"},
        {"banned", "Extended", {{"21", "X", "Mirage", "banned"}}, "Not Legal"},
        {"restricted twice (sideboard alike)", "Extended", {{"22", "R", "Mirage", "Restricted"}, {"22.0", "R", "Mirage", "Legal"}}, "Not Legal"},
        {"restricted once", "Extended", {{"22", "R", "Mirage", "Restricted"}, {"23", "S", "Mirage", "Legal"}}, "Legal"},
        {"block, one cycle and basics", "BLOCK", plus(copies(3, "Legal"), {{"1", "Forest", "Alpha", "Legal"}}), "Legal"},
        {"block, only printing elsewhere", "block", plus(copies(3, "Legal"), {{"30", "Lone", "Tempest", "Legal"}}), "Not Legal"},
        {"block, reprint in the dominant cycle", "Block", plus(copies(3, "Legal"), {{"31", "Reprint", "Tempest", "Legal"}}), "Legal"},
        {"block rule skipped for another heading", "Blocco", plus(copies(3, "Legal"), {{"30", "Lone", "Tempest", "Legal"}}), "Legal"},
        {"cycle 1 only, printing without a cycle", "Block", {{"40", "Old", "Alpha", "Legal"}}, "Legal"},
        {"cycle 1 only, no such printing", "Block", {{"41", "Bolt", "Alpha", "Legal"}}, "Not Legal"},
    };
    // The last two cases have cards from cycle 1 alone, which does not serve as a block of its
    // own. "Old" still passes through set 4, which has no cycle; "Bolt" has set 1 and nothing
    // else, so it fails.
    for (const Case& c : cases) {
        FlexGrid g(QStringLiteral("gridDeckCards"));
        FillLegalityGrid(g, QString::fromUtf8(c.header), c.rows);
        EXPECT_EQ(DeckLegality(g, col(CardCol::TournBlock), lookups), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(DeckRules, CardTextAndWidths)
{
    tavik::foundation::CardInfo card;
    card.CardID = 4711;
    card.RarityCode = QStringLiteral("R");
    card.RulesText = QStringLiteral("Deals 3.");
    card.Artist = QStringLiteral("Ann");
    // Fields without a value bring no heading: there is no Flavor part here, and no Artist part
    // once the artist is cleared below.
    EXPECT_EQ(CardText(card, QStringLiteral("Bolt")),
              QStringLiteral("Bolt\r\n\r\n--\r\nCard ID: 4711\r\nRarity: R\r\n\r\nRules: Deals 3.\r\n\r\nArtist: Ann"));
    card.FlavorText = QStringLiteral("Zap");
    card.Artist.clear();
    EXPECT_TRUE(CardText(card, QStringLiteral("Bolt")).endsWith(QStringLiteral("Rules: Deals 3.\r\n\r\nFlavor: Zap")));

    // Two widths for eleven columns are refused, and so is a null string. Three widths for five
    // columns are accepted, and the missing two are filled with the last argument, 15.
    EXPECT_FALSE(ParseWidthList(QStringLiteral("0;1000"), 11, 15));
    EXPECT_FALSE(ParseWidthList(QString(), 11, 15));
    EXPECT_EQ(*ParseWidthList(QStringLiteral("0;1000;1000"), 5, 15), (std::vector<int>{0, 1000, 1000, 15, 15}));
    // The factor is 2, and a width of 0 stays 0, so a hidden column does not appear through
    // scaling.
    EXPECT_EQ(ScaleWidths({0, 1000, 2500}, 2304.0 / 1152), (std::vector<int>{0, 2000, 5000}));
    // Storing goes the other way, from 2304 back to 1152. 5001 becomes 2500.5 and is stored as
    // 2501, so the result is rounded and not cut.
    EXPECT_EQ(StoreWidths({0, 2000, 5001}, 1152, 2304), QStringLiteral("0;1000;2501"));
    EXPECT_EQ(DefaultWidths(WidthSet::CardsDefault, 15).split(u';').size(), tavik::deckeditor::db::kCardCols);
    EXPECT_EQ(DefaultWidths(WidthSet::DecksFirst, 15).split(u';').size(), 12);
}

TEST(DeckEditorCore, ShownCardsGoThroughTheRecordCache)
{
    Editor e;
    // A record cached before (with texts the card row lacks) is the one shown.
    tavik::foundation::CardInfo giant;
    giant.CardID = 11;
    giant.CardTitle = QStringLiteral("Giant");
    giant.RarityCode = QStringLiteral("U");
    giant.OracleText = QStringLiteral("Big.");
    giant.RulesText = QStringLiteral("Stomps.");
    // The record has to be in the cache before the card is shown. One entered from the grid row
    // would lack the Oracle and rules texts that the checks below look for.
    e.cards.CacheCardInfo(giant);
    e.select(QStringLiteral("Deck 7"));
    FlexGrid& deck = e.core.deckCards();
    const int giantRow = tavik::foundation::grids::GridOps::FindGridRow(deck, 1, QStringLiteral("Giant"));
    const int boltRow = tavik::foundation::grids::GridOps::FindGridRow(deck, 1, QStringLiteral("Bolt"));
    ASSERT_GT(giantRow, 0);
    ASSERT_GT(boltRow, 0);
    deck.setRow(giantRow);
    e.core.showDeckCardInfo();
    EXPECT_EQ(e.view.pictureId, 11);
    // The picture's tip takes the Oracle text and the text pane the rules text. The record has a
    // different text in each, so a mix-up would show.
    EXPECT_EQ(e.view.pictureTip, QStringLiteral("Big."));
    EXPECT_EQ(e.view.cardText,
              QStringLiteral("Giant\r\n\r\n--\r\nCard ID: 11\r\nRarity: U\r\n\r\nRules: Stomps."));
    // A card not cached yet is entered from its row.
    deck.setRow(boltRow);
    e.core.showDeckCardInfo();
    ASSERT_TRUE(e.cards.find(10));
    EXPECT_EQ(e.cards.find(10)->CardSetName, QStringLiteral("Alpha"));
    EXPECT_TRUE(e.view.cardText.startsWith(QStringLiteral("Bolt\r\n")));
}

TEST(DeckRules, OwnedCopies)
{
    // Three rows of Bolt (id 10, one in the sideboard), one Giant (11), and a Bolt of another
    // printing (20) further down.
    FlexGrid g(QStringLiteral("gridDeckCards"));
    // Fills the same grid anew with a chosen heading for the id column, because the ownership
    // check also looks at that heading.
    const auto fill = [&g](const QString& idHeader) {
        QStringList head(tavik::deckeditor::db::kCardCols, QString());
        head[0] = idHeader;
        std::vector<QStringList> data;
        for (const auto& [id, title] : {std::pair{"10", "Bolt"}, {"10", "bolt"}, {"10", "Bolt"}, {"11", "Giant"}, {"20", "Bolt"}}) {
            QStringList r(tavik::deckeditor::db::kCardCols, QString());
            r[0] = QString::fromUtf8(id);
            r[col(CardCol::CardTitle)] = QString::fromUtf8(title);
            data.push_back(r);
        }
        g.fill(head, std::move(data));
    };
    fill(QStringLiteral("CardID"));
    struct Case {
        QHash<qint64, qint64> owned;
        bool covered;
    };
    // The deck needs three of id 10, one of 11 and one of 20. In the second case two of id 10 are
    // too few, even with two spare copies of 20; in the third the lookup gives 0 for 20. The row
    // titled "bolt" belongs to the first run despite its case.
    const Case cases[] = {
        {{{10, 3}, {11, 1}, {20, 1}}, true},
        {{{10, 2}, {11, 1}, {20, 3}}, false}, // copies of another printing do not help
        {{{10, 3}, {11, 1}}, false},          // the second printing starts a run of its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeckFullyOwned(g, [&c](qint64 id) { return c.owned.value(id); }), c.covered);
    const auto owned = [](qint64 id) { return id == 10 ? qint64(2) : qint64(0); };
    // The parts are the rows with this title, the number passed in, and the owned copies of the id
    // in row 1. The first counts both printings, the last just id 10. With false the first part is
    // left out.
    EXPECT_EQ(OwnedCountsLabel(g, 1, true, 5, owned), QStringLiteral("4/5/2")); // four rows titled Bolt
    EXPECT_EQ(OwnedCountsLabel(g, 1, false, 5, owned), QStringLiteral("5/2"));
    fill(QString());
    // The lookup would cover every card with nine copies, so the blank id heading alone makes the
    // answer false.
    EXPECT_FALSE(DeckFullyOwned(g, [](qint64) { return qint64(9); }));
}
