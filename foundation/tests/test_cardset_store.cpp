// Storing and removing card sets in a copy of the empty card database, with scripted answers.
#include "foundation/cardsets/CardStore.h"
#include "foundation/db/CardList.h"
#include "foundation/db/Verifier.h"
#include "foundation/tests/test_cardset_env.h"

#include <QSqlError>
#include <algorithm>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tavik::foundation;
using namespace tavik::testcardsets;

namespace {

std::string S(const QString& text)
{
    return text.toStdString();
}

// A dateless set: "Card #" 1234 gives the card id 1234.
QString CostSet(const QString& rules = QStringLiteral("Pay | or die"))
{
    // The other three cards have no number and follow on as 1235, 1236 and 1237. The "|" signs,
    // the empty mana cost and the card fields left out are there for the checks on how values are
    // stored.
    return QStringLiteral("Cost Lab Spoiler\n4 Cards Total\n\n"
                          "Card Name:\tBlack Bargain\nCard Color:\tB\nMana Cost:\t3BB\nType & Class:\tInstant\n"
                          "Card Text:\t%1\nFlavor Text:\tA | B\nArtist:\t\tIlse Marran\nCard #:\t1234\n\n"
                          "Card Name:\tSky Tide\nCard Color:\tZ\nMana Cost:\tWU\nType & Class:\tCreature \u2014 Bird\n"
                          "Pow/Tou:\t1/1\n\n"
                          "Card Name:\tBare Stone\nCard Color:\tArtifact\nMana Cost:\t\nType & Class:\tArtifact\n\n"
                          "Card Name:\tRed Surge\nCard Color:\tR\nMana Cost:\tXRR\nType & Class:\tSorcery\n")
        .arg(rules);
}

QStringList Messages(const QStringList& transcript)
{
    QStringList out;
    // Keeps the boxes and the questions in the order they were shown; other kinds of transcript
    // lines would shift the positions that the tests index.
    for (const QString& line : transcript)
        if (line.startsWith(QStringLiteral("message: ")) || line.startsWith(QStringLiteral("question: ")))
            out << line;
    return out;
}

} // namespace

TEST(CardSetStoreTest, CostCounts)
{
    // gray is text and not a number, because it can hold signs such as X. total adds the coloured
    // symbols to the rest of the cost.
    struct Case {
        const char* cost;
        int black, blue, green, red, white;
        qint64 total;
        const char* gray;
    };
    // "3BB" is 3 plus two black, so 5. "10GG" reads 10 as one number and gives 12. Without a
    // colourless part, and for an empty cost, gray is "0" and not an empty text.
    const Case cases[] = {{"3BB", 2, 0, 0, 0, 0, 5, "3"},  {"WU", 0, 1, 0, 0, 1, 2, "0"}, {"", 0, 0, 0, 0, 0, 0, "0"},
                          {"XRR", 0, 0, 0, 2, 0, 3, "XX"}, {"2*g", 0, 0, 0, 0, 0, 3, "2*g*"}, {"10GG", 0, 0, 2, 0, 0, 12, "10"}};
    for (const Case& c : cases) {
        const cardsets::CostCounts counts = cardsets::CountCost(QString::fromLatin1(c.cost));
        EXPECT_EQ(counts.black, c.black) << c.cost;
        EXPECT_EQ(counts.blue, c.blue) << c.cost;
        EXPECT_EQ(counts.green, c.green) << c.cost;
        EXPECT_EQ(counts.red, c.red) << c.cost;
        EXPECT_EQ(counts.white, c.white) << c.cost;
        EXPECT_EQ(counts.total, c.total) << c.cost;
        EXPECT_EQ(S(counts.gray), c.gray) << c.cost;
    }
}

