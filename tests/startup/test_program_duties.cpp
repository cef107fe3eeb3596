// The session's duties that only the program's table window can carry out, each seen between two
// programs on loopback: a seat reset fills the token menu again from the token file, and a card
// picture received from the other program during play redraws the card.
#include "ProgramHarness.h"

using namespace tavik::program_test;

namespace {

// The entries of the table's token menu ("submenu:caption").
QStringList tokenEntries(const User& u)
{
    QStringList out;
    for (const QJsonValue& v : tableState(u).value("tokens").toArray())
        out.append(v.toString());
    return out;
}

// The user's card in play of that number as the table's view shows it.
QJsonObject cardOf(const User& u, int number)
{
    for (const QJsonValue& v : tableState(u).value("cards").toArray()) {
        if (v.toObject().value("number").toInt() == number)
            return v.toObject();
    }
    return {};
}

} // namespace

// B's token file gains a token while B sits at A's table; A closes, B's table is reset to B's own
// seat, and B's token menu offers the new token.
TEST_F(ProgramTest, ASeatResetFillsTheTokenMenuAgain)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    const QStringList before = tokenEntries(b);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(before.filter(QStringLiteral("Ashen Wyrm")).isEmpty());

    QFile spoiler(b.dir.filePath(QStringLiteral("tokens/token_spoiler.txt")));
    ASSERT_TRUE(spoiler.open(QIODevice::Append));
    spoiler.write("\r\nCard Name:\tAshen Wyrm\r\nCard Color:\tR\r\nMana Cost:\t\r\nType & Class:\tToken Creature - Wyrm\r\n"
                  "Pow/Tou:\t4/4\r\nCard Text:\tFlying\r\nFlavor Text:\t\r\nArtist:\t\tTavik Studio\r\nRarity:\t\tT\r\n"
                  "Card ID:\t2000000099\r\n");
    spoiler.close();
    EXPECT_TRUE(tokenEntries(b).filter(QStringLiteral("Ashen Wyrm")).isEmpty()) << "read at the reset, not before";

    a.close(alice);
    EXPECT_TRUE(waitFor([&] { return !tokenEntries(b).filter(QStringLiteral("Ashen Wyrm")).isEmpty(); }))
        << tokenEntries(b).join(u'\n').toStdString();
    EXPECT_EQ(tokenEntries(b).size(), before.size() + 1);
    b.close(bob);
}

// A holds the picture of card 1001, B does not and asks for missing pictures. B's card 1001 comes
// into play drawn without its picture; the picture A sends is stored and the card is drawn again
// with it.
TEST_F(ProgramTest, ACardPictureReceivedDuringPlayRedrawsTheCard)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    b.keepSeatWhenClosing();
    QFile ini(b.dir.filePath(QStringLiteral("cfg/Velmar/registry.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("Download=1\n");
    ini.close();
    ASSERT_GT(seatOnTestCards(a, alice, b, bob), 0);
    const QString picture = a.dir.filePath(QStringLiteral("db/largejpg/01XXX/01001.jpg"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(picture).absolutePath()));
    ASSERT_TRUE(QFile::copy(a.dir.filePath(QStringLiteral("Images/Default.jpg")), picture));

    b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=1001;I=700;P=1")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=700;X=3000;Y=3000")});
    ASSERT_TRUE(waitFor([&] { return !cardOf(b, 700).isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return cardOf(b, 700).value("ownPicture").toBool(); }))
        << QJsonDocument(cardOf(b, 700)).toJson().constData() << b.file(QStringLiteral("Logs/Tavik.log")).right(800).toStdString();
    EXPECT_TRUE(QFileInfo::exists(b.dir.filePath(QStringLiteral("db/largejpg/01XXX/01001.jpg"))));
    b.close(bob);
    a.close(alice);
}
