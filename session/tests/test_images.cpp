// Card pictures and avatars between machines: answering SENDIMAGE with the file's bytes (60000
// at most), storing an answer only for a pending entry and never over a file, paths of received
// records never used, avatars stored under a safe name inside the avatar folder.
#include "TableHarness.h"

#include "session/exchange/CardRecordWire.h"
#include "session/exchange/ExchangeAppliers.h"
#include "session/exchange/ImageExchange.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/MessageParser.h"

#include "session/dispatch/SessionTableServices.h"

#include "foundation/cards/Avatars.h"
#include "foundation/cards/Missing.h"
#include "foundation/cards/Pictures.h"
#include "platform/Cp1252.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::session;
using exchange::ImageExchange;

namespace {

// The values 0 to 255 once each, so that a byte lost or changed on its way through the message
// text is noticed, including zero and the separators of the message format.
QByteArray allBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

// A file that cannot be opened reads as empty, so a test that must tell absent from empty asks
// QFile::exists instead.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Works on real files below a temporary folder. The members are built in the order they are
// declared and hold references to earlier ones: the folder needs the root, the pictures need the
// folder and the missing list, and the exchange needs them all. Reordering them would bind
// references to objects not yet built.
struct ImagesFixture : ::testing::Test {
    session::testing::TableHarness h;
    QTemporaryDir root;
    platform::DataFolder folder{root.path()};
    foundation::MissingPictures missing;
    foundation::Pictures pictures{folder, h.records, h.nullServices, missing};
    QStringList xlog;
    ImageExchange x{h.table, h.links, h.view, h.records, pictures, missing, folder,
                    [this](const QString& l) { xlog.append(l); }};
    QList<QPair<qint32, bool>> nextSource;
    int continued = 0;

