/*
 * Checks the text helpers, dictionary lookups and sort routine mostly through tables of inputs and
 * exact results. The escape tests feed the output of one function into its inverse, so both have
 * to change together. Other cases fix the behaviour on empty, malformed and oversized input, which
 * callers cannot learn from a return type. The sort tests compare order and content separately, so
 * a lost or duplicated item is noticed even when the result looks sorted.
 */
#include "foundation/Texts.h"
#include "foundation/text/Text.h"
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QVariantMap>

#include <algorithm>
#include <random>
#include <vector>

using namespace tavik::foundation;
using tavik::platform::Cp1252::toChar;

namespace {

// The text is joined from pieces because QString::fromLatin1 stops at the first NUL of a C string.
QString withNul(const char* a, const char* b)
{
    return QString::fromLatin1(a) + QChar(u'\0') + QString::fromLatin1(b);
}

} // namespace

TEST(EscapeField, ReplacesInOrderAndRoundTrips)
{
    struct Case { QString plain, escaped; };
    // The percent sign has to be replaced before the other characters. Otherwise the "%3B" made
    // from ";" would be escaped again to "%253B", which is the correct result only for a text that
    // already contained "%3B".
    const Case cases[] = {
        {QStringLiteral("a=b;c%d#e"), QStringLiteral("a%3Db%3Bc%25d%23e")},
        {QStringLiteral("%3B"), QStringLiteral("%253B")},
        {withNul("x", "y"), QStringLiteral("x%00y")},
        {QStringLiteral("%%;;##=="), QStringLiteral("%25%25%3B%3B%23%23%3D%3D")},
        {QStringLiteral("plain text: äöü € ok"), QStringLiteral("plain text: äöü € ok")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeField(c.plain), c.escaped) << c.plain.toStdString();
        EXPECT_EQ(UnescapeField(c.escaped), c.plain) << c.escaped.toStdString();
    }
}

TEST(UnescapeField, MalformedEscapes)
{
    struct Case { QString in, out; };
    const QChar nul(u'\0');
    // An escape uses up to two characters after the "%" and takes the value of the leading hex
    // digits, or 0 if there are none. "%4z" therefore becomes character 4 and the "z" is lost,
    // "%A" at the end becomes a line feed, and a lone "%" becomes NUL. Nothing is reported as an
    // error.
    const Case cases[] = {
        {QStringLiteral("%41%42"), QStringLiteral("AB")},
        {QStringLiteral("%zz"), QString(nul)},
        {QStringLiteral("abc%"), QStringLiteral("abc") + nul},
        {QStringLiteral("%A"), QStringLiteral("\n")},
        {QStringLiteral("x%4zy"), QStringLiteral("x") + QChar(4) + QStringLiteral("y")},
        {QStringLiteral("%z4"), QString(nul)},
        {QStringLiteral("%2541"), QStringLiteral("%41")},  // a decoded "%" is not decoded again
        {QStringLiteral("%25%"), QStringLiteral("%") + nul},
        {QStringLiteral("%3b%3B"), QStringLiteral(";;")},
        {QStringLiteral("%80"), QStringLiteral("€")},      // Windows-1252, not Latin-1
        {QStringLiteral("%9f%ff"), QStringLiteral("Ÿÿ")},
        {QStringLiteral("%%41"), QChar(0) + QStringLiteral("1")}, // "%4" after the first "%" is not hex
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnescapeField(c.in), c.out) << c.in.toStdString();
}

TEST(EscapeField, AllCp1252CharactersSurvive)
{
    QString all;
    for (int b = 0; b < 256; ++b) {
        const QChar ch = toChar(static_cast<unsigned char>(b));
        all.append(ch);
        // The brackets put the character in the middle of a text, so a helper that trims or stops
        // at the ends would be noticed.
        const QString one = QStringLiteral("<") + ch + QStringLiteral(">");
        EXPECT_EQ(UnescapeField(EscapeField(one)), one) << b;
        // Every code written as an escape, in both cases, decodes to its Windows-1252 character.
        const QString hex = QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
        EXPECT_EQ(UnescapeField(QLatin1Char('%') + hex), QString(ch)) << b;
        EXPECT_EQ(UnescapeField(QLatin1Char('%') + hex.toUpper()), QString(ch)) << b;
    }
    const QString escaped = EscapeField(all);
    // NUL, ";", "=" and "#" must not survive in an escaped field. The percent sign is not checked,
    // since the escapes themselves contain it.
    EXPECT_FALSE(escaped.contains(QChar(u'\0')));
    EXPECT_FALSE(escaped.contains(QLatin1Char(';')));
    EXPECT_FALSE(escaped.contains(QLatin1Char('=')));
    EXPECT_FALSE(escaped.contains(QLatin1Char('#')));
    EXPECT_EQ(UnescapeField(escaped), all);
}

