// Card records: hover decision and text, colour letters and names.
#include "foundation/cards/CardInfo.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/tests/PictureSeatTable.h"

#include <gtest/gtest.h>

using namespace tavik::foundation;
using tavik::foundation::testing::PictureSeatTable;

namespace {

// The hover text joins the words of title, type and class with this no-break space and also starts
// those lines with it. The oracle text keeps its ordinary spaces.
const QString NB(QChar(0x00A0));

// "N/A" for class and power counts as absent, so neither appears in the hover text. Cost,
// toughness, oracle text and the tournament fields are left as constructed, and a test sets just
// what it needs.
CardInfo Card(qint32 id, const QString& title, const QString& colour)
{
    CardInfo c;
    c.CardID = id;
    c.CardTitle = title;
    c.ColorCode = colour;
    c.SpellTypeName = QStringLiteral("Creature");
    c.CreatureClassName = QStringLiteral("N/A");
    c.Power = QStringLiteral("N/A");
    return c;
}

bool NoTokens(qint32)
{
    return false;
}

// The cache is built from the table, so the table has to be declared first.
struct CacheFixture : ::testing::Test {
    PictureSeatTable table;
    CardInfoCache cache{table};
};

} // namespace

// Follows one record through the rules together: the title is trimmed, the dash after the type
// gives way to a hyphen before the class, "@" becomes a comma, and the first parenthesised part
// goes while the blank before it stays. A lone line feed becomes CR LF, and the CR LF at the end
// is not doubled.
TEST_F(CacheFixture, HoverTextOfAFullRecord)
{
    CardInfo c = Card(7, QStringLiteral(" Kessa Ember Queen "), QStringLiteral("R"));
    c.SpellTypeName = QStringLiteral("Legendary Creature ") + QChar(0x2014);
    c.CreatureClassName = QStringLiteral("Human Knight");
    c.CastingCost = QStringLiteral("2RR");
    c.Power = QStringLiteral("3");
    c.Toughness = QStringLiteral("3");
    c.OracleText = QStringLiteral("First strike@ haste. (Dashing knight.)\nShe rides (fast).\r\n");
    cache.CacheCardInfo(c);
    const QString expected = NB + QStringLiteral("Kessa") + NB + QStringLiteral("Ember") + NB + QStringLiteral("Queen\r\n")
                             + NB + QStringLiteral("Legendary") + NB + QStringLiteral("Creature-Human") + NB
                             + QStringLiteral("Knight\r\n") + NB + QStringLiteral("2RR") + NB + NB + NB
                             + QStringLiteral("3/3\r\n\r\nFirst strike, haste. \r\nShe rides (fast).\r\n");
    const CardInfoPtr record = cache.GetCardInfo(7);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetToolTipText(cache), expected);
}

TEST_F(CacheFixture, HoverTextReadsTheCachedRecordOfItsIdAndIsKept)
{
    CardInfo cached = Card(8, QStringLiteral("Cached"), QStringLiteral("G"));
    cache.CacheCardInfo(cached);
    // Shares the id of the cached record but is not put in the cache itself. Its hover text still
    // shows the title "Cached", because the lookup goes by id.
    const CardInfo other = Card(8, QStringLiteral("Other"), QStringLiteral("G"));
    const QString text = other.GetToolTipText(cache);
    EXPECT_EQ(text, NB + QStringLiteral("Cached\r\n") + NB + QStringLiteral("Creature\r\n"));
    // Needed before the next step: the cache keeps the first record of an id, so "Later" would
    // otherwise be ignored.
    cache.clear();
    cache.CacheCardInfo(Card(8, QStringLiteral("Later"), QStringLiteral("G")));
    EXPECT_EQ(other.GetToolTipText(cache), text); // computed once per record
    // A copy computes afresh.
    const CardInfo copy = other;
    EXPECT_EQ(copy.GetToolTipText(cache), NB + QStringLiteral("Later\r\n") + NB + QStringLiteral("Creature\r\n"));
}