TEST(CardSetStoreTest, ImportWritesRowsLookupsAndSummaryThenAppliesThePatch)
{
    CardSetEnv env;
    const QString path = env.writeSet(QStringLiteral("sets/costs.txt"), CostSet());
    // "Yes" at the first box imports the set. The same box answered with "No" removes it, and
    // "Cancel" does nothing.
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(path);

    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards")), 4);
    // The file names no picture path, so the row gets the default one made from the card id. It is
    // stored even though no picture was found.
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT LargeImagePath FROM tblCards WHERE CardID = 1234"))),
              "largejpg\\01XXX\\01234.jpg");
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT SmallImagePath FROM tblCards WHERE CardID = 1234"))),
              "smalljpg\\01XXX\\01234.jpg");
    struct Row {
        qint32 id;
        const char* counts; // black blue green red white gray total
    };
    // Each text lists the columns in the order of the SELECT below. Card 1235 costs WU, so blue
    // and white are 1 and the total is 2; card 1236 has an empty cost and is 0 throughout.
    const Row rows[] = {{1234, "2 0 0 0 0 3 5"}, {1235, "0 1 0 0 1 0 2"}, {1236, "0 0 0 0 0 0 0"}, {1237, "0 0 0 2 0 XX 3"}};
    for (const Row& row : rows) {
        QSqlQuery q(env.db());
        q.prepare(QStringLiteral("SELECT CastCostBlack, CastCostBlue, CastCostGreen, CastCostRed, CastCostWhite, "
                                 "CastCostGray, CastCostTotal FROM tblCards WHERE CardID = ?"));
        q.addBindValue(row.id);
        // q.next() must have succeeded before the values are read, or they would all be empty and
        // hide the real cause.
        ASSERT_TRUE(q.exec() && q.next()) << row.id;
        QStringList values;
        for (int c = 0; c < 7; ++c)
            values << q.value(c).toString();
        EXPECT_EQ(S(values.join(u' ')), row.counts) << row.id;
    }
    // "|" becomes "l" in an insert; an empty cost and artist are NULL; no power is "N/A".
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT RulesText FROM tblCards WHERE CardID = 1234"))), "Pay l or die");
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT FlavorText FROM tblCards WHERE CardID = 1234"))), "A l B");
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT CastingCost FROM tblCards WHERE CardID = 1236"))), "<null>");
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT ArtistID FROM tblCards WHERE CardID = 1236"))), "<null>");
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT Power || '/' || Toughness FROM tblCards WHERE CardID = 1234"))), "N/A/N/A");
    // 2 is the value the parser gives a card that is not one of the recognised lands.
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT TournTypeIID FROM tblCards WHERE CardID = 1235"))), "2");
    // The file says "Artifact" as a word; the row holds the one-letter code.
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT ColorCode FROM tblCards WHERE CardID = 1236"))), "A");
    EXPECT_EQ(S(env.scalar(QStringLiteral(
                  "SELECT s.CardSetName || ';' || t.SpellTypeName || ';' || c.CreatureClassName || ';' || a.ArtistName "
                  "FROM tblCards x JOIN tlkpCardSets s ON s.CardSetID = x.CardSetID JOIN tlkpSpellTypes t ON "
                  "t.SpellTypeID = x.SpellTypeID JOIN tlkpCreatureClasses c ON c.CreatureClassID = x.CreatureClassID "
                  "JOIN tlkpArtists a ON a.ArtistID = x.ArtistID WHERE x.CardID = 1234"))),
              "Cost Lab;Instant;N/A;Ilse Marran");
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT c.CreatureClassName FROM tblCards x JOIN tlkpCreatureClasses c ON "
                                          "c.CreatureClassID = x.CreatureClassID WHERE x.CardID = 1235"))),
              "Bird");

    const QStringList messages = Messages(env.transcript());
    // One box asks before the import and one closes it. No overwrite question comes up, since the
    // database had no cards.
    ASSERT_EQ(messages.size(), 2);
    // A text without an entry in env.texts appears as its number followed by its arguments: here
    // 8086, with the set name in front and the announced count 4 at the end.
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("message: 8086 Cost Lab 0 00 00 4 -> Yes")))
        << S(messages.at(0));
    // The transcript writes a line break as the characters \r\n, so that each prompt stays on one
    // line. The file names are those SourcePictureName() makes from the titles.
    EXPECT_EQ(S(messages.at(1)),
              "message: Added 4 cards, updated 0 cards, 0 large pictures!\\r\\n\\r\\nMissing pictures: \\r\\n"
              "Black Bargain: Black_Bargain.jpg\\r\\nSky Tide: Sky_Tide.jpg\\r\\nBare Stone: Bare_Stone.jpg\\r\\n"
              "Red Surge: Red_Surge.jpg -> OK");
    // The table log: the import line, then the re-applied patch.
    ASSERT_GE(env.table.lines.size(), 2);
    EXPECT_EQ(S(env.table.lines.at(0)), S(QStringLiteral("9090 ") + path));
    EXPECT_EQ(S(env.table.lines.at(1)), "9092");
    EXPECT_TRUE(env.table.lines.contains(QStringLiteral("9093")));
}

