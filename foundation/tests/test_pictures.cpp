// Card picture paths, their confinement to the picture folders, and the choice of the file a
// window draws.
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Missing.h"
#include "foundation/cards/Pictures.h"
#include "foundation/tests/PictureSeatTable.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::foundation;
using tavik::foundation::testing::PictureSeatTable;

namespace {

// Both ids share the thousands part 50615, so their default files lie in the same 50615XXX folder.
constexpr qint32 kCard = 50615001;
constexpr qint32 kOther = 50615002;

// Creates the parent folders as needed. A failed ASSERT leaves only this helper; the calling test
// goes on.
void Write(const QString& path, const QByteArray& bytes = QByteArrayLiteral("picture"))
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Member order is construction order: the paths derive from tmp, cache refers to table, and
// pictures takes folder, cache, table and missing. Moving pictures up would hand it objects that
// do not exist yet.
struct PicturesFixture : ::testing::Test {
    QTemporaryDir tmp;
    QString home = tmp.path() + QStringLiteral("/home");
    QString images = home + QStringLiteral("/db");
    QString outside = tmp.path() + QStringLiteral("/outside");
    platform::DataFolder folder{home};
    PictureSeatTable table;
    CardInfoCache cache{table};
    MissingPictures missing;
    Pictures pictures{folder, cache, table, missing};
    QStringList loadAttempts;

    void SetUp() override
    {
        for (const char* frame : {"rfrm", "gfrm", "ufrm", "wfrm", "bfrm", "zfrm", "afrm"})
            Write(home + QStringLiteral("/Images/") + QLatin1String(frame) + QStringLiteral(".jpg"));
        Write(home + QStringLiteral("/Images/CardBacks/Default.jpg"));
        // This file lies beside home, so a path that escapes has a real file to reach and, if the
        // code is wrong, to delete.
        Write(outside + QStringLiteral("/x.jpg"), QByteArrayLiteral("secret"));
        QDir().mkpath(images);
        pictures.roots().setImageDir(images);
    }

    // Large and small paths are the same, and origin keeps its default value. A test about peer
    // records has to set it.
    CardInfo Card(qint32 id, const QString& large, const QString& colour = QStringLiteral("R"))
    {
        CardInfo c;
        c.CardID = id;
        c.CardTitle = QStringLiteral("Card");
        c.ColorCode = colour;
        c.LargeImagePath = large;
        c.SmallImagePath = large;
        return c;
    }
    // Spelled out instead of calling DefaultPicturePath, so the expectation does not depend on the
    // function under test. It is right only for ids from 50615000 to 50615999.
    QString DefaultFile(qint32 id) const { return images + QStringLiteral("/largejpg/50615XXX/") + QString::number(id) + QStringLiteral(".jpg"); }
    // Returns a loader that notes the path it was offered and rejects it. An empty loadAttempts
    // therefore proves that no file was put forward. The lambda captures this, so it must not
    // outlive the fixture.
    Pictures::CanLoad Refuse()
    {
        return [this](const QString& path) {
            loadAttempts << path;
            return false;
        };
    }
};

} // namespace

TEST(PicturePaths, DefaultPaths)
{
    EXPECT_EQ(DefaultPicturePath(50615001, true), QStringLiteral("largejpg\\50615XXX\\50615001.jpg"));
    // The folder is the id divided by 1000 and the number is padded to five digits: 1234 becomes
    // 01234 in folder 01XXX.
    EXPECT_EQ(DefaultPicturePath(1234, false), QStringLiteral("smalljpg\\01XXX\\01234.jpg"));
}

