// The card-set file format: header, records, type lines, card ids and picture names.
#include "foundation/cardsets/CardSetParser.h"
#include "foundation/cardsets/PicturePaths.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

using namespace tavik::foundation;
using namespace tavik::foundation::cardsets;

namespace {

// The curly apostrophe that set names carry after parsing, even where the comparison text is
// easier to read with a straight one.
const QChar kRightQuote(0x2019);

QString Fixture(const QString& name)
{
    const auto text = tavik::platform::TextFile::read(TAVIK_FIXTURES + QStringLiteral("/cardsets/") + name,
                                                      tavik::platform::TextFile::Encoding::Cp1252);
    // A fixture that can't be read fails the test here and then yields an empty text, so the
    // caller's own checks still run instead of reading an empty optional.
    EXPECT_TRUE(text.has_value()) << name.toStdString();
    return text.value_or(QString());
}

QString Lines(std::initializer_list<const char*> lines)
{
    // The literals hold UTF-8, so curly quotes and dashes survive. Every line gets CR LF, the last
    // one too.
    QString out;
    for (const char* line : lines)
        out += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return out;
}

std::string S(const QString& text)
{
    // gtest prints a std::string as readable text when a comparison fails, which is why the tests
    // compare through this helper.
    return text.toStdString();
}

QList<qint32> Ids(const ParsedCardSet& set)
{
    // Keeps the order of the file, so a comparison checks the numbering and the sequence of the
    // cards together.
    QList<qint32> ids;
    for (const CardInfo& card : set.cards)
        ids << card.CardID;
    return ids;
}

} // namespace

TEST(CardSetHeaderTest, SpoilerNameDateAndCountGiveSetNumberAndIds)
{
    // The second round leaves out the "Card #:" lines. The ids must come out the same, because a
    // card without a number takes the one after the last id, starting at 1.
    for (const bool numbered : {true, false}) {
        QString text = Lines({"Ashen Tides Spoiler", "Tavik Generated Card Patch", "(Released October 2, 2003)", "",
                              "306 Cards Total", ""});
        for (int n = 1; n <= 3; ++n) {
            text += QStringLiteral("Card Name:\tCard %1\r\n").arg(n);
            if (numbered)
                text += QStringLiteral("Card #:\t%1\r\n").arg(n);
        }
        const ParsedCardSet set = ParseCardSet(text);
        ASSERT_TRUE(set.ok());
        EXPECT_EQ(S(set.header.setName), "Ashen Tides");
        // The date supplies the digits: 2003, October and 2 become 3, 10 and 02, so 31002. Month
        // and day take two digits each. A card id puts a three-digit card number behind that, so
        // card 1 is 31002001.
        EXPECT_EQ(set.header.setNumber, 31002);
        EXPECT_EQ(S(set.header.pictureFolderName()), "31002XXX");
        // The announced count is taken as it stands. The text holds three records, and the
        // difference is no error.
        EXPECT_EQ(set.header.count, 306);
        EXPECT_EQ(set.header.released, QDate(2003, 10, 2));
        EXPECT_FALSE(set.header.cacheOnly);
        EXPECT_EQ(Ids(set), (QList<qint32>{31002001, 31002002, 31002003})) << numbered;
    }
}

TEST(CardSetHeaderTest, NameRules)
{
    // first and second are the two lines in which a name is looked for; name is what must remain
    // after prefixes, suffixes and outer blanks are gone.
    struct Case {
        const char* first;
        const char* second;
        QString name;
    };
    const Case cases[] = {
        // The prefix, a curly apostrophe straightened and put back, the trade mark cut off.
        {"Magic: The Gathering - Urza\u2019s Saga\u2122 (new)", "", QStringLiteral("Urza") + kRightQuote + QStringLiteral("s Saga")},
        // The " Spoiler" rule comes first and keeps the prefix.
        {"Magic: The Gathering - Tides Spoiler", "", QStringLiteral("Magic: The Gathering - Tides")},
        {"Tavik Offical Patch -   Deep Roots  ", "", QStringLiteral("Deep Roots")},
        // Found on the second line, in any case for " SPOILER".
        {"Some heading", "  Second Wind SPOILER list", QStringLiteral("Second Wind")},
        {"Eight Edition Spoiler", "", QStringLiteral("8th Edition")},
        {"Eighth Edition Spoiler", "", QStringLiteral("Eighth Edition")},
    };
    for (const Case& c : cases) {
        // The release and count lines are valid in each case, so a failing ok() points at the name
        // rule. An empty second line is still a line of its own.
        const QString text = QString::fromUtf8(c.first) + QStringLiteral("\r\n") + QString::fromUtf8(c.second)
                             + QStringLiteral("\r\n(Released May 1, 2001)\r\n5 Cards Total\r\n");
        const ParsedCardSet set = ParseCardSet(text);
        ASSERT_TRUE(set.ok()) << c.first;
        // In the second-line case the text before " SPOILER" is the name and " list" behind it is
        // dropped. "Eight Edition" is rewritten to "8th Edition", while "Eighth Edition" is left
        // as it is.
        EXPECT_EQ(S(set.header.setName), S(c.name)) << c.first;
    }
    // The prefixes match in exact case only; the third line is never a name line.
    const ParsedCardSet lower =
        ParseCardSet(Lines({"magic: the gathering - Tides", "x", "Late Spoiler", "5 Cards Total"}));
    EXPECT_EQ(lower.error.textId, 8079);
}