TEST(CardSetStoreTest, SecondImportAsksOnceAndOverwriteAllUpdatesEveryCard)
{
    CardSetEnv env;
    const QString first = env.writeSet(QStringLiteral("sets/costs.txt"), CostSet());
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(first);
    // Same titles and ids as before, with another rules text, so each of the four cards meets an
    // existing row.
    const QString second = env.writeSet(QStringLiteral("sets/costs2.txt"), CostSet(QStringLiteral("Now | and then")));
    // The second answer covers the three remaining cards as well; a question for each card would
    // show up as extra transcript lines.
    env.answer({QStringLiteral("Yes"), QStringLiteral("Overwrite all")});
    env.importer.ImportCardSet(second);

    const QStringList messages = Messages(env.transcript());
    // Two boxes come from the first import. The second adds its opening box, one overwrite
    // question and the closing box.
    ASSERT_EQ(messages.size(), 5);
    // The question is about the first card. The 3 is the place of "Overwrite all" among the four
    // choices, counted from 1.
    EXPECT_TRUE(messages.at(3).startsWith(QStringLiteral("question: 10011 'Black Bargain' 1234 [Overwrite;Keep;Overwrite all;Keep all] -> 3")))
        << S(messages.at(3));
    EXPECT_TRUE(messages.at(4).startsWith(QStringLiteral("message: Added 0 cards, updated 4 cards, 0 large pictures!")))
        << S(messages.at(4));
    // An update keeps "|" except in the flavour text.
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT RulesText FROM tblCards WHERE CardID = 1234"))), "Now | and then");
    // "A | B" was stored as "A l B" on the insert, and the update writes it that way again.
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT FlavorText FROM tblCards WHERE CardID = 1234"))), "A l B");
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards")), 4);
}

TEST(CardSetStoreTest, EscapeAtTheOverwriteQuestionStopsAfterThatCardAndEarlierRowsStay)
{
    CardSetEnv env;
    // The third card of the second file exists already.
    const QString first = env.writeSet(QStringLiteral("sets/one.txt"),
                                       QStringLiteral("Stop Test Spoiler\n1 Cards Total\nCard Name:\tOld Card\nCard #:\t3\n"));
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(first);
    const QString second = env.writeSet(
        QStringLiteral("sets/two.txt"),
        QStringLiteral("Stop Test Spoiler\n4 Cards Total\nCard Name:\tNew One\nCard #:\t1\nCard Name:\tNew Two\n"
                       "Card #:\t2\nCard Name:\tChanged\nCard #:\t3\nCard Name:\tNever\nCard #:\t4\n"));
    // "escape" closes the question without a choice, which the transcript records as -1.
    env.answer({QStringLiteral("Yes"), QStringLiteral("escape")});
    env.importer.ImportCardSet(second);

    // Visible through a second connection: the rows before the cancel were committed.
    const QString other = QStringLiteral("cardset-other");
    {
        // A connection sees the uncommitted changes of its own transaction, but not those of
        // another one. Asking through env.db() would therefore prove nothing about the commit.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(env.dbDir() + QStringLiteral("/Cards.mdb"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The inner SELECT sorts the rows first, so that the joined text comes out in id order.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT group_concat(CardID || ':' || CardTitle, ' ') FROM "
                                          "(SELECT * FROM tblCards ORDER BY CardID)")));
        ASSERT_TRUE(q.next());
        // Cards 1 and 2 are in, card 3 keeps its old title, and card 4 was not reached.
        EXPECT_EQ(S(q.value(0).toString()), "1:New One 2:New Two 3:Old Card");
    }
    // The block above has ended, so the query and the QSqlDatabase copy are gone; Qt warns if a
    // connection is removed while they still exist.
    QSqlDatabase::removeDatabase(other);
    const QStringList messages = Messages(env.transcript());
    ASSERT_EQ(messages.size(), 5);
    EXPECT_TRUE(messages.at(3).endsWith(QStringLiteral("-> -1")));
    EXPECT_TRUE(messages.at(4).contains(QStringLiteral("Added 2 cards, updated 0 cards")));
    // Only card 3 counts as skipped. Card 4 was not looked at and so is not listed.
    EXPECT_TRUE(messages.at(4).contains(QStringLiteral("Skipped the following card IDs: 3\\r\\n")));
}

