// Layout files: what the reader makes of the edge cases of a file, the writer's exact bytes, and
// the file actions around them (the factory copy, the upgrade question, a corrupt file set aside).
#include "deckeditor/layout/LayoutFile.h"
#include "deckeditor/layout/LayoutFiles.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik::deckeditor::layout;

namespace {

// The base record of these tests. It is five fields short of the full 16, so a test that reads it
// also exercises the reader's padding.
const QByteArray kRecord11 = "1;2;3;4;True;True;0;:;False;;False";       // 11 fields
// One field fewer than the record above, and that difference decides the result: 11 fields are
// accepted and padded, 10 make the reader drop the line without rejecting the file.
const QByteArray kRecord10 = "1;2;3;4;True;True;0;:;False;";             // 10 fields
const QByteArray kRecord17 = "1;2;3;4;True;True;0;:;False;;False;;;;;;"; // 17 fields
// Has the full 16 fields, so the field count cannot be what rejects it; the only oddity is the 5
// in the fifth field, where the other records have True.
const QByteArray kNumericVisible = "1;2;3;4;5;True;0;:;False;;False;;;;;";

// Gives the text the reader is expected to store for a short record. The field count is one more
// than the number of semicolons, so 11 fields get 16 - 11 = 5 more semicolons. Expects a record of
// at most 16 fields.
QString padded(const QByteArray& record)
{
    const qsizetype fields = record.count(';') + 1;
    return QString::fromLatin1(record) + QString(16 - fields, QLatin1Char(';'));
}

// Old files: many comma-separated records.
QByteArray oldForm()
{
    // The RESOLUTION line plus 250 records with distinct keys, 0.c0.-1 to 0.c249.-1, make 251
    // entries once the file is converted. Each record already has 16 fields, so its text needs no
    // padding afterwards.
    QByteArray out = "RESOLUTION:15360\r\n";
    for (int i = 0; i < 250; ++i)
        out += "0.c" + QByteArray::number(i) + ".-1:1,2,3,4,True,True,0,:,False,,False,,,,,\r\n";
    return out + "END\r\n";
}

} // namespace