TEST(CardSetHeaderTest, ErrorFixturesGiveTheirTextAndArguments)
{
    // args are the pieces the message text gets filled with. They are raw words of the header, so
    // "32," and "1969)" keep their punctuation.
    struct Case {
        const char* file;
        int textId;
        QStringList args;
    };
    const Case cases[] = {
        {"err8079.txt", 8079, {QStringLiteral("Magic: The Gathering - "), QStringLiteral("Tavik Offical Patch - ")}},
        {"err8080.txt", 8080, {QStringLiteral("Sept")}},
        {"err8081.txt", 8081, {QStringLiteral("32,")}},
        {"err8082.txt", 8082, {QStringLiteral("1969)")}},
        {"err8083.txt", 8083, {}},
        {"err8084.txt", 8084, {QStringLiteral("0")}},
        {"err8085.txt", 8085, {}},
    };
    for (const Case& c : cases) {
        const ParsedCardSet set = ParseCardSet(Fixture(QString::fromLatin1(c.file)));
        EXPECT_FALSE(set.ok()) << c.file;
        EXPECT_EQ(set.error.textId, c.textId) << c.file;
        EXPECT_EQ(set.error.args, c.args) << c.file;
        // A header error leaves no cards behind, so a caller can't store half a file by looking at
        // the cards alone.
        EXPECT_TRUE(set.cards.isEmpty()) << c.file;
    }
}

TEST(CardSetHeaderTest, CountLinesMonthsAndMarker)
{
    // The "NUMBER:" in front is optional, as is the blank behind it, and case does not matter; all
    // three forms must give 12.
    for (const char* count : {"NUMBER: 12 Cards Total", "number:12 cards total", "12 CARDS TOTAL"}) {
        const ParsedCardSet set = ParseCardSet(Lines({"Counted Spoiler", "(Released SEP 9, 2005)", count}));
        ASSERT_TRUE(set.ok()) << count;
        EXPECT_EQ(set.header.count, 12) << count;
        // September 9, 2005 gives 5, 09 and 09. The month is written in capitals here, so its case
        // does not matter either.
        EXPECT_EQ(set.header.setNumber, 50909);
    }
    // A count that is too large gives the same error as the count 0 in err8084.txt, with the
    // number from the file as its argument.
    const ParsedCardSet big = ParseCardSet(Lines({"Big Spoiler", "1000000 Cards Total"}));
    EXPECT_EQ(big.error.textId, 8084);
    EXPECT_EQ(big.error.args, QStringList{QStringLiteral("1000000")});

    // The marker takes the first line and the name stands on the second, which is still within the
    // two lines searched for a name.
    const ParsedCardSet marked = ParseCardSet(Lines({"#nosave", "Tokens Spoiler", "(Released Jan 1, 2007)", "3 Cards Total"}));
    ASSERT_TRUE(marked.ok());
    EXPECT_TRUE(marked.header.cacheOnly);

    // Without a release line the set number is 0; the whole file is the header then.
    const ParsedCardSet dateless = ParseCardSet(Fixture(QStringLiteral("dateless_a.txt")));
    ASSERT_TRUE(dateless.ok());
    EXPECT_EQ(dateless.header.setNumber, 0);
    EXPECT_EQ(S(dateless.header.pictureFolderName()), "0XXX");
    // With set number 0 nothing is added in front, so card numbers 1 and 2 are the card ids
    // themselves.
    EXPECT_EQ(Ids(dateless), (QList<qint32>{1, 2}));
}