TEST(CardSetStoreTest, RemovalDeletesCardsDeckRowsAndTheEmptiedSetRow)
{
    CardSetEnv env;
    const QString path = env.writeSet(QStringLiteral("sets/costs.txt"), CostSet());
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(path);
    // The deck comes first, so that the rows linking cards to it have something to refer to.
    ASSERT_TRUE(env.db().exec(QStringLiteral("INSERT INTO tblDecks (DeckID, DeckTitle) VALUES (7, 'Mine')")).lastError().type()
                == QSqlError::NoError);
    // Two links point to cards of the set. The third, to card 99, does not belong to it and must
    // survive the removal.
    for (const char* sql : {"INSERT INTO trelDecks_Cards (DeckID, CardID) VALUES (7, 1234)",
                            "INSERT INTO trelDecks_Cards (DeckID, CardID) VALUES (7, 1237)",
                            "INSERT INTO trelDecks_Cards (DeckID, CardID) VALUES (7, 99)"})
        QSqlQuery(env.db()).exec(QString::fromLatin1(sql));
    // Proves that the set row is there, so the 0 expected after the removal means that it was
    // deleted.
    ASSERT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tlkpCardSets WHERE CardSetName = 'Cost Lab'")), 1);

    // The same file serves for the removal: its ids tell which cards go.
    env.answer({QStringLiteral("No")});
    env.importer.ImportCardSet(path);
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards")), 0);
    // The link to card 99 is the one left over.
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM trelDecks_Cards")), 1);
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tlkpCardSets WHERE CardSetName = 'Cost Lab'")), 0);
    const QStringList messages = Messages(env.transcript());
    ASSERT_EQ(messages.size(), 4);
    // A removal ends with the same kind of box as an import, including the list of pictures that
    // were not found.
    EXPECT_TRUE(messages.at(3).startsWith(QStringLiteral("message: Removed 4 cards!\\r\\n\\r\\nMissing pictures:")))
        << S(messages.at(3));
    EXPECT_TRUE(env.table.lines.contains(QStringLiteral("9091 ") + path));
}

TEST(CardSetStoreTest, CancelAtTheImportQuestionWritesNothing)
{
    CardSetEnv env;
    env.answer({QStringLiteral("Cancel")});
    env.importer.ImportCardSet(env.writeSet(QStringLiteral("sets/costs.txt"), CostSet()));
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards")), 0);
    // The opening box is the only one; a cancelled import does not close with a summary.
    EXPECT_EQ(Messages(env.transcript()).size(), 1);
    // Neither the import line nor the lines of the patch appear, so the patch is not applied again
    // either.
    EXPECT_TRUE(env.table.lines.isEmpty());
}

TEST(CardSetStoreTest, HeaderErrorsAndUnreadableFilesAreReported)
{
    CardSetEnv env;
    // No answers are queued. Both files fail before the opening box, and each ends in a single
    // message.
    env.importer.ImportCardSet(TAVIK_FIXTURES + QStringLiteral("/cardsets/err8084.txt"));
    env.importer.ImportCardSet(env.tmp.path() + QStringLiteral("/missing.txt"));
    const QStringList messages = Messages(env.transcript());
    ASSERT_EQ(messages.size(), 2);
    // The argument is the count 0, as in the parser test for the same fixture.
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("message: 8084 0")));
    EXPECT_TRUE(messages.at(1).startsWith(QStringLiteral("message: 8078 ") + env.tmp.path()));
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards")), 0);
}

TEST(CardSetStoreTest, RemovingOneDatelessSetLeavesTheOtherSetsPictures)
{
    CardSetEnv env;
    // Both sets have no release line; their cards' pictures share the folder 00XXX.
    for (const char* name : {"dateless_a.txt", "dateless_b.txt"}) {
        // Cuts off ".txt", so each set gets a folder of its own, dateless_a and dateless_b, with
        // its own LargeJPG below it.
        const QString dir = env.tmp.path() + QStringLiteral("/sets/") + QString::fromLatin1(name).chopped(4);
        QDir().mkpath(dir + QStringLiteral("/LargeJPG"));
        QFile::copy(TAVIK_FIXTURES + QStringLiteral("/cardsets/") + QString::fromLatin1(name),
                    dir + QStringLiteral("/set.txt"));
        // Both folders get all four pictures, so an import that copied more than its own cards'
        // pictures would have the chance to do so here.
        for (const char* title : {"Alpha_One", "Alpha_Two", "Beta_One", "Beta_Two"})
            WriteBytes(dir + QStringLiteral("/LargeJPG/") + QString::fromLatin1(title) + QStringLiteral(".jpg"),
                       QByteArray("jpeg ") + title);
        env.answer({QStringLiteral("Yes")});
        env.importer.ImportCardSet(dir + QStringLiteral("/set.txt"));
    }
    const QString pictures = env.dbDir() + QStringLiteral("/largejpg/00XXX/");
    // Set a has the ids 1 and 2, set b 5 and 6. All are below 1000, which is why they meet in one
    // folder.
    for (const char* file : {"00001.jpg", "00002.jpg", "00005.jpg", "00006.jpg"})
        ASSERT_TRUE(QFileInfo::exists(pictures + QString::fromLatin1(file))) << file;
    // The content names the source file, so this shows that card 5 got the picture belonging to
    // its title.
    EXPECT_EQ(tavik::testdb::FileBytes(pictures + QStringLiteral("00005.jpg")), QByteArray("jpeg Beta_One"));

    env.answer({QStringLiteral("No")});
    env.importer.ImportCardSet(env.tmp.path() + QStringLiteral("/sets/dateless_a/set.txt"));
    // The pictures go one by one according to the ids of the removed set. Deleting the whole
    // folder would take 00005.jpg and 00006.jpg along.
    EXPECT_FALSE(QFileInfo::exists(pictures + QStringLiteral("00001.jpg")));
    EXPECT_FALSE(QFileInfo::exists(pictures + QStringLiteral("00002.jpg")));
    EXPECT_TRUE(QFileInfo::exists(pictures + QStringLiteral("00005.jpg")));
    EXPECT_TRUE(QFileInfo::exists(pictures + QStringLiteral("00006.jpg")));
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards")), 2);

}