TEST_F(CacheFixture, NoBreakRunBeforePowerShrinksWithTheCost)
{
    // The run is 9 less two for each character of the cost, but at least 1. "2RR" gives 9 - 6 = 3,
    // "1RRG" gives 9 - 8 = 1, and "10RRG" would give -1 and stays at 1.
    const struct {
        const char* cost;
        int run;
    } cases[] = {{"", 9}, {"R", 7}, {"1R", 5}, {"2RR", 3}, {"1RRG", 1}, {"10RRG", 1}};
    qint32 id = 100;
    for (const auto& test : cases) {
        CardInfo c = Card(++id, QStringLiteral("T"), QStringLiteral("R"));
        c.CastingCost = QString::fromLatin1(test.cost);
        // The blanks around the power must be trimmed away, as the expected text ends in "2/1".
        c.Power = QStringLiteral(" 2 ");
        c.Toughness = QStringLiteral("1");
        // Without a cost the leading no-break space goes as well, so the line starts directly with
        // the run of nine.
        const QString costPart = c.CastingCost.isEmpty() ? QString() : NB + c.CastingCost;
        EXPECT_EQ(c.GetToolTipText(cache), NB + QStringLiteral("T\r\n") + NB + QStringLiteral("Creature\r\n") + costPart
                                               + QString(test.run, QChar(0x00A0)) + QStringLiteral("2/1"))
            << test.cost;
    }
}

TEST_F(CacheFixture, EmDashDroppedOnlyBeforeACreatureClass)
{
    CardInfo withClass = Card(1, QStringLiteral("A"), QStringLiteral("B"));
    // The blanks after the dash check that trailing space is removed before the dash is looked for
    // at the end.
    withClass.SpellTypeName = QStringLiteral("Creature ") + QChar(0x2014) + QStringLiteral("  ");
    withClass.CreatureClassName = QStringLiteral("Elf");
    EXPECT_TRUE(withClass.GetToolTipText(cache).contains(QStringLiteral("Creature-Elf\r\n")));

    // The text of withClass is already computed and kept by now. This works because a copy does
    // not take the kept text along; otherwise the class "Elf" would still show.
    CardInfo noClass = withClass;
    noClass.CreatureClassName = QStringLiteral("N/A");
    EXPECT_TRUE(noClass.GetToolTipText(cache).contains(QStringLiteral("Creature") + NB + QChar(0x2014) + u'\r'));
    // The C1 control of the same number is no dash.
    CardInfo control = withClass;
    // 151 is the em dash in Windows-1252, but as a Unicode number it is a control character. It
    // must stay in the text, with the hyphen added after it.
    control.SpellTypeName = QStringLiteral("Creature ") + QChar(151);
    EXPECT_TRUE(control.GetToolTipText(cache).contains(QChar(151) + QStringLiteral("-Elf")));
}

TEST_F(CacheFixture, OnlyTheFirstParenthesisedPartOfTheOracleGoes)
{
    CardInfo c = Card(2, QStringLiteral("A"), QStringLiteral("U"));
    // Removing "(first)" leaves the blanks on both sides, hence the two spaces in the expected
    // text. The second pair of parentheses stays.
    c.OracleText = QStringLiteral("Flying (first) and (second)@ ok");
    EXPECT_TRUE(c.GetToolTipText(cache).endsWith(QStringLiteral("\r\n\r\nFlying  and (second), ok\r\n")));
    CardInfo unclosed = Card(3, QStringLiteral("A"), QStringLiteral("U"));
    // Here the closing parenthesis stands before the opening one, so there is no part to cut and
    // the text must come through unchanged.
    unclosed.OracleText = QStringLiteral(") before (open");
    EXPECT_TRUE(unclosed.GetToolTipText(cache).endsWith(QStringLiteral(") before (open\r\n")));
}

