// The pure helpers of the script functions: argument lists, IF parts and their truth test,
// COUNT's title patterns and the card-value lookup.
#include "dealer/script/CardValue.h"
#include "dealer/script/ScriptText.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace tavik::dealer::script;

namespace {

// Splitting trims nothing, so a blank after a comma becomes part of the next argument. An empty
// list gives one empty part, not zero parts.
TEST(ScriptText, ArgumentPartsKeepTheirBlanks)
{
    EXPECT_EQ(argumentParts(QStringLiteral("WELCOME, PLAYER")),
              (QStringList{QStringLiteral("WELCOME"), QStringLiteral(" PLAYER")}));
    EXPECT_EQ(argumentParts(QString()), QStringList{QString()});
}

TEST(ScriptText, ConditionalParts)
{
    // Only commas outside brackets separate, and the parts are trimmed, unlike plain arguments.
    // There are always three: missing ones are empty and a fourth is dropped. An unclosed "("
    // keeps the commas after it inside the first part, while a stray ")" does not stop later
    // commas from splitting.
    const struct {
        const char* text;
        const char* parts[3];
    } cases[] = {
        {"X, SETSTATE(A), SETSTATE(B)", {"X", "SETSTATE(A)", "SETSTATE(B)"}},
        {"IIF(A,B,C) , F(1,2) ,x", {"IIF(A,B,C)", "F(1,2)", "x"}},
        {"c,,SETSTATE(B)", {"c", "", "SETSTATE(B)"}},
        {"a,b,c,d", {"a", "b", "c"}},
        {"a", {"a", "", ""}},
        {"F(a,b", {"F(a,b", "", ""}},
        {"a),b,c", {"a)", "b", "c"}},
        {"", {"", "", ""}},
    };
    for (const auto& c : cases) {
        const auto parts = conditionalParts(QString::fromLatin1(c.text));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(parts[std::size_t(i)].toStdString(), c.parts[i]) << c.text << " part " << i;
    }
}

TEST(ScriptText, CountsAsTrue)
{
    // A value that is empty counts as false, but a text of length zero counts as true. Text is
    // trimmed and compared without case, so " FALSE " is false; numeric text follows its number,
    // and other words such as X are true.
    const struct {
        Value value;
        bool truth;
    } cases[] = {
        {Value(), false},
        {Value::boolean(true), true},
        {Value::boolean(false), false},
        {Value::int16(0), false},
        {Value::int32(-3), true},
        {Value::number(0.5), true},
        {Value::number(0), false},
        {Value::text(QStringLiteral("true")), true},
        {Value::text(QStringLiteral(" FALSE ")), false},
        {Value::text(QStringLiteral("0")), false},
        {Value::text(QStringLiteral("2")), true},
        {Value::text(QStringLiteral("X")), true},
        {Value::text(QString()), true},
        {Value::done(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countsAsTrue(c.value), c.truth) << c.value.textForm().toStdString();
}

TEST(ScriptText, TitlePatterns)
{
    const QString titles[] = {QStringLiteral("Elf Lord"), QStringLiteral("Alf Lord"), QStringLiteral("11 Goblin")};
    // A pattern has to cover the whole title, so "Elf" alone does not match "Elf Lord", and case
    // is ignored. Both % and * stand for a run of characters, ? for one and # for a digit. A "["
    // that is never closed matches none of the titles.
    const struct {
        const char* pattern;
        bool matches[3];
    } cases[] = {
        {"Elf%", {true, false, false}},
        {"*lord", {true, true, false}},
        {"?lf Lord", {true, true, false}},
        {"#1 Goblin", {false, false, true}},
        {"[EG]lf Lord", {true, false, false}},
        {"[!E]lf Lord", {false, true, false}},
        {"[a-e]LF*", {true, true, false}},
        {"%", {true, true, true}},
        {"Elf", {false, false, false}},
        {"[Elf Lord", {false, false, false}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(matchesTitlePattern(titles[i], QString::fromLatin1(c.pattern)), c.matches[i])
                << c.pattern << " / " << titles[i].toStdString();
    }
    // A long pattern of runs stays quick.
    EXPECT_FALSE(matchesTitlePattern(QString(2000, u'a'), QString(1000, u'%') + u'b'));
}

// Supplies cardValue with its two callbacks, a lookup in entries and a script runner with fixed
// answers, and records which scripts were run and how their entry was found.
struct CardValueTable {
    CardValueTable(QHash<QString, QString> e, int m)
        : entries(std::move(e))
        , maxLen(m)
    {
    }
    QHash<QString, QString> entries;
    int maxLen = 0;
    QStringList scripts; // "script exact|pattern"

    double value(const QString& title)
    {
        // The lookup hands out a pointer into the hash, or null for a missing key, so entries must
        // not change while cardValue runs.
        return cardValue(
            title, [this](const QString& key) { return entries.contains(key) ? &*entries.constFind(key) : nullptr; },
            maxLen,
            [this](const QString& script, bool exact) {
                scripts.append(script + (exact ? QStringLiteral(" exact") : QStringLiteral(" pattern")));
                // The two answers test how results are read: "3x" counts as its leading number 3,
                // and a boolean true counts as 0.
                return script == u"TRUE" ? Value::boolean(true) : Value::text(QStringLiteral("3x"));
            });
    }
};

TEST(ScriptText, CardValues)
{
    CardValueTable both{{{QStringLiteral("Elf%"), QStringLiteral("2")}, {QStringLiteral("%Lord"), QStringLiteral("5")}}, 4};
    EXPECT_EQ(both.value(QStringLiteral("Elf Lord")), 2); // the prefix of length 3 comes first

    // "Lord" starts at offset 4 in "Elf Lord", which a length of 4 no longer reaches; in the title
    // "Lord" it starts at offset 0 and is found.
    CardValueTable suffix{{{QStringLiteral("%Lord"), QStringLiteral("5")}}, 4};
    EXPECT_EQ(suffix.value(QStringLiteral("Elf Lord")), 0); // the suffix starts beyond MAXLEN
    EXPECT_EQ(suffix.value(QStringLiteral("Lord")), 5);

    // The middle piece "f L" is three characters long and starts at offset 2, so a length of 3
    // just covers it.
    CardValueTable infix{{{QStringLiteral("%f L%"), QStringLiteral("1")}}, 3};
    EXPECT_EQ(infix.value(QStringLiteral("Elf Lord")), 1);

    // Exact entries win, even without MAXLEN; scripts are read as their leading number and say
    // for which seat they run.
    CardValueTable scripts{{{QStringLiteral("Elf Lord"), QStringLiteral("N(3)")},
                            {QStringLiteral("Gob%"), QStringLiteral("TRUE")}},
                           3};
    EXPECT_EQ(scripts.value(QStringLiteral("Elf Lord")), 3);
    EXPECT_EQ(scripts.value(QStringLiteral("Goblin")), 0);
    // The flag tells the full-title entry from the one found through "Gob%", and each script ran
    // once.
    EXPECT_EQ(scripts.scripts, (QStringList{QStringLiteral("N(3) exact"), QStringLiteral("TRUE pattern")}));

    // 1 + 1.5 = 2.5 lies halfway between two whole numbers and goes to the even one, 2.
    EXPECT_EQ(addCardValue(1, 1.5), 2);
    EXPECT_EQ(addCardValue(2, 0.5), 2); // rounded half to even after each addition
    // The sum stops at the largest 32-bit value instead of wrapping to a negative one.
    EXPECT_EQ(addCardValue(2147483647, 1), 2147483647);
}

} // namespace
