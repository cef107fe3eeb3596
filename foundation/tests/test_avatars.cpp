// Avatars sent to the other machines.
#include "foundation/cards/Avatars.h"
#include "foundation/tests/PictureSeatTable.h"
#include "foundation/text/Escape.h"
#include "platform/Cp1252.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::foundation;
using tavik::foundation::testing::PictureSeatTable;

namespace {

// The order of the members is the order of construction: avatars is built from folder and table,
// and folder from the path of tmp, so each must come after what it uses.
struct AvatarFixture : ::testing::Test {
    QTemporaryDir tmp;
    platform::DataFolder folder{tmp.path()};
    PictureSeatTable table;
    Avatars avatars{folder, table};

    // The local seat 0 has its picture in Avatar.jpg, the others in AV_ plus the player's name.
    // The name of seat 2 holds a slash and a colon, which become hyphens in the file name.
    // Connections differ from the seat numbers for seats 1 and 2, so mixing the two up changes the
    // results.
    void SetUp() override
    {
        QDir().mkpath(tmp.path() + QStringLiteral("/Avatars"));
        table.maxSeat = 3;
        table.local = 0;
        table.seat(0, QStringLiteral("Me"), 0);
        table.seat(1, QStringLiteral("Ann"), 3);
        table.seat(2, QStringLiteral("B/o:b"), 4);
        Avatar(QStringLiteral("Avatar.jpg"), QByteArrayLiteral("mine"));
        Avatar(QStringLiteral("AV_Ann.jpg"), QByteArrayLiteral("ann"));
        Avatar(QStringLiteral("AV_B-o-b.jpg"), QByteArrayLiteral("bob"));
    }
    // Opening for writing truncates, so a second call with the same name replaces the picture. The
    // file is closed on return, which puts the bytes on disk before the code under test reads
    // them.
    void Avatar(const QString& name, const QByteArray& bytes)
    {
        QFile f(tmp.path() + QStringLiteral("/Avatars/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QString Message(int seat, const QString& data)
    {
        return QStringLiteral("=IMAGE;I=") + QString::number(seat) + QStringLiteral(";ID=AVATAR;DATA=") + data;
    }
};

} // namespace

TEST_F(AvatarFixture, SizeLimitAndEveryByteValue)
{
    // 10240 is the largest size still sent, and at 40 times 256 it holds each byte value 40 times.
    QByteArray all(10240, '\0');
    for (int i = 0; i < all.size(); ++i)
        all[i] = char(i % 256);
    Avatar(QStringLiteral("Avatar.jpg"), all);
    const std::optional<QString> message = avatars.AvatarMessage(0);
    ASSERT_TRUE(message);
    const QString prefix = Message(0, QString());
    ASSERT_TRUE(message->startsWith(prefix));
    const QString field = message->mid(prefix.size());
    // Semicolon and equals sign separate the fields of the message, so raw ones in the data would
    // break its parsing.
    EXPECT_FALSE(field.contains(u';'));
    EXPECT_FALSE(field.contains(u'='));
    EXPECT_FALSE(field.contains(QChar(0)));
    // The way back must give the same bytes for all 256 values, so neither the escaping nor the
    // code page conversion may merge two of them.
    EXPECT_EQ(platform::Cp1252::encode(UnescapeField(field)), all);

    // One byte over the limit still gives a message, but with an empty DATA field.
    Avatar(QStringLiteral("Avatar.jpg"), all + 'x');
    EXPECT_EQ(avatars.AvatarMessage(0), Message(0, QString()));
}

TEST_F(AvatarFixture, DeliveryByRole)
{
    // Alone: applied here.
    avatars.SendAvatar(1);
    // A client: to the host.
    table.client = true;
    avatars.SendAvatar(2);
    // Hosting with a connection: to it, never to the seat's own.
    table.client = false;
    table.hosting = true;
    // Connection 3 belongs to seat 1 itself, so this call sends nothing; the next one, to
    // connection 4, does.
    avatars.SendAvatar(1, 3);
    avatars.SendAvatar(1, 4);
    // Hosting without a connection: applied here (and passed on by the dispatcher).
    avatars.SendAvatar(0);
    // Empty seats and seats without a file: nothing.
    avatars.SendAvatar(3, 4);
    // The seat is now taken but has no AV_NoFile.jpg. That gives no message at all, unlike a
    // picture that is too large.
    table.seat(3, QStringLiteral("NoFile"), 5);
    avatars.SendAvatar(3, 4);

    const QList<PictureSeatTable::Sent> expected = {
        {-200, Message(1, QStringLiteral("ann"))},
        {-100, Message(2, QStringLiteral("bob"))},
        {4, Message(1, QStringLiteral("ann"))},
        {-200, Message(0, QStringLiteral("mine"))},
    };
    EXPECT_EQ(table.sent, expected);
}

TEST_F(AvatarFixture, SendAllAvatarsSkipsTheNewcomersOwnSeat)
{
    table.hosting = true;
    // The argument is a connection, not a seat: 3 is Ann's, so seat 1 is left out. Seat 3 is empty
    // and adds nothing either.
    avatars.SendAllAvatars(3);
    const QList<PictureSeatTable::Sent> expected = {
        {3, Message(0, QStringLiteral("mine"))},
        {3, Message(2, QStringLiteral("bob"))},
    };
    EXPECT_EQ(table.sent, expected);
}
