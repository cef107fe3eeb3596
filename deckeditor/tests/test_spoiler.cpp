// Card-set files of the card grid: the bytes of five cards, the name proposed, the file's own
// folder, the picture copies and what the card-set import reads back.
#include "deckeditor/db/Columns.h"
#include "deckeditor/spoiler/SpoilerCommand.h"
#include "deckeditor/spoiler/SpoilerWriter.h"
#include "deckeditor/tests/DeckDbFixture.h"
#include "deckeditor/tests/SearchFixture.h"
#include "foundation/cardsets/CardSetParser.h"
#include "foundation/grids/FlexGrid.h"
#include "foundation/tests/test_db_env.h"
#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::deckeditor::spoiler;
using deckeditor::db::CardCol;
using deckeditor::db::col;

namespace {

// Five cards chosen so that each brings other edge cases into the file. Their order is fixed:
// kGolden lists them in it, and FillGrid copies the fifth by its index 4.
QList<SpoilerCard> FiveCards()
{
    SpoilerCard a;
    a.id = 123;
    a.title = QStringLiteral("Goblin Piker");
    a.setName = QStringLiteral("Alpha");
    a.colorCode = QStringLiteral("R");
    a.castingCost = QStringLiteral("1R");
    a.power = QStringLiteral("2");
    a.toughness = QStringLiteral("1");
    // An empty line between paragraphs: the file keeps one line break there and starts the next
    // line with two tabs.
    a.rulesText = QStringLiteral("First line.\r\n\r\nSecond paragraph.");
    a.oracleText = a.rulesText;
    // The curly apostrophe must come out as a straight one, as kGolden shows.
    a.flavorText = QStringLiteral("It\u2019s sharp.");
    a.spellType = QStringLiteral("Creature");
    a.creatureClass = QStringLiteral("Goblin");
    a.rarityCode = QStringLiteral("C");
    a.largeImagePath = QStringLiteral("largejpg\\00xxx\\00123.jpg"); // the standard path in lower case
    a.smallImagePath = QStringLiteral("SMALLJPG\\00XXX\\00123.JPG");

    // A land without cost, power or toughness, whose lines stay in the file with nothing after the
    // tab. N/A as class leaves the type without a dash, and the large picture outside the standard
    // place makes this the one card of the five with a LargeImage line.
    SpoilerCard b;
    b.id = 1234;
    b.title = QStringLiteral("Canyon Wall");
    b.setName = QStringLiteral("Beta");
    b.colorCode = QStringLiteral("L");
    b.rulesText = QStringLiteral("Tap: add one mana.");
    b.oracleText = b.rulesText;
    b.spellType = QStringLiteral("Land");
    b.creatureClass = QStringLiteral("N/A");
    b.rarityCode = QStringLiteral("L");
    b.largeImagePath = QStringLiteral("Custom\\Wall.jpg");
    // The standard path follows from the id: 1234 has the thousands 01 and the five digits 01234,
    // which gives the folder 01xxx and the file 01234.jpg.
    b.smallImagePath = QStringLiteral("smalljpg\\01xxx\\01234.jpg");

    // An id of eight digits, so the folder number grows to 50615 instead of staying at two digits.
    // With * and N/A the Pow/Tou line comes out empty, the rules text loses its outer blanks, and
    // n/a in small letters counts as no class just as N/A does.
    SpoilerCard c;
    c.id = 50615003;
    c.title = QStringLiteral("Iron Sage");
    c.setName = QStringLiteral("Alpha");
    c.colorCode = QStringLiteral("A");
    c.castingCost = QStringLiteral("4");
    c.power = QStringLiteral("*");
    c.toughness = QStringLiteral("N/A");
    c.rulesText = QStringLiteral("  Its power is X.  ");
    c.oracleText = QStringLiteral("Its power is X.");
    c.spellType = QStringLiteral("Artifact Creature");
    c.creatureClass = QStringLiteral("n/a");
    c.rarityCode = QStringLiteral("U");
    c.largeImagePath = QStringLiteral("LargeJPG\\50615XXX\\50615003.jpg");
    c.smallImagePath = QStringLiteral("smalljpg\\50615xxx\\50615003.jpg");

    SpoilerCard d;
    d.id = 8;
    d.title = QStringLiteral("Shadow Bat");
    d.setName = QStringLiteral("Beta");
    d.colorCode = QStringLiteral("B");
    d.castingCost = QStringLiteral("2B");
    // The blanks around the power are trimmed, so the line reads 1/1.
    d.power = QStringLiteral(" 1 ");
    d.toughness = QStringLiteral("1");
    d.rulesText = QStringLiteral("Flying");
    d.oracleText = QStringLiteral("Flying");
    d.flavorText = QStringLiteral("Out on any night.");
    d.spellType = QStringLiteral("Creature");
    d.creatureClass = QStringLiteral("Bat");
    d.rarityCode = QStringLiteral("C");
    d.largeImagePath = QStringLiteral("largejpg\\00xxx\\00008.jpg");
    d.smallImagePath = QStringLiteral("smalljpg\\00xxx\\00008.jpg");

    SpoilerCard e;
    e.id = 10;
    e.title = QStringLiteral("Wall of Air");
    e.setName = QStringLiteral("Alpha");
    e.colorCode = QStringLiteral("W");
    e.castingCost = QStringLiteral("WW");
    // A power of 0 is a value and not a missing one: the line reads 0/5.
    e.power = QStringLiteral("0");
    e.toughness = QStringLiteral("5");
    e.rulesText = QStringLiteral("Defender");
    e.oracleText = QStringLiteral("Defender");
    e.spellType = QStringLiteral("Creature");
    e.creatureClass = QStringLiteral("Wall");
    e.rarityCode = QStringLiteral("C");
    e.largeImagePath = QStringLiteral("largejpg\\00xxx\\00010.jpg");
    e.smallImagePath = QStringLiteral("smalljpg\\00xxx\\00010.jpg");
    return {a, b, c, d, e};
}

// The writer gets the artist lookup as a function, so it needs no database here. Both n/a and an
// empty name must give an empty Artist line; card 1234 covers the first and 50615003 the second.
QString Artist(qint64 id)
{
    return id == 123 || id == 8 ? QStringLiteral("Ann Ink") : id == 1234 ? QStringLiteral("n/a") : QString();
}

// The release date is passed in, so the bytes do not depend on the day the test runs. A day below
// ten shows that no leading zero is written: March 5, 2024.
const QDate kDay(2024, 3, 5);

// The exact bytes in code page 1252, where \x97 is the long dash between type and class. A hex
// escape takes in all hex digits that follow it, so the blank behind \x97 must stay: with Bat
// directly after it, the B and the a would be read as part of the number. Each record ends with
// the card's id and an empty line.
const QByteArray kGolden = "Test Spoiler\r\n"
                           "Tavik Generated Card Patch\r\n"
                           "(Released March 5, 2024)\r\n"
                           "\r\n"
                           "5 Cards Total\r\n"
                           "\r\n"
                           "Card Name:\tGoblin Piker\r\nCard Set:\tAlpha\r\nCard Color:\tR\r\nMana Cost:\t1R\r\n"
                           "Type & Class:\tCreature \x97 Goblin\r\nPow/Tou:\t2/1\r\n"
                           "Card Text:\tFirst line.\r\n\t\tSecond paragraph.\r\n"
                           "Oracle Text:\tFirst line.\r\n\t\tSecond paragraph.\r\n"
                           "Flavor Text:\tIt's sharp.\r\nArtist:\t\tAnn Ink\r\nRarity:\t\tC\r\nCard ID:\t123\r\n\r\n"
                           "Card Name:\tCanyon Wall\r\nCard Set:\tBeta\r\nCard Color:\tL\r\nMana Cost:\t\r\n"
                           "Type & Class:\tLand\r\nPow/Tou:\t\r\nCard Text:\tTap: add one mana.\r\n"
                           "Oracle Text:\tTap: add one mana.\r\nFlavor Text:\t\r\nArtist:\t\t\r\nRarity:\t\tL\r\n"
                           "LargeImage:\tCustom\\Wall.jpg\r\nCard ID:\t1234\r\n\r\n"
                           "Card Name:\tIron Sage\r\nCard Set:\tAlpha\r\nCard Color:\tA\r\nMana Cost:\t4\r\n"
                           "Type & Class:\tArtifact Creature\r\nPow/Tou:\t\r\nCard Text:\tIts power is X.\r\n"
                           "Oracle Text:\tIts power is X.\r\nFlavor Text:\t\r\nArtist:\t\t\r\nRarity:\t\tU\r\n"
                           "Card ID:\t50615003\r\n\r\n"
                           "Card Name:\tShadow Bat\r\nCard Set:\tBeta\r\nCard Color:\tB\r\nMana Cost:\t2B\r\n"
                           "Type & Class:\tCreature \x97 Bat\r\nPow/Tou:\t1/1\r\nCard Text:\tFlying\r\n"
                           "Oracle Text:\tFlying\r\nFlavor Text:\tOut on any night.\r\nArtist:\t\tAnn Ink\r\n"
                           "Rarity:\t\tC\r\nCard ID:\t8\r\n\r\n"
                           "Card Name:\tWall of Air\r\nCard Set:\tAlpha\r\nCard Color:\tW\r\nMana Cost:\tWW\r\n"
                           "Type & Class:\tCreature \x97 Wall\r\nPow/Tou:\t0/5\r\nCard Text:\tDefender\r\n"
                           "Oracle Text:\tDefender\r\nFlavor Text:\t\r\nArtist:\t\t\r\nRarity:\t\tC\r\n"
                           "Card ID:\t10\r\n\r\n";

TEST(SpoilerWriter, FiveCardsGiveTheGoldenFile)
{
    EXPECT_EQ(SpoilerFile(QStringLiteral("Test"), FiveCards(), Artist, kDay), kGolden);
}

TEST(SpoilerWriter, TheImportReadsBackTitlesCostsTypesAndTexts)
{
    // The golden bytes are parsed, not a newly written file, so an error of the writer shows in
    // the test above and one of the parser here. They have to be decoded first, because the dash
    // is a single byte of the code page.
    const auto parsed = foundation::cardsets::ParseCardSet(platform::Cp1252::decode(kGolden));
    ASSERT_TRUE(parsed.ok()) << parsed.error.textId;
    // The first line reads Test Spoiler; the parser must take the last word off to get the name.
    EXPECT_EQ(parsed.header.setName, QStringLiteral("Test"));
    EXPECT_EQ(parsed.header.count, 5);
    const QList<SpoilerCard> cards = FiveCards();
    ASSERT_EQ(parsed.cards.size(), cards.size());
    // What the file keeps of a text: one line break where there were two, no outer blanks and
    // straight apostrophes.
    const auto kept = [](const QString& text) {
        // For card 123 this turns two paragraphs with an empty line between them into two lines.
        // It adds no tabs, so the parser has to remove the two that the file puts before a
        // continued line.
        QString t = foundation::cardsets::StraightenApostrophes(text.trimmed());
        return t.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    };
    // The file names no class for such a card, so the spelling n/a is lost and the import gives
    // N/A in its place.
    const auto kind = [](const QString& cls) { return cls.compare(QStringLiteral("N/A"), Qt::CaseInsensitive) == 0 ? QStringLiteral("N/A") : cls; };
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const foundation::CardInfo& got = parsed.cards.at(i);
        const SpoilerCard& want = cards.at(i);
        EXPECT_EQ(got.CardID, want.id);
        EXPECT_EQ(got.CardTitle, want.title);
        EXPECT_EQ(got.CardSetName, want.setName);
        EXPECT_EQ(got.CastingCost, want.castingCost);
        EXPECT_EQ(got.SpellTypeName, want.spellType);
        EXPECT_EQ(got.CreatureClassName, kind(want.creatureClass));
        EXPECT_EQ(got.RulesText, kept(want.rulesText));
        EXPECT_EQ(got.OracleText, kept(want.oracleText));
        EXPECT_EQ(got.FlavorText, kept(want.flavorText));
    }
}

