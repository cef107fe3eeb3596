// The card id checker's comparison and list writer on fixture lists.
#include "deckeditor/tools/CardIdCheck.h"

#include <gtest/gtest.h>

using namespace tavik::deckeditor::tools;
using namespace tavik::deckeditor::tools::CardIdCheck;

namespace {

// Joins the cells of each row with a bar, so a whole table compares as one list of strings, order
// included. An empty first cell shows as a leading bar, as in "|1".
QStringList flat(const std::vector<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& r : rows)
        out << r.join(QLatin1Char('|'));
    return out;
}

// Cards are written as id, set id, title. The sets hold 2, 3 and 1 cards, and card 6 of set 2
// stands after card 5 of set 3, so list order and set order differ.
Lists reference()
{
    Lists l;
    l.sets = {{1, QStringLiteral("Alpha")}, {2, QStringLiteral("Beta")}, {3, QStringLiteral("Gamma")}};
    l.cards = {{1, 1, QStringLiteral("Bolt")}, {2, 1, QStringLiteral("Giant")}, {3, 2, QStringLiteral("Elf")},
               {4, 2, QStringLiteral("Wall")},  {5, 3, QStringLiteral("Orb")},   {6, 2, QStringLiteral("Imp")}};
    return l;
}

} // namespace

TEST(CardIdCheck, FourListsFollowTheRules)
{
    Lists local;
    // Set 7 is "Beta" under another id: same name, not listed. Set 8 is "Omega" locally.
    local.sets = {{1, QStringLiteral("Alpha")}, {7, QStringLiteral("Beta")}, {8, QStringLiteral("Omega")}};
    local.cards = {{1, 1, QStringLiteral("bolt")},  // title differs only in case
                   {2, 8, QStringLiteral("Giant")}, // set name differs
                   {3, 7, QStringLiteral("Elf")},   // same set name, other id: fine
                   {4, 8, QStringLiteral("Fence")}, // title differs and set differs: title wins
                   {9, 8, QStringLiteral("New")},   {8, 1, QStringLiteral("Newer")}};
    const Result r = Compare(reference(), local);

    // Card 4 belongs to reference set 2, an id the local sets lack, so its group has no name.
    EXPECT_EQ(flat(GroupRows(r.invalidTitle, local.sets)), QStringList({"Alpha|1", "|1"}))
        << "grouped by reference set, named from local sets";
    EXPECT_EQ(flat(CardRows(r.invalidTitle, 0, true)), QStringList({"1|bolt|Bolt"}));
    EXPECT_EQ(flat(CardRows(r.invalidTitle, 1, true)), QStringList({"4|Fence|Wall"}));

    // The group is the local set, while the third cell of the card row gives the reference set's
    // name.
    EXPECT_EQ(flat(GroupRows(r.invalidSet, local.sets)), QStringList({"Omega|1"}));
    EXPECT_EQ(flat(CardRows(r.invalidSet, 0, true)), QStringList({"2|Giant|Alpha"}));

    // Groups follow the first card met, not the set id: card 5 (Gamma) precedes card 6 (Beta).
    EXPECT_EQ(flat(GroupRows(r.missing, reference().sets)), QStringList({"Gamma|1", "Beta|1"}));
    EXPECT_EQ(flat(CardRows(r.missing, 1, false)), QStringList({"6|Imp"}));

    EXPECT_EQ(flat(GroupRows(r.extra, local.sets)), QStringList({"Omega|1", "Alpha|1"})) << "local order";
    EXPECT_TRUE(CardRows(r.extra, 2, false).empty()) << "a position beyond the table shows nothing";
}

TEST(CardIdCheck, EmptyLocalListsEverythingMissingAndEmptyReferenceEverythingExtra)
{
    const Result none = Compare(reference(), Lists{});
    EXPECT_EQ(flat(GroupRows(none.missing, reference().sets)), QStringList({"Alpha|2", "Beta|3", "Gamma|1"}));
    EXPECT_EQ(none.extra.cardCount() + none.invalidSet.cardCount() + none.invalidTitle.cardCount(), 0);

    const Result noReference = Compare(Lists{}, reference());
    EXPECT_EQ(noReference.extra.cardCount(), 6);

    // The installed form: id -> "SetID<TAB>Title", taken in id order.
    const Lists fromFile = FromReference({{1, QStringLiteral("Alpha")}},
                                         {{20, QStringLiteral("1\tB")}, {3, QStringLiteral("1\tA\tx")}});
    // The text splits at its first tab only, so "1\tA\tx" gives set 1 and a title that keeps its
    // own tab. The size is asserted first because the next lines index the list.
    ASSERT_EQ(fromFile.cards.size(), 2u);
    EXPECT_EQ(fromFile.cards[0].id, 3);
    EXPECT_EQ(fromFile.cards[0].title, QStringLiteral("A\tx"));
    EXPECT_EQ(fromFile.cards[1].setId, 1);
}

TEST(CardIdCheck, ListWriterReportsEveryHundredthCard)
{
    std::vector<Card> cards;
    // Ids run downwards, so the text below comes out right only if the writer sorts.
    for (int i = 250; i >= 1; --i)
        cards.push_back({i, 1 + i % 3, QStringLiteral("Card %1").arg(i)});
    std::vector<std::pair<int, int>> calls;
    const QString text = CardsText(cards, [&calls](int card, int percent) { calls.emplace_back(card, percent); });
    // The percentage counts cards finished before the call: 100 of 250 is 40 and 200 of 250 is 80.
    // No closing call with 100 is made.
    const std::vector<std::pair<int, int>> expected{{1, 0}, {101, 40}, {201, 80}};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(text.startsWith(QStringLiteral("1\t2\tCard 1\r\n2\t3\tCard 2\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("250\t2\tCard 250\r\n")));
    EXPECT_EQ(SetsText({{2, QStringLiteral("B")}, {1, QStringLiteral("A")}}), QStringLiteral("1\tA\r\n2\tB\r\n"));
}
