// Saving and loading through the dispatcher: remote names, the replay, refusals and the autosave.
#include "TableHarness.h"

#include "session/dump/TableDump.h"
#include "session/saved/SavedGameOps.h"

#include "platform/DataFolder.h"
#include "session/view/TablePrompts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik::session;
using namespace tavik::session::saved;
using tavik::session::testing::TableHarness;
using tavik::session::view::ZoneKind;

namespace {

// Runs the save and load operations against one harness and a temporary folder. The hooks count
// what they are asked for instead of doing it, and read player and hosting at the time of the
// call, so a test can change either one halfway.
class SavedGameOpsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    tavik::platform::DataFolder folder{dir.path()};
    TableHarness h;
    QString player = QStringLiteral("Player 1");
    int toSpectator = 0;
    int startedHosting = 0;
    bool hosting = true;
    // Declared after everything it refers to. The owner comes from a function, so a new player
    // name takes effect at the next save or load.
    SavedGameOps ops{h.core(), folder, [this] { return SaveOwner{QStringLiteral("1.3.533"), dir.path(), player}; },
                     SavedGameOps::Hooks{[this](const QString& m, proto::Origin o) { h.run(m, o); },
                                         [this] { return hosting; }, [this] { ++startedHosting; hosting = true; },
                                         [this] { ++toSpectator; }, [] {}, [] { return QStringLiteral("now"); },
                                         [] { return true; }, {}}};

    void SetUp() override
    {
        // The harness hosts with no clients, so nothing has to be relayed.
        h.host({});
        h.seats(2);
        for (qint16 s : {0, 1}) {
            h.table.Player(s)->AreaWidth = 7710;
            h.table.Player(s)->AreaHeight = 3300;
        }
        h.fill(0, ZoneKind::Library, {3, 1, 4});
        // Card 2 is the one card in seat 1's hand; a test moves it away to see the load bring it
        // back.
        h.fill(1, ZoneKind::Hand, {2});
        h.table.GetCardByNumber(1)->Counter = QStringLiteral("a\r\nb");
        h.table.TurnNumber = 2;
    }

    QStringList shared() { return dump::dumpSection(dump::dumpTable(h.table, &h.core()), QStringLiteral("shared")); }
    // Reading the log also empties it, so each call returns the lines written since the last one.
    QStringList texts()
    {
        QStringList out;
        for (const auto& l : h.view.lines)
            out << l.text;
        h.view.lines.clear();
        return out;
    }
    // Returns relative paths, sorted because the iterator promises no order. Folders are not
    // listed, so an empty one does not show.
    QStringList filesUnder(const QString& root)
    {
        QStringList out;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(root).relativeFilePath(it.next());
        out.sort();
        return out;
    }
};

TEST_F(SavedGameOpsTest, SaveAndLoadGiveTheSameTable)
{
    ASSERT_TRUE(ops.saveRemote(QStringLiteral("e2e")));
    const QStringList saved = shared();
    // Change the table, then load.
    auto card2 = h.core().HandPop(1, 1);
    // These calls and the two assignments below change the table without any command, giving the
    // load a zone, a life total and a turn number to put right.
    h.core().DeckPush(1, ZoneKind::Graveyard, card2, false, 0);
    h.table.Player(1)->Life = QStringLiteral("5");
    h.table.TurnNumber = 3;
    ASSERT_TRUE(ops.loadRemote(QStringLiteral("e2e")));
    EXPECT_EQ(shared().join(u'\n').toStdString(), saved.join(u'\n').toStdString());
    EXPECT_FALSE(h.table.replaying);
    const QStringList log = texts();
    // Each line must come exactly once; a replay that logged its steps as a new load would show up
    // here.
    for (const char* line : {"Saving e2e", "Saved e2e", "Loading e2e", "Loaded e2e"})
        EXPECT_TRUE(log.filter(QString::fromLatin1(line)).size() == 1) << line;
    // The fixture already hosts, so the load has no reason to start it.
    EXPECT_EQ(startedHosting, 0);
}

TEST_F(SavedGameOpsTest, RefusedFilesChangeNothing)
{
    ASSERT_TRUE(ops.saveRemote(QStringLiteral("e2e")));
    const QString path = ops.remotePath(QStringLiteral("e2e"));
    // A change after the save makes the refused loads visible: had one gone through, the life
    // would be back at its saved value.
    h.table.Player(1)->Life = QStringLiteral("5");
    const QStringList before = shared();
    // Called to empty the log.
    texts();

    // One byte changed.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Byte 200 lies behind the ownership digest, which therefore still fits, and the content
    // digest has to refuse the file.
    bytes[200] = bytes.at(200) == '1' ? '2' : '1';
    // Reading left the position at the end; going back makes the write replace the old bytes,
    // which are equal in number.
    f.seek(0);
    f.write(bytes);
    // Closing flushes the change to disk before the load opens the file.
    f.close();
    EXPECT_FALSE(ops.loadRemote(QStringLiteral("e2e")));
    EXPECT_EQ(shared(), before);
    EXPECT_EQ(texts().last(), QStringLiteral("Failed Loading e2e"));

    // Saved under another player name.
    ASSERT_TRUE(ops.saveRemote(QStringLiteral("e2e")));
    // The file was saved anew just before, so it is whole again and the name is the one thing that
    // does not fit.
    player = QStringLiteral("Renamed");
    EXPECT_FALSE(ops.loadRemote(QStringLiteral("e2e")));
    EXPECT_EQ(texts().last(), QStringLiteral("Failed Loading e2e"));

    // Missing, and a name that is no file name.
    EXPECT_FALSE(ops.loadRemote(QStringLiteral("none")));
    EXPECT_FALSE(ops.loadRemote(QStringLiteral("..")));
    // Compared with the state from before the first refusal, so it covers all four.
    EXPECT_EQ(shared(), before);
}

