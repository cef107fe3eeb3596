// The table window over a real session: seat areas, piles, hand lists, names and window modes
// follow the messages the dispatcher applies.

#include "table/GameMenu.h"
#include "table/SeatArea.h"
#include "table/tests/WindowMachine.h"

#include "foundation/cards/CardInfo.h"

#include <QAction>
#include <QBuffer>
#include <QJsonArray>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;
using session::view::ZoneKind;

namespace {

struct TableWindowSession : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }

    QString shows(const tests::WindowMachine& m, qint16 seat, ZoneKind zone) const
    {
        return m.window.seats().seat(seat)->pile(zone)->property("shows").toString();
    }
    QStringList handItems(const tests::WindowMachine& m, qint16 seat) const
    {
        QStringList out;
        const QListWidget* list = m.window.seats().seat(seat)->hand();
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    // Cards numbered n with id 1000 + n, owned by the seat, silently into a zone, top first.
    void fill(tests::WindowMachine& m, qint16 seat, ZoneKind zone, std::initializer_list<qint32> numbers)
    {
        for (qint32 n : numbers) {
            foundation::CardInfo info;
            info.CardID = 1000 + n;
            info.CardTitle = QStringLiteral("Card %1").arg(1000 + n);
            info.CastingCost = QStringLiteral("1G");
            m.records.CacheCardInfo(info);
            auto c = std::make_shared<session::model::Card>(1000 + n, n, seat);
            c->Controller = seat;
            m.table.Cards.Add(c);
            m.stack.core.zone(seat, zone)->AddCard(c);
        }
    }
    static QString loadPlayer(int seat, const QString& name)
    {
        return QStringLiteral("=LOADPLAYER;I=%1;NAME=%2;ID=x%1;COLOR=255;WIDTH=15360;HEIGHT=11520;PICW=7710")
            .arg(seat)
            .arg(name);
    }
};

} // namespace

