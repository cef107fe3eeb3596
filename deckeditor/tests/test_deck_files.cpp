// The deck file formats without a database: the XML deck reader and writer, the NetDraft
// converter over a fixed set of printings, the Magic Online deck parser, its map files and the
// unknown-card file.
#include "deckeditor/files/MtgoDeck.h"
#include "deckeditor/files/NetDraftConverter.h"
#include "deckeditor/files/XmlDeckFile.h"
#include "platform/Cp1252.h"
#include "tests/lib/MtgoDeckFile.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

using namespace tavik::deckeditor::files;
using tavik::testlib::MtgoDeckBytes;

namespace {

// Reads a whole test file from the deckfiles folder under TAVIK_FIXTURES. The check is an EXPECT
// because gtest's ASSERT macros cannot be used in a function that returns a value, so a file that
// does not open fails the test but still yields empty bytes to the caller.
QByteArray Fixture(const QString& name)
{
    QFile f(QString(TAVIK_FIXTURES) + QStringLiteral("/deckfiles/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Wraps the given parts in a complete deck document. The parts go in unescaped, so a caller can
// pass markup, and an empty part still leaves its element in place, such as
// <sideboard></sideboard>.
QString DeckXml(const QString& root, const QString& info, const QString& main, const QString& side = {})
{
    // The multi-argument arg() replaces all markers in one pass, so a percent sign inside a part
    // is not expanded again. The declaration with its CR LF is 21 + 2 = 23 characters, a length
    // the entity case below depends on.
    return QStringLiteral("<?xml version=\"1.0\"?>\r\n<%1 Version=\"1.0\"><header><charset codepage=\"1252\"/></header>"
                          "<deck><deckinfo>%2</deckinfo><maindeck>%3</maindeck><sideboard>%4</sideboard></deck></%1>")
        .arg(root, info, main, side);
}

// All seven info elements, so reading it gives no note about a missing one. The reader cases
// expect title T and deck type 2 from here.
const QString kInfo = QStringLiteral("<title>T</title><decktypeid>2</decktypeid><creator>C</creator><version>1</version>"
                                     "<description>D</description><email>E</email><comments>X</comments>");

// Turns each card into "id:title", so one list comparison covers ids, titles, order and number of
// copies. The hasId flag is not part of the text and has to be checked separately.
QStringList Titles(const QList<DeckFileCard>& cards)
{
    QStringList out;
    for (const auto& c : cards)
        out << QString::number(c.id) + u':' + c.title;
    return out;
}

} // namespace

TEST(XmlDeckFile, WrittenDeckReadsBackWithEveryValue)
{
    XmlDeck deck;
    deck.title = QStringLiteral("O'Neil & Sons <X> \u00e9 \u20ac \u03a9");
    deck.deckType = 3;
    deck.creator = QStringLiteral("Ann");
    deck.version = QStringLiteral("2.1");
    deck.description = QStringLiteral("two\r\nlines");
    deck.email = QStringLiteral("a@b.invalid");
    // The card symbol lies outside the 16-bit range, so QString holds it as two surrogates. The
    // writer must join them into one reference, 0x1F0A1 = 127137, because XML does not allow
    // references to single surrogates.
    deck.comments = QStringLiteral("first\r\nsecond \U0001F0A1");
    deck.main = {{7, QStringLiteral("Bolt"), true}, {7, QStringLiteral("Bolt"), true}, {7, QStringLiteral("Bolt"), true}};
    deck.sideboard = {{9, QStringLiteral("A & B"), true}};
    const QByteArray bytes = WriteXmlDeck(deck, QStringLiteral("/home/a/db/DeckList.xsl"));
    // Three copies are three elements with the same id; no encoding is declared; CR LF only.
    EXPECT_EQ(bytes.count("<card id=\"7\">Bolt</card>"), 3);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"?>\r\n<?xml-stylesheet type=\"text/xsl\" href=\"/home/a/db/DeckList.xsl\"?>\r\n"));
    // A line feed without a carriage return before it would raise only the left count.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.contains("&amp; Sons &lt;X&gt; \xe9 \x80 &#937;"));
    EXPECT_TRUE(bytes.contains("&#127137;"));

    const auto read = ReadXmlDeck(bytes);
    ASSERT_TRUE(read) << read.error().text.toStdString();
    const XmlDeck& back = read.value().deck;
    EXPECT_TRUE(read.value().notes.isEmpty());
    EXPECT_EQ(back.title, deck.title);
    EXPECT_EQ(back.deckType, 3);
    EXPECT_EQ(back.creator, deck.creator);
    EXPECT_EQ(back.version, deck.version);
    // XML parsers turn CR LF into LF, so this holds only because the reader puts the carriage
    // return back.
    EXPECT_EQ(back.description, deck.description);
    EXPECT_EQ(back.email, deck.email);
    EXPECT_EQ(back.comments, deck.comments);
    EXPECT_EQ(Titles(back.main), Titles(deck.main));
    EXPECT_EQ(Titles(back.sideboard), Titles(deck.sideboard));

    // No type chosen writes position 0; control characters XML cannot hold are left out.
    deck.deckType = -1;
    // Each hex escape ends at the letter n, which is not a hex digit. The string is therefore A,
    // 0x01, n, 0x1F, n, and leaves "Ann" once the two control characters are dropped.
    deck.creator = QStringLiteral("A\x01n\x1fn");
    const QByteArray second = WriteXmlDeck(deck, {});
    EXPECT_TRUE(second.contains("<decktypeid>0</decktypeid>"));
    ASSERT_TRUE(ReadXmlDeck(second));
    EXPECT_EQ(ReadXmlDeck(second).value().deck.creator, QStringLiteral("Ann"));
}

// Runs each document through the reader and checks either the deck or the error code. The old root
// name is matched in any letter case, the own root only as TavikDeck. Code 8023 comes with the
// name of the element that was expected, while 8026 is the code for text that cannot be taken as a
// deck document at all.
TEST(XmlDeckFile, ReaderMapsOldRootsAndRefusesWhatItCannotRead)
{
    struct Case {
        const char* name;
        QString text;
        int failure; // 0: read
        // Expected error text. Rows that leave it empty check the code alone, so the wording of a
        // parser message is not fixed here.
        QString detail;
    };
    // A document type must stand between the XML declaration and the root element, so mid(23) cuts
    // off the declaration that DeckXml writes and this text supplies its own.
    const QString entityDoc = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE TavikDeck [<!ENTITY x \"boom\">]>")
                              + DeckXml(QStringLiteral("TavikDeck"), QStringLiteral("<title>&x;</title>"), {}).mid(23);
    // Each failing row changes one thing in an otherwise readable document where it can.
    // chopped(5), for example, removes "Deck>" and leaves the closing tag as "</Tavik".
    const Case cases[] = {
        {"own root", DeckXml(QStringLiteral("TavikDeck"), kInfo, {}), 0, {}},
        {"wizardsmagicdeck root", DeckXml(QStringLiteral("wizardsmagicdeck"), kInfo, {}), 0, {}},
        {"root in other case", DeckXml(QStringLiteral("WizardsMagicDeck"), kInfo, {}), 0, {}},
        {"own root in other case", DeckXml(QStringLiteral("TAVIKDECK"), kInfo, {}), 8023, QStringLiteral("TavikDeck")},
        {"document type with entity", entityDoc, 8026, {}},
        {"not XML", QStringLiteral("just text"), 8026, {}},
        {"cut short", DeckXml(QStringLiteral("TavikDeck"), kInfo, {}).chopped(5), 8026, {}},
        {"no sideboard",
         DeckXml(QStringLiteral("TavikDeck"), kInfo, {}).replace(QStringLiteral("<sideboard></sideboard>"), QString()), 8023,
         QStringLiteral("sideboard")},
        {"no deck element", QStringLiteral("<TavikDeck><header/></TavikDeck>"), 8023, QStringLiteral("deck")},
    };
    // A failed ASSERT leaves the whole test, so the rows after it do not run; the trace names the
    // row that stopped it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadXmlDeck(tavik::platform::Cp1252::encode(c.text));
        if (c.failure == 0) {
            ASSERT_TRUE(read) << read.error().text.toStdString();
            EXPECT_EQ(read.value().deck.title, QStringLiteral("T"));
            EXPECT_EQ(read.value().deck.deckType, 2);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().code, c.failure);
            if (!c.detail.isEmpty()) {
                EXPECT_EQ(read.error().text, c.detail);
            }
        }
    }
}

