// Missing pictures fetched from the two picture web sites (a loopback server plays both) and
// asked of the other players.
#include "foundation/RegKeys.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Missing.h"
#include "foundation/cards/PictureDownload.h"
#include "foundation/tests/PictureSeatTable.h"
#include "platform/HttpGet.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace tavik;
using namespace tavik::foundation;
using tavik::foundation::testing::PictureSeatTable;
using namespace std::chrono_literals;

namespace {

// Creates the Qt application once, unless the process already has one. QCoreApplication keeps a
// reference to argc and uses argv for as long as it lives, so these are static as well; locals
// would dangle after the first call.
QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    return *QCoreApplication::instance();
}

// Pumps the event loop in slices of at most 10 ms until the condition holds or the time is up.
// Sockets and timers in this thread only make progress while it runs. The condition is evaluated
// once more at the end, so a change made by the last slice still counts. With a condition that
// stays false it becomes a fixed wait, which the tests use to show that nothing more happens.
bool SpinUntil(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

QByteArray Response(const QByteArray& status, const QByteArray& type, const QByteArray& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\nConnection: close\r\n\r\n" + body;
}

// Answers by request path; unknown paths get a 404 page; paths in `silent` get no answer.
class LoopbackSites {
public:
    // The application has to exist before the server listens, because new connections are reported
    // through its event loop.
    LoopbackSites()
    {
        App();
        // Port 0 lets the system pick a free port, so parallel runs do not collide; base() reads
        // the chosen port back.
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // drained.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // A request may arrive in several pieces, so each connection collects its own
                // bytes. The buffer lives exactly as long as the socket: disconnecting schedules
                // the socket's deletion, and its destruction frees the buffer.
                auto* buffer = new QByteArray;
                QObject::connect(s, &QObject::destroyed, [buffer] { delete buffer; });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    // The blank line ends the request headers; until it has arrived the path could
                    // be cut short.
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    // From "GET /one/a.jpg HTTP/1.1" the second word is taken. It stays
                    // percent-encoded, so keys in `answers` and `silent` must be written encoded
                    // too, as in "Tide%20Scholar".
                    const QByteArray path = buffer->split(' ').value(1);
                    // Recorded before the check for silent paths, so a request that is never
                    // answered still shows up in the list.
                    requests << QString::fromLatin1(path);
                    if (silent.contains(path))
                        return;
                    s->write(answers.value(path, Response("404 Not Found", "text/html",
                                                          "<html><body>Error 404: not here</body></html>")));
                    // Closes only after the pending bytes are written, so the response is not cut
                    // off.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString base(const QString& prefix) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(prefix);
    }

    QTcpServer server;
    QMap<QByteArray, QByteArray> answers;
    QList<QByteArray> silent;
    QStringList requests;
};

// The length is given explicitly because the data holds zero bytes, at which a plain C string
// would end.
const QByteArray kJpegA("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00;%=#A", 16);
// The literal is split because B is a hex digit: written in one piece, the escape before it would
// swallow the letter.
const QByteArray kJpegB("\xFF\xD8\xFF\xE1\x00\x01" "B-picture", 15);

// Members are built in the order they are declared, and later ones take references to earlier
// ones, so the downloader has to stay last. It is also destroyed first, while everything it refers
// to still exists.
struct DownloadFixture : ::testing::Test {
    QTemporaryDir tmp;
    platform::SettingsStore store{tmp.path() + QStringLiteral("/user.ini"), tmp.path() + QStringLiteral("/machine.ini")};
    platform::Protect protect{tmp.path() + QStringLiteral("/key")};
    RegKeys settings{store, protect};
    PlainTexts texts;
    PictureSeatTable table;
    CardInfoCache cache{table};
    MissingPictures missing;
    LoopbackSites sites;
    platform::HttpGet http;
    PictureDownloader downloader{settings, http, texts, table, cache, missing};

    void SetUp() override
    {
        // The table and the downloader share one list of missing pictures, so both see the same
        // pending state and entries.
        table.missing = &missing;
        table.useWeb = true;
        table.askPlayers = true;
        table.local = 0;
        table.maxSeat = 5;
        table.seat(0, QStringLiteral("Me"), 0);
        table.seat(1, QStringLiteral("Ann"), 1);
        table.seat(2, QStringLiteral("Bob"), 2);
        table.seat(3, QStringLiteral("Cid"), 3);
        table.seat(5, QStringLiteral("Gone"), -1); // lost connection: never asked
        // One address ends in a slash and the other does not; the expected request paths show that
        // both are joined with exactly one slash.
        settings.set(foundation::PictureSites::kSetting1, sites.base(QStringLiteral("/one/")));
        settings.set(foundation::PictureSites::kSetting2, sites.base(QStringLiteral("/two")));
        // Shorter than the 5 seconds SpinUntil waits by default, so a stuck request fails before
        // the test gives up on it.
        downloader.setTimeout(3s);
    }
    // The title and set name go into the cache because the web addresses are made from them; the
    // missing list itself is given just the id.
    void AddCard(qint32 id, const QString& title, const QString& set)
    {
        CardInfo c;
        c.CardID = id;
        c.CardTitle = title;
        c.CardSetName = set;
        c.ColorCode = QStringLiteral("G");
        cache.CacheCardInfo(c);
        missing.RegisterMissingPicture(id);
    }
    QString SendImage(qint32 id) const
    {
        return QStringLiteral("=SENDIMAGE;I=0;ID=") + QString::number(id) + QStringLiteral(";LARGE=-1");
    }
};

} // namespace