// The fixture for error 8080 reports "Sept" as its argument, so reading the second release line
// would show up as an error or as another set number. The record after it must still be found.
TEST(CardSetHeaderTest, HeaderScanEndsOnceNameDateAndCountAreKnown)
{
    // A second release line after the count is not read as header any more.
    const ParsedCardSet set = ParseCardSet(Lines({"Early Spoiler", "(Released May 1, 2001)", "4 Cards Total",
                                                  "(Released Sept 1, 2001)", "Card Name:\tOne"}));
    ASSERT_TRUE(set.ok());
    EXPECT_EQ(set.header.setNumber, 10501);
    ASSERT_EQ(set.cards.size(), 1);
}

TEST(CardSetRecordsTest, EveryKeyOfTheFixture)
{
    const ParsedCardSet set = ParseCardSet(Fixture(QStringLiteral("all_keys.txt")));
    ASSERT_TRUE(set.ok());
    EXPECT_EQ(S(set.header.setName), S(QStringLiteral("Urza") + kRightQuote + QStringLiteral("s Workshop")));
    EXPECT_EQ(set.header.count, 30);
    EXPECT_EQ(set.header.setNumber, 50909);
    // The first three cards are checked here field by field; the other 17 belong to the type line
    // table in the next test.
    ASSERT_EQ(set.cards.size(), 20);

    const CardInfo& mender = set.cards.at(0);
    // Set number 50909 followed by card number 3, padded to 003.
    EXPECT_EQ(mender.CardID, 50909003);
    EXPECT_EQ(S(mender.CardTitle), "Cogwork Mender");
    // This card names a set of its own, which wins over the header's name. A card without one,
    // like the next, takes the header's.
    EXPECT_EQ(S(mender.CardSetName), S(QStringLiteral("Urza") + kRightQuote + QStringLiteral("s Tinkerings")));
    EXPECT_EQ(S(mender.ColorCode), "A");
    EXPECT_EQ(S(mender.CastingCost), "2");
    EXPECT_EQ(S(mender.SpellTypeName), "Artifact Creature");
    EXPECT_EQ(S(mender.CreatureClassName), "Golem");
    EXPECT_EQ(S(mender.Power), "2");
    EXPECT_EQ(S(mender.Toughness), "2");
    // Continued lines are joined with CR LF. In rules texts the apostrophe is straight, whereas
    // set names get the curly one.
    EXPECT_EQ(S(mender.RulesText),
              "Tap: Untap target artifact.\r\nPlay this ability only once each turn.\r\nIt's slow.");
    EXPECT_EQ(S(mender.OracleText), "Tap: Untap another target artifact.");
    EXPECT_EQ(S(mender.FlavorText), "\u201CEvery gear has a purpose.\u201D \u2014 Old saying");
    EXPECT_EQ(S(mender.Artist), "\u00C6ther Smith");
    EXPECT_EQ(S(mender.RarityCode), "Un");
    // A picture path given in the file is passed on unchanged, backslashes included; checking it
    // is left to the import.
    EXPECT_EQ(S(mender.SmallImagePath), "custom\\small.jpg");
    EXPECT_EQ(S(mender.LargeImagePath), "custom\\large.jpg");
    EXPECT_EQ(S(mender.version), "");
    EXPECT_EQ(S(mender.TournClassic), "2");

    // NUMBER 1 after CARD # 3 takes the next id; an N/A value is empty; no oracle: the rules.
    const CardInfo& ward = set.cards.at(1);
    EXPECT_EQ(ward.CardID, 50909004);
    EXPECT_EQ(S(ward.ColorCode), "R");
    EXPECT_EQ(S(ward.CastingCost), "1R");
    EXPECT_EQ(S(ward.SpellTypeName), "Enchant");
    EXPECT_EQ(S(ward.CreatureClassName), "Creature");
    EXPECT_EQ(S(ward.Power), "");
    EXPECT_EQ(S(ward.Toughness), "");
    EXPECT_EQ(S(ward.OracleText), "Enchanted creature can't block.");
    EXPECT_EQ(S(ward.CardSetName), S(set.header.setName));

    // CARD ID is absolute and does not move the last id; an empty colour is a land.
    const CardInfo& rock = set.cards.at(2);
    EXPECT_EQ(rock.CardID, 99);
    EXPECT_EQ(S(rock.ColorCode), "L");
    EXPECT_EQ(S(rock.SpellTypeName), "Land");
    EXPECT_EQ(S(rock.CreatureClassName), "N/A");
    EXPECT_EQ(set.cards.at(3).CardID, 50909010);
}