TEST(CardSetStoreTest, RemovingADatedSetDeletesItsFoldersOnlyWhenEmpty)
{
    // The round with a foreign file shows that a folder is kept for its sake; the round without
    // one shows that an emptied folder does go.
    for (const bool foreignFile : {false, true}) {
        CardSetEnv env;
        const QString path = env.writeSet(QStringLiteral("sets/d/set.txt"),
                                          QStringLiteral("Dated Spoiler\n(Released May 1, 2001)\n1 Cards Total\n"
                                                         "Card Name:\tDated One\nCard #:\t1\n"));
        WriteBytes(env.tmp.path() + QStringLiteral("/sets/d/LargeJPG/Dated_One.jpg"), "picture");
        env.answer({QStringLiteral("Yes")});
        env.importer.ImportCardSet(path);
        // May 1, 2001 gives set number 10501, and card 1 becomes 10501001. A set with a date
        // therefore has its pictures in a folder named after it.
        const QString folder = env.dbDir() + QStringLiteral("/largejpg/10501XXX");
        ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/10501001.jpg")));
        if (foreignFile)
            WriteBytes(folder + QStringLiteral("/other.jpg"), "someone else's");
        env.answer({QStringLiteral("No")});
        env.importer.ImportCardSet(path);
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/10501001.jpg")));
        // The folder must exist exactly when the foreign file lies in it.
        EXPECT_EQ(QFileInfo(folder).isDir(), foreignFile);
        if (foreignFile) {
            EXPECT_EQ(tavik::testdb::FileBytes(folder + QStringLiteral("/other.jpg")), QByteArray("someone else's"));
        }
    }
}

