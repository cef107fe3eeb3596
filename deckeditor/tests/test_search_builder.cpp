// The card search's condition: the edge cases on the text and values built, and a table of
// forms whose cards on a fixture database equal those of hand-written SQL run by the sqlite3
// program on the same file.
#include "deckeditor/search/SearchBuilder.h"
#include "deckeditor/search/CardSearch.h"
#include "deckeditor/tests/DeckDbFixture.h"
#include "deckeditor/tests/SearchFixture.h"
#include "foundation/db/QueryTemplates.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

using namespace tavik::deckeditor::search;
using tavik::deckeditor::testing::DeckDb;
using tavik::deckeditor::testing::kSearchCards;

namespace {

// A combo box's item chosen by its text, as the window or a search file chooses it.
void Choose(SearchForm& form, const QString& tag, const QString& text)
{
    // ChooseComboText gives a negative index when the box does not take the text. ASSERT_GE needs
    // a function returning void and leaves just this helper, so after a failure the calling test
    // goes on with its form. The tag must be that of a known control, because the result of
    // ControlOfTag is dereferenced before the assertion is evaluated.
    ASSERT_GE(ChooseComboText(form.combos[tag], *ControlOfTag(tag), text), 0) << tag.toStdString();
}

// Sets a comparison through its two boxes, whose tags are the stem with S for the sign and V for
// the value: the stem Red with >= and 2 fills RedS and RedV. A case that needs one box alone calls
// Choose.
void Pair(SearchForm& form, const QString& stem, const QString& sign, const QString& value)
{
    Choose(form, stem + u'S', sign);
    Choose(form, stem + u'V', value);
}

// Marks one more list item and leaves earlier selections standing, so several calls build up a
// multiple selection. The item must have been added or loaded before, since a name not found ends
// the helper here.
void Select(SearchForm& form, const QString& tag, const QString& name)
{
    const int at = form.lists[tag].find(name);
    ASSERT_GE(at, 0) << name.toStdString();
    form.lists[tag].items[at].selected = true;
}

// Keywords with the given field boxes ticked (none other).
SearchForm Keywords(const QString& text, const QStringList& fields = {QStringLiteral("Name")})
{
    SearchForm form = NewSearchForm();
    form.texts[QStringLiteral("Keyword")] = text;
    // A new form has Name ticked already, so it is cleared before the wanted fields are set;
    // otherwise a case for Creature and Oracle would get a title condition as well.
    form.ticks[QStringLiteral("Name")] = 0;
    for (const QString& f : fields)
        form.ticks[f] = 1;
    return form;
}

// One title condition, put into the expected texts through %1. A single arg call fills every %1,
// which is why three groups need kTitle just once.
const QString kTitle = QStringLiteral("tblCards.CardTitle LIKE ?");

// A value bound as text.
QVariant S(const char* text)
{
    // Makes a QVariant that holds a QString; by that type the bind check below tells S("2") from a
    // plain 2.
    return QString::fromUtf8(text);
}

TEST(SearchBuilder, EdgeCasesOfTextAndValues)
{
    // Red >= 2 with nothing else set. Two cases share it, so that the converted cost is the sole
    // difference between them.
    const auto red = [] {
        SearchForm f = NewSearchForm();
        Pair(f, QStringLiteral("Red"), QStringLiteral(">="), QStringLiteral("2"));
        return f;
    };
    // One form with the exact condition and values expected of it. binds holds one entry for each
    // ? in where, in the same order, and an empty where means that not even the word WHERE is
    // produced.
    struct Case {
        const char* what;
        SearchForm form;
        QString where;
        QVariantList binds;
    };
    // Keywords are split at single spaces, and each word becomes one bracketed group with its
    // pattern between two percent signs. The mark in front decides how the fields inside a group
    // are joined, while a single '/' turns the joints between all groups into OR: a /b c gives a
    // OR b OR c, not just a OR b. The word any is replaced before the outer signs go on, so Canyon
    // becomes C%on and then %C%on%, and MANY becomes M% and then %M%%.
    const Case cases[] = {
        {"two plain keywords, title only", Keywords(QStringLiteral("goblin king")),
         QStringLiteral("WHERE (%1) AND (%1)").arg(kTitle), {S("%goblin%"), S("%king%")}},
        {"a negated keyword over title and rules text",
         Keywords(QStringLiteral("-goblin"), {QStringLiteral("Name"), QStringLiteral("Text")}),
         QStringLiteral("WHERE (tblCards.CardTitle NOT LIKE ? AND tblCards.RulesText NOT LIKE ?)"),
         {S("%goblin%"), S("%goblin%")}},
        {"a plus keyword joins its fields with AND",
         Keywords(QStringLiteral("+goblin"), {QStringLiteral("Name"), QStringLiteral("Text")}),
         QStringLiteral("WHERE (tblCards.CardTitle LIKE ? AND tblCards.RulesText LIKE ?)"),
         {S("%goblin%"), S("%goblin%")}},
        {"an unmarked keyword joins its fields with OR, the creature class by sub-select",
         Keywords(QStringLiteral("elf"), {QStringLiteral("Creature"), QStringLiteral("Oracle")}),
         QStringLiteral("WHERE (tblCards.CreatureClassID IN (SELECT CreatureClassID FROM tlkpCreatureClasses WHERE "
                        "CreatureClassName LIKE ?) OR tblCards.OracleText LIKE ?)"),
         {S("%elf%"), S("%elf%")}},
        {"the second of three keywords carries '/'", Keywords(QStringLiteral("a /b c")),
         QStringLiteral("WHERE (%1) OR (%1) OR (%1)").arg(kTitle), {S("%a%"), S("%b%"), S("%c%")}},
        {"a lone '-' joins the next word", Keywords(QStringLiteral("- goblin"), {QStringLiteral("Name")}),
         QStringLiteral("WHERE (tblCards.CardTitle NOT LIKE ?)"), {S("%goblin%")}},
        {"a lone '+' at the end is dropped", Keywords(QStringLiteral("goblin +")), QStringLiteral("WHERE (%1)").arg(kTitle),
         {S("%goblin%")}},
        {"two spaces make an empty word", Keywords(QStringLiteral("a  b")),
         QStringLiteral("WHERE (%1) AND (%1) AND (%1)").arg(kTitle), {S("%a%"), S("%%"), S("%b%")}},
        {"'any' in any case becomes '%'", Keywords(QStringLiteral("Canyon MANY")),
         QStringLiteral("WHERE (%1) AND (%1)").arg(kTitle), {S("%C%on%"), S("%M%%")}},
        {"a quote stays in the bound pattern", Keywords(QStringLiteral("x'y")), QStringLiteral("WHERE (%1)").arg(kTitle),
         {S("%x'y%")}},
        {"a red value without converted cost", red(),
         QStringLiteral("WHERE tblCards.CastCostWhite < 1 AND tblCards.CastCostBlue < 1 AND tblCards.CastCostGreen < 1 "
                        "AND tblCards.CastCostRed >= ? AND tblCards.CastCostBlack < 1 AND tblCards.CastCostGray < '1'"),
         {2}},
        {"a red value with the converted cost set", [&] {
             // With a converted cost set, the < 1 conditions on the other costs vanish and red is
             // compared alone. The total stands first although it is set last, so the condition
             // follows the builder's order and not that of the calls. The values have to follow it
             // too, hence 3 before 2.
             SearchForm f = red();
             Pair(f, QStringLiteral("Converted"), QStringLiteral("<="), QStringLiteral("3"));
             return f;
         }(),
         QStringLiteral("WHERE tblCards.CastCostTotal <= ? AND tblCards.CastCostRed >= ?"), {3, 2}},
        {"colorless compares the generic cost as a number", [] {
             // The converted cost is set here as well to keep the < 1 conditions away, which
             // leaves the generic cost to be seen by itself. That cost can hold text such as X, so
             // a numeric test stands before VAL.
             SearchForm f = NewSearchForm();
             Pair(f, QStringLiteral("Colorless"), QStringLiteral("="), QStringLiteral("4"));
             Pair(f, QStringLiteral("Converted"), QStringLiteral("="), QStringLiteral("4"));
             return f;
         }(),
         QStringLiteral("WHERE tblCards.CastCostTotal = ? AND ISNUMERIC(tblCards.CastCostGray) AND "
                        "VAL(tblCards.CastCostGray) = ?"),
         {4, 4}},
        {"a converted 'X' and a power '*' take the instr branch", [] {
             // X and * are not numbers, so they are looked for inside the cost or power text and
             // bound as text. The sign plays no part: > beside X has no effect, and PowerV works
             // with no sign chosen.
             SearchForm f = NewSearchForm();
             Pair(f, QStringLiteral("Converted"), QStringLiteral(">"), QStringLiteral("X"));
             Choose(f, QStringLiteral("PowerV"), QStringLiteral("*"));
             return f;
         }(),
         QStringLiteral("WHERE instr(tblCards.CastCostGray, ?) AND instr(tblCards.Power, ?)"), {S("X"), S("*")}},
        {"a value without a sign compares nothing", [] {
             // The counterpart of the * above: a numeric value or a legality needs its sign, and
             // without one the form yields no condition at all.
             SearchForm f = NewSearchForm();
             Choose(f, QStringLiteral("ToughnessV"), QStringLiteral("3"));
             Choose(f, QStringLiteral("ClassicV"), QStringLiteral("Legal"));
             return f;
         }(),
         QString(), {}},
        {"legality, power, ownership and rarity", [] {
             // A legality is bound as its number, 4 for Banned, the power as the number 3 and the
             // rarity as text matched by name. Ownership adds a sub-select without a value, so
             // four settings give three binds.
             SearchForm f = NewSearchForm();
             Pair(f, QStringLiteral("Block"), QStringLiteral("<>"), QStringLiteral("Banned"));
             Pair(f, QStringLiteral("Power"), QStringLiteral(">="), QStringLiteral("3"));
             Choose(f, QStringLiteral("Ownership"), QStringLiteral("Not Owned"));
             Choose(f, QStringLiteral("Rarity"), QStringLiteral("Rare"));
             return f;
         }(),
         QStringLiteral("WHERE tblCards.TournType1_5ID <> ? AND ISNUMERIC(tblCards.Power) AND VAL(tblCards.Power) >= ? "
                        "AND tblCards.CardID NOT IN (SELECT CardID FROM tblMyCards) AND tblCards.RarityCode IN "
                        "(SELECT RarityCode FROM tlkpRarities WHERE RarityName LIKE ?)"),
         {4, 3, S("Rare")}},
        {"colour buttons and lists", [] {
             // Ticked colours are alternatives written as fixed letters, with nothing bound. Beta
             // is added and selected before alpha, yet alpha's id 1 is bound before Beta's 2: the
             // order of adding and selecting does not show in the condition. Select looks up each
             // position after both items are in, so it does not depend on where add put them.
             SearchForm f = NewSearchForm();
             f.ticks[QStringLiteral("Green")] = 1;
             f.ticks[QStringLiteral("Multi")] = 1;
             f.lists[QStringLiteral("CardSets")].add(QStringLiteral("Beta"), 2);
             f.lists[QStringLiteral("CardSets")].add(QStringLiteral("alpha"), 1);
             Select(f, QStringLiteral("CardSets"), QStringLiteral("Beta"));
             Select(f, QStringLiteral("CardSets"), QStringLiteral("alpha"));
             return f;
         }(),
         QStringLiteral("WHERE (tblCards.ColorCode LIKE 'G' OR tblCards.ColorCode LIKE 'Z') AND "
                        "(tblCards.CardSetID = ? OR tblCards.CardSetID = ?)"),
         {1, 2}},
        {"a form with nothing set", NewSearchForm(), QString(), {}},
    };
    for (const Case& c : cases) {
        const SearchQuery q = BuildSearch(c.form);
        EXPECT_EQ(q.where, c.where) << c.what;
        // Fatal, because the loop below reads both lists by the same index. It ends the whole
        // test, where a wrong condition text is just reported and the next case still runs.
        ASSERT_EQ(q.binds.size(), c.binds.size()) << c.what;
        for (qsizetype i = 0; i < q.binds.size(); ++i) {
            // Compared as text, so that an int written in the table equals a wider integer from
            // the builder. Text alone would also let the string 2 pass for the number 2, which the
            // type check after it catches.
            EXPECT_EQ(q.binds.at(i).toString(), c.binds.at(i).toString()) << c.what;
            // Numbers are bound as numbers, patterns and texts as text.
            EXPECT_EQ(q.binds.at(i).typeId() == QMetaType::QString, c.binds.at(i).typeId() == QMetaType::QString) << c.what;
        }
    }
}

// The condition carries its own WHERE, so SearchSql just sets it between the base statement and
// the order. ListAllSql ends in the same order, which keeps cards in the same sequence whether
// searched or listed. The log line appends the values, since the statement itself shows nothing
// but ? in their place.
TEST(SearchBuilder, StatementAndLogLine)
{
    const SearchQuery q = BuildSearch(Keywords(QStringLiteral("king")));
    const QString sql = SearchSql(QStringLiteral("SELECT x FROM tblCards"), q);
    EXPECT_EQ(sql, QStringLiteral("SELECT x FROM tblCards WHERE (tblCards.CardTitle LIKE ?) ORDER BY tblCards.CardTitle, "
                                  "tblCards.CardSetID, tblCards.CardVersion"));
    EXPECT_EQ(ListAllSql(QStringLiteral("SELECT x FROM tblCards")),
              QStringLiteral("SELECT x FROM tblCards ORDER BY tblCards.CardTitle, tblCards.CardSetID, tblCards.CardVersion"));
    EXPECT_EQ(SearchLogLine(sql, q.binds), sql + QStringLiteral(" -- values: '%king%'"));
}

// The CardIDs of the card grid's statement for the form, in the grid's order.
QStringList OurIds(const DeckDb& d, const SearchForm& form)
{
    const SearchQuery q = BuildSearch(form);
    QSqlQuery query(d.db());
    // EXPECT is used in this helper because ASSERT cannot stand in a function that returns a
    // value. A statement that fails yields no rows, so the caller's count of expected cards fails
    // too.
    EXPECT_TRUE(query.prepare(SearchSql(tavik::foundation::db::QueryTemplates::Raw().AllCardsQuery, q)))
        << query.lastError().text().toStdString();
    // Values are bound by position, the first to the first ?, so they must come from the same
    // SearchQuery as the condition.
    for (const QVariant& v : q.binds)
        query.addBindValue(v);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    QStringList ids;
    // Column 0 of the statement has to be the card's id; the comparison with SqliteIds rests on
    // that.
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}

// The CardIDs the sqlite3 program finds with a hand-written condition.
QStringList SqliteIds(const DeckDb& d, const QString& where)
{
    // A second opinion from a separate process that opens the database file itself, so the
    // fixture's rows must be stored there and a sqlite3 program must be found on the search path.
    QProcess p;
    // The arguments go as a list without a shell, so quotes, % and * in the condition need no
    // escaping. The order is the one SearchSql uses, which lets the two lists be compared position
    // by position.
    p.start(QStringLiteral("sqlite3"), {d.path(), QStringLiteral("SELECT CardID FROM tblCards WHERE ") + where
                                                      + QStringLiteral(" ORDER BY CardTitle, CardSetID, CardVersion")});
    // False when the program could not be started or ran longer than ten seconds.
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The output has one id per line; the empty piece after the last line break is dropped.
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(SearchBuilder, FormsFindTheCardsOfHandWrittenSql)
{
    DeckDb d(kSearchCards);
    SearchForm base = NewSearchForm();
    // Select finds the names of sets, spell types and creature classes just because they are
    // loaded here, with the ids the fixture gives them.
    ASSERT_TRUE(LoadSearchLists(d.db(), base));
    // Each row works on its own copy of base, so a setting of one row cannot leak into the next
    // and the lists are read from the database once.
    const auto form = [&base](const std::function<void(SearchForm&)>& set) {
        SearchForm f = base;
        set(f);
        return f;
    };
    const auto keywords = [&form](const QString& text, const QStringList& fields) {
        return form([&](SearchForm& f) {
            f.texts[QStringLiteral("Keyword")] = text;
            f.ticks[QStringLiteral("Name")] = 0;
            for (const QString& field : fields)
                f.ticks[field] = 1;
        });
    };
    const QStringList nameText{QStringLiteral("Name"), QStringLiteral("Text")};
    // A number as the old engine's numeric test and value read it, for whole numbers.
    const auto number = [](const char* column) {
        // Leaves its first bracket open, for the caller to add a comparison and close it:
        // number("Power") with " >= 3)" ends in CAST(Power AS INTEGER) >= 3). The two tests in
        // front are needed because SQLite casts *, N/A and the empty string to 0, which would
        // satisfy < 2. GLOB drops values holding a character other than a digit; the empty string
        // has none, so <> '' drops it.
        return QStringLiteral("(%1 <> '' AND %1 NOT GLOB '*[^0-9]*' AND CAST(%1 AS INTEGER)").arg(QLatin1String(column));
    };
    // The form goes to the builder and sql to the sqlite3 program. Neither is derived from the
    // other, so an error in one shows as a difference.
    struct Row {
        const char* what;
        SearchForm form;
        QString sql;
        int expected; // cards found, so that no row passes by finding nothing on both sides
    };
    const Row rows[] = {
        {"two title words", keywords(QStringLiteral("goblin king"), {QStringLiteral("Name")}),
         QStringLiteral("CardTitle LIKE '%goblin%' AND CardTitle LIKE '%king%'"), 2},
        {"+ over title and text", keywords(QStringLiteral("+goblin"), nameText),
         QStringLiteral("CardTitle LIKE '%goblin%' AND RulesText LIKE '%goblin%'"), 2},
        {"- over title and text", keywords(QStringLiteral("goblin -king"), nameText),
         QStringLiteral("(CardTitle LIKE '%goblin%' OR RulesText LIKE '%goblin%') AND (CardTitle NOT LIKE '%king%' AND "
                        "RulesText NOT LIKE '%king%')"),
         1},
        {"/ makes the groups alternatives", keywords(QStringLiteral("archer /wall"), {QStringLiteral("Name")}),
         QStringLiteral("CardTitle LIKE '%archer%' OR CardTitle LIKE '%wall%'"), 3},
        {"flavour text", keywords(QStringLiteral("night"), {QStringLiteral("Flavor")}),
         QStringLiteral("FlavorText LIKE '%night%'"), 1},
        {"creature class", keywords(QStringLiteral("gob"), {QStringLiteral("Creature")}),
         QStringLiteral("CreatureClassID IN (SELECT CreatureClassID FROM tlkpCreatureClasses WHERE CreatureClassName LIKE "
                        "'%gob%')"),
         3},
        {"oracle text", keywords(QStringLiteral("target"), {QStringLiteral("Oracle")}),
         QStringLiteral("OracleText LIKE '%target%'"), 1},
        {"a keyword holding 'any'", keywords(QStringLiteral("canyon"), {QStringLiteral("Name")}),
         QStringLiteral("CardTitle LIKE '%c%on%'"), 1},
        {"legality pairs", form([](SearchForm& f) {
             // The legality names stand for ordered numbers, so >= works on them: Legal is 2 and
             // Banned 4, and >= Legal takes in both.
             Pair(f, QStringLiteral("Classic"), QStringLiteral("="), QStringLiteral("Legal"));
             Pair(f, QStringLiteral("Standard"), QStringLiteral("<>"), QStringLiteral("Banned"));
             Pair(f, QStringLiteral("Extended"), QStringLiteral(">="), QStringLiteral("Legal"));
         }),
         QStringLiteral("TournTypeIID = 2 AND TournTypeIIID <> 4 AND TournTypeExtendedID >= 2"), 8},
        {"colour buttons", form([](SearchForm& f) {
             f.ticks[QStringLiteral("Red")] = 1;
             f.ticks[QStringLiteral("Land")] = 1;
         }),
         QStringLiteral("ColorCode IN ('R', 'L')"), 6},
        {"mana without converted cost", form([](SearchForm& f) {
             // The hand-written = 0 equals the builder's < 1 for whole costs that are not
             // negative. The generic cost is compared with '1' in text order, which an empty cost
             // or 0 passes and 4 or X does not, so red cards with a generic part are left out.
             Pair(f, QStringLiteral("Red"), QStringLiteral(">="), QStringLiteral("1"));
         }),
         QStringLiteral("CastCostRed >= 1 AND CastCostWhite = 0 AND CastCostBlue = 0 AND CastCostGreen = 0 AND "
                        "CastCostBlack = 0 AND CastCostGray < '1'"),
         1},
        {"mana with converted cost", form([](SearchForm& f) {
             Pair(f, QStringLiteral("Red"), QStringLiteral(">="), QStringLiteral("1"));
             Pair(f, QStringLiteral("Converted"), QStringLiteral("<="), QStringLiteral("3"));
         }),
         QStringLiteral("CastCostTotal <= 3 AND CastCostRed >= 1"), 4},
        {"colorless mana", form([](SearchForm& f) {
             // Colorless alone still demands that the five colours be absent, written here as a
             // sum of 0. The generic cost gets its own comparison in place of the < '1' condition.
             Pair(f, QStringLiteral("Colorless"), QStringLiteral("="), QStringLiteral("4"));
         }),
         number("CastCostGray") + QStringLiteral(" = 4) AND CastCostWhite + CastCostBlue + CastCostGreen + CastCostRed + "
                                                 "CastCostBlack = 0"),
         1},
        {"converted X", form([](SearchForm& f) { Choose(f, QStringLiteral("ConvertedV"), QStringLiteral("X")); }),
         QStringLiteral("CastCostGray LIKE '%X%'"), 1},
        {"power *", form([](SearchForm& f) { Choose(f, QStringLiteral("PowerV"), QStringLiteral("*")); }),
         QStringLiteral("Power LIKE '%*%'"), 2},
        {"power >= 3", form([](SearchForm& f) {
             Pair(f, QStringLiteral("Power"), QStringLiteral(">="), QStringLiteral("3"));
         }),
         number("Power") + QStringLiteral(" >= 3)"), 1},
        {"toughness < 2", form([](SearchForm& f) {
             // With < the numeric tests matter most: a toughness of * or N/A would be cast to 0
             // and count as below 2.
             Pair(f, QStringLiteral("Toughness"), QStringLiteral("<"), QStringLiteral("2"));
         }),
         number("Toughness") + QStringLiteral(" < 2)"), 3},
        {"owned", form([](SearchForm& f) { Choose(f, QStringLiteral("Ownership"), QStringLiteral("Owned")); }),
         QStringLiteral("CardID IN (1, 5)"), 2},
        {"not owned", form([](SearchForm& f) { Choose(f, QStringLiteral("Ownership"), QStringLiteral("Not Owned")); }),
         QStringLiteral("CardID NOT IN (1, 5)"), 10},
        {"rarity", form([](SearchForm& f) { Choose(f, QStringLiteral("Rarity"), QStringLiteral("Uncommon")); }),
         QStringLiteral("RarityCode = 'U'"), 2},
        {"the three lists", form([](SearchForm& f) {
             // Names within one list are alternatives, while the lists restrict each other:
             // Creature or Artifact Creature, and Alpha or Gamma, and Wizard or Bat.
             Select(f, QStringLiteral("SpellTypes"), QStringLiteral("Creature"));
             Select(f, QStringLiteral("SpellTypes"), QStringLiteral("Artifact Creature"));
             Select(f, QStringLiteral("CardSets"), QStringLiteral("Alpha"));
             Select(f, QStringLiteral("CardSets"), QStringLiteral("Gamma"));
             Select(f, QStringLiteral("CreatureTypes"), QStringLiteral("Wizard"));
             Select(f, QStringLiteral("CreatureTypes"), QStringLiteral("Bat"));
         }),
         QStringLiteral("SpellTypeID IN (1, 4) AND CardSetID IN (1, 3) AND CreatureClassID IN (4, 5)"), 3},
    };
    for (const Row& r : rows) {
        const QStringList ours = OurIds(d, r.form);
        // Equality covers the order as well as the ids. A row that differs is reported under its
        // name and the rows after it still run.
        EXPECT_EQ(ours, SqliteIds(d, r.sql)) << r.what;
        EXPECT_EQ(ours.size(), r.expected) << r.what;
    }
}

} // namespace