TEST(EscapeLineField, LineBreaksTravelEscaped)
{
    const QString text = QStringLiteral("a\r\nb;c%\nd");
    const QString escaped = EscapeLineField(text);
    // Carriage return and line feed are escaped one by one, so the mix of "\r\n" and "\n" comes
    // back exactly. The ordinary UnescapeField reverses this form as well.
    EXPECT_EQ(escaped, QStringLiteral("a%0D%0Ab%3Bc%25%0Ad"));
    EXPECT_EQ(UnescapeField(escaped), text);
}

TEST(TextHelpers, SmallFunctions)
{
    EXPECT_EQ(DropLastChar(QStringLiteral("abc")), QStringLiteral("ab"));
    EXPECT_EQ(DropLastChar(QString()), QString());
    EXPECT_EQ(DropLastChar(QStringLiteral("a")), QString());

    // Only the right end is trimmed, so the leading blank stays. A no-break space does not count
    // as white space here.
    EXPECT_EQ(RTrimWhite(QStringLiteral(" a b \t\r\n \n")), QStringLiteral(" a b"));
    EXPECT_EQ(RTrimWhite(QStringLiteral("\r\n\t ")), QString());
    EXPECT_EQ(RTrimWhite(QStringLiteral("a\u00A0")), QStringLiteral("a\u00A0"));

    // A line feed gains a carriage return only if it has none, so "\r\n" is not doubled. Carriage
    // returns standing alone are left as they are.
    EXPECT_EQ(NormalizeNewlines(QStringLiteral("\na\nb\r\nc\r\n\n")),
              QStringLiteral("\r\na\r\nb\r\nc\r\n\r\n"));
    EXPECT_EQ(NormalizeNewlines(QStringLiteral("\r\r")), QStringLiteral("\r\r"));

    // Matches do not overlap: "aaa" holds "aa" once, because the search continues behind the
    // match. Case matters, and an empty search text counts as 0 instead of looping.
    EXPECT_EQ(CountOccurrences(QStringLiteral("aaaa"), QStringLiteral("aa")), 2);
    EXPECT_EQ(CountOccurrences(QStringLiteral("aaa"), QStringLiteral("aa")), 1);
    EXPECT_EQ(CountOccurrences(QStringLiteral("AbabAB"), QStringLiteral("ab")), 1);
    EXPECT_EQ(CountOccurrences(QStringLiteral("abc"), QString()), 0);
}