// Traces the name rules: for "Forest (Winter)" with version B, the bracketed part goes together
// with the space before it, and B becomes 2, giving Forest2.jpg. Spaces, hyphens and slashes turn
// into underscores, while dots, commas, colons, quotes and exclamation marks vanish. Brackets in
// the wrong order, as in "Odd) (order", are kept.
TEST(PictureWebNames, FileNamesSetCodesAndAddresses)
{
    const struct {
        const char* title;
        const char* version;
        const char* file;
    } names[] = {
        {"Warden's Oath", "", "Wardens_Oath.jpg"},
        {"Fire-Tongue Drake", "", "Fire_Tongue_Drake.jpg"},
        {"Kessa, Ember Queen", "C", "Kessa_Ember_Queen3.jpg"},
        {"Forest (Winter)", "B", "Forest2.jpg"},
        {"A.B: \"C\"! x\\y/z", "D", "AB_C_x_y_z4.jpg"},
        {"Odd) (order", "", "Odd)_(order.jpg"},
        {"Twice_(x) and_(x)", "", "Twice_and.jpg"},
    };
    for (const auto& test : names) {
        CardInfo c;
        c.CardTitle = QString::fromUtf8(test.title);
        c.version = QString::fromLatin1(test.version);
        EXPECT_EQ(WebFileName(c), QString::fromUtf8(test.file)) << test.title;
    }
    CardInfo aether;
    aether.CardTitle = QStringLiteral("Æther Wisp");
    EXPECT_EQ(WebFileName(aether), QStringLiteral("aether_Wisp.jpg"));

    EXPECT_EQ(SecondSiteSetCode(QStringLiteral("urza's saga")), QStringLiteral("US"));
    EXPECT_EQ(SecondSiteSetCode(QStringLiteral("Urza's Saga")), QStringLiteral("US"));
    EXPECT_EQ(SecondSiteSetCode(QStringLiteral("beta")), QStringLiteral("b"));
    EXPECT_EQ(SecondSiteSetCode(QStringLiteral("Portal Three Kingdoms")), QStringLiteral("P3K"));
    EXPECT_EQ(SecondSiteSetCode(QStringLiteral("starter set")), QStringLiteral("ST"));
    EXPECT_EQ(UrlEncodeSpaces(QStringLiteral("a b  c")), QStringLiteral("a%20b%20%20c"));

    // An empty address or one with a file scheme gives an invalid URL, so the setting cannot make
    // the downloader read a local file.
    EXPECT_FALSE(FirstSiteUrl(QString(), QStringLiteral("x.jpg")).isValid());
    EXPECT_FALSE(FirstSiteUrl(QStringLiteral("file:///etc"), QStringLiteral("x.jpg")).isValid());
    EXPECT_EQ(FirstSiteUrl(QStringLiteral("http://h:81/base/"), QStringLiteral("A_B.jpg")).toString(QUrl::FullyEncoded),
              QStringLiteral("http://h:81/base/global/images/magic/general/A_B.jpg"));
    // The second site is asked by the card title itself, so # and ? must be escaped; left as they
    // are, they would start a fragment or a query and cut the path short.
    EXPECT_EQ(SecondSiteUrl(QStringLiteral("http://h"), QStringLiteral("Tempest"), QStringLiteral("Is it #1?"))
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("http://h/Img/X43Z/TP/Is%20it%20%231%3F.jpeg"));
}