TEST(XmlDeckFile, ReaderTurnsLineBreaksAndReadsIdsStrictly)
{
    // The version and email elements are left out on purpose; they are expected among the notes at
    // the end.
    const QString info = QStringLiteral("<title>T</title><dectypeid>0</decktypeid><creator>a\nb</creator>"
                                        "<description>x&lt;BR&gt;&lt;BR&gt;y\nz</description><comments>p&lt;br&gt;&lt;BR&gt;q\nr</comments>");
    // Only a plain number counts as an id: trailing letters and a leading space both give 0, with
    // no partial reading or trimming.
    const QString cards = QStringLiteral("<card id=\"12\">Twelve</card><card id=\"12abc\">Bad</card><card>None</card>"
                                         "<card id=\" 5\">Spaced</card>");
    const auto read = ReadXmlDeck(tavik::platform::Cp1252::encode(DeckXml(QStringLiteral("TavikDeck"), info, cards)));
    ASSERT_TRUE(read) << read.error().text.toStdString();
    const XmlDeck& d = read.value().deck;
    EXPECT_EQ(d.deckType, 0);
    EXPECT_EQ(d.creator, QStringLiteral("a\r\nb"));
    // "<BR><BR>" is a line break in the comments only.
    EXPECT_EQ(d.description, QStringLiteral("x<BR><BR>y\r\nz"));
    // The two tags count as a pair in any mix of letter case, and a plain line feed becomes CR LF
    // here as well.
    EXPECT_EQ(d.comments, QStringLiteral("p\r\nq\r\nr"));
    EXPECT_EQ(Titles(d.main), (QStringList{QStringLiteral("12:Twelve"), QStringLiteral("0:Bad"), QStringLiteral("0:None"),
                                          QStringLiteral("0:Spaced")}));
    // A missing id and an unreadable one both give id 0; this flag tells them apart. Only the
    // missing id adds a note, so the list below has a single 8025 entry.
    EXPECT_FALSE(d.main[2].hasId);
    // The missing info elements and the card without id are noted; the deck is read all the same.
    QStringList notes;
    for (const auto& n : read.value().notes)
        notes << QString::number(n.textId) + u':' + n.argument;
    EXPECT_EQ(notes, (QStringList{QStringLiteral("8023:version"), QStringLiteral("8023:email"), QStringLiteral("8025:id")}));
}