TEST(LayoutFile, ReaderEdgeCases)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        LayoutReadOutcome outcome;
        int entries;
    };
    // A file that is not accepted as a table must also leave the table empty, so the entry count
    // is checked for those outcomes too. In the first row the record after END would make a second
    // entry if the reader went on, and 40000 is above 32767, the largest signed 16-bit number.
    const Case cases[] = {
        {"END with a line break, lines after it", "0.a.-1:" + kRecord11 + "\r\nEND\r\n0.b.-1:" + kRecord11 + "\r\n",
         LayoutReadOutcome::Table, 1},
        {"END in any case, LF alone", "0.a.-1:" + kRecord11 + "\nend\n", LayoutReadOutcome::Table, 1},
        {"no END", "0.a.-1:" + kRecord11 + "\r\n", LayoutReadOutcome::Table, 1},
        {"10 fields dropped", "0.a.-1:" + kRecord10 + "\r\nEND\r\n", LayoutReadOutcome::Table, 0},
        {"17 fields", "0.a.-1:" + kRecord17 + "\r\nEND\r\n", LayoutReadOutcome::Corrupt, 0},
        {"a number as Visible", "0.a.-1:" + kNumericVisible + "\r\nEND\r\n", LayoutReadOutcome::Corrupt, 0},
        {"a key twice", "0.a.-1:" + kRecord11 + "\r\n0.a.-1:" + kRecord11 + "\r\nEND\r\n",
         LayoutReadOutcome::Unreadable, 0},
        {"keys differ in case", "0.a.-1:" + kRecord11 + "\r\n0.A.-1:" + kRecord11 + "\r\nEND\r\n",
         LayoutReadOutcome::Table, 2},
        {"a line without a colon", "0.a.-1:" + kRecord11 + "\r\nnothing\r\nEND\r\n", LayoutReadOutcome::Unreadable, 0},
        {"RESOLUTION beyond 16 bits", "RESOLUTION:40000\r\nEND\r\n", LayoutReadOutcome::Unreadable, 0},
        {"RESOLUTION and SHOWMAIN kept short", "RESOLUTION:17280\r\nshowmain:True\r\nEND\r\n", LayoutReadOutcome::Table,
         2},
        {"the old form", oldForm(), LayoutReadOutcome::NeedsUpgrade, 0},
    };
    for (const Case& c : cases) {
        // Adds the row's description to a failure message; without it the failures of all rows
        // would point at the same two lines.
        SCOPED_TRACE(c.what);
        const LayoutRead read = ReadLayoutFile(c.bytes);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.table.size(), c.entries);
    }
    // No bytes at all stands for a missing file and has an outcome of its own.
    EXPECT_EQ(ReadLayoutFile(std::nullopt).outcome, LayoutReadOutcome::NoFile);

    // Key and value part at the first colon; 11 fields are padded to 16; a number is a number.
    const LayoutRead read = ReadLayoutFile("RESOLUTION:17280\r\n2.gridDecks.-1:" + kRecord11 + "\r\nEND\r\n");
    // Stops the test here if the table came out wrong, because the lines below dereference what
    // find returns without checking it.
    ASSERT_EQ(read.table.size(), 2);
    EXPECT_EQ(read.table.find(QStringLiteral("2.gridDecks.-1"))->toText(), padded(kRecord11));
    EXPECT_EQ(read.table.find(QStringLiteral("RESOLUTION"))->number(), qint16(17280));
    // A key holding RESOLUTION is kept but padded; only the bare keys stay as they are.
    const LayoutRead holding = ReadLayoutFile("0.RESOLUTION.-1:5\r\nSHOWMAIN:False\r\n");
    // One field would be too few for an ordinary record, as the 10-field case shows, yet this line
    // is kept and filled up with 15 semicolons. The input also has no END line.
    EXPECT_EQ(holding.table.find(QStringLiteral("0.RESOLUTION.-1"))->toText(), QStringLiteral("5;;;;;;;;;;;;;;;"));
    EXPECT_EQ(holding.table.find(QStringLiteral("SHOWMAIN"))->toText(), QStringLiteral("False"));
}

TEST(LayoutFile, OldFormUpgradedOrReadAsItIs)
{
    const LayoutRead yes = ReadLayoutFile(oldForm(), UpgradeAnswer::Yes);
    EXPECT_EQ(yes.outcome, LayoutReadOutcome::Table);
    // 250 records and the RESOLUTION line.
    EXPECT_EQ(yes.table.size(), 251);
    EXPECT_EQ(yes.table.find(QStringLiteral("0.c7.-1"))->toText(),
              QStringLiteral("1;2;3;4;True;True;0;:;False;;False;;;;;"));
    // The converted bytes come back beside the table so that the caller can store them. They are
    // present only after a Yes, and the check has to stop the test because the next line
    // dereferences them.
    ASSERT_TRUE(yes.upgraded);
    EXPECT_EQ(yes.upgraded->count(','), 0);
    // No: the comma records have one field each and are dropped.
    const LayoutRead no = ReadLayoutFile(oldForm(), UpgradeAnswer::No);
    EXPECT_EQ(no.outcome, LayoutReadOutcome::Table);
    // Only RESOLUTION is left. Dropping every record still counts as a successful read, so the
    // outcome alone does not show that the layout is empty.
    EXPECT_EQ(no.table.size(), 1);
    EXPECT_FALSE(no.upgraded);
}