TEST(CardInfoHover, ShowToolTipDecision)
{
    // The caller supplies the token check as a function of the card id. A token gets no hover
    // text, and neither does a record with an empty colour.
    const auto isToken = [](qint32 id) { return id == 99; };
    CardInfo spell = Card(1, QStringLiteral("Bolt"), QStringLiteral("R"));
    EXPECT_TRUE(spell.ShowToolTip(isToken));
    EXPECT_FALSE(Card(99, QStringLiteral("Token"), QStringLiteral("G")).ShowToolTip(isToken));
    EXPECT_FALSE(Card(1, QStringLiteral("No colour"), QString()).ShowToolTip(isToken));

    // A land is refused when its title contains the name of a basic land and at least one of the
    // classic, standard, extended or block fields is "Unlimited". "Snowy Forest" matches by
    // containing "Forest" and is refused for its block field alone; "Crystal Vein" has the field
    // values but no such name, so it is shown.
    const struct {
        const char* title;
        const char* classic;
        const char* standard;
        const char* extended;
        const char* block;
        const char* legacy;
        bool show;
    } lands[] = {
        {"Snowy Forest", "Legal", "Legal", "Legal", "Unlimited", "Legal", false},
        {"Forest", "Unlimited", "", "", "", "", false},
        {"Forest", "Legal", "Legal", "Legal", "Legal", "Unlimited", true}, // legacy does not count
        {"forest", "Unlimited", "", "", "", "", true},                     // exact case
        {"Crystal Vein", "Unlimited", "Unlimited", "", "", "", true},
        {"Island Grove", "Legal", "Unlimited", "", "", "", false},
    };
    for (const auto& test : lands) {
        CardInfo land = Card(5, QString::fromLatin1(test.title), QStringLiteral("L"));
        land.TournClassic = QString::fromLatin1(test.classic);
        land.TournStandard = QString::fromLatin1(test.standard);
        land.TournExtended = QString::fromLatin1(test.extended);
        land.TournBlock = QString::fromLatin1(test.block);
        land.TournLegacy = QString::fromLatin1(test.legacy);
        // The legacy value is printed along with the title because two rows are both called
        // "Forest" and differ in it.
        EXPECT_EQ(land.ShowToolTip(NoTokens), test.show) << test.title << " " << test.legacy;
    }
}

TEST(CardInfoHover, DecisionIsKeptWithTheRecord)
{
    CardInfo c = Card(1, QStringLiteral("Bolt"), QStringLiteral("R"));
    // The first answer, no because of the token check, is stored in the record. The second call
    // passes a check that would allow the card and still gets the stored answer, so a different
    // check has no effect on a record already asked.
    EXPECT_FALSE(c.ShowToolTip([](qint32) { return true; }));
    EXPECT_FALSE(c.ShowToolTip(NoTokens));
}

TEST(CardInfoColour, ColourCodeOfLands)
{
    // Here the whole title must match, unlike in the hover decision: "Snowy Forest" is not
    // "Forest" and gets "A", as other lands do. ColorName has no name for "A" and hands it back as
    // it is.
    const struct {
        const char* title;
        const char* code;
        const char* name;
    } cases[] = {
        {"Forest", "G", "Green"},   {"Mountain", "R", "Red"},  {"Island", "U", "Blue"}, {"Swamp", "B", "Black"},
        {"Plains", "W", "White"},   {"Crystal Vein", "A", "A"}, {"Snowy Forest", "A", "A"},
    };
    for (const auto& test : cases) {
        const CardInfo land = Card(1, QString::fromLatin1(test.title), QStringLiteral("L"));
        EXPECT_EQ(land.GetColorCode(), QString::fromLatin1(test.code)) << test.title;
        EXPECT_EQ(ColorName(land.GetColorCode()), QString::fromLatin1(test.name)) << test.title;
        EXPECT_EQ(land.ColorText(), QString::fromLatin1(test.name)) << test.title;
    }
    EXPECT_EQ(Card(1, QStringLiteral("Forest"), QStringLiteral("G")).GetColorCode(), QStringLiteral("G"));
}