TEST(SpoilerWriter, NameStemTextAndDate)
{
    const QList<SpoilerCard> five = FiveCards(); // Alpha, Beta, Alpha, Beta, Alpha
    // Each set's name is followed by the number of its cards; without cards the proposal is empty.
    EXPECT_EQ(ProposeSpoilerName(five), QStringLiteral("Alpha 3 Beta 2"));
    EXPECT_EQ(ProposeSpoilerName({}), QString());

    // Each replaced character gives its own underscore: the slash one, the colon and the blank
    // two, the dot one. In the next case two dots and a backslash become three, so the result no
    // longer names a parent folder.
    EXPECT_EQ(SpoilerStem(QStringLiteral("A/B: c.d")).value(), QStringLiteral("A_B__c_d"));
    EXPECT_EQ(SpoilerStem(QStringLiteral("..\\x")).value(), QStringLiteral("___x"));
    // An empty name has no stem, and the result then holds no value.
    EXPECT_FALSE(SpoilerStem(QString()));

    // Outer blanks go first. A pair of line breaks then becomes one in a single pass, so the three
    // breaks here leave two, and each of those is followed by two tabs.
    EXPECT_EQ(FormatSpoilerText(QStringLiteral(" a\r\n\r\n\r\nb\u2019 ")), QStringLiteral("a\r\n\t\t\r\n\t\tb'"));
    EXPECT_EQ(ReleaseLine(QDate(1999, 12, 31)), QStringLiteral("(Released December 31, 1999)"));
    // The id replaces the file's name, and the extension keeps its own case. The dot in the folder
    // a.b does not count as the start of an extension, and a path without a dot gives the id
    // alone.
    EXPECT_EQ(PictureCopyName(7, QStringLiteral("LargeJPG\\a.b\\c.Png")), QStringLiteral("7.Png"));
    EXPECT_EQ(PictureCopyName(7, QStringLiteral("x")), QStringLiteral("7"));
}

