// The deck editor's export and import commands on a fixture database: XML deck files written and
// read back, NetDraft lists converted beside themselves, Magic Online decks through their map
// files, and what each failure leaves behind.
#include "deckeditor/editor/DeckFileCommands.h"
#include "deckeditor/files/MtgoDeck.h"
#include "deckeditor/tests/EditorFixture.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "tests/lib/MtgoDeckFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <deque>

#include <gtest/gtest.h>

using namespace tavik::deckeditor;
using tavik::deckeditor::testing::EditorOn;
using tavik::testlib::MtgoDeckBytes;

namespace {

// Shock and Bear have two printings each, so the tests can tell which one an import picks. Card
// 41, card 51 and deck 5 carry quotes, markup characters and letters outside ASCII, built with
// char() from their Unicode numbers. Omega (937) does not exist in CP1252, so the export cannot
// write it as a plain byte. Deck 5 has five main cards and two sideboard cards.
const char* kCards = R"(
INSERT INTO tlkpDeckTypes (DeckTypeID, DeckTypeName) VALUES (2, 'Limited');
INSERT INTO tlkpDeckTypes (DeckTypeID, DeckTypeName) VALUES (3, 'Casual');
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID) VALUES (1, 'Alpha', 1);
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID) VALUES (2, 'Chronicles', 1);
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID) VALUES (3, 'Beta', 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (11, 'Shock', 1, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (12, 'Shock', 3, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (13, 'Trap', 1, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (21, 'Fire/Ice (Fire)', 3, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (31, 'Bear', 1, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (32, 'Bear', 2, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (41, 'O''Neil & Sons <X>', 1, '');
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (51, 'Caf' || char(233) || ' ' || char(8364) || ' ' || char(937), 3, '');
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID, Creator, Version, Description, Email, Comments, IsSealedDeck) VALUES (5, 'O''Neil & Sons <X> ' || char(233) || ' ' || char(8364) || ' ' || char(937), 2, 'Ann', '1.2', 'Fast' || char(13) || char(10) || 'and red', 'ann@example.invalid', 'Plays ' || char(937) || ' & more', 0);
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (6, 'Other', 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 11, 0);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 11, 0);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 11, 0);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 41, 0);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 51, 0);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 21, 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 21, 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (6, 31, 0);
)";

// Must equal the title that the SQL builds for deck 5: 233, 8364 and 937 are U+00E9, U+20AC and
// U+03A9. The tests find the deck by this text.
const QString kDeck5 = QStringLiteral("O'Neil & Sons <X> \u00e9 \u20ac \u03a9");

// Answers the file dialogs from queues and records every message box.
class FilePrompts final : public tavik::platform::Prompts {
public:
    // One entry answers one dialog. Several files chosen together are a single entry with the
    // paths joined by "|".
    std::deque<QString> opens;
    std::deque<QString> saves;
    QStringList messages;
    QStringList titles;
    // Counts the save dialogs shown, including those that get no file name, so a test can prove
    // that an export was refused before asking for one.
    int saveCalls = 0;
    Answer message(const QString& text, Buttons, Icon, const QString& title) override
    {
        messages << text;
        titles << title;
        return Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    int question(const QString&, const QString&, const QString&) override { return -1; }
    int chooseItem(const QString&, const QStringList&, int preselected, const QString&) override { return preselected; }
    QString openFile(const QString&, const QString&, const QString&, const QString&) override { return pop(opens); }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override
    {
        ++saveCalls;
        return pop(saves);
    }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

private:
    // An empty queue gives a null string, as if the user had chosen no file, so a dialog that a
    // test did not plan for does not bring in a path.
    static QString pop(std::deque<QString>& q)
    {
        if (q.empty())
            return {};
        QString v = q.front();
        q.pop_front();
        return v;
    }
};

// The order of the members matters, since they are built from top to bottom: folder needs home,
// settings needs mtgo, and commands refers to the editor, the prompts and the folder. The lambdas
// hold this, so the object must stay where it was built.
struct FileEnv {
    explicit FileEnv(const QString& extraSql = {}) : e(QString::fromUtf8(kCards) + extraSql)
    {
        QDir().mkpath(folder.root() + QStringLiteral("/db"));
        QDir().mkpath(mtgo.path());
    }
    QString path(const QString& name) const { return work.filePath(name); }
    void write(const QString& file, const QByteArray& bytes) const
    {
        QFile f(file);
        // ASSERT_TRUE returns from write alone, not from the test that called it, so the test goes
        // on without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString deckField(const QString& title, const QString& column) const
    {
        QSqlQuery q(e.f.db());
        q.prepare(QStringLiteral("SELECT %1 FROM tblDecks WHERE DeckTitle = ?").arg(column));
        q.addBindValue(title);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // (CardID, Sideboard) of the deck, sorted.
    QStringList rows(const QString& title) const
    {
        // An entry reads "11/0" for card 11 in the main deck and "21/1" for card 21 in the
        // sideboard. Main cards come first and each copy has its own entry, so the lists can be
        // compared whole. A missing deck gives an empty list, as does a deck without cards.
        QSqlQuery q(e.f.db());
        q.prepare(QStringLiteral("SELECT CardID, Sideboard FROM trelDecks_Cards WHERE DeckID = (SELECT DeckID FROM "
                                 "tblDecks WHERE DeckTitle = ?) ORDER BY Sideboard, CardID"));
        q.addBindValue(title);
        QStringList out;
        if (q.exec()) {
            while (q.next())
                out << q.value(0).toString() + u'/' + q.value(1).toString();
        }
        return out;
    }
    int decks() const { return e.f.scalar(QStringLiteral("SELECT COUNT(*) FROM tblDecks")).toInt(); }
    void importFiles(const QStringList& files)
    {
        // The answer has to be queued before the command runs, since cmdImport opens the dialog
        // itself.
        prompts.opens.push_back(files.join(u'|'));
        commands.cmdImport();
    }

    EditorOn e;
    QTemporaryDir home;
    QTemporaryDir work;
    QTemporaryDir mtgo;
    tavik::platform::DataFolder folder{home.path()};
    FilePrompts prompts;
    // Read through a lambda at each request, so a test can clear the map later and the commands
    // see the change.
    QMap<QString, QString> settings{{QStringLiteral("MtgoFolder"), mtgo.path()}};
    QString clipboard;
    // The text service returns the message number followed by its arguments, such as "8011:" and a
    // path, so the tests compare numbers and not wording. The database, settings and clipboard are
    // reached through lambdas that use the members of this environment.
    editor::DeckFileCommands commands{
        e.core, e.view,
        editor::DeckFileServices{[this] { return e.f.db(); },
                                 [](tavik::foundation::TextId id, const QStringList& args) {
                                     return QString::number(id.value) + (args.isEmpty() ? QString() : u':' + args.join(u','));
                                 },
                                 prompts, nullptr, folder, [this](const QString& name) { return settings.value(name); },
                                 [this](const QString& text) { clipboard = text; }}};
};

QByteArray Fixture(const QString& name)
{
    // The function returns a value, which rules out ASSERT_TRUE here. A fixture that cannot be
    // opened marks the test as failed and gives empty bytes.
    QFile f(QString(TAVIK_FIXTURES) + QStringLiteral("/deckfiles/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(DeckFileCommands, ExportMatchesGoldenPassesXmllintAndImportsBack)
{
    FileEnv t;
    t.e.select(kDeck5);
    // Kept from before the export, because the deck is deleted further down and the imported one
    // has to match this list.
    const QStringList before = t.rows(kDeck5);
    const QString out = t.path(QStringLiteral("out.xml"));
    t.prompts.saves.push_back(out);
    t.commands.cmdExport();
    ASSERT_TRUE(QFile::exists(out));

    QByteArray golden = Fixture(QStringLiteral("Export.xml"));
    // The data folder is a new temporary directory in each run, so the path of the style sheet
    // cannot stand in the stored file and is put in here.
    golden.replace("@STYLESHEET@", (t.folder.root() + QStringLiteral("/db/DeckList.xsl")).toUtf8());
    EXPECT_EQ(FileBytes(out), golden);

    QProcess lint;
    // The second "sh" becomes $0 and the path becomes $1, which keeps the path out of the command
    // text. The bytes are read as CP1252, so one outside that encoding makes iconv stop early. The
    // exit code checked is that of xmllint, the last command in the pipe.
    lint.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("iconv -f CP1252 -t UTF-8 \"$1\" | xmllint --noout -"),
                                      QStringLiteral("sh"), out});
    ASSERT_TRUE(lint.waitForFinished(20000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // The deck has to go before the import, because a title already in use is refused. load() then
    // brings the editor's grid in line with these direct deletions.
    QSqlQuery(t.e.f.db()).exec(QStringLiteral("DELETE FROM trelDecks_Cards WHERE DeckID = 5"));
    QSqlQuery(t.e.f.db()).exec(QStringLiteral("DELETE FROM tblDecks WHERE DeckID = 5"));
    t.e.core.load();
    t.importFiles({out});
    EXPECT_EQ(t.prompts.messages.last(), QStringLiteral("8011:") + out);
    EXPECT_EQ(t.rows(kDeck5), before);
    EXPECT_EQ(t.deckField(kDeck5, QStringLiteral("DeckTypeID")), QStringLiteral("2"));
    EXPECT_EQ(t.deckField(kDeck5, QStringLiteral("Creator")), QStringLiteral("Ann"));
    EXPECT_EQ(t.deckField(kDeck5, QStringLiteral("Version")), QStringLiteral("1.2"));
    // An XML parser turns a plain carriage return and line feed into a line feed alone, so finding
    // both again shows that the export and import preserve the line break on purpose.
    EXPECT_EQ(t.deckField(kDeck5, QStringLiteral("Description")), QStringLiteral("Fast\r\nand red"));
    EXPECT_EQ(t.deckField(kDeck5, QStringLiteral("Email")), QStringLiteral("ann@example.invalid"));
    EXPECT_EQ(t.deckField(kDeck5, QStringLiteral("Comments")), QStringLiteral("Plays \u03a9 & more"));
    // The imported deck is the one shown.
    EXPECT_EQ(t.e.core.decks().textMatrix(t.e.core.decks().row(), 1), kDeck5);
    EXPECT_TRUE(t.e.core.PendingDeckID.isEmpty());
}

TEST(DeckFileCommands, ExportRefusesEmptyDecksAndTheOwnedView)
{
    FileEnv t(QStringLiteral("INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (7, 'Empty', 1);"));
    t.e.select(QStringLiteral("Empty"));
    t.commands.cmdExport();
    t.e.select(QStringLiteral("Other"));
    // Switches the editor from the decks to the owned cards. Deck "Other" has a card, so it is the
    // view and not an empty deck that causes 8010.
    t.e.core.DeckView = false;
    t.commands.cmdExport();
    EXPECT_EQ(t.prompts.messages, (QStringList{QStringLiteral("8009"), QStringLiteral("8010")}));
    // Both refusals come before the save dialog, so the user is not asked for a file that will not
    // be written.
    EXPECT_EQ(t.prompts.saveCalls, 0);
}

TEST(DeckFileCommands, XmlImportsRootsRefusalsAndGaps)
{
    FileEnv t;
    // Makes the database itself refuse card 13, so that a deck can fail after an earlier card of
    // it was accepted.
    ASSERT_TRUE(QSqlQuery(t.e.f.db())
                    .exec(QStringLiteral("CREATE TRIGGER refuseTrap BEFORE INSERT ON trelDecks_Cards WHEN NEW.CardID = 13 "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // Builds a deck file with a chosen root, title and main cards. The type is 5 throughout, past
    // the end of the three types in the list, so the decks keep the type a new deck gets.
    const auto deckFile = [&](const QString& name, const QString& root, const QString& title, const QString& cards) {
        const QString file = t.path(name);
        t.write(file, ("<?xml version=\"1.0\"?><" + root + " Version=\"1.0\"><deck><deckinfo><title>" + title
                       + "</title><decktypeid>5</decktypeid><creator/><version/><description/><email/><comments/>"
                         "</deckinfo><maindeck>" + cards + "</maindeck><sideboard/></deck></" + root + ">")
                          .toLatin1());
        return file;
    };
    const QString old = deckFile(QStringLiteral("old.xml"), QStringLiteral("WizardsMagicDeck"), QStringLiteral("Old"),
                                 QStringLiteral("<card id=\"12\">Shock</card>"));
    // Three ways to look up a card: 999 is unknown but "Bear" is found by title, 998 is found
    // neither way, and 11 is found by id, so its text "x" does not matter.
    const QString gaps = deckFile(QStringLiteral("gaps.xml"), QStringLiteral("TavikDeck"), QStringLiteral("Gaps"),
                                  QStringLiteral("<card id=\"999\">Bear</card><card id=\"998\">Nowhere</card><card id=\"11\">x</card>"));
    // "other" differs from the stored "Other" just in case and must count as taken.
    const QString used = deckFile(QStringLiteral("used.xml"), QStringLiteral("TavikDeck"), QStringLiteral("other"), {});
    // Shock comes first and would be accepted; the refusal of Trap has to take it back as well, so
    // the deck ends without cards and not with half of them.
    const QString failing = deckFile(QStringLiteral("trap.xml"), QStringLiteral("TavikDeck"), QStringLiteral("Trap Deck"),
                                     QStringLiteral("<card id=\"11\">Shock</card><card id=\"13\">Trap</card>"));
    const QString doctype = t.path(QStringLiteral("doctype.xml"));
    t.write(doctype, "<?xml version=\"1.0\"?><!DOCTYPE TavikDeck [<!ENTITY e \"x\">]><TavikDeck><deck><deckinfo>"
                     "<title>&e;</title></deckinfo><maindeck/><sideboard/></deck></TavikDeck>");
    const int decksBefore = t.decks();
    // The files are handled one after another, and a failure does not stop the rest. The first one
    // still gets its success message although the five after it have gaps or fail.
    t.importFiles({old, gaps, used, failing, doctype, t.path(QStringLiteral("gone.xml"))});

    // Only the deck whose every card was found by id is named.
    EXPECT_EQ(t.prompts.messages.last(), QStringLiteral("8011:") + old);
    EXPECT_EQ(t.rows(QStringLiteral("Old")), QStringList{QStringLiteral("12/0")});
    // A type position the list lacks keeps the new deck's type.
    EXPECT_EQ(t.deckField(QStringLiteral("Old"), QStringLiteral("DeckTypeID")), QStringLiteral("1"));
    // An unknown id found by title takes the highest CardID of it; a title not found is left out.
    EXPECT_EQ(t.rows(QStringLiteral("Gaps")), (QStringList{QStringLiteral("11/0"), QStringLiteral("32/0")}));
    // The report lists the titles left out first and those replaced by another printing after
    // them. The clipboard gets the same text that the message shows, without the closing 8104.
    EXPECT_EQ(t.clipboard, QStringLiteral("8102 Nowhere\n\n8103 Bear"));
    EXPECT_TRUE(t.prompts.messages.contains(t.clipboard + QStringLiteral("\n\n8104")));
    EXPECT_TRUE(t.prompts.messages.contains(QStringLiteral("8022:other")));
    // A refused insert leaves the made deck without cards.
    EXPECT_EQ(t.deckField(QStringLiteral("Trap Deck"), QStringLiteral("DeckID")) != QStringLiteral("<none>"), true);
    EXPECT_TRUE(t.rows(QStringLiteral("Trap Deck")).isEmpty());
    EXPECT_TRUE(t.e.view.errors.contains(QStringLiteral("8005")));
    EXPECT_TRUE(t.e.view.errors.contains(QStringLiteral("8026")));
    // The three new decks are Old, Gaps and Trap Deck. The used title, the file with a DOCTYPE and
    // the missing file make none.
    EXPECT_EQ(t.decks(), decksBefore + 3);
}

TEST(DeckFileCommands, NetDraftListsAreConvertedBesideThemselves)
{
    FileEnv t;
    const QString list = t.path(QStringLiteral("Burn.dec"));
    // The first line is a plain comment and gives no name, so the deck is called after the file,
    // "Burn". "SB:" sends a line to the sideboard, and "Fire/Ice" has to find the card stored as
    // "Fire/Ice (Fire)".
    t.write(list, "// A red list\n2 Shock\nSB: 2 Fire/Ice\n1 Nowhere\n");
    const QString clean = t.path(QStringLiteral("Clean.dec.txt"));
    // Here the "//NAME:" line gives the title instead of the file name, and the lines end in CR
    // LF, which must not become part of a title.
    t.write(clean, "//NAME: Clean List\r\n1 Bear\r\n");
    t.importFiles({list, clean, t.path(QStringLiteral("Missing.dec"))});
    EXPECT_TRUE(QFile::exists(list + QStringLiteral(".xml")));
    // The missing title is reported by the converter; the converted file still imports whole.
    EXPECT_TRUE(t.prompts.messages.first().contains(QStringLiteral("Nowhere")));
    EXPECT_EQ(t.prompts.messages.last(), QStringLiteral("8011:") + list + QStringLiteral(".xml\n") + clean + QStringLiteral(".xml"));
    // Shock becomes 12, the Beta printing, and not 11. Bear becomes 31 from Alpha although
    // Chronicles has the higher id 32, so the converter does not simply take the highest id.
    EXPECT_EQ(t.rows(QStringLiteral("Burn")),
              (QStringList{QStringLiteral("12/0"), QStringLiteral("12/0"), QStringLiteral("21/1"), QStringLiteral("21/1")}));
    EXPECT_EQ(t.rows(QStringLiteral("Clean List")), QStringList{QStringLiteral("31/0")});
    EXPECT_TRUE(t.e.view.errors.contains(QStringLiteral("8027:") + t.path(QStringLiteral("Missing.dec"))));
}

namespace {

struct MtgoEnv : FileEnv {
    // A number in a deck file goes through cardmap.txt to a title and a set code, and the code
    // through CSMap.txt to a set name. 1011 is thus Shock in Alpha, card 11. Code ZZZ leads to a
    // set that the database does not have, so 1099 cannot be found.
    MtgoEnv()
    {
        write(mtgo.filePath(QStringLiteral("CSMap.txt")), "ALP,Alpha\r\nBET,Beta\r\nZZZ,Nowhere Set\r\n");
        write(folder.root() + QStringLiteral("/db/cardmap.txt"),
              "1011,\"Shock\",1,Red,ALP\r\n1012,\"Shock\",1,Red,BET\r\n1031,\"Bear\",2,Green,ALP\r\n"
              "1099,\"Lost\",1,Red,ZZZ\r\n");
        // Contradicts the db folder's map on purpose: here 1011 is Bear. Had this file been used,
        // the Shock rows would be missing.
        write(mtgo.filePath(QStringLiteral("cardmap.txt")), "1011,\"Bear\",1,Red,ALP\r\n");
        // The name is in capitals although the editor asks for newcards.txt, so on a file system
        // that tells case apart it has to be found regardless of case.
        write(mtgo.filePath(QStringLiteral("NEWCARDS.TXT")), "1021,\"Fire/Ice (Fire)\",1,Red,BET\r\n");
    }
    QString deckFile(const QString& name, const QList<qint32>& main, const QList<qint32>& side, const QString& title)
    {
        const QString file = path(name);
        write(file, MtgoDeckBytes(main, side, title));
        return file;
    }
    QString unknownFile(qint32 number) const
    {
        return folder.root() + QStringLiteral("/Unknown Cards/") + QString::number(number) + QStringLiteral(".dec");
    }
};

} // namespace

TEST(DeckFileCommands, MtgoDeckThroughTheMaps)
{
    MtgoEnv t;
    QList<qint32> main;
    // Odd positions are Shock and even ones Bear, twenty of each.
    for (int i = 0; i < 40; ++i)
        main << (i % 2 ? 1011 : 1031);
    main << 7 << 5000;
    QList<qint32> side;
    for (int i = 0; i < 15; ++i)
        side << 1021;
    // The known card 1012 after the unknown number shows that reading stopped there: it would add
    // a row 12/1 and make 56 rows instead of 55.
    side << 5000 << 1012;
    const QString file = t.deckFile(QStringLiteral("Forty.dec"), main, side, QStringLiteral("Forty"));
    t.importFiles({file});

    EXPECT_EQ(t.prompts.messages.last(), QStringLiteral("8011:") + file);
    const QStringList rows = t.rows(QStringLiteral("Forty"));
    // cardmap.txt of the db folder wins over the one of the Magic Online folder; newcards.txt is
    // read from the latter; 7 is no card; the unknown 5000 ends the sideboard.
    EXPECT_EQ(rows.count(QStringLiteral("11/0")), 20);
    EXPECT_EQ(rows.count(QStringLiteral("31/0")), 20);
    EXPECT_EQ(rows.count(QStringLiteral("21/1")), 15);
    EXPECT_EQ(rows.size(), 55);
    EXPECT_EQ(t.prompts.messages.first(), QStringLiteral("8064:5000"));
    EXPECT_EQ(t.prompts.titles.first(), QStringLiteral("8065"));
    EXPECT_EQ(FileBytes(t.unknownFile(5000)), files::MtgoUnknownCardFile(5000, t.unknownFile(5000)));
    // 5000 stands in both parts of the deck but gets one file, named by its number. Number 7 gets
    // none, because it is not treated as a card.
    EXPECT_EQ(QDir(t.folder.root() + QStringLiteral("/Unknown Cards")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(t.deckField(QStringLiteral("Forty"), QStringLiteral("Creator")), QStringLiteral("MTGO Dec Importer"));
    // The title from the file is also stored as the description, while the creator is a fixed
    // text.
    EXPECT_EQ(t.deckField(QStringLiteral("Forty"), QStringLiteral("Description")), QStringLiteral("Forty"));
    EXPECT_TRUE(t.deckField(QStringLiteral("Forty"), QStringLiteral("Email")).endsWith(QStringLiteral(".invalid")));
    EXPECT_EQ(t.deckField(QStringLiteral("Forty"), QStringLiteral("Comments")), QStringLiteral("8107:") + t.folder.root());
    EXPECT_EQ(t.e.core.decks().textMatrix(t.e.core.decks().row(), 1), QStringLiteral("Forty"));
}

TEST(DeckFileCommands, MtgoFilesThatFailOrFallShort)
{
    MtgoEnv t;
    // Without a title in the file the deck is named by the file's full path, which is why its rows
    // are looked up by that path below.
    const QString untitled = t.deckFile(QStringLiteral("NoTitle.dec"), {1011, 1011}, {}, {});
    const QString lost = t.deckFile(QStringLiteral("Lost.dec"), {1011, 1099}, {}, QStringLiteral("Lost One"));
    // Has both an unknown card and a taken title. The file for 6000 is written before the title is
    // refused and is not removed again.
    const QString used = t.deckFile(QStringLiteral("Used.dec"), {1011, 6000}, {}, QStringLiteral("Other"));
    QByteArray cut = MtgoDeckBytes({1011, 1011}, {1021, 1021, 7000}, QStringLiteral("Cut"));
    // The length is 85 bytes: 16, then 16 for each of the two main and two sideboard cards, and 5
    // more. The cut falls inside the third sideboard entry, 7000.
    cut.truncate(16 + 2 * 16 + 2 * 16 + 5);
    const QString cutFile = t.path(QStringLiteral("Cut.dec"));
    t.write(cutFile, cut);
    const int decksBefore = t.decks();
    t.importFiles({untitled, lost, used, cutFile});

    EXPECT_EQ(t.prompts.messages.last(), QStringLiteral("8011:") + untitled);
    EXPECT_EQ(t.rows(untitled), (QStringList{QStringLiteral("11/0"), QStringLiteral("11/0")}));
    // A title whose set the database lacks is left out and reported; the file is not named.
    EXPECT_EQ(t.rows(QStringLiteral("Lost One")), QStringList{QStringLiteral("11/0")});
    EXPECT_EQ(t.clipboard, QStringLiteral("8102 Lost"));
    // A used title makes no deck; the unknown card's file stays.
    EXPECT_TRUE(t.prompts.messages.contains(QStringLiteral("8022:Other")));
    EXPECT_TRUE(QFile::exists(t.unknownFile(6000)));
    // A file cut short inside its sideboard is refused before anything is written.
    EXPECT_TRUE(t.e.view.errors.contains(QStringLiteral("8116:") + cutFile));
    EXPECT_FALSE(QFile::exists(t.unknownFile(7000)));
    // A .dec file that fails as a Magic Online deck must not be tried as a NetDraft list
    // afterwards, which would leave a converted .xml beside it.
    EXPECT_FALSE(QFile::exists(cutFile + QStringLiteral(".xml")));
    // The two new decks are the one named by its path and "Lost One".
    EXPECT_EQ(t.decks(), decksBefore + 2);

    // Without cardmap.txt nothing is imported, the file is not named and not converted.
    QFile::remove(t.folder.root() + QStringLiteral("/db/cardmap.txt"));
    // Both copies have to go, because the one in the Magic Online folder would be used when the db
    // folder has none.
    QFile::remove(t.mtgo.filePath(QStringLiteral("cardmap.txt")));
    const QString again = t.deckFile(QStringLiteral("Again.dec"), {1011, 1011}, {}, QStringLiteral("Again"));
    t.prompts.messages.clear();
    t.importFiles({again});
    EXPECT_TRUE(t.prompts.messages.isEmpty());
    EXPECT_TRUE(t.e.view.errors.contains(QStringLiteral("8063:cardmap.txt")));
    EXPECT_FALSE(QFile::exists(again + QStringLiteral(".xml")));
    // No Magic Online folder set: its set map is not found.
    t.settings.clear();
    t.importFiles({again});
    EXPECT_TRUE(t.e.view.errors.contains(QStringLiteral("8062:CSMap.txt")));
    EXPECT_EQ(t.decks(), decksBefore + 2);
}
