// The card tools' windows offscreen: the grid view, the deck chooser, the SQL console and the
// card id checker, driven with QtTest events against a fixture database and a recording table.
#include "deckeditor/tools/SqlConsole.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "deckeditor/ui/tests/CardToolsEnv.h"
#include "deckeditor/ui/tools/CardIdsWindow.h"
#include "deckeditor/ui/tools/DeckChooser.h"
#include "deckeditor/ui/tools/QueryWindow.h"
#include "deckeditor/ui/tools/SelectDeckWindow.h"
#include "foundation/grids/FlexGrid.h"
#include "lookfeel/widgets/GButton.h"

#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::deckeditor;
using tavik::deckeditor::testing::CardToolsEnv;
using foundation::grids::FlexGrid;

namespace {

// Doubled apostrophes are SQL escapes, so the stored titles read Zed's Zoo and O'Brien's. The ids
// do not follow the titles' order, which shows whether a list is sorted by title, and decks 7 and
// 8 share a title.
const QString kDecks = QStringLiteral(
    "INSERT INTO tblDecks (DeckID, DeckTitle) VALUES (4, 'Zed''s Zoo');\n"
    "INSERT INTO tblDecks (DeckID, DeckTitle) VALUES (5, 'O''Brien''s');\n"
    "INSERT INTO tblDecks (DeckID, DeckTitle) VALUES (7, 'Dup');\n"
    "INSERT INTO tblDecks (DeckID, DeckTitle) VALUES (8, 'Dup');\n"
    "INSERT INTO tblDecks (DeckID, DeckTitle) VALUES (9, 'Alpha');\n");

// Returns the texts in display order, so comparing the list checks the sorting as well.
QStringList listItems(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Sends the press without a release, straight to the target. With autoRepeat set it looks like a
// key that is being held down.
void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &press);
}