TEST(LayoutFile, WriterBytesReadBack)
{
    LayoutTable table;
    table.add(QStringLiteral("RESOLUTION"), LayoutValue::number(17280));
    table.add(QStringLiteral("SHOWMAIN"), LayoutValue::text(QStringLiteral("True")));
    // The value holds ".-1:" and a second colon, which must not be taken for the end of a key, and
    // a letter outside ASCII. It has all 16 fields, so reading it back adds no padding and the
    // tables can be equal.
    table.add(QStringLiteral("2.lblDeck.3"),
              LayoutValue::text(QStringLiteral("1;2;3;4;True;True;0;Caf\u00e9.-1:;False;;False;;;;;")));
    const QByteArray bytes = WriteLayoutFile(table);
    // The accented letter has to be the single byte E9; UTF-8 would write two bytes for it.
    // Entries appear in the order they were added, each line ends in CR LF, and END closes the
    // file.
    EXPECT_EQ(bytes, QByteArray("RESOLUTION:17280\r\nSHOWMAIN:True\r\n2.lblDeck.3:1;2;3;4;True;True;0;Caf\xe9.-1:;"
                                "False;;False;;;;;\r\nEND\r\n"));
    EXPECT_EQ(ReadLayoutFile(bytes).table, table);
}

namespace {

// Answers messages from a list and records them.
class ListPrompts final : public tavik::platform::NullPrompts {
public:
    std::deque<Answer> answers;
    QStringList messages;
    QStringList files;
    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) override
    {
        // Recorded before an answer is chosen, so messages answered by the base class are in the
        // list as well.
        messages << text;
        if (answers.empty())
            return NullPrompts::message(text, buttons, icon, title);
        // Each message uses up one answer, so a test lists its answers in the order the questions
        // will come.
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString openFile(const QString&, const QString&, const QString&, const QString&) override
    {
        // Paths are handed out one per call. An exhausted list gives an empty path, which the load
        // command treats as a cancelled dialog.
        return files.isEmpty() ? QString() : files.takeFirst();
    }
};

// A fresh data folder with its own prompts for each scenario. Member order matters: the folder
// takes its path from the temporary directory, and the object under test is built from the prompts
// and the folder, so it comes last and is destroyed first.
struct FilesEnv {
    QTemporaryDir tmp;
    tavik::platform::DataFolder folder{tmp.path()};
    ListPrompts prompts;
    int declined = 0;
    int chosen = 0;
    // The callbacks capture this to reach the counters, so the object must stay where it was
    // built. The first counts refused upgrades, the second the times another layout file is asked
    // for.
    LayoutFiles files{prompts, folder, {[this] { ++declined; }, [this] { ++chosen; }}};
    QString layouts() const { return tmp.path() + QStringLiteral("/Layouts/"); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(layouts());
        QFile f(layouts() + name);
        // A fatal assertion leaves only this function, not the calling test, and needs a function
        // returning void. Opening with WriteOnly empties an existing file, so a second write
        // replaces the first.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile f(layouts() + name);
        // The marker lets a comparison tell a file that cannot be opened from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};

} // namespace

TEST(LayoutFiles, FactoryCopyUpgradeAndCorruptFile)
{
    {
        // A missing file starts as a copy of the factory layout, found in any letter case.
        FilesEnv e;
        // With neither the wanted file nor a factory layout in the folder there is nothing to
        // copy, so no table comes back.
        EXPECT_FALSE(e.files.LoadLayoutFile(QStringLiteral("Custom.del")));
        const QByteArray factory = "RESOLUTION:17280\r\nSHOWMAIN:True\r\n0.a.-1:" + kRecord11 + "\r\nEND\r\n";
        e.write(QStringLiteral("ORIGINAL.DEL"), factory);
        const auto table = e.files.LoadLayoutFile(QStringLiteral("custom.del"));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->size(), 3);
        // The copy keeps the 11-field record as it was: padding happens in the table and is not
        // written back to the file.
        EXPECT_EQ(e.read(QStringLiteral("custom.del")), factory);
        // A name with a folder of its own is taken from the Layouts folder.
        EXPECT_EQ(e.files.pathOf(QStringLiteral("C:\\Tavik\\Layouts\\Mine.del")),
                  e.layouts() + QStringLiteral("Mine.del"));
    }
    {
        // Yes converts the file in place; No keeps it and the window falls back to mode 0.
        FilesEnv e;
        e.write(QStringLiteral("Custom.del"), oldForm());
        // The first load is answered No and the second Yes, so the same file goes through both
        // paths. That works only because a refusal leaves its bytes alone, which is checked in
        // between.
        e.prompts.answers = {tavik::platform::Prompts::Answer::No, tavik::platform::Prompts::Answer::Yes};
        EXPECT_EQ(e.files.LoadLayoutFile(QStringLiteral("Custom.del"))->size(), 1);
        EXPECT_EQ(e.declined, 1);
        EXPECT_EQ(e.read(QStringLiteral("Custom.del")), oldForm());
        EXPECT_EQ(e.files.LoadLayoutFile(QStringLiteral("Custom.del"))->size(), 251);
        // Still 1: accepting the upgrade must not run the callback for a refusal.
        EXPECT_EQ(e.declined, 1);
        EXPECT_EQ(e.read(QStringLiteral("Custom.del")).count(','), 0);
        EXPECT_TRUE(
            e.prompts.messages.first().startsWith(QStringLiteral("Your Old Deck Editor Layout needs to be upgraded.")));
    }
    {
        // A corrupt file goes to ".backup", the user is told and asked for another file.
        FilesEnv e;
        const QByteArray corrupt = "0.a.-1:" + kRecord17 + "\r\nEND\r\n";
        e.write(QStringLiteral("Custom.del"), corrupt);
        // A backup from earlier is already there, so setting the corrupt file aside has to replace
        // it.
        e.write(QStringLiteral("Custom.del.backup"), "old backup");
        EXPECT_FALSE(e.files.LoadLayoutFile(QStringLiteral("Custom.del")));
        EXPECT_EQ(e.read(QStringLiteral("Custom.del.backup")), corrupt);
        // The file is moved, not copied, so the next load does not meet the same corrupt bytes
        // again.
        EXPECT_FALSE(QFile::exists(e.layouts() + QStringLiteral("Custom.del")));
        EXPECT_EQ(e.prompts.messages,
                  QStringList{QStringLiteral("The Layout file is currupt, Please select a different layout file")});
        EXPECT_EQ(e.chosen, 1);
    }
}

TEST(LayoutFiles, LoadLayoutFileRestartsOnlyOverALayout)
{
    FilesEnv e;
    const QByteArray chosen = "SHOWMAIN:False\r\n2.a.-1:" + kRecord11 + "\r\nEND\r\n";
    e.write(QStringLiteral("Mine.del"), chosen);
    // Not a valid layout, which does no harm because this test only checks whether the file is
    // replaced.
    e.write(QStringLiteral("Custom.del"), "old");
    // No path is queued, so the dialog counts as cancelled and the current layout must stay
    // untouched.
    EXPECT_EQ(e.files.loadLayoutFileCommand(3), LayoutFiles::Loaded::Cancelled);
    EXPECT_EQ(e.read(QStringLiteral("Custom.del")), QByteArray("old"));

    e.prompts.files = {e.layouts() + QStringLiteral("Mine.del")};
    EXPECT_EQ(e.files.loadLayoutFileCommand(3), LayoutFiles::Loaded::Restart);
    EXPECT_EQ(e.read(QStringLiteral("Custom.del")), chosen);
    // The only message so far, so the cancelled attempt before it showed none.
    EXPECT_EQ(e.prompts.messages, QStringList{QStringLiteral("The Deck Editor Will Now Restart")});

    // Under three entries the chosen file is read once: a corrupt one is handled there.
    e.write(QStringLiteral("Bad.del"), "0.a.-1:" + kRecord17 + "\r\n");
    e.prompts.files = {e.layouts() + QStringLiteral("Bad.del")};
    EXPECT_EQ(e.files.loadLayoutFileCommand(2), LayoutFiles::Loaded::ReadOnce);
    EXPECT_TRUE(QFile::exists(e.layouts() + QStringLiteral("Bad.del.backup")));
    // One call over all three commands: it comes from the corrupt file, and neither the cancelled
    // nor the restarting command adds to it.
    EXPECT_EQ(e.chosen, 1);
}