TEST(CardSetStoreTest, PicturePathsLeavingThePictureFolderAreRefused)
{
    CardSetEnv env;
    const QString outside = env.outside();
    // These two files stand where the paths of the cases lead: tmp/x.jpg is two levels above
    // home/db, and the other lies in a folder beside home. An import that followed such a path
    // would overwrite them.
    WriteBytes(outside + QStringLiteral("/x.jpg"), "outside file");
    WriteBytes(env.tmp.path() + QStringLiteral("/x.jpg"), "above the program folder");
    QDir().mkpath(env.dbDir() + QStringLiteral("/largejpg"));
    // The link makes a path that looks as if it stayed inside largejpg but ends up in the outside
    // folder, so comparing the text of the path is not enough.
    ASSERT_TRUE(QFile::link(outside, env.dbDir() + QStringLiteral("/largejpg/link")));

    struct Case {
        QString value;
        qint32 id;
    };
    // In turn: upwards with slashes, upwards with backslashes, an absolute path, a path through
    // the link, and one with a drive letter.
    const Case cases[] = {{QStringLiteral("../../x.jpg"), 1},
                          {QStringLiteral("..\\..\\x.jpg"), 2},
                          {outside + QStringLiteral("/x.jpg"), 3},
                          {QStringLiteral("largejpg\\link\\x.jpg"), 4},
                          {QStringLiteral("C:\\x.jpg"), 5}};
    QString text = QStringLiteral("Escape Spoiler\n5 Cards Total\n");
    // The same value is given for the large and the small picture, so both columns are tested with
    // each path.
    for (const Case& c : cases)
        text += QStringLiteral("Card Name:\tCard %1\nLargeImage:\t%2\nSmallImage:\t%2\nCard #:\t%1\n").arg(c.id).arg(c.value);
    const QString path = env.writeSet(QStringLiteral("sets/escape/set.txt"), text);
    // Every card has a picture to copy, so that each import really reaches the point of writing a
    // file.
    for (const Case& c : cases)
        WriteBytes(env.tmp.path() + QStringLiteral("/sets/escape/LargeJPG/Card_%1.jpg").arg(c.id), "new picture");
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(path);

    for (const Case& c : cases) {
        // The refused path is replaced by the default for the id, so card 1 gets
        // largejpg\00XXX\00001.jpg. The card itself is still stored.
        EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT LargeImagePath FROM tblCards WHERE CardID = ?"), {c.id})),
                  S(QStringLiteral("largejpg\\00XXX\\0000%1.jpg").arg(c.id)))
            << S(c.value);
        EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT SmallImagePath FROM tblCards WHERE CardID = ?"), {c.id})),
                  S(QStringLiteral("smalljpg\\00XXX\\0000%1.jpg").arg(c.id)));
        // The picture is not lost either; it goes to the default place.
        EXPECT_TRUE(QFileInfo::exists(env.dbDir() + QStringLiteral("/largejpg/00XXX/0000%1.jpg").arg(c.id)));
        bool logged = false;
        // The log line ends with the value exactly as the file gave it, which ties each refusal to
        // its case.
        for (const QString& line : env.logLines())
            logged = logged || (line.contains(QStringLiteral("picture path refused")) && line.endsWith(c.value));
        EXPECT_TRUE(logged) << S(c.value);
    }
    EXPECT_EQ(tavik::testdb::FileBytes(outside + QStringLiteral("/x.jpg")), QByteArray("outside file"));
    EXPECT_EQ(tavik::testdb::FileBytes(env.tmp.path() + QStringLiteral("/x.jpg")), QByteArray("above the program folder"));
    // Looks for added files as well: a copy under another name would leave x.jpg unchanged and
    // still be wrong.
    EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList{QStringLiteral("x.jpg")});

    // A path inside the folder is kept as the file gives it.
    CardSetEnv kept;
    const QString inside = kept.writeSet(QStringLiteral("sets/in/set.txt"),
                                         QStringLiteral("In Spoiler\n1 Cards Total\nCard Name:\tIn\n"
                                                        "LargeImage:\tCustom\\In.jpg\nCard #:\t1\n"));
    kept.answer({QStringLiteral("Yes")});
    kept.importer.ImportCardSet(inside);
    // The spelling "Custom\In.jpg" is stored with its capitals, although this set brings no
    // picture along.
    EXPECT_EQ(S(kept.scalar(QStringLiteral("SELECT LargeImagePath FROM tblCards WHERE CardID = 1"))), "Custom\\In.jpg");
}

TEST(CardSetStoreTest, OverwriteOffersToMoveThePictureToTheNewPath)
{
    CardSetEnv env;
    const QString first = env.writeSet(QStringLiteral("sets/a/set.txt"),
                                       QStringLiteral("Move Spoiler\n1 Cards Total\nCard Name:\tMover\nCard #:\t1\n"));
    // The file is named after the card number and not after the title; the import finds it all the
    // same and stores it as 00001.jpg.
    WriteBytes(env.tmp.path() + QStringLiteral("/sets/a/LargeJPG/1.jpg"), "old picture");
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(first);
    ASSERT_TRUE(QFileInfo::exists(env.dbDir() + QStringLiteral("/largejpg/00XXX/00001.jpg")));

    // The same card, now with a picture path of its own, and no LargeJPG folder beside the file.
    // The picture can come only from the old place.
    const QString second = env.writeSet(QStringLiteral("sets/b/set.txt"),
                                        QStringLiteral("Move Spoiler\n1 Cards Total\nCard Name:\tMover\n"
                                                       "LargeImage:\tlargejpg\\moved\\mover.jpg\nCard #:\t1\n"));
    // Three prompts in this order: the opening box, the overwrite question, and then whether the
    // existing picture is copied or moved.
    env.answer({QStringLiteral("Yes"), QStringLiteral("Overwrite"), QStringLiteral("Move")});
    env.importer.ImportCardSet(second);
    EXPECT_FALSE(QFileInfo::exists(env.dbDir() + QStringLiteral("/largejpg/00XXX/00001.jpg")));
    // The old content at the new path shows that the file was moved, and that the folder "moved",
    // which did not exist, was created on the way.
    EXPECT_EQ(tavik::testdb::FileBytes(env.dbDir() + QStringLiteral("/largejpg/moved/mover.jpg")), QByteArray("old picture"));
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT LargeImagePath FROM tblCards WHERE CardID = 1"))),
              "largejpg\\moved\\mover.jpg");
    const QStringList messages = Messages(env.transcript());
    // Two from the first import, then the opening box, the two questions and the closing box.
    ASSERT_EQ(messages.size(), 6);
    // A backslash is doubled in the transcript, and once more in the C++ literal, so four here
    // stand for one in the path.
    EXPECT_TRUE(messages.at(4).startsWith(QStringLiteral("question: 10012 'Mover' 1 largejpg\\\\00XXX\\\\00001.jpg")))
        << S(messages.at(4));
}