// ArtistOf gives the stored name as it is, so n/a still comes through here. A card without an
// artist and an id without a card both give an empty string, and the caller cannot tell them
// apart.
TEST(SpoilerCommand, ArtistOfACard)
{
    deckeditor::testing::DeckDb d(deckeditor::testing::kSearchCards);
    EXPECT_EQ(ArtistOf(d.db(), 1), QStringLiteral("Ann Ink"));
    EXPECT_EQ(ArtistOf(d.db(), 2), QStringLiteral("n/a")); // the record then shows none
    EXPECT_EQ(ArtistOf(d.db(), 4), QString());              // no artist id
    EXPECT_EQ(ArtistOf(d.db(), 99), QString());             // no such card
}

// Answers the name box and the question; records every message.
class Answers final : public platform::Prompts {
public:
    // What the name box returns, whatever default it was offered; an empty name ends the command.
    QString name = QStringLiteral("Test");
    Answer pictures = Answer::No;
    QStringList messages;
    QString proposed;
    Answer message(const QString& text, Buttons buttons, Icon, const QString&) override
    {
        // Questions are recorded along with plain messages, in the order shown, so a test can
        // check the whole sequence.
        messages << text;
        // The picture question is recognised by its three buttons; other messages are answered
        // with Ok.
        return buttons == Buttons::YesNoCancel ? pictures : Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString& defaultText) override
    {
        // Keeps the default the box was opened with, which is how a test sees the proposed name
        // although another one is returned.
        proposed = defaultText;
        return name;
    }
    int question(const QString&, const QString&, const QString&) override { return -1; }
    int chooseItem(const QString&, const QStringList&, int, const QString&) override { return -1; }
    QString openFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

// The card grid with the five cards, a sixth whose large picture path leaves the picture folder,
// and the empty row of a grid's end.
void FillGrid(foundation::grids::FlexGrid& grid)
{
    // The titles are just running numbers, one for each column; the cells below are placed by
    // col() and not by title.
    QStringList header;
    for (int c = 0; c < deckeditor::db::kCardCols; ++c)
        header << QString::number(12001 + c);
    std::vector<QStringList> rows;
    QList<SpoilerCard> cards = FiveCards();
    // Copied from the fifth card, so it belongs to Alpha and raises that set's count from 3 to 4.
    SpoilerCard outside = cards.at(4);
    outside.id = 11;
    outside.largeImagePath = QStringLiteral("..\\..\\x.jpg");
    cards << outside;
    for (const SpoilerCard& card : cards) {
        // The row gets its full width of empty cells first, because the values are then set by
        // index and columns not named below stay empty.
        QStringList row;
        for (int c = 0; c < deckeditor::db::kCardCols; ++c)
            row << QString();
        const std::pair<CardCol, QString> cells[] = {
            {CardCol::CardID, QString::number(card.id)}, {CardCol::CardTitle, card.title}, {CardCol::CardSetName, card.setName},
            {CardCol::ColorCode, card.colorCode}, {CardCol::CastingCost, card.castingCost}, {CardCol::Power, card.power},
            {CardCol::Toughness, card.toughness}, {CardCol::RulesText, card.rulesText}, {CardCol::FlavorText, card.flavorText},
            {CardCol::OracleText, card.oracleText}, {CardCol::SmallImagePath, card.smallImagePath},
            {CardCol::LargeImagePath, card.largeImagePath}, {CardCol::RarityCode, card.rarityCode},
            {CardCol::SpellTypeName, card.spellType}, {CardCol::CreatureClassName, card.creatureClass}};
        for (const auto& [column, value] : cells)
            row[col(column)] = value;
        rows.push_back(row);
    }
    // This row has no card and must not be counted: the file made from the grid says 6 Cards
    // Total.
    rows.push_back(QStringList(deckeditor::db::kCardCols, QString()));
    grid.fill(header, std::move(rows));
}

// The members are made in the order they stand. tmp comes first because the log, data and pictures
// take their paths from it, and errors comes after the log and the prompts it is given. They are
// destroyed in reverse, so the temporary folder is removed last; moving a member can break either
// order.
struct CommandEnv {
    QTemporaryDir tmp;
    foundation::Log log{tmp.path() + QStringLiteral("/Logs")};
    testdb::MapTexts texts;
    Answers prompts;
    foundation::ErrorReporter errors{log, prompts};
    platform::NullProgress progress;
    foundation::grids::FlexGrid grid{QStringLiteral("gridCards")};
    QString data = tmp.path() + QStringLiteral("/home");
    QString pictures = tmp.path() + QStringLiteral("/pictures");