TEST_F(TableWindowSession, StartupSeatsTheLocalUserAndLaysOutTheWindow)
{
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.window.showAndFinishStartup();

    const QString log = m.program.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("PlayArea: 1024x768, left=315"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Background: 709 x 768"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("MD5 not working")));
    EXPECT_EQ(m.window.layout().outerGeometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(m.window.metaObject()->className(), QStringLiteral("tavik::table::TableWindow"));

    SeatArea* seat0 = m.window.seats().seat(0);
    ASSERT_NE(seat0, nullptr);
    EXPECT_TRUE(seat0->isVisible());
    // Seat 0 at the play area's left edge, narrowed to its removed pile.
    EXPECT_EQ(seat0->geometry(), QRect(315, 0, 290, 220));
    EXPECT_EQ(seat0->name()->text(), "Alice");
    EXPECT_EQ(seat0->life()->text(), "20");
    EXPECT_EQ(seat0->countLabel(ZoneKind::Graveyard)->text(), "Graveyard 0");
    EXPECT_EQ(seat0->countLabel(ZoneKind::Library)->text(), "Library 0");
    EXPECT_EQ(seat0->hand()->count(), 0);
    EXPECT_EQ(shows(m, 0, ZoneKind::Library), "back");

    // Mode 0: the chat box stops 90 twips and the status line's height above the bottom.
    const QWidget* chat = m.window.findChild<QWidget*>(QStringLiteral("richChat"));
    const QWidget* status = m.window.findChild<QWidget*>(QStringLiteral("txtStatus"));
    EXPECT_EQ(chat->geometry().bottom() + 1 + 6 + status->height(), 768);
    EXPECT_EQ(status->y(), chat->geometry().bottom() + 1 + 2);

    // The small backs: each a three-quarter turn of the one before.
    const auto& backs = m.window.backs().small();
    EXPECT_EQ(backs[0].size(), QSize(75, 105));
    EXPECT_EQ(backs[1].size(), QSize(105, 75));
    EXPECT_EQ(backs[2].toImage(), backs[0].toImage().transformed(QTransform().rotate(180)));
    EXPECT_EQ(backs[3].toImage(), backs[1].toImage().transformed(QTransform().rotate(180)));

    // The metrics the core reads are virtual units.
    EXPECT_EQ(m.window.metrics().playAreaLeft(), 4725);
    EXPECT_EQ(m.window.metrics().playAreaWidth(), 15360);
    EXPECT_EQ(m.window.metrics().playAreaHeight(), 11520);
}

TEST_F(TableWindowSession, SeatAreasComeAndGoWithTheirControlsInOrder)
{
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.window.showAndFinishStartup();
    m.execute(loadPlayer(1, QStringLiteral("Bob")));
    SeatArea* seat1 = m.window.seats().seat(1);
    ASSERT_NE(seat1, nullptr);
    // At (L, H - h) with the seat width given.
    EXPECT_EQ(seat1->geometry(), QRect(315, 548, 514, 220));
    EXPECT_EQ(seat1->name()->text(), "Bob");
    const QStringList made{"imgGraveyard:1", "imgLibrary:1", "imgRemoved:1", "imgTempStack:1", "imgSideboard:1",
                           "lblGraveyard:1", "lblLibrary:1", "lblRemoved:1", "lblTempStack:1", "lblSideboard:1",
                           "lstHand:1", "lblHand:1", "lblLife:1", "cmdPlus:1", "cmdMinus:1", "lblPlayerBack:1",
                           "lblPlayerName:1"};
    EXPECT_EQ(seat1->creationOrder(), made);
    // Stacked as made, the colour strip under the whole name strip.
    QStringList stacked = made;
    stacked.move(stacked.indexOf("lblPlayerBack:1"), 0);
    EXPECT_EQ(seat1->stackingOrder(), stacked);
    // The seat's colour on its strip (0x00BBGGRR: 255 is red).
    EXPECT_EQ(seat1->nameBack()->palette().color(QPalette::Window), QColor(255, 0, 0));

    m.execute(QStringLiteral("=SETLIFE;I=1;VALUE=17"));
    EXPECT_EQ(seat1->life()->text(), "17");

    QPointer<SeatArea> gone = seat1;
    m.execute(QStringLiteral("=UNLOADPLAYER;I=1"));
    EXPECT_TRUE(gone.isNull());
    for (const QWidget* w : m.window.findChildren<QWidget*>())
        EXPECT_NE(w->property("index"), QVariant(1)) << w->objectName().toStdString();
    m.execute(QStringLiteral("=UNLOADPLAYER;I=0"));
    ASSERT_NE(m.window.seats().seat(0), nullptr);
    EXPECT_FALSE(m.window.seats().seat(0)->isVisible());
}

TEST_F(TableWindowSession, ActiveSeatIsPaintedRedWithoutPassingTheTurnOnALoad)
{
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.window.showAndFinishStartup();
    m.execute(loadPlayer(1, QStringLiteral("Bob")));
    const auto bar = [&](qint16 seat) { return m.window.seats().seat(seat)->name()->palette().color(QPalette::Window); };
    EXPECT_EQ(bar(0), QColor(255, 0, 0));
    EXPECT_EQ(bar(1), QColor(64, 64, 64));

    const qint32 turn = m.table.TurnNumber;
    m.stack.execute(QStringLiteral("=SETACTIVEPLAYER;I=1;LOAD=1"), tavik::foundation::Origin::FromHost);
    EXPECT_EQ(m.table.ActivePlayer, 1);
    EXPECT_EQ(m.table.TurnNumber, turn);
    EXPECT_EQ(bar(1), QColor(255, 0, 0));
    EXPECT_EQ(bar(0), QColor(64, 64, 64));

    m.execute(QStringLiteral("=SETACTIVEPLAYER;I=0"));
    EXPECT_EQ(bar(0), QColor(255, 0, 0));
    EXPECT_EQ(bar(1), QColor(64, 64, 64));
}

TEST_F(TableWindowSession, PilesAndHandListsFollowTheirZones)
{
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.window.showAndFinishStartup();
    fill(m, 0, ZoneKind::Library, {1, 2, 3, 4, 5, 6});

    // Hand positions: on top, below the first n (TI), at the bottom (B), in the list as in the zone.
    for (const char* move : {"=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=1", "=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=1",
                             "=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=1;TI=1", "=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=1;B=1"})
        m.execute(QString::fromLatin1(move));
    EXPECT_EQ(handItems(m, 0), (QStringList{"1G\tCard 1002", "1G\tCard 1003", "1G\tCard 1001", "1G\tCard 1004"}));
    EXPECT_EQ(m.window.seats().seat(0)->hand()->currentRow(), 3);
    EXPECT_EQ(m.window.seats().seat(0)->countLabel(ZoneKind::Hand)->text(), "5020 4"); // text 5020 and the count

    // A face-up graveyard shows its top card and the big card view follows a push...
    m.execute(QStringLiteral("=M;SP=0;F=LIBRARY;T=GRAVEYARD;P=0;S=0;I=1"));
    EXPECT_EQ(shows(m, 0, ZoneKind::Graveyard), "card:5");
    EXPECT_EQ(m.window.viewJson().value("bigCard").toString(), "card:5");
    m.execute(QStringLiteral("=M;SP=0;F=LIBRARY;T=GRAVEYARD;P=0;S=0;I=1;B=1"));
    EXPECT_EQ(shows(m, 0, ZoneKind::Graveyard), "card:5");
    EXPECT_EQ(m.window.seats().seat(0)->countLabel(ZoneKind::Graveyard)->text(), "Graveyard 2");
    // ...but not a pop; the last pop leaves the small back and a count of 0.
    m.execute(QStringLiteral("=M;SP=0;F=GRAVEYARD;T=HAND;P=0;S=0;I=1"));
    EXPECT_EQ(shows(m, 0, ZoneKind::Graveyard), "card:6");
    EXPECT_EQ(m.window.viewJson().value("bigCard").toString(), "card:5");
    m.execute(QStringLiteral("=M;SP=0;F=GRAVEYARD;T=LIBRARY;P=0;S=0;I=1"));
    EXPECT_EQ(shows(m, 0, ZoneKind::Graveyard), "back");
    EXPECT_EQ(m.window.seats().seat(0)->countLabel(ZoneKind::Graveyard)->text(), "Graveyard 0");

    // A hidden library shows its owner's avatar while avatars are on, else the back.
    EXPECT_EQ(shows(m, 0, ZoneKind::Library), "back");
    QImage avatar(8, 8, QImage::Format_RGB32);
    avatar.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    avatar.save(&buffer, "PNG");
    m.table.Player(0)->Picture = bytes;
    m.execute(QStringLiteral("=M;SP=0;F=HAND;T=LIBRARY;P=0;S=0;I=1"));
    EXPECT_EQ(shows(m, 0, ZoneKind::Library), "avatar:0");
    m.stack.core.settings.AvatarsEnabled = false;
    m.execute(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=1"));
    EXPECT_EQ(shows(m, 0, ZoneKind::Library), "back");
    // A library visible to the local seat shows its top card whatever the avatar.
    m.stack.core.settings.AvatarsEnabled = true;
    m.table.Player(0)->Library->Visible = 0;
    m.execute(QStringLiteral("=M;SP=0;F=HAND;T=LIBRARY;P=0;S=0;I=1"));
    EXPECT_EQ(shows(m, 0, ZoneKind::Library),
              QStringLiteral("card:%1").arg(m.table.Player(0)->Library->CardAt(1)->GetCardNumber()));
}

TEST_F(TableWindowSession, AHandUnderWholeSeatControlIsRebuiltHidden)
{
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.window.showAndFinishStartup();
    m.execute(loadPlayer(1, QStringLiteral("Bob")));
    m.table.Player(1)->Controller = 0;
    fill(m, 1, ZoneKind::Library, {5, 6});
    m.stack.execute(QStringLiteral("=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=2"), tavik::foundation::Origin::FromHost);
    EXPECT_EQ(handItems(m, 1), (QStringList{"1G\tCard 1006", "1G\tCard 1005"}));
    m.stack.execute(QStringLiteral("=HAND;P=1;CONTENTS=5,6"), tavik::foundation::Origin::FromHost);
    EXPECT_EQ(handItems(m, 1), (QStringList{"\tCard", "\tCard"}));
    EXPECT_EQ(m.window.seats().seat(1)->hand()->currentRow(), 0);
}

TEST_F(TableWindowSession, PeersSeeEachOtherAndDisconnectionMarksOnlyTheOtherMachine)
{
    tests::WindowMachine a(QStringLiteral("Alice"));
    tests::WindowMachine b(QStringLiteral("<b>x</b>&y"));
    a.window.showAndFinishStartup();
    b.window.showAndFinishStartup();
    ASSERT_TRUE(a.control.startHosting());
    ASSERT_TRUE(b.joinHost(a.control.listeningPort()));
    ASSERT_TRUE(session::tests::waitUntil([&] { return a.window.seats().seat(1) && b.window.seats().seat(0); }));
    session::tests::settle(100);

    for (tests::WindowMachine* m : {&a, &b}) {
        ASSERT_NE(m->window.seats().seat(1), nullptr);
        EXPECT_EQ(m->window.seats().seat(0)->name()->text(), "Alice");
        // A peer's name shows as it is, never as markup.
        EXPECT_EQ(m->window.seats().seat(1)->name()->text(), "<b>x</b>&y");
        EXPECT_EQ(m->window.seats().seat(1)->name()->textFormat(), Qt::PlainText);
        EXPECT_EQ(m->window.seats().seat(1)->geometry().topLeft(), QPoint(315, 548));
    }
    // The client's own seat is 1; only the other machine marks it.
    ASSERT_EQ(b.table.LocalSeat, 1);
    for (tests::WindowMachine* m : {&a, &b})
        m->stack.execute(QStringLiteral("=DISCONNECTED;I=1"), tavik::foundation::Origin::FromHost);
    EXPECT_EQ(a.window.seats().seat(1)->name()->text(), "<b>x</b>&y (disconnected)");
    EXPECT_EQ(b.window.seats().seat(1)->name()->text(), "<b>x</b>&y");
}

TEST_F(TableWindowSession, WindowModesFromTheGameMenu)
{
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.window.showAndFinishStartup();
    GameMenu& menu = m.window.gameMenu();
    EXPECT_TRUE(menu.modeEntry(0)->isChecked());
    EXPECT_FALSE(menu.modeEntry(3)->isVisible());
    EXPECT_TRUE(m.window.windowFlags() & Qt::FramelessWindowHint);

    menu.modeEntry(4)->trigger();
    EXPECT_EQ(m.window.layout().mode(), 4);
    EXPECT_FALSE(m.window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(m.window.isVisible());
    EXPECT_EQ(m.program.regKeys.get("WindowMode"), "4");
    m.window.move(40, 50);
    m.window.resize(700, 500);
    const QRect placed = m.window.layout().outerGeometry();

    menu.modeEntry(2)->trigger();
    EXPECT_EQ(m.window.layout().outerGeometry(), QRect(0, 0, 1024, 728));
    menu.modeEntry(0)->trigger();
    EXPECT_EQ(m.window.layout().outerGeometry(), QRect(0, 0, 1024, 768));
    menu.modeEntry(4)->trigger();
    EXPECT_EQ(m.window.layout().outerGeometry(), placed);
    menu.modeEntry(5)->trigger();
    EXPECT_EQ(m.window.layout().outerGeometry(), QRect(0, 0, 1024, 728));
    EXPECT_TRUE(menu.modeEntry(5)->isChecked());
    EXPECT_FALSE(menu.modeEntry(4)->isChecked());
}

TEST_F(TableWindowSession, TableLogIsPlainConnectHidesThePasswordAndClosingEndsOnce)
{
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.window.showAndFinishStartup();
    int closed = 0;
    m.side.closed = [&closed] { ++closed; };
    m.window.chat().addText(QStringLiteral("<b>bold</b> & <i>x</i>"), false);
    m.window.chat().addText(QStringLiteral(".Applying the database patch"), false);
    EXPECT_TRUE(m.window.chat().text().endsWith(QStringLiteral("<b>bold</b> & <i>x</i>\nApplying the database patch")));
    EXPECT_TRUE(m.program.logText().contains(QStringLiteral(".Applying the database patch")));

    // A port that is no port is refused before anything connects; the password is never logged.
    foundation::TableServices& services = m.window.services();
    services.connect(QStringLiteral("127.0.0.1"), QStringLiteral("x1"), QStringLiteral("sesame"), true);
    EXPECT_FALSE(services.isConnectedClient());
    const QString logged = m.program.logText();
    EXPECT_TRUE(logged.contains(QStringLiteral("Connect requested: 127.0.0.1 port x1 spectator True")));
    EXPECT_FALSE(logged.contains(QStringLiteral("sesame")));

    m.window.close();
    m.window.close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(m.program.logText().count(QStringLiteral("Program Closes: ")), 1);
}

TEST_F(TableWindowSession, BigCardTitleFontsAndQuestionsThatDoNotBlock)
{
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.window.showAndFinishStartup();
    // The title font resolves here or all four title and cost labels fall back together.
    const bool goudy = QFontInfo(QFont(QStringLiteral("Goudy Medieval"))).family() == QLatin1String("Goudy Medieval");
    for (const char* name : {"lblCardName", "lblCardNameBack"})
        EXPECT_EQ(m.window.leftPanel().cardLabel(QString::fromLatin1(name))->font().family(),
                  goudy ? QStringLiteral("Goudy Medieval") : QStringLiteral("Times New Roman"));
    for (const char* name : {"lblCardCost", "lblCardCostBack"})
        EXPECT_EQ(m.window.leftPanel().cardLabel(QString::fromLatin1(name))->font().family(),
                  goudy ? QStringLiteral("MagicSymbols") : QStringLiteral("Times New Roman"));
    EXPECT_TRUE(m.window.leftPanel().cardLabel(QStringLiteral("lblCardText"))->text().isEmpty());

    // A peer's request for the seat is a box that does not block; the answer comes when given.
    std::optional<bool> answer;
    m.window.prompts().askGiveControl(QStringLiteral("<b>Bob</b>"), [&answer](bool yes) { answer = yes; });
    QMessageBox* box = m.window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_FALSE(answer.has_value());
    box->button(QMessageBox::Yes)->click();
    EXPECT_EQ(answer, true);
}

TEST_F(TableWindowSession, ASmallerPeerShrinksTheSharedAreaAndThePlayAreaModeFollows)
{
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.program.regKeys.set(QStringLiteral("DefaultPlayArea"), QStringLiteral("1"));
    m.window.showAndFinishStartup();
    // A machine of 800 x 600 pixels joins: the shared area is its size, the window's inner area too.
    m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=b;COLOR=0;WIDTH=12000;HEIGHT=9000;PICW=7710"));
    ASSERT_TRUE(session::tests::waitUntil([&] { return m.window.layout().mode() == 3; }, 2000));
    EXPECT_TRUE(m.window.gameMenu().modeEntry(3)->isVisible());
    EXPECT_TRUE(m.window.gameMenu().modeEntry(3)->isChecked());
    EXPECT_EQ(m.window.centralWidget()->size(), QSize(800, 600));
    EXPECT_EQ(m.window.viewJson().value("playArea").toArray(), (QJsonArray{800, 600}));
    // Seat 1 is kept inside the shared area: at its bottom, its right edge on the area's (the right
    // limit is applied last, so an area wider than the room right of the panel reaches under it).
    EXPECT_EQ(m.window.seats().seat(1)->geometry(), QRect(800 - 514, 600 - 220, 514, 220));
    EXPECT_EQ(m.table.Player(1)->Top, 9000 - 3300);
}