TEST(SafeFileName, Replacements)
{
    struct Case { QString in, out; };
    // Slash, backslash and colon become "-", most other special characters "_", and "#" vanishes,
    // so a result can be shorter than its input. A name made up only of "." or ".." becomes
    // underscores, while dots within a longer name stay, as in "..-..-etc-passwd". Letters outside
    // ASCII are kept.
    const Case cases[] = {
        {QStringLiteral("Deck: red/green?"), QStringLiteral("Deck-_red-green_")},
        {QStringLiteral("%;#&|\\\",:*?<> ="), QStringLiteral("___-__-______")},
        {withNul("a", "b"), QStringLiteral("a_b")},
        {QStringLiteral("..\\..\\etc/passwd"), QStringLiteral("..-..-etc-passwd")},
        {QStringLiteral(".."), QStringLiteral("__")},
        {QStringLiteral("."), QStringLiteral("_")},
        {QStringLiteral("#chan.log"), QStringLiteral("chan.log")},
        {QStringLiteral("Élan ünd €"), QStringLiteral("Élan_ünd_€")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileName(c.in), c.out) << c.in.toStdString();
}

TEST(CompareVersions, Table)
{
    struct Case { const char* a; const char* b; int result; };
    // Parts compare as numbers, so 1.10 is above 1.9 and 007 equals 7. Text after the digits is
    // ignored and a part without digits counts as 0. If all shared parts are equal, the version
    // with more parts is higher, yet an empty version equals "0". The last pair has twenty digits,
    // more than a 64-bit integer holds, so the parts cannot simply be converted to one.
    const Case cases[] = {
        {"1.3.527", "1.3.533", -1}, {"1.3.533", "1.3.527", 1}, {"1.3", "1.3.0", -1},
        {"1.3.0", "1.3", 1},        {"1.10", "1.9", 1},        {"1.9", "1.10", -1},
        {"1.3.533", "1.3.533", 0},  {"", "", 0},               {"", "0", 0},
        {"2", "1.99.99", 1},        {"1.2b", "1.2", 0},        {"1.x", "1.0", 0},
        {"1.007", "1.7", 0},        {"1.99999999999999999999", "1.99999999999999999998", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.result)
            << c.a << " vs " << c.b;
}

TEST(Possessive, NamesAndPronouns)
{
    const PlainTexts texts; // renders a text as its id
    // Only a lower-case "s" at the end takes the bare apostrophe; "JAMES" gets the full "'s".
    EXPECT_EQ(namePossessive(QStringLiteral("James")), QStringLiteral("James'"));
    EXPECT_EQ(namePossessive(QStringLiteral("JAMES")), QStringLiteral("JAMES's"));
    EXPECT_EQ(namePossessive(QStringLiteral("Anna")), QStringLiteral("Anna's"));
    EXPECT_EQ(namePossessive(QString()), QString());
    // The dealer's seat has a fixed name even when none is passed. Another seat without a name
    // gives an empty text, not a stray "'s".
    EXPECT_EQ(namePossessive(kDealerSeat, QString()), QStringLiteral("The Dealer's"));
    EXPECT_EQ(namePossessive(2, QString()), QString());
    EXPECT_EQ(namePossessive(2, QStringLiteral("Chris")), QStringLiteral("Chris'"));

    EXPECT_EQ(possessivePronoun(texts, true), QStringLiteral("9156"));
    EXPECT_EQ(possessivePronoun(texts, false), QStringLiteral("9157"));
    // The first flag selects the pronoun and makes the name irrelevant; the second only picks
    // between the two pronouns and has no effect once the name is used.
    EXPECT_EQ(ownerPossessive(texts, true, true, QStringLiteral("James")), QStringLiteral("9156"));
    EXPECT_EQ(ownerPossessive(texts, true, false, QStringLiteral("James")), QStringLiteral("9157"));
    EXPECT_EQ(ownerPossessive(texts, false, true, QStringLiteral("James")), QStringLiteral("James'"));
    EXPECT_EQ(ownerPossessive(texts, false, true, QString()), QString());
}

TEST(Dict, LookupsAndNz)
{
    QVariantMap map;
    map.insert(QStringLiteral("text"), QStringLiteral("hello"));
    map.insert(QStringLiteral("num"), QStringLiteral(" 42 "));
    map.insert(QStringLiteral("int"), 7);
    map.insert(QStringLiteral("half"), QStringLiteral("2.5"));
    map.insert(QStringLiteral("big"), QStringLiteral("4294967296"));
    bool ok = false;

    EXPECT_EQ(DictGetText(map, QStringLiteral("text")), QStringLiteral("hello"));
    EXPECT_EQ(DictGetText(map, QStringLiteral("int")), QStringLiteral("7"));
    EXPECT_EQ(DictGetText(map, QStringLiteral("absent")), QString());

    // Blanks around a number are accepted.
    EXPECT_EQ(DictGetLong(map, QStringLiteral("num"), &ok), 42);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DictGetLong(map, QStringLiteral("int"), &ok), 7);
    EXPECT_EQ(DictGetLong(map, QStringLiteral("half"), &ok), 2); // half to even
    EXPECT_TRUE(ok);
    // A missing key is a success with value 0. The flag reports a failed conversion, not whether
    // the key exists.
    EXPECT_EQ(DictGetLong(map, QStringLiteral("absent"), &ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DictGetLong(map, QStringLiteral("text"), &ok), 0);
    EXPECT_FALSE(ok);
    // 4294967296 is 2 to the power of 32 and lies outside the accepted range, so the result is 0
    // with the flag cleared and not a wrapped number. The qint64 value of 2 to the power of 40
    // below fails in the same way.
    EXPECT_EQ(DictGetLong(map, QStringLiteral("big"), &ok), 0);
    EXPECT_FALSE(ok);

    QHash<int, qint64> byNumber{{1, 5}, {2, qint64(1) << 40}};
    EXPECT_EQ(DictGetLong(byNumber, 1, &ok), 5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DictGetLong(byNumber, 2, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(DictGetText(byNumber, 1), QStringLiteral("5"));

    EXPECT_EQ(Nz(std::optional<int>(), 3), 3);
    // Only a missing value is replaced; a stored 0 is kept.
    EXPECT_EQ(Nz(std::optional<int>(0), 3), 0);
    EXPECT_EQ(Nz(std::optional<QString>(), QStringLiteral("d")), QStringLiteral("d"));
}

namespace {

struct Keyed {
    int key;
    int tag; // original position, to find lost or duplicated items
    // The subtraction cannot overflow because the keys made below lie between 0 and 999999.
    int Compare(const Keyed& other) const { return key - other.key; }
};

} // namespace

TEST(QuickSort, ManyEqualKeysAndShapes)
{
    // The fixed seed repeats the same data on every run, so a failure can be reproduced.
    std::mt19937 gen(12345);
    for (int size : {0, 1, 2, 3, 10, 257, 3000}) {
        // One possible key makes all items equal and a million makes most of them distinct, which
        // covers both extremes of partitioning.
        for (int keys : {1, 2, 5, 1000000}) {
            std::vector<Keyed> items;
            for (int i = 0; i < size; ++i)
                items.push_back({static_cast<int>(gen() % keys), i});
            // Both bounds are inclusive, so an empty vector passes the range 0 to -1. With no
            // comparator given, the items are ordered by their Compare method.
            QuickSort(items, 0, size - 1);
            ASSERT_TRUE(std::is_sorted(items.begin(), items.end(),
                                       [](const Keyed& a, const Keyed& b) { return a.key < b.key; }))
                << size << " " << keys;
            // Equal keys may end up in any order, so the tags are sorted first and must then read
            // 0, 1, 2 and so on without a gap or repeat.
            std::vector<int> tags;
            for (const Keyed& k : items)
                tags.push_back(k.tag);
            std::sort(tags.begin(), tags.end());
            for (int i = 0; i < size; ++i)
                ASSERT_EQ(tags[i], i);
        }
    }

    // Already ordered and reversed input of some length sorts without deep recursion.
    QList<int> ordered;
    for (int i = 0; i < 5000; ++i)
        ordered.append(i);
    QList<int> reversed(ordered.rbegin(), ordered.rend());
    const auto cmp = [](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); };
    QuickSort(reversed, 0, reversed.size() - 1, cmp);
    EXPECT_EQ(reversed, ordered);
    QuickSort(ordered, 0, ordered.size() - 1, cmp);
    EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end()));
}

TEST(QuickSort, SortsOnlyTheRangeAndClampsBounds)
{
    const auto cmp = [](int a, int b) { return a - b; };
    QList<int> v{9, 5, 3, 8, 1, 0};
    // Positions 1 to 3 hold 5, 3, 8 and become 3, 5, 8. The 9 before them and the 1 after them
    // stay, although a full sort would move both.
    QuickSort(v, 1, 3, cmp);
    EXPECT_EQ(v, (QList<int>{9, 3, 5, 8, 1, 0}));
    // Bounds outside the list are cut to its ends, here to 0 and 5, so the whole list is sorted.
    QuickSort(v, -5, 100, cmp);
    EXPECT_EQ(v, (QList<int>{0, 1, 3, 5, 8, 9}));
    QList<int> empty;
    QuickSort(empty, 0, -1, cmp);
    // Even a range that lies wholly beyond an empty list has to return without touching an
    // element.
    QuickSort(empty, 3, 7, cmp);
    EXPECT_TRUE(empty.isEmpty());
}