    CommandEnv()
    {
        // The folder exists but is empty, so what is found in it after a run is the command's own
        // work.
        QDir().mkpath(data);
        FillGrid(grid);
        // Pictures of the first two cards (paths matched without regard to case), and a file
        // beside the picture folder that a path leaving it would name.
        for (const char* file : {"largejpg/00XXX/00123.jpg", "SMALLJPG/00xxx/00123.JPG", "Custom/Wall.jpg"}) {
            const QString path = pictures + u'/' + QLatin1String(file);
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // Each file holds its own relative path as content, so a copy tells which picture it
            // was made from.
            f.write(file);
        }
        QFile outside(tmp.path() + QStringLiteral("/x.jpg"));
        EXPECT_TRUE(outside.open(QIODevice::WriteOnly));
    }
    std::optional<SpoilerResult> run()
    {
        // The artist lookup and the date are fixed, while the prompts and the grid are taken as
        // they are at each call. A test can therefore change either and run the command again.
        SpoilerServices services{texts, prompts, errors, progress, data, pictures, Artist, kDay};
        return CreateSpoiler(CardsOfGrid(grid), services);
    }
};

TEST(SpoilerCommand, NoWritesTheFileAloneYesCopiesThePicturesInside)
{
    CommandEnv env;
    const auto alone = env.run();
    ASSERT_TRUE(alone);
    // Three Alpha cards and the sixth make 4. The proposal is just the default of the box: the
    // file is named after the Test that the box returns.
    EXPECT_EQ(env.prompts.proposed, QStringLiteral("Alpha 4 Beta 2"));
    EXPECT_EQ(alone->file, env.data + QStringLiteral("/Test/Test.TavikSet"));
    // The five cards as in the golden file, then the sixth.
    const QByteArray written = testdb::FileBytes(alone->file);
    // Apart from the count in the header, the first five records must be the golden bytes; the
    // sixth record follows them.
    EXPECT_TRUE(written.startsWith(QByteArray(kGolden).replace("5 Cards Total", "6 Cards Total")));
    EXPECT_TRUE(written.endsWith("Card ID:\t11\r\n\r\n"));
    // After No the set file is the only entry, so no picture folders have been made either.
    EXPECT_EQ(QDir(env.data + QStringLiteral("/Test")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Test.TavikSet")});
    // The two numbers at the end are the large and the small pictures copied.
    EXPECT_EQ(env.prompts.messages.last(), QStringLiteral("8008 ") + QDir::toNativeSeparators(alone->file) + QStringLiteral(" 0 0"));

    // The second run works in the folder left by the first, so it also covers a set file that
    // exists already. The messages are cleared because the whole list is compared below.
    env.prompts.pictures = platform::Prompts::Answer::Yes;
    env.prompts.messages.clear();
    const auto copied = env.run();
    ASSERT_TRUE(copied);
    // Large pictures exist for 123 and 1234, a small one for 123 alone. Cards whose picture file
    // is not there are passed over without a message.
    EXPECT_EQ(copied->largeCopies, 2);
    EXPECT_EQ(copied->smallCopies, 1);
    EXPECT_EQ(testdb::FileBytes(env.data + QStringLiteral("/Test/LargeJPG/123.jpg")), QByteArray("largejpg/00XXX/00123.jpg"));
    EXPECT_EQ(testdb::FileBytes(env.data + QStringLiteral("/Test/LargeJPG/1234.jpg")), QByteArray("Custom/Wall.jpg"));
    EXPECT_EQ(testdb::FileBytes(env.data + QStringLiteral("/Test/SmallJPG/123.JPG")), QByteArray("SMALLJPG/00xxx/00123.JPG"));
    // Two files and no third, so the sixth card's picture was not copied under its id either.
    EXPECT_EQ(QDir(env.data + QStringLiteral("/Test/LargeJPG")).entryList(QDir::Files).size(), 2);
    // First comes the picture question, then 8030 for the path that leaves the picture folder, and
    // last the result. The 8030 does not stop the command, since the result still follows.
    EXPECT_EQ(env.prompts.messages,
              (QStringList{QStringLiteral("8007 ") + env.data + QStringLiteral("/Test Test.TavikSet"),
                           QStringLiteral("8030 ..\\..\\x.jpg"),
                           QStringLiteral("8008 ") + QDir::toNativeSeparators(copied->file) + QStringLiteral(" 2 1")}));
}

TEST(SpoilerCommand, StopsOnAnEmptyGridAnEmptyNameCancelAndAFileThatCannotBeMade)
{
    CommandEnv env;
    env.prompts.name.clear();
    EXPECT_FALSE(env.run());
    env.prompts.name = QStringLiteral("Test");
    env.prompts.pictures = platform::Prompts::Answer::Cancel;
    EXPECT_FALSE(env.run());
    // One check for both stops: neither the empty name nor Cancel may leave a folder behind.
    EXPECT_FALSE(QFileInfo::exists(env.data + QStringLiteral("/Test")));

    // A file in place of the folder: 8029 for the folder, then 8028 stops.
    env.prompts.pictures = platform::Prompts::Answer::No;
    // The file has the very name the set's folder would get, so the folder cannot be made.
    QFile blocker(env.data + QStringLiteral("/Test"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    env.prompts.messages.clear();
    EXPECT_FALSE(env.run());
    // Message 0 is the picture question, so the two failures are found at 1 and 2. The size check
    // is fatal because both are read by index.
    ASSERT_EQ(env.prompts.messages.size(), 3);
    EXPECT_TRUE(env.prompts.messages.at(1).startsWith(QStringLiteral("8029 ")));
    EXPECT_TRUE(env.prompts.messages.at(2).startsWith(QStringLiteral("8028 ")));

    // The grid now holds one empty row and so no card. The blocking file is still there and the
    // name is filled in, so an empty message list shows that the command ended before it asked
    // about pictures or tried to make the folder.
    env.grid.fill({QStringLiteral("0")}, {QStringList{QString()}});
    env.prompts.messages.clear();
    EXPECT_FALSE(env.run());
    EXPECT_TRUE(env.prompts.messages.isEmpty());
}

} // namespace