TEST(CardSetRecordsTest, TypeLineTableRowByRow)
{
    const ParsedCardSet set = ParseCardSet(Fixture(QStringLiteral("all_keys.txt")));
    ASSERT_TRUE(set.ok());
    // Each pair is the spell type and the creature class expected for one card, in file order. A
    // type line without a second part gives the class "N/A". The class keeps the case of the file,
    // as in "elf".
    const std::pair<const char*, const char*> expected[] = {
        {"Legendary Creature", "Elf Lord"},  {"Sorcery Summon", "Wurm"},  {"Interrupt Instant", "Spell"},
        {"World Enchantment", "Aura"},       {"Legendary Artifact", "Relic"}, {"Creature", "Horror"},
        {"Artifact Creature", "N/A"},        {"Artifact", "Equipment"},   {"Enchant", "World"},
        {"Land", "N/A"},                     {"Land", "Desert"},          {"Summon", "Goblins"},
        {"Sorcery", "Ritual"},               {"Tribal", "Elf Rogue"},     {"Spell", "Trap"},
        {"Creature", "elf"},                 {"Instant", "N/A"}};
    // Three cards precede the table and it has 17 rows, which makes the 20 cards of the fixture.
    // The check must be fatal because the loop indexes with this offset.
    ASSERT_EQ(set.cards.size(), 3 + qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CardInfo& card = set.cards.at(3 + qsizetype(i));
        EXPECT_EQ(S(card.SpellTypeName), expected[i].first) << S(card.CardTitle);
        EXPECT_EQ(S(card.CreatureClassName), expected[i].second) << S(card.CardTitle);
    }
    // Only the second part of a split line is the class; the separators in the order given.
    const TypeLine three = SplitTypeLine(QStringLiteral("Creature \u2014 Elf \u2014 Warrior"));
    EXPECT_EQ(S(three.creatureClass), "Elf");
    // The "|" is tried before the "-", although the "-" comes first in the text. So everything
    // left of "|" becomes the spell type in proper case, and "shaman" keeps its lower case.
    const TypeLine order = SplitTypeLine(QStringLiteral("legendary creature - elf | shaman"));
    EXPECT_EQ(S(order.spellType), "Legendary Creature - Elf");
    EXPECT_EQ(S(order.creatureClass), "shaman");
}

TEST(CardSetRecordsTest, ContinuationLines)
{
    // A line that starts with a tab or twelve spaces continues the value even if it has a colon. A
    // line without a colon continues it too, as "more words" does, until a blank line ends the
    // value; the last line is therefore dropped.
    const QString text = Lines({"Cont Spoiler", "1 Cards Total", "Card Name:\tOne", "Card Text:\tFirst",
                                "\tsecond: with a colon", "            third", "           eleven: spaces",
                                "Flavor Text:\tplain", "more words", "", "no colon after a blank"});
    const ParsedCardSet set = ParseCardSet(text);
    ASSERT_TRUE(set.ok());
    ASSERT_EQ(set.cards.size(), 1);
    // Eleven spaces and a colon start a key line of their own (an unknown key).
    EXPECT_EQ(S(set.cards.at(0).RulesText), "First\r\nsecond: with a colon\r\nthird");
    EXPECT_EQ(S(set.cards.at(0).FlavorText), "plain\r\nmore words");
}

TEST(CardSetRecordsTest, VersionLettersAndLegality)
{
    // Neighbouring cards titled "Forest" get the letters A, B, C. The Bears between them end that
    // run, so the later Forest starts at A again. "forest" is not recognised: it gets no letter
    // and the legality of an ordinary card.
    const QString text = Lines({"Lands Spoiler", "(Released May 1, 2001)", "6 Cards Total", "Card Name:\tForest",
                                "Card Name:\tForest", "Card Name:\tForest", "Card Name:\tBear", "Card Name:\tBear",
                                "Card Name:\tForest", "Card Name:\tforest"});
    const ParsedCardSet set = ParseCardSet(text);
    ASSERT_TRUE(set.ok());
    QStringList versions;
    QStringList legality;
    for (const CardInfo& card : set.cards) {
        versions << card.version;
        // Puts the four one-character values side by side, so "1111" means that all four are 1.
        legality << card.TournClassic + card.TournBlock + card.TournExtended + card.TournStandard;
    }
    EXPECT_EQ(versions, (QStringList{"A", "B", "C", "", "", "A", ""}));
    EXPECT_EQ(legality, (QStringList{"1111", "1111", "1111", "2222", "2222", "1111", "2222"}));
    // Not cache-only: an empty spell type and class become "N/A".
    EXPECT_EQ(S(set.cards.at(3).SpellTypeName), "N/A");
    EXPECT_EQ(S(set.cards.at(3).CreatureClassName), "N/A");
    EXPECT_TRUE(set.cards.at(3).TournLegacy.isEmpty());
}