// Three cards take the three possible ways: 11 is found on the first site, 12 only on the second,
// and 13 on neither, so the players are asked. The order of the five requests shows that one card
// is finished before the next begins.
TEST_F(DownloadFixture, FirstSiteThenSecondSiteThenThePlayers)
{
    AddCard(11, QStringLiteral("Grove Tender"), QStringLiteral("Starter"));
    AddCard(12, QStringLiteral("Tide Scholar"), QStringLiteral("Urza's Saga"));
    AddCard(13, QStringLiteral("Night Leech"), QStringLiteral("Starter"));
    sites.answers.insert("/one/global/images/magic/general/Grove_Tender.jpg", Response("200 OK", "image/jpeg", kJpegA));
    sites.answers.insert("/two/Img/X43Z/US/Tide%20Scholar.jpeg", Response("200 OK", "image/jpeg", kJpegB));

    downloader.DownloadMissingPictures();
    EXPECT_TRUE(downloader.webFetchInFlight());
    // The flag is set once players have been asked, which here happens last, so by then the web
    // part of all three cards is over.
    ASSERT_TRUE(SpinUntil([&] { return missing.PictureRequestPending; }));

    const QList<PictureSeatTable::Stored> stored = {{11, true, kJpegA}, {12, true, kJpegB}};
    EXPECT_EQ(table.stored, stored);
    EXPECT_EQ(sites.requests, (QStringList{
                                  QStringLiteral("/one/global/images/magic/general/Grove_Tender.jpg"),
                                  QStringLiteral("/one/global/images/magic/general/Tide_Scholar.jpg"),
                                  QStringLiteral("/two/Img/X43Z/US/Tide%20Scholar.jpeg"),
                                  QStringLiteral("/one/global/images/magic/general/Night_Leech.jpg"),
                                  QStringLiteral("/two/Img/X43Z/ST/Night%20Leech.jpeg"),
                              }));
    // Each card gets one 9088 line when its fetch starts. The 9089 line comes only for card 13,
    // after both sites failed; a miss on the first site alone, as with card 12, adds no line.
    EXPECT_EQ(table.lines, (QStringList{QStringLiteral("9088 Image"), QStringLiteral("9088 Image"),
                                        QStringLiteral("9088 Image"), QStringLiteral("9089 Image")}));
    // Card 13: every other connected seat asked at once.
    const QList<PictureSeatTable::Sent> asked = {{1, SendImage(13)}, {2, SendImage(13)}, {3, SendImage(13)}};
    EXPECT_EQ(table.requests, asked);

    // While the answer is pending nothing further goes out.
    downloader.DownloadMissingPictures();
    SpinUntil([] { return false; }, 100);
    EXPECT_EQ(table.requests.size(), 3);

    // An empty answer hands the entry back: no seat is asked twice and the web is not tried again.
    missing.PictureRequestPending = false;
    downloader.DownloadPicture(missing.FindMissingPicture(13, true), true);
    downloader.DownloadMissingPictures();
    SpinUntil([] { return false; }, 100);
    EXPECT_EQ(table.requests.size(), 3);
    EXPECT_EQ(sites.requests.size(), 5);
    EXPECT_FALSE(missing.PictureRequestPending);
    ASSERT_NE(missing.FindMissingPicture(13, true), nullptr); // stays without further action

    // A player who joins later is asked.
    table.seat(4, QStringLiteral("Dee"), 4);
    downloader.DownloadMissingPictures();
    EXPECT_EQ(table.requests.size(), 4);
    // Only the new seat gets a message, so the seats already asked are remembered for each entry.
    EXPECT_EQ(table.requests.back(), (PictureSeatTable::Sent{4, SendImage(13)}));
}