TEST_F(SavedGameOpsTest, RemoteNamesWriteInsideSavedGames)
{
    for (const char* name : {"../x", "/tmp/x", "C:\\x"})
        ASSERT_TRUE(ops.saveRemote(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(ops.saveRemote(QStringLiteral("../..")));
    // The three names all reduce to "x" and write the same file; the refused one leaves nothing
    // behind.
    EXPECT_EQ(filesUnder(dir.path()), QStringList{QStringLiteral("Saved Games/x.sav")});
}

// Answers every file question with a fixed path (empty: cancelled); keeps the last dialog's start.
class FilePrompts : public view::TablePrompts {
public:
    QString path;
    // The folder, filter and suffix the dialog was asked to use, kept for the tests to check.
    FileChoice asked;
    void askGiveControl(const QString&, Answer) override {}
    void chooseSaveFile(const FileChoice& choice, FileAnswer answer) override
    {
        // Stored before the answer is given, because the answer runs the save or load at once,
        // inside this call.
        asked = choice;
        answer(path);
    }
    void chooseLoadFile(const FileChoice& choice, FileAnswer answer) override
    {
        asked = choice;
        answer(path);
    }
};

TEST_F(SavedGameOpsTest, MenuEntriesUseTheChosenFile)
{
    FilePrompts prompts;
    ops.Save(prompts, QStringLiteral("Save"));
    // The empty path counts as cancelled, so no file may appear.
    EXPECT_EQ(filesUnder(dir.path()), QStringList());
    prompts.path = dir.filePath(QStringLiteral("mine.sav"));
    ops.Save(prompts, QStringLiteral("Save"));
    EXPECT_TRUE(QFile::exists(prompts.path));
    const QStringList saved = shared();
    h.table.Player(1)->Life = QStringLiteral("1");
    ops.Load(prompts, QStringLiteral("Load"));
    EXPECT_EQ(shared(), saved);
    EXPECT_TRUE(texts().contains(QStringLiteral("Loaded ") + prompts.path));
}

TEST_F(SavedGameOpsTest, TheSaveDialogStartsInSavedGamesAndABareNameBecomesASavFile)
{
    FilePrompts prompts;
    const QString games = dir.filePath(QStringLiteral("Saved Games"));
    // Each pair is the typed name and the file expected for it. A relative name is taken from
    // Saved Games, even with a folder in it, and gets ".sav" when it has no suffix: "game1"
    // becomes "game1.sav" but "game2.txt" stays.
    for (const auto& [answer, written] :
         {std::pair{"game1", "Saved Games/game1.sav"}, std::pair{"game2.txt", "Saved Games/game2.txt"},
          std::pair{"sub/game3", "Saved Games/sub/game3.sav"}}) {
        // Makes the inner folder for the third name; repeating it in later rounds does no harm, as
        // mkpath accepts a folder that exists.
        QDir(games).mkpath(QStringLiteral("sub"));
        prompts.path = QString::fromLatin1(answer);
        ops.Save(prompts, QStringLiteral("Save"));
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromLatin1(written)))) << answer;
        EXPECT_EQ(prompts.asked.folder, games);
        EXPECT_EQ(prompts.asked.filter, QStringLiteral("*.sav"));
        EXPECT_EQ(prompts.asked.suffix, QStringLiteral("sav"));
        // The other players read the file's name, not where this user keeps it.
        const QString name = QFileInfo(QString::fromLatin1(written)).fileName();
        EXPECT_EQ(texts(), (QStringList{QStringLiteral("Saving ") + name, QStringLiteral("Saved ") + name}));
    }
    // An empty answer cancels the load, which leaves just the dialog's start to check.
    prompts.path.clear();
    ops.Load(prompts, QStringLiteral("Load"));
    EXPECT_EQ(prompts.asked.folder, games);
    EXPECT_EQ(prompts.asked.filter, QStringLiteral("*.sav"));
}

TEST_F(SavedGameOpsTest, AutoSaveOnlyWhenOnAndHosting)
{
    // Both conditions are tried alone: switched off while hosting here, and switched on without
    // hosting next.
    EXPECT_FALSE(ops.AutoSaveGame(false, QStringLiteral("192.168.0.5"), 1001));
    hosting = false;
    EXPECT_FALSE(ops.AutoSaveGame(true, QStringLiteral("192.168.0.5"), 1001));
    hosting = true;
    EXPECT_TRUE(ops.AutoSaveGame(true, QStringLiteral("192.168.0.5"), 1001));
    // A single file also shows that the two refused calls wrote nothing.
    EXPECT_EQ(filesUnder(dir.path()), QStringList{QStringLiteral("Saved Games/AutoSave-192-168-0-5-1001.sav")});
}

TEST_F(SavedGameOpsTest, LoadStartsHostingAndSpectatorSaveMovesTheHostingPlayer)
{
    // Saved by a spectator: no LOCAL line.
    h.table.LocalSeat = -1;
    ASSERT_TRUE(ops.saveRemote(QStringLiteral("spec")));
    // The loading player holds seat 0 again, unlike the spectator who saved.
    h.table.LocalSeat = 0;
    hosting = false;
    ASSERT_TRUE(ops.loadRemote(QStringLiteral("spec")));
    // The hook sets hosting to true, and one start is enough for the whole load.
    EXPECT_EQ(startedHosting, 1);
    // Without a LOCAL line no saved seat belongs to the one who loads, so the operations ask once
    // for the move to spectator.
    EXPECT_EQ(toSpectator, 1);
}

} // namespace