TEST(CardInfoColour, ColorNameAndColorText)
{
    // Codes without a name come back unchanged, including the empty one and the lower-case "b",
    // since the comparison is case-sensitive.
    const struct {
        const char* code;
        const char* name;
    } names[] = {{"B", "Black"}, {"U", "Blue"},       {"G", "Green"},     {"R", "Red"}, {"W", "White"},
                 {"Z", "Multicolor"}, {"X", "Colorless"}, {"L", "L"}, {"", ""}, {"b", "b"}};
    for (const auto& test : names)
        EXPECT_EQ(ColorName(QString::fromLatin1(test.code)), QString::fromLatin1(test.name)) << test.code;

    // For "Z" the names come from the letters of the cost. Digits are skipped, a repeated letter
    // counts once ("XRR" gives Colorless/Red), and a cost without colour letters falls back to
    // "Multicolor". With another code the cost is ignored, so "R" with "1RG" stays "Red".
    const struct {
        const char* colour;
        const char* cost;
        const char* text;
    } texts[] = {
        {"Z", "1RG", "Red/Green"},
        {"Z", "XRR", "Colorless/Red"},
        {"Z", "", "Multicolor"},
        {"Z", "12", "Multicolor"},
        {"Z", "WUBRG", "White/Blue/Black/Red/Green"},
        {"R", "1RG", "Red"},
    };
    for (const auto& test : texts) {
        CardInfo c = Card(1, QStringLiteral("T"), QString::fromLatin1(test.colour));
        c.CastingCost = QString::fromLatin1(test.cost);
        EXPECT_EQ(c.ColorText(), QString::fromLatin1(test.text)) << test.cost;
    }
}

// The second record with id 4 must be dropped whole. Title and origin are both checked, so that a
// later record can neither replace the first nor change where it is said to come from.
TEST_F(CacheFixture, CacheKeepsTheFirstRecordAndItsOrigin)
{
    // Looking up id 0 in the empty cache gives a null pointer, so callers have to test the result
    // before using it.
    EXPECT_EQ(cache.GetCardInfo(0), nullptr);
    CardInfo first = Card(4, QStringLiteral("First"), QStringLiteral("G"));
    first.origin = CardOrigin::Peer;
    cache.CacheCardInfo(first);
    cache.CacheCardInfo(Card(4, QStringLiteral("Second"), QStringLiteral("R")));
    const CardInfoPtr kept = cache.GetCardInfo(4);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->CardTitle, QStringLiteral("First"));
    EXPECT_EQ(kept->origin, CardOrigin::Peer);
}

TEST(CardInfoOrder, CompareByColourPlaceThenTitleThenSet)
{
    struct Case {
        const char* why;
        CardInfo a;
        CardInfo b;
        int expected;
    };
    // All records get the same id, so the outcome rests on title, colour and set alone.
    const auto with = [](const QString& title, const QString& colour, const QString& set) {
        CardInfo c = Card(1, title, colour);
        c.CardSetName = set;
        return c;
    };
    const QString e;
    // Each row settles the order at one level, and the later levels count only when the earlier
    // ones are equal. Black comes before white, so "Zombie" precedes "Angel" despite the titles. A
    // colour without a place sorts before those that have one. In the title row "w" (119) is
    // greater than "W" (87), which gives 1.
    const Case cases[] = {
        {"colour place wins over the title", with("Zombie", "B", e), with("Angel", "W", e), -1},
        {"a colour not in the list comes first", with("Wolf", "L", e), with("Bat", "B", e), -1},
        {"the empty colour comes first", with("Wolf", e, e), with("Bat", "B", e), -1},
        {"same colour: titles by character code", with("wolf", "G", e), with("Wolf", "G", e), 1},
        {"same title: the set decides", with("Wolf", "G", "Alpha"), with("Wolf", "G", "Beta"), -1},
        {"all equal", with("Wolf", "G", "Beta"), with("Wolf", "G", "Beta"), 0},
        {"colourless after multicolour", with("Golem", "X", e), with("Golem", "Z", e), 1},
    };
    for (const Case& c : cases) {
        // The results are compared exactly, so Compare must return -1, 0 or 1 and not just the
        // right sign. Swapping the two records must negate the result, which a sort relies on.
        EXPECT_EQ(c.a.Compare(c.b), c.expected) << c.why;
        EXPECT_EQ(c.b.Compare(c.a), -c.expected) << c.why;
    }
}