    ImagesFixture()
    {
        QDir(root.path()).mkpath(QStringLiteral("Pics"));
        QDir(root.path()).mkpath(QStringLiteral("Avatars"));
        pictures.setFolders(root.filePath(QStringLiteral("Pics")), QString());
        h.links.imageExchange = &x;
        // The download hooks only record what they were asked for, so no test fetches anything.
        x.downloadPicture = [this](const foundation::MissingPicturePtr& e, bool large) {
            nextSource.append({e->cardId(), large});
        };
        x.downloadMissingPictures = [this] { ++continued; };
        h.seats(3);
        h.host({2, 3});
        // Seats 1 and 2 sit on connections 2 and 3. The numbers differ so that a mix-up of seat
        // and connection fails.
        h.table.Player(1)->tcpClient = 2;
        h.table.Player(2)->tcpClient = 3;
    }
    QString defaultPath(qint32 id, bool large)
    {
        // The default path comes with backslashes, which must be turned for the file to be found
        // on systems that use forward slashes.
        return root.filePath(QStringLiteral("Pics/")
                             + foundation::DefaultPicturePath(id, large).replace(u'\\', u'/'));
    }
    // The record has an id and a title but no picture path, so the picture is looked for at its
    // default path.
    void cache(qint32 id)
    {
        foundation::CardInfo info;
        info.CardID = id;
        info.CardTitle = QStringLiteral("Card");
        h.records.CacheCardInfo(info);
    }
    std::optional<proto::MessageFields> parse(const QString& text)
    {
        return proto::parseMessage(text, 2, h.stack.parse);
    }
    // Calls the applier directly without the dispatcher, so what lands in the sent list comes from
    // the applier itself and not from general forwarding.
    void apply(apply::Applier applier, const QString& text, proto::Origin origin)
    {
        auto f = proto::parseMessage(text, origin, h.stack.parse);
        ASSERT_TRUE(f.has_value()) << text.toStdString();
        apply::ApplyCall call{h.core(), *f, origin, h.links, h.dealer};
        applier(call);
    }
    // The DATA bytes of the one IMAGE sent to a connection.
    QByteArray sentData(int connection)
    {
        EXPECT_EQ(h.links.sent.size(), 1);
        // The check above does not stop the function, so this guards the index below.
        if (h.links.sent.isEmpty())
            return {};
        EXPECT_EQ(h.links.sent[0].first, connection);
        const auto f = parse(h.links.sent[0].second);
        EXPECT_TRUE(f.has_value());
        // Message text carries one character per byte in code page 1252, and encoding it gives
        // back the bytes of the file.
        return f ? platform::Cp1252::encode(f->value(QStringLiteral("DATA"))) : QByteArray();
    }
};

TEST_F(ImagesFixture, SendImageSendsEveryByteValue)
{
    cache(1002);
    writeFile(defaultPath(1002, true), allBytes());
    apply(exchange::applySendImage, QStringLiteral("=SENDIMAGE;I=1;ID=1002;LARGE=-1"), 2);
    ASSERT_EQ(h.links.sent.size(), 1);
    EXPECT_TRUE(h.links.sent[0].second.startsWith(QStringLiteral("=IMAGE;I=0;ID=1002;LARGE=-1;DATA=")));
    EXPECT_EQ(sentData(2), allBytes());
    h.links.clearRecords();
    apply(exchange::applySendImage, QStringLiteral("=SENDIMAGE;I=2;ID=1002;LARGE=0"), 3);
    EXPECT_TRUE(h.links.sent[0].second.contains(QStringLiteral(";LARGE=0;")));
    // A picture that does not exist is still answered, with empty data, so the asking machine can
    // turn to its next source.
    EXPECT_TRUE(sentData(3).isEmpty()); // no small picture
}

// The limit is inclusive: 60000 bytes are sent whole, while 60001 bytes are answered with empty
// data and not cut short.
TEST_F(ImagesFixture, SendImageCapsAt60000Bytes)
{
    for (const auto& [size, sent] : {std::pair{60000, true}, std::pair{60001, false}}) {
        h.links.clearRecords();
        // Gives 2000 for the first size and 2001 for the second, so each has its own record and
        // file.
        const qint32 id = 2000 + size % 2;
        cache(id);
        writeFile(defaultPath(id, true), QByteArray(size, '%'));
        x.ExecuteSendImage(1, QString::number(id), true);
        EXPECT_EQ(sentData(2).size(), sent ? size : 0) << size;
    }
}

TEST_F(ImagesFixture, PathsOfReceivedRecordsAreNeverRead)
{
    const QString canary = root.filePath(QStringLiteral("canary.txt"));
    writeFile(canary, "secret canary");
    // One path climbs out of the folder with relative steps and the other is absolute. The loop
    // below asks for both sizes and so tries both forms.
    auto f = parse(QStringLiteral("=D;ID=5555;TITLE=x;SMALLIMAGE=../../../canary.txt;LARGEIMAGE=")
                   + canary);
    ASSERT_TRUE(f);
    h.records.CacheCardInfo(*exchange::recordFromD(*f));
    for (bool large : {true, false}) {
        h.links.clearRecords();
        x.ExecuteSendImage(1, QStringLiteral("5555"), large);
        EXPECT_TRUE(sentData(2).isEmpty());
    }
    // A received picture for it lands at the id's default path inside the picture folder.
    missing.add(5555, true);
    x.ExecuteImage2(5555, true, "picture");
    EXPECT_EQ(readFile(defaultPath(5555, true)), QByteArray("picture"));
    EXPECT_EQ(readFile(canary), QByteArray("secret canary"));
}

TEST_F(ImagesFixture, PictureOfAnUncachedIdIsSentFromItsDefaultPath)
{
    // The id is left out of the record cache on purpose; the file at the default path is enough.
    writeFile(defaultPath(1007, true), "seven");
    x.ExecuteSendImage(1, QStringLiteral("1007"), true);
    EXPECT_EQ(sentData(2), QByteArray("seven"));
}

// These requests get no reply at all, unlike a picture that is not there, which gets an empty one.
// The record and file of 1002 exist, so the silence comes from the seat or the form of the id.
TEST_F(ImagesFixture, OwnRequestAndBadIdsAreNotAnswered)
{
    cache(1002);
    writeFile(defaultPath(1002, true), "x");
    x.ExecuteSendImage(0, QStringLiteral("1002"), true); // LocalSeat
    x.ExecuteSendImage(1, QStringLiteral("../1002"), true);
    x.ExecuteSendImage(1, QStringLiteral("AVATAR"), true);
    EXPECT_TRUE(h.links.sent.isEmpty());
}

TEST_F(ImagesFixture, PictureIsStoredOnlyForAPendingEntry)
{
    cache(1002);
    apply(exchange::applyImage, QStringLiteral("=IMAGE;I=1;ID=1002;LARGE=-1;DATA=abc"), 2);
    // The record is known, but nobody here asked for the picture, so the data is dropped.
    EXPECT_FALSE(QFile::exists(defaultPath(1002, true)));

    missing.add(1002, true);
    missing.PictureRequestPending = true;
    // Turns the bytes into the text form that DATA carries, the reverse of what sentData does.
    const QString data = platform::Cp1252::decode(allBytes());
    apply(exchange::applyImage,
          proto::MessageBuilder(u"IMAGE").number(u"I", 1).number(u"ID", 1002).flag(u"LARGE", true).text(u"DATA", data)
              .toString(),
          2);
    EXPECT_EQ(readFile(defaultPath(1002, true)), allBytes());
    // Storing the picture closes the request: the entry goes, the pending flag is cleared and the
    // next download is started. If the flag stayed set, the request would still look open.
    EXPECT_FALSE(missing.FindMissingPicture(1002, true));
    EXPECT_FALSE(missing.PictureRequestPending);
    EXPECT_GE(continued, 1);

    // A second answer finds no entry.
    apply(exchange::applyImage, QStringLiteral("=IMAGE;I=2;ID=1002;LARGE=-1;DATA=other"), 3);
    EXPECT_EQ(readFile(defaultPath(1002, true)), allBytes());
}

TEST_F(ImagesFixture, ExistingFileIsKeptAndEmptyDataTriesTheNextSource)
{
    cache(1003);
    writeFile(defaultPath(1003, false), "old");
    missing.add(1003, false);
    x.ExecuteImage2(1003, false, "new");
    EXPECT_EQ(readFile(defaultPath(1003, false)), QByteArray("old"));
    // The entry is removed although nothing was written, because the picture is already there.
    EXPECT_FALSE(missing.FindMissingPicture(1003, false));

    missing.add(1004, true);
    x.ExecuteImage2(1004, true, QByteArray());
    EXPECT_EQ(nextSource, (QList<QPair<qint32, bool>>{{1004, true}}));
    // Empty data means that this source had no picture. The entry must stay, or an answer from the
    // next source would find nothing to fill.
    EXPECT_TRUE(missing.FindMissingPicture(1004, true));
}

TEST_F(ImagesFixture, StoredPictureRedrawsItsCardsInPlay)
{
    auto up = h.card(5, 1006, 1);
    up->InPlay = true;
    auto down = h.card(6, 1006, 1);
    down->InPlay = true;
    // Both cards show picture 1006, but this state keeps the second one from being redrawn.
    down->State = 16;
    missing.add(1006, true);
    QList<qint32> stored;
    x.pictureStored = [&](qint32 id, bool) { stored.append(id); };
    x.ExecuteImage2(1006, true, "p");
    EXPECT_EQ(stored, QList<qint32>{1006});
    EXPECT_TRUE(h.view.refreshed.contains(5));
    EXPECT_FALSE(h.view.refreshed.contains(6));
}

TEST_F(ImagesFixture, CreateFolderPathMakesEveryLevel)
{
    const QString deep = root.filePath(QStringLiteral("a/b/c"));
    EXPECT_TRUE(ImageExchange::CreateFolderPath(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    // A folder that already exists counts as success.
    EXPECT_TRUE(ImageExchange::CreateFolderPath(deep));
}

TEST_F(ImagesFixture, AvatarOfASeatIsStoredUnderItsSafeName)
{
    // The name holds parent steps, separators and wildcard characters, which must not reach the
    // file system as they are.
    h.table.Player(1)->Name = QStringLiteral("../A/n:n*?");
    apply(exchange::applyImage,
          proto::MessageBuilder(u"IMAGE").number(u"I", 1).word(u"ID", u"AVATAR")
              .text(u"DATA", platform::Cp1252::decode(allBytes())).toString(),
          2);
    const QStringList files = QDir(root.filePath(QStringLiteral("Avatars"))).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("AV_")));
    EXPECT_EQ(readFile(root.filePath(QStringLiteral("Avatars/")) + files[0]), allBytes());
    // The bytes go into the seat record as well as into the file.
    EXPECT_EQ(h.table.Player(1)->Picture, allBytes());
    EXPECT_TRUE(xlog.join(u'\n').contains(QStringLiteral("Saving Avatar: ")));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList());