TEST(CardSetRecordsTest, CardNumbers)
{
    // Set number 31002 and number 7 give 31002007. The number 5 would go backwards, so the card
    // takes 31002008. After the absolute id 12 the count goes on at 31002009, and 1234 gives
    // 310021234 because padding to three digits cuts nothing off.
    const QString text = Lines({"Numbers Spoiler", "(Released October 2, 2003)", "9 Cards Total",
                                "Card Name:\tSeven", "Card #:\t7", "Card Name:\tFive", "Card #:\t5",
                                "Card Name:\tAbsolute", "Card ID:\t12", "Card Name:\tNext", "Card Name:\tBig",
                                "Number:\t1234", "Card Name:\tHuge", "Card #:\t99999", "Card Name:\tAfter",
                                "Card Name:\tTooLongId", "Card ID:\t4294967297"});
    const ParsedCardSet set = ParseCardSet(text);
    ASSERT_TRUE(set.ok());
    // 5 after 7: the next id; CARD ID does not move the last id; 1234 joins the set number's
    // digits; 3100299999 is beyond 32 bits, so the card takes last + 1.
    EXPECT_EQ(Ids(set), (QList<qint32>{31002007, 31002008, 12, 31002009, 310021234, 310021235, 310021236,
                                       310021237}));
    // Keys before the first card name do nothing.
    const ParsedCardSet early = ParseCardSet(Lines({"Early Spoiler", "1 Cards Total", "Card #:\t50", "Card Name:\tA"}));
    // The number 50 stands before any card, so the first card starts at 1 and not at 50 or 51.
    EXPECT_EQ(Ids(early), QList<qint32>{1});
}

TEST(CardSetRecordsTest, CacheOnlyKeepsEmptyTypes)
{
    const ParsedCardSet set = ParseCardSet(Lines({"#NOSAVE", "Tokens Spoiler", "1 Cards Total", "Card Name:\tWisp",
                                                  "Card ID:\t2000000001"}));
    ASSERT_TRUE(set.ok());
    ASSERT_EQ(set.cards.size(), 1);
    // The id is used as given, without the set number in front, and still fits a signed 32-bit
    // value, whose largest is 2147483647.
    EXPECT_EQ(set.cards.at(0).CardID, 2000000001);
    // In an ordinary set these two fields would be filled with "N/A".
    EXPECT_TRUE(set.cards.at(0).SpellTypeName.isEmpty());
    EXPECT_TRUE(set.cards.at(0).CreatureClassName.isEmpty());
}

TEST(CardSetTextTest, ProperCaseAndApostrophes)
{
    // Blanks at the ends are cut, but the two blanks between the words stay.
    EXPECT_EQ(S(ProperCase(QStringLiteral(" lEGENDARY  creature "))), "Legendary  Creature");
    EXPECT_EQ(S(StraightenApostrophes(QStringLiteral("It\u2019s"))), "It's");
    EXPECT_EQ(S(FixSetNameApostrophe(QStringLiteral("Urza's Legacy"))), "Urza\u2019s Legacy");
    // The replacement needs the exact case "Urza's"; in lower case the name is left alone.
    EXPECT_EQ(S(FixSetNameApostrophe(QStringLiteral("urza's Legacy"))), "urza's Legacy");
}

TEST(CardSetPicturesTest, PaddedIdsFoldersAndSourceNames)
{
    // Ids are padded to at least five digits. The folder is the padded id with its last three
    // digits replaced by XXX, so 01234 goes to 01XXX, 7 to 00XXX and 31002001 to 31002XXX. Longer
    // ids are not cut.
    EXPECT_EQ(S(PaddedId(1234)), "01234");
    EXPECT_EQ(S(PictureFolderOf(1234)), "01XXX");
    EXPECT_EQ(S(DefaultLargeImagePath(1234)), "largejpg\\01XXX\\01234.jpg");
    EXPECT_EQ(S(DefaultSmallImagePath(1234)), "smalljpg\\01XXX\\01234.jpg");
    EXPECT_EQ(S(PaddedId(7)), "00007");
    EXPECT_EQ(S(PictureFolderOf(7)), "00XXX");
    EXPECT_EQ(S(PaddedId(31002001)), "31002001");
    EXPECT_EQ(S(PictureFolderOf(31002001)), "31002XXX");
    // Blanks and hyphens become underscores, while apostrophes, quotes, commas, colons, "!" and
    // "." disappear. This is the name under which a set's own picture folder is searched.
    EXPECT_EQ(S(SourcePictureName(QStringLiteral("Kor'Rin, Sky-Walker"))), "KorRin_Sky_Walker.jpg");
    EXPECT_EQ(S(SourcePictureName(QStringLiteral("\u00C6ther \"Storm\": Now!."))), "aether_Storm_Now.jpg");
}