// Every list a box shows from a file's content is bounded: skipped ids too.
TEST(CardSetStoreTest, TheSkippedIdsOfTheBoxStopAfterTwenty)
{
    CardSetEnv env;
    QString text = QStringLiteral("Many Spoiler\n400 Cards Total\n");
    for (int i = 1; i <= 400; ++i)
        text += QStringLiteral("Card Name:\tCard %1\nCard #:\t%1\n").arg(i);
    const QString path = env.writeSet(QStringLiteral("sets/many.txt"), text);
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(path);
    env.answer({QStringLiteral("Yes"), QStringLiteral("Keep all")});
    // The same file again, so all 400 ids exist already; "Keep all" answers for every one of them
    // with a single question.
    env.importer.ImportCardSet(path);
    const QStringList messages = Messages(env.transcript());
    ASSERT_EQ(messages.size(), 5);
    const QString summary = messages.at(4);
    // Twenty ids are written out and text 8151 gives the rest: 400 - 20 = 380.
    EXPECT_TRUE(summary.contains(QStringLiteral("Skipped the following card IDs: 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,"
                                                "18,19,20,8151 380\\r\\n")))
        << S(summary);
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards")), 400);
}

namespace {

// n cards of one set with rules texts of about textLength characters and no pictures.
QString ManyCards(int n, int textLength)
{
    // There is no release line, so the number 10000 + i is the card id as well. The artists repeat
    // after seven, which keeps that lookup table small while the cards table grows.
    QString text = QStringLiteral("Bulk Spoiler\n%1 Cards Total\n\n").arg(n);
    const QString rules(textLength, u'r');
    for (int i = 1; i <= n; ++i)
        text += QStringLiteral("Card Name:\tBulk %1\nCard Color:\tB\nMana Cost:\t1B\nType & Class:\tInstant\n"
                               "Card Text:\t%2\nArtist:\t\tArtist %3\nCard #:\t%4\n\n")
                    .arg(i)
                    .arg(rules)
                    .arg(i % 7)
                    .arg(10000 + i);
    return text;
}

} // namespace

// The disk fills up in the middle of an import: it stops at that card, keeps what was committed
// before, says so with SQLite's reason, and the file opens again as before.
TEST(CardSetStoreTest, FullDiskStopsAtTheFailingCardAndKeepsTheCommittedRows)
{
    CardSetEnv env;
    // The long rules texts make the file grow quickly, so the limit set below is reached well
    // before card 1200.
    const QString path = env.writeSet(QStringLiteral("sets/bulk.txt"), ManyCards(1200, 1500));
    {
        QSqlQuery pragma(env.db());
        ASSERT_TRUE(pragma.exec(QStringLiteral("PRAGMA page_count")) && pragma.next());
        const qint64 pages = pragma.value(0).toLongLong();
        pragma.finish();
        // About 700 cards fit (SQLite reports a full disk exactly like this).
        ASSERT_TRUE(pragma.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 700)));
    }
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(path);

    const int stored = env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards"));
    const QStringList all = Messages(env.transcript());
    EXPECT_GT(stored, 0) << S(all.join(u'\n').left(3000));
    // Fewer than 1200 shows that the limit was really hit; without this the test could pass on an
    // import that ran through.
    EXPECT_LT(stored, 1200);
    // The import commits after every 250 cards and the open step is rolled back on failure. If
    // card 620 were the one to fail, 500 rows would stay.
    EXPECT_EQ(stored % 250, 0) << "whole committed steps stay";
    const QStringList messages = Messages(env.transcript());
    ASSERT_EQ(messages.size(), 2);
    // The box has to give the number of rows that stayed, not of those inserted before the
    // rollback.
    EXPECT_TRUE(messages.at(1).startsWith(QStringLiteral("message: Added %1 cards, updated 0 cards").arg(stored)))
        << S(messages.at(1));
    EXPECT_TRUE(messages.at(1).contains(QStringLiteral("Error 13: database or disk is full"))) << S(messages.at(1));
    // Text 8150 names the card at which the import stopped.
    EXPECT_TRUE(messages.at(1).contains(QStringLiteral("8150 Bulk "))) << S(messages.at(1));
    // The local variable does not get in the way of db::Verifier: a name in front of :: is looked
    // up among namespaces and types only.
    QSqlDatabase db = env.db();
    EXPECT_EQ(db::Verifier::CheckContents(db), QStringList());

    // The next start opens the file normally and finds the same rows.
    const QString file = env.dbDir() + QStringLiteral("/Cards.mdb");
    // Closed before the second Database opens the file, as it would be between two runs of the
    // program. The page limit belonged to the closed connection and is not stored in the file.
    env.database.Close();
    db::Database again(env.ctx);
    const auto opened = again.OpenConnectionString(
        QStringLiteral("Data Source=%1;Jet OLEDB:Database Password=%2").arg(file, db::kPasswordADefault));
    ASSERT_TRUE(opened) << S(opened.error().text);
    QSqlQuery q(again.connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM tblCards")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), stored);
}

