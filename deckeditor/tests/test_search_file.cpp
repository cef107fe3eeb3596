// Search files: the bytes written, the round trip, and files that try to reach the SQL text.
#include "deckeditor/search/CardSearch.h"
#include "deckeditor/search/SearchBuilder.h"
#include "deckeditor/search/TvsFile.h"
#include "deckeditor/tests/DeckDbFixture.h"
#include "deckeditor/tests/SearchFixture.h"
#include "foundation/db/QueryTemplates.h"

#include <QSqlQuery>

using namespace tavik::deckeditor::search;
using tavik::deckeditor::testing::DeckDb;
using tavik::deckeditor::testing::kSearchCards;

namespace {

// A negative index means that the box did not take the text. The fatal assertion ends this helper
// alone, and the calling test carries on.
void Choose(SearchForm& form, const QString& tag, const QString& text)
{
    ASSERT_GE(ChooseComboText(form.combos[tag], *ControlOfTag(tag), text), 0) << tag.toStdString();
}

// A form with the lists of the fixture's three tables.
SearchForm FixtureForm(const DeckDb& d)
{
    SearchForm form = NewSearchForm();
    EXPECT_TRUE(LoadSearchLists(d.db(), form));
    return form;
}

// Reads the bytes into a reset copy, so start stays unchanged and nothing chosen in it survives
// beside the file's entries. The reset keeps the list items, as the round trip still finds Gamma
// with its id 3. The refused lines replace the contents of *refused rather than adding to them.
SearchForm Loaded(const SearchForm& start, const QByteArray& bytes, QStringList* refused = nullptr)
{
    SearchForm form = start;
    ResetForm(form);
    const QStringList lines = TvsFile::read(bytes, form);
    if (refused)
        *refused = lines;
    return form;
}

QStringList Ids(const DeckDb& d, const SearchForm& form)
{
    const SearchQuery q = BuildSearch(form);
    QSqlQuery query(d.db());
    query.prepare(SearchSql(tavik::foundation::db::QueryTemplates::Raw().AllCardsQuery, q));
    for (const QVariant& v : q.binds)
        query.addBindValue(v);
    EXPECT_TRUE(query.exec());
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}

// Boxes without text are left out, as are fields not ticked: there is no BlockS and no Text. The
// three lists are written even when nothing is selected, from their opening line to a lone dash.
TEST(SearchFile, WritesTrimmedEntriesInControlOrderAndReadsThemBack)
{
    DeckDb d(kSearchCards);
    SearchForm form = FixtureForm(d);
    form.texts[QStringLiteral("Keyword")] = QStringLiteral("  goblin king ");
    // A tick is a number and not just on or off: the 2 must be in the file and come back as 2.
    form.ticks[QStringLiteral("Oracle")] = 2;
    form.ticks[QStringLiteral("White")] = 1; // colour buttons stay out of the file
    Choose(form, QStringLiteral("ClassicS"), QStringLiteral(">="));
    Choose(form, QStringLiteral("ClassicV"), QStringLiteral("Legal"));
    Choose(form, QStringLiteral("ConvertedV"), QStringLiteral("12"));
    Choose(form, QStringLiteral("Rarity"), QStringLiteral("Rare"));
    // Index 2 is Gamma, whose id 3 is checked after reading.
    form.lists[QStringLiteral("CardSets")].items[2].selected = true;
    const QByteArray bytes = TvsFile::write(form);
    // The legality values and the ownership at rest read "Any": written like every other text.
    EXPECT_EQ(bytes.toStdString(), std::string("-Keyword:goblin king\r\n-Name:1\r\n-Oracle:2\r\n-ClassicS:>=\r\n"
                                               "-ClassicV:Legal\r\n-BlockV:Any\r\n-ExtendedV:Any\r\n-StandardV:Any\r\n"
                                               "-ConvertedV:12\r\n-Ownership:Any\r\n-Rarity:Rare\r\n-SpellTypes-\r\n-\r\n"
                                               "-CardSets-\r\nGamma\r\n-\r\n-CreatureTypes-\r\n-\r\n-END-\r\n"));

    // Read back (also with LF alone) and written again: the same bytes, the same items chosen.
    for (const QByteArray& file : {bytes, QByteArray(bytes).replace("\r\n", "\n")}) {
        QStringList refused;
        // Reading starts from a form with loaded lists, since the file holds set names without
        // ids: the id comes from the form's own list.
        const SearchForm again = Loaded(FixtureForm(d), file, &refused);
        EXPECT_TRUE(refused.isEmpty()) << refused.join(u'\n').toStdString();
        EXPECT_EQ(TvsFile::write(again), bytes);
        EXPECT_EQ(again.comboText(QStringLiteral("ClassicS")), QStringLiteral(">="));
        EXPECT_EQ(again.position(QStringLiteral("ClassicV")), 2);
        EXPECT_EQ(again.position(QStringLiteral("ConvertedV")), 12);
        EXPECT_EQ(again.lists[QStringLiteral("CardSets")].selectedIds(), QList<qint64>{3});
        // The search of the form as written: the keywords trimmed, no colour.
        SearchForm written = form;
        written.texts[QStringLiteral("Keyword")] = QStringLiteral("goblin king");
        written.ticks[QStringLiteral("White")] = 0;
        EXPECT_EQ(BuildSearch(again).where.toStdString(), BuildSearch(written).where.toStdString());
        EXPECT_EQ(BuildSearch(again).binds, BuildSearch(written).binds);
    }
}

TEST(SearchFile, EntriesThatWouldReachSqlAreRefusedOrBound)
{
    DeckDb d(kSearchCards);
    // Row count, sum of the ids and the titles in one string, so a row added, deleted or renamed
    // would change it.
    const auto tableState = [&d] {
        return d.scalar(QStringLiteral("SELECT count(*) || '/' || total(CardID) || '/' || group_concat(CardTitle) FROM tblCards"));
    };
    const QString before = tableState();
    // Three lines for controls that do not take such text: two sign boxes and a colour's number.
    // The last ends in a line break, so that more lines can be put after it.
    const QByteArray refusedLines("-PowerS:= 1) OR (1=1\r\n-WhiteV:1 OR 1=1\r\n-ClassicS:>= 0 OR 1=1\r\n");

    // The keyword is matched literally; the unknown set is an item with id 0, which matches
    // nothing.
    QStringList refused;
    const SearchForm hostile = Loaded(FixtureForm(d),
                                      refusedLines + "-Keyword:x' OR '1'='1\r\n-CardSets-\r\n1) OR (1=1\r\n-\r\n-END-\r\n",
                                      &refused);
    EXPECT_EQ(refused.size(), 3) << refused.join(u'\n').toStdString();
    SearchForm plain = FixtureForm(d);
    plain.texts[QStringLiteral("Keyword")] = QStringLiteral("x' OR '1'='1");
    // Builds by hand what reading is expected to do with the unknown name: an item with id 0 is
    // added and selected. Equal conditions then show that the set's text stayed out of the SQL.
    const int unknown = plain.lists[QStringLiteral("CardSets")].add(QStringLiteral("1) OR (1=1"), 0);
    plain.lists[QStringLiteral("CardSets")].items[unknown].selected = true;
    EXPECT_EQ(BuildSearch(hostile).where, BuildSearch(plain).where);
    EXPECT_EQ(BuildSearch(hostile).binds, BuildSearch(plain).binds);
    // Had the 1=1 of the set's name been run as SQL, it could have brought cards back in.
    EXPECT_EQ(Ids(d, hostile), QStringList());

    // Beside a keyword that finds cards the refused lines change nothing.
    const SearchForm withGoblins = Loaded(FixtureForm(d), refusedLines + "-Keyword:goblin\r\n-END-\r\n", &refused);
    // Three and not six, since Loaded overwrites the list left by the first reading.
    EXPECT_EQ(refused.size(), 3);
    SearchForm goblins = FixtureForm(d);
    goblins.texts[QStringLiteral("Keyword")] = QStringLiteral("goblin");
    EXPECT_EQ(Ids(d, withGoblins), Ids(d, goblins));
    // The ids stand in the statement's title order, not in number order.
    EXPECT_EQ(Ids(d, withGoblins), (QStringList{QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("2")}));
    EXPECT_EQ(tableState(), before);
}

// ConvertedV and PowerV take free text, WhiteV whole numbers and Rarity just what its box offers.
// A tick of 2 is taken and 3 is not, colour buttons are not set from a file, and a list needs its
// own block, so -CardSets:Alpha is refused. An unknown tag with a value is skipped silently, but
// an unknown block is reported.
TEST(SearchFile, WhatEachKindOfControlTakes)
{
    struct Case {
        const char* line;
        bool refused;
    };
    const Case cases[] = {
        {"-WhiteV:12", false},       {"-WhiteV:1.5", true},        {"-WhiteV:twelve", true},
        {"-ConvertedV:any text", false}, {"-PowerV:1) OR (1=1", false}, {"-Rarity:Legendary", true},
        {"-Ownership:Owned", false}, {"-Name:3", true},            {"-Text:2", false},
        {"-White:1", true},          {"-CardSets:Alpha", true},    {"-Nothing:1", false},
        {"-Unknown-", true},
    };
    for (const Case& c : cases) {
        // A new form for each line keeps the cases apart, and the line is followed by nothing but
        // the end mark, so one refusal at most can come from it.
        SearchForm form = NewSearchForm();
        const QStringList refused = TvsFile::read(QByteArray(c.line) + "\r\n-END-\r\n", form);
        EXPECT_EQ(refused.size(), c.refused ? 1 : 0) << c.line;
    }
    // Lines after the end are not read.
    SearchForm form = NewSearchForm();
    EXPECT_TRUE(TvsFile::read("-END-\r\n-Keyword:late\r\n", form).isEmpty());
    EXPECT_EQ(form.text(QStringLiteral("Keyword")), QString());
}

} // namespace
