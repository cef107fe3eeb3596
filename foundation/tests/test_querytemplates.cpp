// The six grid query templates, their localised aliases and their rows on the starter database.
#include "test_db_env.h"

#include "foundation/db/QueryTemplates.h"
#include "foundation/db/SqlUtil.h"

#include <QSqlError>
#include <QSqlRecord>

using namespace tavik;
using namespace tavik::testdb;
using namespace tavik::foundation::db;

namespace {

// Runs one statement and returns its rows as texts, with NULL cells as empty strings. A failed
// statement is reported with its SQL but does not stop the test, so the caller then sees an empty
// list.
QList<QStringList> Rows(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}, int* columns = nullptr)
{
    QSqlQuery q(db);
    bool ok = false;
    // The statement is prepared only when there are values to bind; they fill the question marks
    // in list order.
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        ok = q.exec();
    }
    EXPECT_TRUE(ok) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
    // The count comes from the result's record and not from a row, so it is right even when no row
    // is returned.
    if (columns)
        *columns = q.record().count();
    QList<QStringList> out;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c).toString();
        out << row;
    }
    return out;
}

} // namespace

// Each "As R<number>" in a template is replaced by the text with that id. The text normally goes
// in brackets, but one that holds "]" would end them early, so it goes in double quotes with its
// own quotes doubled: Set ["old"] becomes "Set [""old""]".
TEST(QueryTemplates, AliasesBecomeTheLanguageTexts)
{
    MapTexts texts;
    texts.map.insert(12002, QStringLiteral("Title"));
    texts.map.insert(12001, QString());                           // empty text: empty brackets
    texts.map.insert(12003, QStringLiteral("Set [\"old\"]"));      // holds "]"
    texts.map.insert(12004, QStringLiteral("As R12006 and R99"));  // would never end the loop
    const QueryTemplates t = QueryTemplates::Prepare(texts);
    EXPECT_TRUE(t.AllCardsQuery.contains(QStringLiteral("tblCards.CardTitle As [Title]")));
    EXPECT_TRUE(t.AllCardsQuery.contains(QStringLiteral("tblCards.CardID As []")));
    EXPECT_TRUE(t.AllCardsQuery.contains(QStringLiteral("As \"Set [\"\"old\"\"]\"")));
    EXPECT_TRUE(t.AllCardsQuery.contains(QStringLiteral("As [As R12006 and R99]")));
    for (const QString* q : {&t.DeckListQuery, &t.DeckCardsQuery, &t.BlankDeckRowQuery, &t.CardsByIdQuery,
                             &t.AllCardsQuery, &t.OwnedCardsQuery}) {
        // This alias rightly contains "As R12", so it is cut from a copy first. Whatever still
        // matches afterwards is a placeholder that was not replaced.
        const QString rest = QString(*q).remove(QStringLiteral("[As R12006 and R99]"));
        EXPECT_FALSE(rest.contains(QStringLiteral("As R12"))) << q->toStdString();
        EXPECT_FALSE(rest.contains(QStringLiteral("As R13"))) << q->toStdString();
    }
    // The ids CardsByIdQuery lacks are passed over.
    EXPECT_FALSE(t.CardsByIdQuery.contains(QStringLiteral("[12005]")));
    // Id 12006 has no entry in the map, so its own number serves as the alias. Finding it shows
    // that the ids after the absent 12005 are still replaced.
    EXPECT_TRUE(t.CardsByIdQuery.contains(QStringLiteral("[12006]")));
}

// Here the database itself parses the aliases. Reading the field names back proves that the
// quoting is undone correctly, even for a title that looks just like its own placeholder.
TEST(QueryTemplates, LocalisedTemplatesRunWithOddHeaders)
{
    StarterDb s;
    MapTexts texts;
    texts.map.insert(12003, QStringLiteral("Set ]x["));
    texts.map.insert(12002, QStringLiteral("As R12002"));
    texts.map.insert(13002, QString());
    const QueryTemplates t = QueryTemplates::Prepare(texts);
    QSqlQuery q(s.db());
    // The template has to end where a WHERE clause can follow; later checks append their
    // conditions in the same way.
    ASSERT_TRUE(q.exec(t.AllCardsQuery + QStringLiteral(" WHERE CardID = 50615001"))) << q.lastError().text().toStdString();
    EXPECT_EQ(q.record().fieldName(1), QStringLiteral("As R12002"));
    EXPECT_EQ(q.record().fieldName(2), QStringLiteral("Set ]x["));
    int columns = 0;
    Rows(s.db(), t.DeckListQuery, {}, &columns);
    EXPECT_EQ(columns, 11);
}