    // Empty data, a local message and an empty seat store nothing.
    EXPECT_FALSE(x.SaveAvatar(1, QByteArray()));
    // Only seats 0 to 2 are loaded, so seat 7 has no one to store an avatar for.
    EXPECT_FALSE(x.SaveAvatar(7, "x"));
    h.table.Player(2)->Name = QStringLiteral("Sam");
    apply(exchange::applyImage, QStringLiteral("=IMAGE;I=2;ID=AVATAR;DATA=x"), std::nullopt);
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("Avatars/AV_Sam.jpg"))));
}

TEST_F(ImagesFixture, HostPassesAReceivedAvatarToTheOtherSeatsWithFeature6)
{
    // Declared before the avatars, which use it and must be destroyed first.
    dispatch::SessionTableServices services{h.stack.dispatcher, h.links, h.table, h.view};
    foundation::Avatars avatars{folder, services};
    x.avatars = &avatars;
    const QString avatar = QStringLiteral("=IMAGE;I=1;ID=AVATAR;DATA=face");
    apply(exchange::applyImage, avatar, 2);
    // The avatar is stored with or without the feature; only the passing on depends on it.
    EXPECT_TRUE(h.links.sent.isEmpty()); // feature 6 off
    EXPECT_EQ(readFile(avatars.AvatarPath(1)), QByteArray("face"));

    h.flags.set(6, true);
    apply(exchange::applyImage, avatar, 2);
    // Connection 2 sent the avatar and is left out, so it goes to connection 3 alone, with its
    // text unchanged. It is passed on even though the same picture was stored before.
    EXPECT_EQ(h.links.sent, (QList<QPair<int, QString>>{{3, avatar}}));
}

} // namespace