TEST_F(PicturesFixture, StoredPathsThatLeaveTheFoldersEndOnTheDefaultPath)
{
    QDir().mkpath(images + QStringLiteral("/largejpg"));
    // A linked folder and a linked file have paths that look as if they stay inside the images
    // folder. Only resolving the links shows that they lead outside.
    ASSERT_TRUE(QFile::link(outside, images + QStringLiteral("/largejpg/away")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/x.jpg"), images + QStringLiteral("/largejpg/evil.jpg")));
    const QString outsideFile = outside + QStringLiteral("/x.jpg");
    // The cases cover climbing with either slash, absolute and drive paths, a leading backslash,
    // both links, and climbing after a valid start. The empty path takes the same fallback.
    const QStringList stored = {
        QStringLiteral("..\\..\\x.jpg"),           QStringLiteral("../outside/x.jpg"),
        QStringLiteral("/etc/passwd"),             QStringLiteral("C:\\x.jpg"),
        QStringLiteral("\\x.jpg"),                 QStringLiteral("largejpg\\away\\x.jpg"),
        QStringLiteral("largejpg\\evil.jpg"),      QStringLiteral("largejpg\\..\\..\\..\\outside\\x.jpg"),
        outsideFile,                               images + QStringLiteral("/../outside/x.jpg"),
        images + QStringLiteral("/largejpg/away/x.jpg"), QString(),
    };
    for (const QString& path : stored) {
        // The same card id is used on each pass, so the cache is emptied to make sure the new
        // stored path is the one looked up.
        cache.clear();
        cache.CacheCardInfo(Card(kCard, path));
        EXPECT_EQ(pictures.GetPicturePath(*cache.find(kCard), true), DefaultFile(kCard)) << path.toStdString();
        // Drawn as a table image with download on: nothing outside is read or deleted.
        table.askPlayers = true;
        const Pictures::Choice choice = pictures.ShowCardPicture(kCard, true, Refuse());
        EXPECT_FALSE(choice.own);
        EXPECT_TRUE(QFileInfo(outsideFile).isFile());
    }
    // The card's default file was never written, so there is nothing to offer the loader on any
    // pass.
    EXPECT_TRUE(loadAttempts.isEmpty());
    // Deleting a rejected picture could remove the link and leave its target, so the link is
    // checked separately from the file outside.
    EXPECT_TRUE(QFileInfo(images + QStringLiteral("/largejpg/evil.jpg")).isSymLink());
    // With askPlayers on, falling back to a frame also registers the card as missing.
    EXPECT_NE(missing.FindMissingPicture(kCard, true), nullptr);
}

TEST_F(PicturesFixture, PathsInsideTheFoldersAreKept)
{
    const QString cd = tmp.path() + QStringLiteral("/cd");
    pictures.roots().setCDImageDir(cd);
    Write(images + QStringLiteral("/largejpg/50615XXX/50615001.jpg"));
    Write(cd + QStringLiteral("/only/cd.jpg"));
    Write(images + QStringLiteral("/own/a.jpg"));
    const QString setFolder = tmp.path() + QStringLiteral("/tokens");
    Write(setFolder + QStringLiteral("/LargeJPG/7.jpg"));
    pictures.roots().registerSetFolder(setFolder);

    // These cases use kOther, whose default file is 50615002.jpg, so a fallback cannot pass for
    // the kept 50615001.jpg. The first path differs from the disk in case and comes back in the
    // disk's spelling. A relative path is looked up in the image folder and then the CD folder;
    // one found in neither is placed under the image folder.
    const struct {
        QString stored;
        QString expected;
    } cases[] = {
        {QStringLiteral("LargeJPG\\50615xxx\\50615001.JPG"), images + QStringLiteral("/largejpg/50615XXX/50615001.jpg")},
        {QStringLiteral("only\\cd.jpg"), cd + QStringLiteral("/only/cd.jpg")},
        {QStringLiteral("only\\none.jpg"), images + QStringLiteral("/only/none.jpg")},
        {images + QStringLiteral("\\own\\a.jpg"), images + QStringLiteral("/own/a.jpg")},
        {setFolder + QStringLiteral("\\LargeJPG\\7.jpg"), setFolder + QStringLiteral("/LargeJPG/7.jpg")},
        {setFolder + QStringLiteral("\\x.jpg"), DefaultFile(kOther)}, // beside the file, not in LargeJPG
    };
    for (const auto& test : cases) {
        EXPECT_EQ(pictures.GetPicturePath(Card(kOther, test.stored), true), test.expected) << test.stored.toStdString();
    }
}

TEST_F(PicturesFixture, PeerRecordsAlwaysUseTheirDefaultPath)
{
    // The peer record names this file, which belongs to another card and does exist. The result
    // must still be the peer card's own default path, so a peer cannot choose which local file is
    // shown or deleted.
    Write(DefaultFile(kOther), QByteArrayLiteral("other card"));
    CardInfo peer = Card(kCard, QStringLiteral("largejpg\\50615XXX\\50615002.jpg"));
    peer.origin = CardOrigin::Peer;
    EXPECT_EQ(pictures.GetPicturePath(peer, true), DefaultFile(kCard));
    cache.CacheCardInfo(peer);
    table.askPlayers = true;
    EXPECT_FALSE(pictures.ShowCardPicture(kCard, true, Refuse()).own);
    EXPECT_TRUE(loadAttempts.isEmpty());
    EXPECT_TRUE(QFileInfo(DefaultFile(kOther)).isFile());
    // The same path from the database is the other card's file.
    CardInfo local = peer;
    local.origin = CardOrigin::Database;
    EXPECT_EQ(pictures.GetPicturePath(local, true), DefaultFile(kOther));
}

TEST_F(PicturesFixture, UnloadableTableImageIsDeletedOnlyForTableImages)
{
    // The file has to exist, otherwise the loader would not be reached and there would be nothing
    // to delete.
    Write(DefaultFile(kCard), QByteArrayLiteral("not a picture"));
    cache.CacheCardInfo(Card(kCard, DefaultPicturePath(kCard, true)));

    // For an image that is not a table image, the file is chosen without asking the loader, and
    // unreadable content stays on disk.
    const Pictures::Choice plain = pictures.ShowCardPicture(kCard, false, Refuse());
    EXPECT_TRUE(plain.own);
    EXPECT_EQ(plain.path, DefaultFile(kCard));
    EXPECT_TRUE(QFileInfo(DefaultFile(kCard)).isFile());

    const Pictures::Choice loaded = pictures.ShowCardPicture(kCard, true, [](const QString&) { return true; });
    EXPECT_TRUE(loaded.own);

    const Pictures::Choice table1 = pictures.ShowCardPicture(kCard, true, Refuse());
    EXPECT_FALSE(table1.own);
    // One entry after three calls: the plain call did not use the refusing loader, and the second
    // call had a loader of its own.
    EXPECT_EQ(loadAttempts, QStringList{DefaultFile(kCard)});
    EXPECT_FALSE(QFileInfo::exists(DefaultFile(kCard)));
    // The card has colour R, so the red frame takes the place of the deleted picture.
    EXPECT_EQ(table1.path, home + QStringLiteral("/Images/rfrm.jpg"));
}

TEST_F(PicturesFixture, MissingPictureFramesAndRegistration)
{
    // The colour code picks the frame, with X going to afrm. For L the title decides: Forest gets
    // the green frame, while Crystal Vein falls back to afrm.
    const struct {
        const char* colour;
        const char* title;
        const char* frame;
    } cases[] = {
        {"R", "Bolt", "rfrm"}, {"G", "Elf", "gfrm"},   {"U", "Wisp", "ufrm"},     {"W", "Guard", "wfrm"},
        {"B", "Leech", "bfrm"}, {"Z", "Gold", "zfrm"}, {"X", "Golem", "afrm"},    {"L", "Forest", "gfrm"},
        {"L", "Crystal Vein", "afrm"},
    };
    qint32 id = 1000;
    for (const auto& test : cases) {
        // A fresh id for each case keeps the cached cards apart. The first, 1001, is the red card
        // that the checks after the loop rely on.
        ++id;
        CardInfo c = Card(id, DefaultPicturePath(id, true), QString::fromLatin1(test.colour));
        c.CardTitle = QString::fromLatin1(test.title);
        cache.CacheCardInfo(c);
        const Pictures::Choice choice = pictures.ShowCardPicture(id, true, Refuse());
        EXPECT_FALSE(choice.own);
        EXPECT_EQ(choice.path, home + QStringLiteral("/Images/") + QLatin1String(test.frame) + QStringLiteral(".jpg"))
            << test.title;
    }
    // Both options off: nothing is registered.
    EXPECT_TRUE(missing.isEmpty());
    table.useWeb = true;
    // Shown twice on purpose: the second call must find the existing entry and not add another.
    pictures.ShowCardPicture(1001, false, {});
    pictures.ShowCardPicture(1001, false, {});
    ASSERT_EQ(missing.entries(true).size(), 1);
    EXPECT_EQ(missing.entries(true).front()->CardID(), QStringLiteral("1001"));

    // Without the frame file the blank card is drawn, by default the theme's Default.jpg.
    QFile::remove(home + QStringLiteral("/Images/rfrm.jpg"));
    EXPECT_EQ(pictures.ShowCardPicture(1001, false, {}).path, home + QStringLiteral("/Images/CardBacks/Default.jpg"));
    pictures.setBlankCard(QStringLiteral("\\Images\\CardBacks\\Other.jpg"));
    // Other.jpg was never written, so the blank card's path is returned without a check that the
    // file exists.
    EXPECT_EQ(pictures.ShowCardPicture(1001, false, {}).path, home + QStringLiteral("/Images/CardBacks/Other.jpg"));
}

TEST(MissingPictureLists, EntriesTriedListAndOrder)
{
    MissingPictures lists;
    lists.RegisterMissingPicture(3);
    lists.RegisterMissingPicture(1);
    // Registering 3 again neither adds an entry nor moves it, so the order stays 3, 1. The call
    // with false fills the separate list for small pictures.
    lists.RegisterMissingPicture(3);
    lists.add(3, false);
    ASSERT_EQ(lists.entries(true).size(), 2);
    EXPECT_EQ(lists.entries(true)[0]->cardId(), 3);
    EXPECT_EQ(lists.entries(true)[1]->cardId(), 1);
    EXPECT_NE(lists.FindMissingPicture(3, false), lists.FindMissingPicture(3, true));
    // Forgetting the large picture must leave the small one's entry for the same card in place.
    lists.ForgetMissingPicture(3, true);
    EXPECT_EQ(lists.FindMissingPicture(3, true), nullptr);
    EXPECT_NE(lists.FindMissingPicture(3, false), nullptr);

    MissingPicture entry(5);
    entry.AddTriedWeb();
    EXPECT_TRUE(entry.HasTriedWeb());
    EXPECT_FALSE(entry.HasTried(QString()));     // the web's mark is no name, not even the empty one
    entry.AddTried(QStringLiteral("Ann"));
    EXPECT_TRUE(entry.HasTried(QStringLiteral("Ann")));
    EXPECT_FALSE(entry.HasTried(QStringLiteral("ann")));
    MissingPicture player(6);
    // The converse of the check above: a player with an empty name must not be mistaken for the
    // web's mark.
    player.AddTried(QString());
    EXPECT_FALSE(player.HasTriedWeb());
}

TEST_F(PicturesFixture, FoldersFromTheirStoredSettings)
{
    // The stored setting has a backslash and the wrong case, yet must resolve to the existing db
    // folder.
    pictures.setFolders(home + QStringLiteral("\\DB"), QString());
    EXPECT_EQ(pictures.roots().imageDir(), images);
    EXPECT_TRUE(pictures.roots().cdImageDir().isEmpty());
    // A relative folder is taken from the home folder. The CD folder does not exist here and is
    // accepted all the same.
    pictures.setFolders(QStringLiteral("db"), tmp.path() + QStringLiteral("\\cd"));
    EXPECT_EQ(pictures.roots().imageDir(), images);
    EXPECT_EQ(pictures.roots().cdImageDir(), tmp.path() + QStringLiteral("/cd"));
    // A relative folder that climbs out of home leaves the image root empty. Then even a card's
    // default path yields an empty result, so callers must handle an empty picture path.
    pictures.setFolders(QStringLiteral("..\\elsewhere"), QString());
    EXPECT_TRUE(pictures.roots().imageDir().isEmpty());
    EXPECT_TRUE(pictures.GetPicturePath(Card(kCard, DefaultPicturePath(kCard, true)), true).isEmpty());
}