// A double click as a user makes it: a click, then the second press.
void doubleClick(QListWidget* list, int row)
{
    // visualItemRect gives viewport coordinates, which is why both events go to the viewport and
    // not to the list itself.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

TEST(FlexGridView, HeaderClickSortsAndKeepsTheRowAtItsOffsetAndTwipsArePixels)
{
    CardToolsEnv t;
    FlexGrid grid(QStringLiteral("gridCards"));
    std::vector<QStringList> rows;
    // Card 1 is T099 and card 40 is T060, padded to three digits so that text order equals number
    // order. Sorting by title therefore turns the rows exactly around.
    for (int i = 1; i <= 40; ++i)
        rows.push_back({QString::number(i), QStringLiteral("T%1").arg(100 - i, 3, 10, QLatin1Char('0'))});
    grid.fill({QStringLiteral("ID"), QStringLiteral("Title")}, rows);
    FlexGridView view(grid, t.grids);
    view.resize(400, 200);
    // Widths are set in twips, 15 to the pixel: 15 becomes 1 pixel and 1500 becomes 100.
    grid.setColWidth(0, 15);
    grid.setColWidth(1, 1500);
    view.show();
    EXPECT_EQ(FlexGridView::twipsPerPixel(), 15);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(0), 1) << "a one-pixel column stays";
    EXPECT_EQ(view.horizontalHeader()->sectionSize(1), 100);

    // A click on card 10 while row 6 is the top row: offset 4.
    grid.setTopRow(6);
    // Model row 9 is grid row 10. The rectangle is taken after the top row is set, because
    // scrolling moves it.
    const QRect cell = view.visualRect(grid.index(9, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.row(), 10);
    EXPECT_EQ(t.grids.GridStatus.key, QStringLiteral("10"));
    // The first number is the distance from the top row, 10 - 6 = 4. The sort below has to bring
    // the row back at this distance.
    EXPECT_EQ(t.grids.GridStatus.position, QStringLiteral("4 1"));

    QHeaderView* header = view.horizontalHeader();
    // Twenty pixels into the section keeps the press away from its edge, where a header takes it
    // as the start of a resize.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 20, header->height() / 2));
    EXPECT_EQ(grid.textMatrix(1, 0), QStringLiteral("40")) << "sorted by title";
    EXPECT_EQ(grid.textMatrix(grid.row(), 0), QStringLiteral("10"));
    // Ascending titles put card n on row 41 - n, so card 10 moves to row 31. Keeping the offset of
    // 4 makes 31 - 4 = 27 the top row.
    EXPECT_EQ(grid.row(), 31);
    EXPECT_EQ(grid.topRow(), 27);
    // The view counts from 0 without the header, so grid row 31 is 30 here and top row 27 is 26
    // below.
    EXPECT_EQ(view.currentIndex().row(), 30);
    EXPECT_EQ(view.rowAt(0), 26) << "the view shows the grid's top row";
}

TEST(DeckChooser, ListsTitlesAndLoadsTheChosenDeckByClickEnterAndDoubleClick)
{
    struct Way {
        const char* name;
        std::function<void(SelectDeckWindow&)> act;
    };
    // Each way of choosing has to end in the same load and the same messages, so the checks in the
    // loop are shared by all three.
    const Way ways[] = {
        {"click", [](SelectDeckWindow& w) { QTest::mouseClick(w.okButton(), Qt::LeftButton); }},
        {"enter", [](SelectDeckWindow& w) { pressKey(w.decks(), Qt::Key_Return); }},
        {"double click", [](SelectDeckWindow& w) { doubleClick(w.decks(), w.decks()->currentRow()); }},
    };
    for (const Way& way : ways) {
        for (const bool feature4 : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (feature4 ? ", numbered texts" : ", plain texts"));
            // Every one of the six runs gets a fresh environment, because the recorded messages
            // and loads add up over an environment's life.
            CardToolsEnv t(kDecks);
            // Has to be set before the chooser opens, since opening already sends the first
            // message.
            t.feature4 = feature4;
            // The semicolon and the equals sign also structure the message "=H;T=...", so a name
            // must carry them encoded: A;n=n is sent as A%3Bn%3Dn.
            t.table.name = QStringLiteral("A;n=n");
            // These two lines give the plain message its pronoun, "is viewing her decks".
            t.env.reg.set(QStringLiteral("Male"), QStringLiteral("0"));
            t.env.texts.map.insert(9157, QStringLiteral("her"));
            DeckChooser chooser(t.host, t.kit);
            // The QPointer turns null once the window is deleted, which is how the test sees that
            // the chooser has closed.
            QPointer<SelectDeckWindow> w = chooser.openFromTable(2);
            ASSERT_TRUE(w);
            // Two decks of an older file share a title: each shows its id.
            EXPECT_EQ(listItems(w->decks()),
                      QStringList({"Alpha", "Dup (id 7)", "Dup (id 8)", "O'Brien's", "Zed's Zoo"}));
            // The first row is chosen on opening, so OK is on at once and Enter works without a
            // click in the list.
            EXPECT_EQ(w->decks()->currentRow(), 0);
            EXPECT_TRUE(w->okButton()->isEnabled());
            EXPECT_EQ(w->Pindex, 2);
            EXPECT_EQ(w->size(), QSize(378, 565));
            // Numbered: the second of two equal titles chosen; plain: a title with apostrophes.
            w->decks()->setCurrentRow(feature4 ? 2 : 3);
            way.act(*w);
            // A posted deletion normally waits for the event loop, and none runs here, so it is
            // delivered by hand. Without this the window would still exist at the next check.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(w) << "the chooser closes";
            if (feature4) {
                EXPECT_EQ(t.table.executed, QStringList({QStringLiteral("=H;T=\u00B79114:<CLI>:A%3Bn%3Dn"),
                                                          QStringLiteral("=H;T=\u00B79098:<CLI>:A%3Bn%3Dn")}));
                ASSERT_EQ(t.table.loaded.size(), 1);
                EXPECT_EQ(t.table.loaded[0].SelectedDeckID, 8) << "of two equal titles the one chosen";
                // The id in "Dup (id 8)" belongs to the list alone; the selection gets the bare
                // title.
                EXPECT_EQ(t.table.loaded[0].SelectedDeckName, QStringLiteral("Dup"));
            } else {
                EXPECT_EQ(t.table.executed, QStringList({QStringLiteral("=H;T=*A%3Bn%3Dn is viewing her decks..."),
                                                          QStringLiteral("=H;T=*A%3Bn%3Dn stopped viewing decks")}));
                ASSERT_EQ(t.table.loaded.size(), 1);
                // Row 3 is O'Brien's, id 5. The apostrophe must get through the lookup unchanged
                // and without breaking it.
                EXPECT_EQ(t.table.loaded[0].SelectedDeckID, 5);
                EXPECT_EQ(t.table.loaded[0].SelectedDeckName, QStringLiteral("O'Brien's"));
            }
            // Exactly one load, for the seat the chooser was opened with. A double click or Enter
            // that also set off OK would show a second 2 here.
            EXPECT_EQ(t.table.loads, QList<int>({2}));
        }
    }
}