TEST_F(DownloadFixture, SmallPicturesAfterLargeAndOnlyPlayersWhenWebIsOff)
{
    table.useWeb = false;
    AddCard(21, QStringLiteral("A"), QString());
    missing.add(22, false);
    downloader.DownloadMissingPictures();
    EXPECT_TRUE(sites.requests.isEmpty());
    EXPECT_TRUE(table.lines.isEmpty());
    ASSERT_EQ(table.requests.size(), 3); // stops at the first entry that sent requests
    EXPECT_EQ(table.requests.front().message, SendImage(21));
    missing.PictureRequestPending = false;
    downloader.DownloadMissingPictures();
    // Card 21 has already been asked of all three seats, so this round passes over it and reaches
    // the small picture 22: three more messages make six.
    ASSERT_EQ(table.requests.size(), 6);
    EXPECT_EQ(table.requests.back().message, QStringLiteral("=SENDIMAGE;I=0;ID=22;LARGE=0"));

    // Both options off: nothing at all.
    table.askPlayers = false;
    missing.PictureRequestPending = false;
    missing.RegisterMissingPicture(23);
    downloader.DownloadMissingPictures();
    EXPECT_EQ(table.requests.size(), 6);
}

// The timer calls the downloader again every 20 ms during a 400 ms timeout. About 20 ticks fit in,
// and at least 10 must arrive, which could not happen if the fetch blocked the event loop.
TEST_F(DownloadFixture, SilentSiteTimesOutWhileTheTimerKeepsFiring)
{
    AddCard(31, QStringLiteral("Slow Card"), QString());
    sites.silent << "/one/global/images/magic/general/Slow_Card.jpg";
    downloader.setTimeout(400ms);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        downloader.DownloadMissingPictures();
    });
    timer.start();
    ASSERT_TRUE(SpinUntil([&] { return table.lines.contains(QStringLiteral("9089 Image")); }, 5000));
    timer.stop();
    EXPECT_GE(ticks, 10);
    // The repeated calls start no second fetch. The card has no set name, and no request to the
    // second site follows the timeout.
    EXPECT_EQ(sites.requests, QStringList{QStringLiteral("/one/global/images/magic/general/Slow_Card.jpg")});
    EXPECT_EQ(table.requests.size(), 3);
    EXPECT_TRUE(table.stored.isEmpty());
}

TEST_F(DownloadFixture, EmptySiteAddressesFailWithoutARequest)
{
    settings.set(foundation::PictureSites::kSetting1, QString());
    settings.set(foundation::PictureSites::kSetting2, QString());
    AddCard(41, QStringLiteral("Nowhere"), QStringLiteral("Starter"));
    table.askPlayers = false;
    downloader.DownloadMissingPictures();
    ASSERT_TRUE(SpinUntil([&] { return table.lines.contains(QStringLiteral("9089 Image")); }, 2000));
    EXPECT_TRUE(sites.requests.isEmpty());
    EXPECT_FALSE(downloader.webFetchInFlight());
    // Tried once: later rounds leave it alone.
    downloader.DownloadMissingPictures();
    SpinUntil([] { return false; }, 50);
    // The two lines are the 9088 at the start and the 9089 for the failure; a second attempt would
    // have added more.
    EXPECT_EQ(table.lines.size(), 2);
}