TEST(CardSetStoreTest, TheClosingBoxListsTwentyMissingPicturesAndTheLogAll)
{
    CardSetEnv env;
    // Short texts this time: what matters is the number of missing pictures, one for each card.
    const QString path = env.writeSet(QStringLiteral("sets/bulk.txt"), ManyCards(9000, 10));
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(path);
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards")), 9000);
    const QStringList messages = Messages(env.transcript());
    ASSERT_EQ(messages.size(), 2);
    const QString box = messages.at(1);
    // Every listed picture contains ": Bulk_" once, so this counts the entries of the list.
    EXPECT_EQ(box.count(QStringLiteral(": Bulk_")), 20) << S(box.left(2000));
    // Card 20 is the last one named, and 8151 gives the remaining 9000 - 20 = 8980 as a number.
    EXPECT_TRUE(box.contains(QStringLiteral("Bulk 20: Bulk_20.jpg\\r\\n8151 8980 ->"))) << S(box.right(300));
    EXPECT_LT(box.size(), 1200);
    int logged = 0;
    // A missing picture has a log line such as "Bulk 1: Bulk_1.jpg". The condition binds tighter
    // than the ?:, so a line adds 1 only if both ends match.
    for (const QString& line : env.logLines())
        logged += line.startsWith(QStringLiteral("Bulk ")) && line.endsWith(QStringLiteral(".jpg")) ? 1 : 0;
    EXPECT_EQ(logged, 9000);
    EXPECT_TRUE(env.logLines().join(u'\n').contains(QStringLiteral("Missing pictures (9000):")));
}

TEST(CardSetStoreTest, TheVerifierFindsCardsWithoutTheirSet)
{
    CardSetEnv env;
    const QString path = env.writeSet(QStringLiteral("sets/costs.txt"), CostSet());
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(path);
    QSqlDatabase db = env.db();
    // Checked before the damage is done, so the problems found later can only come from the
    // DELETE.
    EXPECT_EQ(db::Verifier::CheckContents(db), QStringList());
    QSqlQuery q(db);
    // Goes around the importer, which would have removed the cards too. The four cards now refer
    // to a set id that no longer exists.
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM tlkpCardSets WHERE CardSetName = 'Cost Lab'")));
    const QStringList problems = db::Verifier::CheckContents(db);
    // One problem is reported for each card, not one for the set.
    ASSERT_EQ(problems.size(), 4);
    EXPECT_TRUE(problems.at(0).startsWith(QStringLiteral("card "))) << S(problems.at(0));
}

TEST(CardSetStoreTest, TheCardListLeavesTheLongTextsForOneCardOnDemand)
{
    CardSetEnv env;
    const QString path = env.writeSet(QStringLiteral("sets/costs.txt"), CostSet());
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(path);
    const auto listed = db::ListCards(env.db());
    ASSERT_TRUE(listed) << S(listed.error().text);
    const std::vector<db::CardListRow>& rows = *listed;
    // The list is dereferenced and searched below, so its size is checked first; the 4u matches
    // the unsigned size().
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.CardID < b.CardID; }));
    const auto bargain = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.CardID == 1234; });
    // Must be fatal, because the iterator is used in the next lines.
    ASSERT_NE(bargain, rows.end());
    EXPECT_EQ(S(bargain->CardTitle), "Black Bargain");
    EXPECT_EQ(S(bargain->CastingCost), "3BB");
    // 3 plus two black, counted at the import and stored in the row; the list does not work it out
    // again.
    EXPECT_EQ(bargain->CastCostTotal, 5);
    EXPECT_EQ(S(bargain->LargeImagePath), "largejpg\\01XXX\\01234.jpg");
    const auto texts = db::ReadLongTexts(env.db(), 1234);
    ASSERT_TRUE(texts.has_value());
    // The text as stored, with the "l" that the insert put in place of "|".
    EXPECT_EQ(S(texts->RulesText), "Pay l or die");
    EXPECT_EQ(S(texts->FlavorText), "A l B");
    // An unknown id gives no value at all, which a caller can tell apart from a card whose texts
    // are empty.
    EXPECT_FALSE(db::ReadLongTexts(env.db(), 99999).has_value());
}