namespace {

// Answers the converter's title lookups from memory. Titles are keyed in lower case, so the lookup
// ignores case while each printing keeps its own spelling, and an unknown title gives an empty
// list.
class FakePrintings final : public CardPrintings {
public:
    QMap<QString, QList<CardPrinting>> byTitle;
    QList<CardPrinting> printings(const QString& title) const override { return byTitle.value(title.toLower()); }
    void add(qint64 id, const QString& title, const QString& set) { byTitle[title.toLower()].append({id, title, set}); }
};

// Each title serves a selection rule. Shock has two ordinary sets and a special one, Grizzly has
// one of each, and Day/Night has special sets only. Split cards are stored as "Fire/Ice (Fire)",
// although deck files name them "Fire/Ice".
FakePrintings Printings()
{
    FakePrintings p;
    p.add(11, QStringLiteral("Shock"), QStringLiteral("Alpha"));
    p.add(12, QStringLiteral("Shock"), QStringLiteral("Beta"));
    p.add(13, QStringLiteral("Shock"), QStringLiteral("Portal"));
    p.add(21, QStringLiteral("Fire/Ice (Fire)"), QStringLiteral("Beta"));
    p.add(31, QStringLiteral("Lava Spike"), QStringLiteral("Alpha"));
    p.add(41, QStringLiteral("Day/Night (Day)"), QStringLiteral("Chronicles"));
    p.add(42, QStringLiteral("Day/Night (Day)"), QStringLiteral("unglued"));
    p.add(51, QStringLiteral("Ox & Cart"), QStringLiteral("Alpha"));
    p.add(61, QStringLiteral("Grizzly"), QStringLiteral("Alpha"));
    p.add(62, QStringLiteral("Grizzly"), QStringLiteral("Chronicles"));
    return p;
}

// Converts a NetDraft text and reads the result back, so the cases compare decks instead of XML
// text and also prove that the converter's output is readable. If reading fails, the test is
// marked failed and an empty deck is returned.
XmlDeck Converted(const QString& text, const QString& fileName, QStringList* notFound = nullptr)
{
    const NetDraftResult r = ConvertNetDraft(text, fileName, Printings());
    if (notFound)
        *notFound = r.notFound;
    const auto read = ReadXmlDeck(EncodeDeckFileText(r.xml));
    EXPECT_TRUE(read);
    return read ? read.value().deck : XmlDeck{};
}

} // namespace