TEST(QueryTemplates, RowsOfTheStarterDatabase)
{
    StarterDb s;
    const QueryTemplates t = QueryTemplates::Prepare(s.env.texts);
    int columns = 0;

    const QList<QStringList> all = Rows(s.db(), t.AllCardsQuery, {}, &columns);
    EXPECT_EQ(columns, 23);
    // A loose lower bound, so the starter data may grow without breaking the test.
    EXPECT_GT(all.size(), 40);

    const QList<QStringList> byId = Rows(s.db(), t.CardsByIdSql({50615017, 50615021}), {}, &columns);
    // Two columns fewer than the other card queries, so a cell index from AllCardsQuery cannot be
    // reused here unchecked.
    EXPECT_EQ(columns, 21);
    ASSERT_EQ(byId.size(), 2);
    EXPECT_EQ(byId.at(0).at(5), QStringLiteral("1W")); // casting cost one place earlier
    // An empty id list must still give SQL that runs, since Rows reports a failed statement, and
    // it must match no card.
    EXPECT_TRUE(Rows(s.db(), t.CardsByIdSql({})).isEmpty());

    // A title with an apostrophe is found again through a bound value.
    const QList<QStringList> oath =
        Rows(s.db(), t.AllCardsQuery + QStringLiteral(" WHERE CardTitle = ?"), {QStringLiteral("warden's oath")});
    // The bound title is in lower case while the stored one is not, so the match also depends on a
    // comparison that ignores case.
    ASSERT_EQ(oath.size(), 1);
    EXPECT_EQ(oath.at(0).at(1), QStringLiteral("Warden's Oath"));
    EXPECT_EQ(oath.at(0).at(4), QStringLiteral("-"));
    EXPECT_EQ(oath.at(0).at(22), QStringLiteral("-"));
    EXPECT_EQ(oath.at(0).at(2), QStringLiteral("Tavik Core"));
    EXPECT_EQ(oath.at(0).at(12), QStringLiteral("Unlimited"));
    EXPECT_EQ(oath.at(0).at(20), QStringLiteral("Enchantment — Aura"));

    // A reprint is listed twice, once per card id.
    const QList<QStringList> imp = Rows(
        s.db(), t.AllCardsQuery + QStringLiteral(" WHERE CardTitle = 'Ember Imp' ORDER BY CardTitle, CardSetId, CardVersion"));
    // The two rows share a title but must differ in both card id and set name.
    ASSERT_EQ(imp.size(), 2);
    EXPECT_NE(imp.at(0).at(0), imp.at(1).at(0));
    EXPECT_NE(imp.at(0).at(2), imp.at(1).at(2));

    // A card whose lookup rows are missing still lists, with empty cells.
    ASSERT_TRUE(SqlExec(s.db(), QStringLiteral("INSERT INTO tblCards (CardID, CardTitle, CardSetID, SpellTypeID, "
                                               "CreatureClassID, TournTypeIID, TournTypeLegacy) "
                                               "VALUES (99999001, 'Stray', 77, 77, 77, 9, 9)"))
                    .ok());
    const QList<QStringList> stray = Rows(s.db(), t.AllCardsQuery + QStringLiteral(" WHERE CardID = 99999001"));
    ASSERT_EQ(stray.size(), 1);
    // These are the columns fed by the lookup tables. The row would vanish altogether if the query
    // demanded a matching lookup row.
    for (int c : {2, 12, 13, 16, 20, 21})
        EXPECT_TRUE(stray.at(0).at(c).isEmpty()) << c;

    // Deck grid: the 40 + 5 deck, and an empty deck with its one blank card row.
    ASSERT_TRUE(SqlExec(s.db(), QStringLiteral("INSERT INTO tblDecks (DeckTitle, DeckTypeID) VALUES ('Empty One', 1)")).ok());
    // The insert names no DeckID, so the id the database gave is looked up by title.
    const qint64 emptyId = SqlScalar(s.db(), QStringLiteral("SELECT DeckID FROM tblDecks WHERE DeckTitle = 'Empty One'"))
                               .value.toLongLong();
    const QList<QStringList> decks = Rows(s.db(), t.DeckListQuery, {}, &columns);
    EXPECT_EQ(columns, 11);
    // The rows may come in any order. The flags make the test fail when a deck is missing, which
    // the checks inside the loop alone would let pass.
    bool sawBig = false, sawEmpty = false;
    for (const QStringList& d : decks) {
        if (d.at(1) == QLatin1String("Ember and Thorn")) {
            sawBig = true;
            EXPECT_EQ(d.at(9), QStringLiteral("40"));
            EXPECT_EQ(d.at(10), QStringLiteral("5"));
        }
        if (d.at(1) == QLatin1String("Empty One")) {
            sawEmpty = true;
            // A deck without cards must count as "0" and not as an empty cell.
            EXPECT_EQ(d.at(9), QStringLiteral("0"));
            EXPECT_EQ(d.at(10), QStringLiteral("0"));
        }
    }
    EXPECT_TRUE(sawBig && sawEmpty);
    // The blank row has the same 23 columns as the deck's card rows but no text in any of them. It
    // needs its own query because DeckCardsSql returns nothing for an empty deck.
    const QList<QStringList> blank = Rows(s.db(), t.BlankDeckRowSql(emptyId), {}, &columns);
    EXPECT_EQ(columns, 23);
    ASSERT_EQ(blank.size(), 1);
    EXPECT_EQ(blank.at(0).join(QString()), QString());
    EXPECT_TRUE(Rows(s.db(), t.DeckCardsSql(emptyId)).isEmpty());

    const QList<QStringList> deck = Rows(s.db(), t.DeckCardsSql(2), {}, &columns);
    EXPECT_EQ(columns, 23);
    // 45 rows stand for 40 + 5 cards, and the order puts rows with 0 in column 4 before those with
    // 1.
    ASSERT_EQ(deck.size(), 45);
    EXPECT_EQ(deck.first().at(4), QStringLiteral("0"));
    EXPECT_EQ(deck.last().at(4), QStringLiteral("1"));

    const QList<QStringList> owned =
        Rows(s.db(), t.OwnedCardsQuery + QStringLiteral(" ORDER BY CardTitle, CardSetId, CardVersion"), {}, &columns);
    EXPECT_EQ(columns, 23);
    ASSERT_EQ(owned.size(), 8);
    // Column 22 holds "-" for the Warden's Oath row above, but an owned card must show something
    // else there.
    EXPECT_NE(owned.at(0).at(22), QStringLiteral("-"));
}