TEST(DeckChooser, KeysWithModifiersRepeatsAndADisabledOkDoNothing)
{
    CardToolsEnv t(kDecks);
    DeckChooser chooser(t.host, t.kit);
    QPointer<SelectDeckWindow> w = chooser.openFromTable(0);
    // Drops the message sent on opening, so whatever appears from here on comes from the keys.
    t.table.executed.clear();
    pressKey(w->decks(), Qt::Key_Return, Qt::ShiftModifier);
    pressKey(w, Qt::Key_Escape, Qt::ControlModifier);
    // A repeated Enter, as from a key held down, must not choose a deck; only a fresh press
    // without modifiers does.
    pressKey(w->decks(), Qt::Key_Return, Qt::NoModifier, true);
    // Flushing first makes the check below meaningful: a window closed by mistake would be gone by
    // now and not merely waiting for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(t.table.executed.isEmpty());
    EXPECT_TRUE(t.table.loads.isEmpty());
    pressKey(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w) << "Esc cancels";
    EXPECT_TRUE(t.table.executed.isEmpty()) << "nothing is announced on cancel";

    // Without a player seat: OK is off, and Enter and a double click do nothing.
    QPointer<SelectDeckWindow> spectator = chooser.openFromTable(-1);
    // Seat -1 stands for no seat. Enter and the double click do not pass through the button, so
    // turning it off is not enough and each is tried on its own.
    EXPECT_FALSE(spectator->okButton()->isEnabled());
    pressKey(spectator->decks(), Qt::Key_Return);
    doubleClick(spectator->decks(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(spectator);
    EXPECT_TRUE(t.table.loads.isEmpty());
    // Cancel keeps working without a seat, so a spectator can still leave the window.
    QTest::mouseClick(spectator->cancelButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(spectator);

    // An empty deck table: an empty list; OK loads id 0.
    CardToolsEnv empty;
    DeckChooser none(empty.host, empty.kit);
    // A plain pointer will do, as the window is not touched again after okay().
    SelectDeckWindow* nothing = none.openFromTable(1);
    EXPECT_EQ(nothing->decks()->count(), 0);
    nothing->okay();
    ASSERT_EQ(empty.table.loaded.size(), 1);
    EXPECT_EQ(empty.table.loaded[0].SelectedDeckID, 0);
}

TEST(QueryWindow, OpensOnTheCardCountAndAsksBeforeChanges)
{
    // Five decks and two cards, so the count in the result grid tells which table was queried.
    CardToolsEnv t(kDecks + QStringLiteral("INSERT INTO tblCards (CardID, CardTitle) VALUES (1, 'a');\n"
                                           "INSERT INTO tblCards (CardID, CardTitle) VALUES (2, 'b');\n"));
    // Each text is different, so the start of a recorded message shows whether it is the question,
    // the row count or the failure.
    t.env.texts.map.insert(8066, QStringLiteral("Run?"));
    t.env.texts.map.insert(8068, QStringLiteral("Changed:"));
    t.env.texts.map.insert(8069, QStringLiteral("Query failed"));
    auto* w = new QueryWindow(t.host, t.kit);
    QPointer<QueryWindow> guard(w);
    w->show();
    EXPECT_EQ(t.table.executed, QStringList({QStringLiteral("=H;T=\u00B79124:<CLI>:Ann")}));
    // The table name in the opening query is selected, so a click in the table list has something
    // to replace.
    EXPECT_EQ(w->queryBox()->textCursor().selectedText(), QStringLiteral("tblCards"));
    EXPECT_EQ(listItems(w->tableList()), tools::SqlConsole::TableNames());
    EXPECT_EQ(w->tableList()->count(), 31);
    // The opening query has already run: two cards as its value, and one row in the rows box,
    // since a COUNT gives a single row.
    EXPECT_EQ(w->resultGrid().textMatrix(1, 0), QStringLiteral("2"));
    EXPECT_EQ(w->rowsBox()->text(), QStringLiteral("1"));

    // A table name replaces the selection and becomes the selection.
    QListWidgetItem* decks = w->tableList()->findItems(QStringLiteral("tblDecks"), Qt::MatchExactly).value(0);
    QTest::mouseClick(w->tableList()->viewport(), Qt::LeftButton, {}, w->tableList()->visualItemRect(decks).center());
    EXPECT_EQ(w->queryBox()->toPlainText(), QStringLiteral("SELECT COUNT(*) FROM tblDecks"));
    EXPECT_EQ(w->queryBox()->textCursor().selectedText(), QStringLiteral("tblDecks"));
    QTest::keyClick(w->queryBox(), Qt::Key_F5);
    EXPECT_EQ(w->resultGrid().textMatrix(1, 0), QStringLiteral("5"));

    // A change in lower case is asked first and reports its count.
    t.env.prompts.messages.clear();
    // The line breaks and blanks around the statement have to be gone from the question, and the
    // lower case word must still count as a change.
    w->queryBox()->setPlainText(QStringLiteral("\r\n  update tblDecks set Creator='Zed'  \r\n"));
    QTest::keyClick(w->queryBox(), Qt::Key_F5);
    // No answer is queued, yet the update runs, so the prompts' default lets a change through. The
    // question comes first, then the number of changed rows, one for each of the five decks.
    EXPECT_EQ(t.env.prompts.messages,
              QStringList({QStringLiteral("Run? update tblDecks set Creator='Zed'"), QStringLiteral("Changed: 5")}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM tblDecks WHERE Creator = 'Zed'")), QStringLiteral("5"));

    // A rejected query reports 8069, keeps the grid and leaves the button on.
    t.env.prompts.messages.clear();
    w->queryBox()->setPlainText(QStringLiteral("SELECT nothing FROM nowhere"));
    QTest::mouseClick(w->executeButton(), Qt::LeftButton);
    ASSERT_EQ(t.env.prompts.messages.size(), 1);
    EXPECT_TRUE(t.env.prompts.messages[0].startsWith(QStringLiteral("Query failed"))) << t.env.prompts.messages[0].toStdString();
    EXPECT_TRUE(w->executeButton()->isEnabled());
    EXPECT_EQ(w->resultGrid().textMatrix(1, 0), QStringLiteral("5"));

    // F5 is the window's only while cmdExecute is on.
    t.env.prompts.messages.clear();
    w->executeButton()->setEnabled(false);
    // The box still holds the query that just failed. Had F5 run it, a failure message would have
    // been recorded, so the empty list shows that nothing ran.
    QTest::keyClick(w->queryBox(), Qt::Key_F5);
    EXPECT_TRUE(t.env.prompts.messages.isEmpty());
    w->executeButton()->setEnabled(true);

    // Ctrl+C: the selected cells, TAB between cells and CR LF between rows.
    w->queryBox()->setPlainText(QStringLiteral("SELECT DeckID, DeckTitle FROM tblDecks ORDER BY DeckID"));
    w->execute();
    FlexGrid& results = w->resultGrid();
    // Marks a block from row 2, column 0 to row 3, column 1. Deck 4 is on row 1, so the block
    // covers decks 5 and 7.
    results.setRow(2);
    results.setCol(0);
    results.setRowSel(3);
    results.setColSel(1);
    QTest::keyClick(w->results(), Qt::Key_C, Qt::ControlModifier);
    // The line break stands between rows only; none follows the last one.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("5\tO'Brien's\r\n7\tDup"));

    w->close();
    EXPECT_EQ(t.table.executed.last(), QStringLiteral("=H;T=\u00B79125:<CLI>:Ann"));
    EXPECT_FALSE(t.env.reg.get(QStringLiteral("QueryPosition")).isEmpty());
    // The host asks for the flag at each call, so the same environment now serves a window that
    // sends plain texts.
    t.feature4 = false;
    auto* plain = new QueryWindow(t.host, t.kit);
    plain->close();
    // The second window is never shown, yet its opening and closing messages both appear. The last
    // two entries are taken, as the first window's messages are still in the list.
    EXPECT_EQ(t.table.executed.mid(t.table.executed.size() - 2),
              QStringList({QStringLiteral("=H;T=*Ann is querying database..."),
                           QStringLiteral("=H;T=*Ann stopped querying database.")}));
    // Runs any deletion the closes have posted while the host and the kit still exist, as t goes
    // away right after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(QueryWindow, StatementsThatChangeTheSchemaOrTheFilesAskFirstAndShowTheirCause)
{
    CardToolsEnv t(kDecks);
    t.env.texts.map.insert(8066, QStringLiteral("Run?"));
    t.env.texts.map.insert(8069, QStringLiteral("Query failed"));
    auto* w = new QueryWindow(t.host, t.kit);
    QPointer<QueryWindow> guard(w);
    using Answer = platform::Prompts::Answer;
    // Clears the messages so that each check sees its own statement, and queues an answer only
    // where a question is expected. An answer nobody asked for would stay in the queue and be
    // given to a later question.
    const auto run = [&](const QString& statement, std::optional<Answer> answer) {
        t.env.prompts.messages.clear();
        if (answer)
            t.env.prompts.answers.push_back(*answer);
        w->queryBox()->setPlainText(statement);
        w->execute();
    };

    // Cancel: nothing is dropped.
    run(QStringLiteral("DROP TABLE tblDecks"), Answer::Cancel);
    // The question is the sole message: cancelling is not reported as a failure.
    EXPECT_EQ(t.env.prompts.messages, QStringList({QStringLiteral("Run? DROP TABLE tblDecks")}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM tblDecks")), QStringLiteral("5"));

    // OK: it runs, a result without columns shows 0 rows, and the window lives on.
    run(QStringLiteral("drop table tblDecks"), Answer::Ok);
    // sqlite_master lists the tables of the file, so 0 means the table is really gone.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tblDecks'")),
              QStringLiteral("0"));
    EXPECT_EQ(w->rowsBox()->text(), QStringLiteral("0"));
    // The grid keeps one column even when the result has none, and its header is empty.
    EXPECT_EQ(w->resultGrid().cols(), 1);
    EXPECT_EQ(w->resultGrid().headerData(0, Qt::Horizontal).toString(), QString());
    w->results()->grab(); // painted with its empty header
    EXPECT_TRUE(w->executeButton()->isEnabled());

    // A refused ATTACH makes no file.
    const QString attached = t.env.dbDir() + QStringLiteral("/x.db");
    run(QStringLiteral("ATTACH DATABASE '%1' AS x").arg(attached), Answer::Cancel);
    EXPECT_EQ(t.env.prompts.messages.size(), 1);
    // The question must come before SQLite sees the statement, since attaching can create the
    // file.
    EXPECT_FALSE(QFileInfo::exists(attached));

    // A setting PRAGMA asks; a reading one does not.
    run(QStringLiteral("PRAGMA user_version = 7"), Answer::Cancel);
    EXPECT_EQ(t.env.prompts.messages.size(), 1);
    // user_version is 0 in a new SQLite file, so reading 0 shows that the 7 was not written.
    EXPECT_EQ(t.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("0"));
    run(QStringLiteral("PRAGMA user_version"), std::nullopt);
    EXPECT_TRUE(t.env.prompts.messages.isEmpty());

    // A rejected statement shows SQLite's own cause.
    run(QStringLiteral("SELEC * FROM tblCards"), std::nullopt);
    // A misspelt first word is not taken for a change, so no question comes up and the single
    // message is the failure. It opens with the translated text and goes on with SQLite's reason.
    ASSERT_EQ(t.env.prompts.messages.size(), 1);
    EXPECT_TRUE(t.env.prompts.messages[0].contains(QStringLiteral("near \"SELEC\": syntax error")))
        << t.env.prompts.messages[0].toStdString();
    EXPECT_TRUE(t.env.prompts.messages[0].startsWith(QStringLiteral("Query failed")));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SqlConsole, ClassifiesByTheFirstWordPastCommentsAndBlanks)
{
    using tools::SqlConsole::Classify;
    using Kind = tools::SqlConsole::Kind;
    const std::pair<const char*, Kind> cases[] = {
        {"SELECT * FROM tblCards", Kind::Query},
        {"select count(*) from tblDecks", Kind::Query},
        {"update tblDecks set Creator='x'", Kind::Change},
        {"INSERT INTO tblDecks (DeckTitle) VALUES ('a')", Kind::Change},
        {"REPLACE INTO tblDecks (DeckID, DeckTitle) VALUES (1, 'a')", Kind::Change},
        {"  -- note\n  DELETE FROM tblDecks", Kind::Change},
        {"/* x */ DROP TABLE tblDecks", Kind::Schema},
        {"Alter TABLE tblDecks ADD COLUMN x", Kind::Schema},
        {"CREATE INDEX i ON tblCards (CardTitle)", Kind::Schema},
        {"ATTACH DATABASE 'x.db' AS x", Kind::Schema},
        {"DETACH x", Kind::Schema},
        {"VACUUM", Kind::Schema},
        {"REINDEX", Kind::Schema},
        {"PRAGMA journal_mode = DELETE", Kind::Schema},
        {"PRAGMA table_info(tblCards)", Kind::Query},
        {"WITH d AS (SELECT 1) DELETE FROM tblDecks", Kind::Change},
        {"WITH d AS (SELECT replace(DeckTitle, 'a', 'b') FROM tblDecks) SELECT * FROM d", Kind::Query},
        {"SELECT 'DROP TABLE x', \"update\" FROM tblCards", Kind::Query},
        {"EXPLAIN DELETE FROM tblDecks", Kind::Query},
        {"", Kind::Query},
    };
    // The statement is added to the failure text, as the kind alone would not tell which case went
    // wrong.
    for (const auto& [statement, kind] : cases)
        EXPECT_EQ(Classify(QString::fromUtf8(statement)), kind) << statement;
}

TEST(CardIdsWindow, ShowsTheFourListsAndTheirGroupsAndWritesTheLists)
{
    QString sql = QStringLiteral(
        "INSERT INTO tlkpCardSets (CardSetID, CardSetName) VALUES (1, 'Alpha');\n"
        "INSERT INTO tlkpCardSets (CardSetID, CardSetName) VALUES (2, 'Omega');\n");
    // Cards 1 to 250 all belong to set 1 except card 2, which is in set 2. The number also gives
    // the save three progress steps.
    for (int i = 1; i <= 250; ++i)
        sql += QStringLiteral("INSERT INTO tblCards (CardID, CardTitle, CardSetID) VALUES (%1, 'Card %1', %2);\n")
                   .arg(i)
                   .arg(i == 2 ? 2 : 1);
    CardToolsEnv t(sql);
    tools::CardIdCheck::Lists reference;
    reference.sets = {{1, QStringLiteral("Alpha")}, {3, QStringLiteral("Beta")}};
    // One difference for each list: card 1 differs in the case of its title, card 2 is in another
    // set, and cards 300 and 301 are not in the database.
    reference.cards = {{1, 1, QStringLiteral("card 1")}, {2, 1, QStringLiteral("Card 2")},
                       {3, 1, QStringLiteral("Card 3")}, {300, 3, QStringLiteral("Lost")},
                       {301, 1, QStringLiteral("Gone")}};
    // The rest match the database exactly, which leaves the list of extra cards empty.
    for (int i = 4; i <= 250; ++i)
        reference.cards.push_back({i, 1, QStringLiteral("Card %1").arg(i)});
    auto* w = new CardIdsWindow(t.host, t.kit, [&reference] { return reference; });
    QPointer<CardIdsWindow> guard(w);
    w->show();
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    // Joins the cells of each row with a bar and skips the header row, so an empty row of two
    // columns reads "|".
    auto cells = [](const FlexGrid& g) {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g.cols(); ++c)
                row << g.textMatrix(r, c);
            out << row.join(QLatin1Char('|'));
        }
        return out;
    };
    EXPECT_EQ(cells(w->resultGrid(CardIdsWindow::Extra)), QStringList({"|"})) << "no extra cards: one empty row";
    EXPECT_EQ(cells(w->resultGrid(CardIdsWindow::Missing)), QStringList({"Beta|1", "Alpha|1"}));
    EXPECT_EQ(cells(w->resultGrid(CardIdsWindow::InvalidTitle)), QStringList({"Alpha|1"}));
    // The group carries the set the database has, Omega. The set from the reference shows up only
    // in the card list, under Real.
    EXPECT_EQ(cells(w->resultGrid(CardIdsWindow::InvalidSet)), QStringList({"Omega|1"}));

    // Row 2 of the missing cards is the Alpha group, which holds card 301; card 300 belongs to
    // Beta on row 1.
    w->showGroup(CardIdsWindow::Missing, 2);
    EXPECT_EQ(w->cardsGrid().cols(), 2);
    EXPECT_EQ(cells(w->cardsGrid()), QStringList({"301|Gone"}));
    // Model row 0 is the first group. A real click is used here, where the group above was opened
    // by a direct call, so the path from the view to the card list is covered too.
    QTest::mouseClick(w->resultView(CardIdsWindow::InvalidSet)->viewport(), Qt::LeftButton, {},
                      w->resultView(CardIdsWindow::InvalidSet)->visualRect(w->resultGrid(CardIdsWindow::InvalidSet).index(0, 0)).center());
    EXPECT_EQ(w->cardsGrid().textMatrix(0, 2), QStringLiteral("Real"));
    EXPECT_EQ(cells(w->cardsGrid()), QStringList({"2|Card 2|Alpha"}));

    // The save: progress at the 1st, 101st and 201st card, close refused meanwhile.
    QStringList shown;
    bool closedWhileRunning = false;
    // The handler runs inside the save, at each status it reports, so close() is tried while the
    // save is under way. A single accepted close would set the flag for good.
    QObject::connect(w, &CardIdsWindow::statusShown, [&](const QString& text) {
        shown << text;
        closedWhileRunning = closedWhileRunning || w->close();
    });
    QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    // Before the 101st card 100 of 250 are done, 40 %, and before the 201st 200 are, 80 %. The
    // empty text at the end clears the status.
    EXPECT_EQ(shown, QStringList({"0 %", "40 %", "80 %", ""}));
    EXPECT_FALSE(closedWhileRunning);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->saveButton()->isEnabled());
    const QByteArray cards = testdb::FileBytes(t.env.dbDir() + QStringLiteral("/MyCards.txt"));
    // The file holds the database's values, not the reference's: "Card 1" with a capital and card
    // 2 in set 2. Each line is id, set and title with tabs between them and CR LF at the end.
    EXPECT_TRUE(cards.startsWith("1\t1\tCard 1\r\n2\t2\tCard 2\r\n")) << cards.left(40).toStdString();
    EXPECT_TRUE(cards.endsWith("250\t1\tCard 250\r\n"));
    EXPECT_EQ(testdb::FileBytes(t.env.dbDir() + QStringLiteral("/MySets.txt")), QByteArray("1\tAlpha\r\n2\tOmega\r\n"));
    // With the save finished the same call is accepted, so the refusal did not outlast it.
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