// Compares the encoded output byte for byte, so any change to spacing, element order or line ends
// in the converter needs a new expected file.
TEST(NetDraftConverter, GoldenFile)
{
    const QByteArray input = Fixture(QStringLiteral("RedBurn.dec"));
    const NetDraftResult r = ConvertNetDraft(tavik::platform::Cp1252::decode(input), QStringLiteral("RedBurn.dec"), Printings());
    EXPECT_EQ(EncodeDeckFileText(r.xml), Fixture(QStringLiteral("RedBurn.dec.xml")));
    EXPECT_EQ(r.notFound, QStringList{QStringLiteral("Missing Card")});
}

TEST(NetDraftConverter, LinesTitlesCountsAndPrintings)
{
    struct Case {
        const char* name;
        QString text;
        // Supplies the deck title, without its extension, when the text has no NAME comment or an
        // empty one: "Burn.dec" gives "Burn".
        QString fileName;
        QString title;
        QStringList main;
        QStringList sideboard;
    };
    // The expected ids show which printing was chosen. Shock has 11, 12 and 13, and 12 wins
    // because Portal is passed over and Beta ranks above Alpha. Grizzly takes 61 from Alpha
    // although Chronicles is higher, while Day/Night has only special sets and takes the highest,
    // 42, even when the file names the halves in reverse. A count is cut to a whole number, so 2.9
    // gives two copies, and zero, negative or non-numeric counts give none. A card line containing
    // // adds no card.
    const Case cases[] = {
        {"sideboard split card", QStringLiteral("SB: 2 Fire/Ice\r\n"), QStringLiteral("a.dec"), QStringLiteral("a"), {},
         {QStringLiteral("21:Fire/Ice (Fire)"), QStringLiteral("21:Fire/Ice (Fire)")}},
        {"spaces collapse; highest set not special", QStringLiteral("2    Shock\r\n"), QStringLiteral("a.dec"),
         QStringLiteral("a"), {QStringLiteral("12:Shock"), QStringLiteral("12:Shock")}, {}},
        {"a lower set outside the special ones wins", QStringLiteral("1 Grizzly"), QStringLiteral("a.dec"),
         QStringLiteral("a"), {QStringLiteral("61:Grizzly")}, {}},
        {"only special sets: the highest", QStringLiteral("1 Night/Day"), QStringLiteral("a.dec"), QStringLiteral("a"),
         {QStringLiteral("42:Day/Night (Day)")}, {}},
        {"LF-only lines", QStringLiteral("//NAME: Lf\n1 Shock\nSB: 1 Lava Spike\n"), QStringLiteral("a.dec"),
         QStringLiteral("Lf"), {QStringLiteral("12:Shock")}, {QStringLiteral("31:Lava Spike")}},
        {"lone CR lines", QStringLiteral("1 Shock\r1 Lava Spike"), QStringLiteral("a.dec"), QStringLiteral("a"),
         {QStringLiteral("12:Shock"), QStringLiteral("31:Lava Spike")}, {}},
        {"NAME after another comment", QStringLiteral("// about\r\n//name:   Late Name\r\n1 Shock"), QStringLiteral("a.dec"),
         QStringLiteral("Late Name"), {QStringLiteral("12:Shock")}, {}},
        {"empty NAME", QStringLiteral("//NAME:\r\n1 Shock"), QStringLiteral("Burn.dec"), QStringLiteral("Burn"),
         {QStringLiteral("12:Shock")}, {}},
        {"no comment line", QStringLiteral("1 Shock"), QStringLiteral("Burn.dec"), QStringLiteral("Burn"),
         {QStringLiteral("12:Shock")}, {}},
        {"comments among cards and // in a card line", QStringLiteral("1 Shock\r\n// later\r\n1 Lava Spike //x\r\n  \r\n"),
         QStringLiteral("a.dec"), QStringLiteral("a"), {QStringLiteral("12:Shock")}, {}},
        {"counts: fraction, zero, negative, word", QStringLiteral("2.9 Shock\r\n0 Shock\r\n-1 Shock\r\nx Shock\r\nSB:\r\n"),
         QStringLiteral("a.dec"), QStringLiteral("a"), {QStringLiteral("12:Shock"), QStringLiteral("12:Shock")}, {}},
        {"title with &", QStringLiteral("//NAME: R&D <1>\r\n1 Ox & Cart"), QStringLiteral("a.dec"), QStringLiteral("R&D <1>"),
         {QStringLiteral("51:Ox & Cart")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlDeck d = Converted(c.text, c.fileName);
        EXPECT_EQ(d.title, c.title);
        EXPECT_EQ(Titles(d.main), c.main);
        EXPECT_EQ(Titles(d.sideboard), c.sideboard);
    }
    QStringList notFound;
    const XmlDeck d = Converted(QStringLiteral("1 Nowhere\r\n2 Nowhere\r\n// Nowhere\r\n"), QStringLiteral("a.dec"), &notFound);
    // One entry per line, not per copy or per title: counts 1 and 2 give two entries rather than
    // three, and the comment line gives none.
    EXPECT_EQ(notFound, (QStringList{QStringLiteral("Nowhere"), QStringLiteral("Nowhere")}));
    EXPECT_TRUE(d.main.isEmpty());
}

// The sizes below follow the file layout: 12 bytes, then 16 per main-deck entry, a 4-byte
// sideboard count, 16 per sideboard entry and last the title. With 40 and 15 entries the title
// starts at 16 + 640 + 240 = 896.
TEST(MtgoDeck, ParsesCountsTitleAndRefusesShortFiles)
{
    QList<qint32> main;
    for (int i = 0; i < 40; ++i)
        main << 1000 + i;
    QList<qint32> side;
    for (int i = 0; i < 15; ++i)
        side << 2000 + i;
    const QByteArray bytes = MtgoDeckBytes(main, side, QStringLiteral("Mono \u00e9"));
    const MtgoParse read = ParseMtgoDeck(bytes);
    ASSERT_EQ(read.kind, MtgoParse::Kind::Read);
    EXPECT_EQ(read.deck.main, main);
    EXPECT_EQ(read.deck.sideboard, side);
    EXPECT_EQ(read.deck.title, QStringLiteral("Mono \u00e9"));
    // Two cards are used because a file with a single main-deck entry is refused as another
    // format.
    EXPECT_EQ(ParseMtgoDeck(MtgoDeckBytes({7, 300}, {}, {})).deck.title, QString());

    QByteArray one = MtgoDeckBytes({300}, {}, QStringLiteral("x"));
    QByteArray wide = MtgoDeckBytes({300, 301}, {}, QStringLiteral("x"));
    // Byte 8 stays at 2, which is accepted on its own, so the refusal can come only from byte 10.
    wide[10] = 1;
    // NotThisFormat is decided from the first 12 bytes and TooShort from the entries after them.
    // The cuts leave 10 of 40 main entries, half of the sideboard count, and 7 sideboard entries
    // plus 3 bytes. At 896 bytes everything but the title is there, which is enough, so the loop
    // at the end expects Read from that length on.
    const struct {
        const char* name;
        QByteArray bytes;
        MtgoParse::Kind kind;
    } cases[] = {
        {"byte 8 is 1", one, MtgoParse::Kind::NotThisFormat},
        {"byte 8 is 0", MtgoDeckBytes({}, {}, {}), MtgoParse::Kind::NotThisFormat},
        {"byte 10 set", wide, MtgoParse::Kind::NotThisFormat},
        {"shorter than 12 bytes", bytes.left(11), MtgoParse::Kind::NotThisFormat},
        {"cut inside the main deck", bytes.left(12 + 16 * 10), MtgoParse::Kind::TooShort},
        {"cut before the sideboard count", bytes.left(12 + 16 * 40 + 2), MtgoParse::Kind::TooShort},
        {"cut inside the sideboard", bytes.left(16 + 16 * 40 + 16 * 7 + 3), MtgoParse::Kind::TooShort},
        {"sideboard entries whole, no title", bytes.left(16 + 16 * 40 + 16 * 15), MtgoParse::Kind::Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseMtgoDeck(c.bytes).kind, c.kind);
    }
    // Every cut of the file is read only when its entries are whole.
    for (qsizetype n = 0; n <= bytes.size(); ++n)
        EXPECT_EQ(ParseMtgoDeck(bytes.left(n)).kind == MtgoParse::Kind::Read, n >= 16 + 16 * 40 + 16 * 15) << n;
}

TEST(MtgoDeck, MapLinesAddOnlyWhatTheyFullyGive)
{
    // Both calls fill the same map. The first entry for a number stays, whether the repeat comes
    // in the same text (1001) or in a later one (1002).
    MtgoCardMap cards;
    // A line counts only with a whole number, a quoted title that is not empty, and a set code.
    // The comma inside "Mageta, the Lion" does not split the title, lines may end in LF alone, and
    // 99999999999 is dropped because it does not fit in 32 bits.
    ReadMtgoCardMap(QStringLiteral("1001,\"Shock\",1,Red,ALP\r\n"
                                   "1002,\"Mageta, the Lion\",3/4,White,BET\n"
                                   "1001,\"Second Shock\",1,Red,BET\r\n"
                                   "1003,\"No Set\",1,Red\r\n"
                                   "x1004,\"Bad Number\",1,Red,ALP\r\n"
                                   "1005,No Quote,1,Red,ALP\r\n"
                                   "1006,\"\",1,Red,ALP\r\n"
                                   "\r\n"
                                   "99999999999,\"Too Big\",1,Red,ALP\r\n"),
                    cards);
    ReadMtgoCardMap(QStringLiteral("1002,\"Later\",1,x,ALP\r\n1007,\"New\",1,x,NEW\r\n"), cards);
    QStringList got;
    for (auto it = cards.cbegin(); it != cards.cend(); ++it)
        got << QString::number(it.key()) + u'=' + it->title + u'/' + it->setCode;
    // Sorting makes the comparison independent of the order in which the map is walked.
    got.sort();
    EXPECT_EQ(got, (QStringList{QStringLiteral("1001=Shock/ALP"), QStringLiteral("1002=Mageta, the Lion/BET"),
                                QStringLiteral("1007=New/NEW")}));

    // Lines split at the first comma only, so a set name may contain commas. A line without one is
    // skipped, and the first entry for a code stays.
    const MtgoSetMap sets = ReadMtgoSetMap(QStringLiteral("ALP,Alpha\r\nNOCOMMA\r\nBET,Beta, Second\r\nALP,Other\r\n"));
    EXPECT_EQ(sets.size(), 2);
    EXPECT_EQ(sets.value(QStringLiteral("ALP")), QStringLiteral("Alpha"));
    EXPECT_EQ(sets.value(QStringLiteral("BET")), QStringLiteral("Beta, Second"));
}

TEST(MtgoDeck, UnknownCardFileBytesAndUntitledTitles)
{
    // Every byte of the id differs, so the expected 4, 3, 2, 1 at offsets 12 to 15 proves the low
    // byte comes first. The path mixes both slashes to show that a backslash is written as a
    // forward slash.
    const QByteArray file = MtgoUnknownCardFile(0x01020304, QStringLiteral("/d\\U/5.dec"));
    // The path has 10 characters of 4 bytes each. Everything not set below must be zero, including
    // the 8 bytes after the path, since the whole array is compared.
    QByteArray expected(48 + 4 * 10, '\0');
    expected[0] = 6;
    expected[8] = 1;
    expected[12] = 4;
    expected[13] = 3;
    expected[14] = 2;
    expected[15] = 1;
    expected[20] = 1;
    const QByteArray path = "/d/U/5.dec";
    // Each character takes the first byte of its group of four, from offset 40 up to 40 + 4 * 9 =
    // 76.
    for (int i = 0; i < path.size(); ++i)
        expected[40 + 4 * i] = path[i];
    EXPECT_EQ(file, expected);
    // The file is a deck file of its own kind: one main-deck copy, the path as its title.
    const MtgoParse back = ParseMtgoDeck(file);
    EXPECT_EQ(back.kind, MtgoParse::Kind::NotThisFormat); // byte 8 is 1

    // The callback answers whether a title is already in use. Numbering starts at 2, directly
    // after the plain "Untitled".
    QStringList taken{QStringLiteral("Untitled"), QStringLiteral("Untitled2")};
    EXPECT_EQ(MtgoUntitledTitle([&](const QString& t) { return taken.contains(t); }), QStringLiteral("Untitled3"));
    EXPECT_EQ(MtgoUntitledTitle([](const QString&) { return false; }), QStringLiteral("Untitled"));
    // The search stops at 100 and returns that title even though the callback calls it taken, so a
    // caller cannot assume the result is free.
    EXPECT_EQ(MtgoUntitledTitle([](const QString&) { return true; }), QStringLiteral("Untitled100"));
}
