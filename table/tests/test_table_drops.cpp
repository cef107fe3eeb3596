// Drags and drops on the table window through the real dispatcher: a recorded session's id in the
// drag's MIME data gives exactly the messages of the drop rules at each target; foreign data and
// unknown or stale ids give nothing; the sources record what the start rules give for a press.
#include "WindowMachine.h"
#include "table/cards/CardPointer.h"

#include "table/SeatArea.h"
#include "table/cards/CardWidgets.h"
#include "table/cards/PlayCards.h"
#include "table/cards/TableDrops.h"
#include "table/core/DropRules.h"
#include "table/core/TableUnits.h"

#include "session/model/Card.h"

#include <QApplication>
#include <QDropEvent>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QMimeData>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;
using tavik::session::view::ZoneKind;

namespace {

struct TableDropsTest : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }

    void SetUp() override
    {
        m.recordSent(sent);
        m.window.showAndFinishStartup();
        background = m.window.findChild<QWidget*>(QStringLiteral("imgBackground"));
        ASSERT_NE(background, nullptr);
    }
    cards::TableDrops& drops() { return *m.window.parts().tableDrops(); }
    std::shared_ptr<session::model::Card> add(qint32 n, qint16 seat)
    {
        auto c = std::make_shared<session::model::Card>(1000 + n, n, seat);
        c->Controller = seat;
        m.table.Cards.Add(c);
        return c;
    }
    // Drag enter, then the drop, sent straight to the background; whether the drop was accepted.
    bool drop(QMimeData* data, QPoint at, QWidget* target = nullptr)
    {
        std::unique_ptr<QMimeData> owned(data);
        target = target ? target : background;
        // The application delivers a drop only to the widget the drag entered.
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent e(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
        return enter.isAccepted() && e.isAccepted();
    }
    // What the rules give for a session dropped at this point of the background.
    QStringList expected(const core::DragSession& s, QPoint at)
    {
        const QPoint corner = background->mapTo(background->parentWidget(), QPoint(0, 0));
        const core::DropTable t = core::dropTable(m.stack.core, false);
        const core::DropGeometry g{QPointF(core::pxToTwips(corner.x()), core::pxToTwips(corner.y())), false, false,
                                   t.cardWidth, t.cardHeight};
        return core::dropOnTable(s, *core::dropPoint(s, core::DropTarget::Background, at, g), t).messages;
    }

    tests::WindowMachine m{QStringLiteral("Alice")};
    QWidget* background = nullptr;
    QStringList sent;
};

} // namespace

TEST_F(TableDropsTest, LibraryAndCardInPlayDroppedOnTheBackground)
{
    for (qint32 n = 1; n <= 3; ++n)
        m.stack.core.zone(0, ZoneKind::Library)->AddCard(add(n, 0));
    core::DragSession lib;
    lib.kind = core::DragKind::Pile;
    lib.zoneWord = QStringLiteral("LIBRARY");
    lib.grab = QPointF(10, 20);
    const QStringList want = expected(lib, QPoint(300, 200));
    ASSERT_EQ(want.size(), 1);
    EXPECT_TRUE(want[0].startsWith(QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=PLAY;S=0;X="))) << want[0].toStdString();

    EXPECT_TRUE(drop(cards::TableDrops::mimeData(drops().record(lib)), QPoint(300, 200)));
    EXPECT_EQ(sent, want);
    EXPECT_EQ(drops().lastMessages(), want);
    EXPECT_EQ(m.stack.core.zone(0, ZoneKind::Library)->GetCount(), 2);
    const auto top = m.table.GetCardByNumber(1); // the library's top card
    ASSERT_TRUE(top->InPlay);

    // The card now in play, grabbed by its picture and dropped elsewhere: one O with its owner.
    sent.clear();
    core::DragSession card;
    card.kind = core::DragKind::PlayCard;
    card.index = 1;
    card.grab = QPointF(5, 5);
    const QStringList moveWant = expected(card, QPoint(100, 50));
    ASSERT_EQ(moveWant.size(), 1);
    EXPECT_TRUE(moveWant[0].startsWith(QStringLiteral("=O;P=0;S=1;L=1;X="))) << moveWant[0].toStdString();
    EXPECT_TRUE(drop(cards::TableDrops::mimeData(drops().record(card)), QPoint(100, 50)));
    EXPECT_EQ(sent, moveWant);
}

TEST_F(TableDropsTest, ForeignDataAndUnknownOrStaleIdsDispatchNothing)
{
    m.stack.core.zone(0, ZoneKind::Library)->AddCard(add(1, 0));
    core::DragSession lib;
    lib.kind = core::DragKind::Pile;
    lib.zoneWord = QStringLiteral("LIBRARY");
    const quint64 stale = drops().record(lib);
    const quint64 live = drops().record(lib);

    auto* file = new QMimeData;
    file->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/card.jpg"))});
    auto* garbage = new QMimeData;
    garbage->setData(QString::fromLatin1(cards::kDragMime), "x1");
    EXPECT_FALSE(drop(file, QPoint(50, 50)));
    EXPECT_FALSE(drop(garbage, QPoint(50, 50)));
    EXPECT_FALSE(drop(cards::TableDrops::mimeData(stale), QPoint(50, 50)));
    EXPECT_FALSE(drop(cards::TableDrops::mimeData(live + 1), QPoint(50, 50)));
    EXPECT_TRUE(sent.isEmpty()) << sent.join(u'\n').toStdString();
    EXPECT_EQ(m.stack.core.zone(0, ZoneKind::Library)->GetCount(), 1);
}

TEST_F(TableDropsTest, PressAndMovePastTheDragDistanceStartsACardDrag)
{
    m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=x1;COLOR=65280;WIDTH=15360;HEIGHT=11520;PICW=7710"));
    QList<std::pair<QWidget*, core::DragSession>> started;
    drops().dragHook = [&](QWidget* w, const core::DragSession& s) { started.append({w, s}); };
    m.stack.core.PlayPush(add(1, 0), 4000, 3000, 0);
    m.stack.core.PlayPush(add(2, 1), 8000, 3000, 0); // Bob's: not under Alice's control
    QWidget* own = m.window.parts().playCards()->picture(1);
    QWidget* bobs = m.window.parts().playCards()->picture(2);
    ASSERT_TRUE(own && bobs);
    const int far = QApplication::startDragDistance() + 2;
    const auto pressMove = [](QWidget* w, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(6, 9), w->mapToGlobal(QPointF(6, 9)), Qt::LeftButton,
                          Qt::LeftButton, mods);
        QCoreApplication::sendEvent(w, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         mods);
        QCoreApplication::sendEvent(w, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::LeftButton,
                            Qt::NoButton, mods);
        QCoreApplication::sendEvent(w, &release);
    };

    pressMove(own, QPoint(7, 9)); // a click that hardly moved
    pressMove(bobs, QPoint(6 + far, 9));
    EXPECT_TRUE(started.isEmpty());

    pressMove(own, QPoint(6 + far, 9), Qt::ShiftModifier);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, own);
    const core::DragSession& s = started[0].second;
    EXPECT_EQ(s.kind, core::DragKind::PlayCard);
    EXPECT_EQ(s.index, 1);
    EXPECT_EQ(s.grab, QPointF(6, 9)) << "the grab is where the button went down";
    EXPECT_EQ(s.mods, QStringLiteral("1")) << "the modifiers of the press";

    // The recorded session is the live one: dropping it moves that card.
    EXPECT_TRUE(drop(cards::TableDrops::mimeData(drops().record(s)), QPoint(200, 150)));
    EXPECT_EQ(sent, expected(s, QPoint(200, 150)));
}

TEST_F(TableDropsTest, PilesAreDragSourcesAndZoneDropTargets)
{
    m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=x1;COLOR=65280;WIDTH=15360;HEIGHT=11520;PICW=7710"));
    QList<core::DragSession> started;
    drops().dragHook = [&](QWidget*, const core::DragSession& s) { started.append(s); };
    const auto c1 = add(1, 0);
    const auto c2 = add(2, 0);
    m.stack.core.PlayPush(c1, 4000, 3000, 0);
    m.stack.core.PlayPush(c2, 6000, 3000, 0);
    c1->Selected = c2->Selected = true;
    QWidget* ownGrave = m.window.seats().seat(0)->pile(ZoneKind::Graveyard);
    QWidget* bobsGrave = m.window.seats().seat(1)->pile(ZoneKind::Graveyard);

    core::DragSession card;
    card.kind = core::DragKind::PlayCard;
    card.index = 1;
    // Another seat's graveyard: a card goes only to its owner's zones.
    const auto dropOn = [&](QWidget* w, const core::DragSession& s) {
        return drop(cards::TableDrops::mimeData(drops().record(s)), QPoint(3, 3), w);
    };
    EXPECT_FALSE(dropOn(bobsGrave, card));
    EXPECT_TRUE(sent.isEmpty());
    // Its own: the other selected card first, the dragged one last, both out of play.
    EXPECT_TRUE(dropOn(ownGrave, card));
    EXPECT_EQ(sent, (QStringList{QStringLiteral("=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=2;B=0"),
                                 QStringLiteral("=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=1;B=0")}));
    EXPECT_EQ(m.stack.core.zone(0, ZoneKind::Graveyard)->GetCount(), 2);
    EXPECT_FALSE(c1->InPlay || c2->InPlay || c1->Selected || c2->Selected);

    // The graveyard dragged (past the drag distance) and dropped on the library.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), ownGrave->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ownGrave, &press);
    const QPointF to(4 + QApplication::startDragDistance() + 2, 4);
    QMouseEvent move(QEvent::MouseMove, to, ownGrave->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ownGrave, &move);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].kind, core::DragKind::Pile);
    EXPECT_EQ(started[0].zoneWord, QStringLiteral("GRAVEYARD"));
    EXPECT_EQ(started[0].grab, QPointF(4, 4));
    sent.clear();
    EXPECT_TRUE(dropOn(m.window.seats().seat(0)->pile(ZoneKind::Library), started[0]));
    EXPECT_EQ(sent, QStringList{QStringLiteral("=M;SP=0;F=GRAVEYARD;T=LIBRARY;P=0;S=0;B=0")});
    EXPECT_FALSE(dropOn(ownGrave, started[0])) << "a pile on its own zone does nothing";
}

TEST_F(TableDropsTest, AHandRowDraggedOntoTheTable)
{
    QList<core::DragSession> started;
    drops().dragHook = [&](QWidget*, const core::DragSession& s) { started.append(s); };
    for (qint32 n = 1; n <= 2; ++n)
        m.stack.core.zone(0, ZoneKind::Library)->AddCard(add(n, 0));
    m.execute(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;C=2"));
    QListWidget* hand = m.window.seats().seat(0)->hand();
    ASSERT_EQ(hand->count(), 2);
    const auto pressMove = [&] {
        QWidget* vp = hand->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), vp->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &press);
        const QPointF to(4, 4 + QApplication::startDragDistance() + 2);
        QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &move);
    };
    // The press selects the row under the pointer; the drag takes the selected row.
    pressMove();
    ASSERT_FALSE(started.isEmpty());
    const core::DragSession s = started.back();
    EXPECT_EQ(s.kind, core::DragKind::Hand);
    EXPECT_EQ(s.handRow, hand->currentRow());
    sent.clear();
    EXPECT_TRUE(drop(cards::TableDrops::mimeData(drops().record(s)), QPoint(250, 120)));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent, expected(s, QPoint(250, 120)));
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("=M;SP=0;P=0;F=HAND;T=PLAY;S=0;I=%1;").arg(s.handRow + 1)))
        << sent[0].toStdString();
    EXPECT_EQ(hand->count(), 1);
}

namespace {

// Press at `at`, move past the drag distance, release: on `w` as the mouse makes it.
void pressAndDrag(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF to = QPointF(at) + QPointF(QApplication::startDragDistance() + 2, 0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, mods);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, mods);
    QCoreApplication::sendEvent(w, &release);
}

} // namespace

// Every play-area target hands the drop rules its own point: the card picture (upright and
// tapped) and caption snap, the borders and the "Tapped" label never do, the seat's area, back
// label and name take only a dragged seat area (area and back label only under control).
TEST_F(TableDropsTest, PlayAreaTargetsHandOnTheirPoint)
{
    m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=x1;COLOR=65280;WIDTH=15360;HEIGHT=11520;PICW=7710"));
    m.window.ui().display.SnapToGrid = true;
    const auto target = add(1, 0);
    target->HasToolTip = true;
    target->Counter = QStringLiteral("3");
    m.stack.core.PlayPush(target, 4000, 3000, 8); // targeted: an action border
    const auto tapped = add(2, 0);
    m.stack.core.PlayPush(tapped, 9000, 3000, 0);
    tapped->Tapped = true;
    m.window.observer().cardRefreshed(2);
    for (qint32 n = 3; n <= 10; ++n)
        m.stack.core.zone(0, ZoneKind::Library)->AddCard(add(n, 0));
    cards::PlayCards& pc = *m.window.parts().playCards();
    ASSERT_TRUE(pc.caption(1) && pc.counter(1) && pc.picture(2));

    core::DragSession lib;
    lib.kind = core::DragKind::Pile;
    lib.zoneWord = QStringLiteral("LIBRARY");
    lib.grab = QPointF(10, 20);
    core::DragSession seat;
    seat.kind = core::DragKind::SeatArea;
    seat.index = 0;
    seat.grab = QPointF(150, 75);
    core::DragSession bobsSeat = seat;
    bobsSeat.index = 1;

    // The rules' messages for this target kind at the widget's own corner.
    const auto rules = [&](const core::DragSession& s, QWidget* w, core::DropTarget kind, QPoint at, bool controlled) {
        const QPoint corner = w->mapTo(background->parentWidget(), QPoint(0, 0));
        const core::DropTable t = core::dropTable(m.stack.core, true);
        const core::DropGeometry g{QPointF(core::pxToTwips(corner.x()), core::pxToTwips(corner.y())), controlled,
                                   true, t.cardWidth, t.cardHeight};
        const auto p = core::dropPoint(s, kind, at, g);
        return p ? core::dropOnTable(s, *p, t).messages : QStringList();
    };
    SeatArea* own = m.window.seats().seat(0);
    SeatArea* bobs = m.window.seats().seat(1);
    struct Case {
        const char* what;
        QWidget* w;
        core::DragSession s;
        core::DropTarget kind;
        bool sends;
    };
    const Case cases[] = {
        {"upright picture", pc.picture(1), lib, core::DropTarget::CardPicture, true},
        {"tapped picture", pc.picture(2), lib, core::DropTarget::CardPicture, true},
        {"caption", pc.caption(1), lib, core::DropTarget::CaptionLabel, true},
        {"\"Tapped\" label", pc.counter(1), lib, core::DropTarget::TappedLabel, true},
        {"action border", pc.actionBorder(1), lib, core::DropTarget::Border, true},
        {"controller border", pc.controlBorder(1), lib, core::DropTarget::Border, true},
        {"a pile on a seat area", own, lib, core::DropTarget::SeatArea, false},
        {"a pile on a name", own->name(), lib, core::DropTarget::SeatName, false},
        {"own seat area on a card", pc.picture(1), seat, core::DropTarget::CardPicture, true},
        {"own seat area on itself", own, seat, core::DropTarget::SeatArea, true},
        {"own seat area on its back label", own->nameBack(), seat, core::DropTarget::SeatBack, true},
        {"Bob's seat area on his back label", bobs->nameBack(), bobsSeat, core::DropTarget::SeatBack, false},
        {"Bob's seat area on his name", bobs->name(), bobsSeat, core::DropTarget::SeatName, true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.w, nullptr) << c.what;
        sent.clear();
        const QPoint at(7, 5);
        const QStringList want = rules(c.s, c.w, c.kind, at, m.stack.core.HasControl(c.s.index));
        ASSERT_EQ(want.isEmpty(), !c.sends) << c.what;
        EXPECT_EQ(drop(cards::TableDrops::mimeData(drops().record(c.s)), at, c.w), c.sends) << c.what;
        EXPECT_EQ(sent, want) << c.what;
        m.execute(QStringLiteral("=MOVEPLAYER;P=0;SOURCE=0;X=0;Y=0")); // seat 0 back in its place
    }
    // A card of a seat under control moved on the table becomes the last played card.
    m.table.LastPlayedCard = 0;
    core::DragSession card;
    card.kind = core::DragKind::TappedCard;
    card.index = 2;
    sent.clear();
    EXPECT_TRUE(drop(cards::TableDrops::mimeData(drops().record(card)), QPoint(3, 3), pc.picture(1)));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("=O;P=0;S=2;L=2;"))) << sent[0].toStdString();
    EXPECT_EQ(m.table.LastPlayedCard, 2);
}

// The labels of a card in play drag its picture, and a seat's area drags by itself or its labels:
// each records its grab, the modifiers of the press and the control test of its kind.
TEST_F(TableDropsTest, LabelsAndSeatAreasStartDrags)
{
    m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=x1;COLOR=65280;WIDTH=15360;HEIGHT=11520;PICW=7710"));
    QList<std::pair<QWidget*, core::DragSession>> started;
    drops().dragHook = [&](QWidget* w, const core::DragSession& s) { started.append({w, s}); };
    // Card 1 is Alice's; card 2 is Alice's but under Bob's control.
    for (qint32 n = 1; n <= 2; ++n) {
        const auto c = add(n, 0);
        c->HasToolTip = true;
        c->Counter = QStringLiteral("2");
        m.stack.core.PlayPush(c, 4000 * n, 3000, 0, n == 2 ? std::optional<qint16>(1) : std::nullopt);
    }
    cards::PlayCards& pc = *m.window.parts().playCards();
    QLabel* caption = pc.caption(1);
    ASSERT_TRUE(caption && pc.counter(1) && pc.counter(2));
    caption->show();

    pressAndDrag(caption, QPoint(4, 3), Qt::AltModifier);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, pc.picture(1)) << "the picture is dragged";
    EXPECT_EQ(started[0].second.kind, core::DragKind::CaptionLabel);
    EXPECT_EQ(started[0].second.grab, QPointF(4, caption->y() + 3));
    EXPECT_EQ(started[0].second.mods, QStringLiteral("4"));

    // Card 2's controller seat is not under control: neither its picture nor its caption
    // drags, but its "Tapped" label does (the owner's seat is).
    started.clear();
    pressAndDrag(pc.picture(2), QPoint(20, 20));
    pressAndDrag(pc.caption(2), QPoint(2, 2));
    EXPECT_TRUE(started.isEmpty());
    pc.counter(2)->move(3, 6);
    pressAndDrag(pc.counter(2), QPoint(2, 1));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, pc.picture(2));
    EXPECT_EQ(started[0].second.kind, core::DragKind::TappedLabel);
    EXPECT_EQ(started[0].second.index, 2);
    EXPECT_EQ(started[0].second.grab, QPointF(5, 7));

    // A seat's name label: the grab in seat-area twips, the label's place added. Bob's seat is
    // not under control.
    started.clear();
    SeatArea* own = m.window.seats().seat(0);
    pressAndDrag(m.window.seats().seat(1)->name(), QPoint(5, 3));
    EXPECT_TRUE(started.isEmpty());
    pressAndDrag(own->name(), QPoint(5, 3), Qt::ShiftModifier);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, own);
    const core::DragSession seat = started[0].second;
    EXPECT_EQ(seat.kind, core::DragKind::SeatArea);
    EXPECT_EQ(seat.index, 0);
    const QPoint inArea = own->name()->pos() + QPoint(5, 3);
    EXPECT_EQ(seat.grab, QPointF(inArea.x() * 15.0, inArea.y() * 15.0));
    EXPECT_EQ(seat.mods, QStringLiteral("1"));
    // Dropped on the background it moves by that grab, unsnapped.
    m.window.ui().display.SnapToGrid = true;
    sent.clear();
    const QPoint at(333, 222);
    EXPECT_TRUE(drop(cards::TableDrops::mimeData(drops().record(seat)), at));
    const QPoint corner = background->mapTo(background->parentWidget(), at) - inArea;
    const foundation::ScreenScale& screen = m.table.Screen();
    EXPECT_EQ(sent, QStringList{QStringLiteral("=MOVEPLAYER;P=0;SOURCE=0;X=%1;Y=%2")
                                    .arg(screen.screenToVirtual(corner.x() * 15.0))
                                    .arg(screen.screenToVirtual(corner.y() * 15.0))});

    // An empty pile and a hand without cards start nothing.
    started.clear();
    pressAndDrag(own->pile(ZoneKind::Graveyard), QPoint(4, 4));
    pressAndDrag(own->hand()->viewport(), QPoint(4, 4));
    EXPECT_TRUE(started.isEmpty());
}

// The automation's drop: the source pressed as a user would, the drop sent to the target.
TEST_F(TableDropsTest, DropCommandDragsAndDrops)
{
    m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=x1;COLOR=65280;WIDTH=15360;HEIGHT=11520;PICW=7710"));
    for (qint32 n = 1; n <= 3; ++n)
        m.stack.core.zone(0, ZoneKind::Library)->AddCard(add(n, 0));
    m.stack.core.zone(1, ZoneKind::Library)->AddCard(add(9, 1));
    const auto run = [&](const QString& line) { return drops().command(line.split(u' ')); };
    const auto messages = [](const QJsonObject& o) {
        QStringList out;
        for (const QJsonValue& v : o.value(QStringLiteral("messages")).toArray())
            out.append(v.toString());
        return out;
    };

    core::DragSession lib;
    lib.kind = core::DragKind::Pile;
    lib.zoneWord = QStringLiteral("LIBRARY");
    lib.grab = QPointF(10, 20);
    const QStringList want = expected(lib, QPoint(400, 300));
    QJsonObject r = run(QStringLiteral("library:0 background 400,300 --grab 10,20"));
    EXPECT_TRUE(r.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(messages(r), want);
    EXPECT_EQ(sent, want);
    ASSERT_TRUE(m.table.GetCardByNumber(1)->InPlay);

    // The card in play onto another seat's graveyard: nothing; onto its owner's: moved there.
    sent.clear();
    r = run(QStringLiteral("card:1 graveyard:1 5,5"));
    EXPECT_TRUE(r.value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(messages(r).isEmpty());
    r = run(QStringLiteral("card:1 graveyard:0 5,5 --mods 2"));
    EXPECT_EQ(messages(r), QStringList{QStringLiteral("=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=1;B=2")});
    EXPECT_EQ(m.stack.core.zone(0, ZoneKind::Graveyard)->GetCount(), 1);

    // A hand row by its number, from 1.
    m.execute(QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;C=2"));
    r = run(QStringLiteral("hand:0:2 graveyard:0 5,5"));
    EXPECT_EQ(messages(r), QStringList{QStringLiteral("=M;SP=0;F=HAND;T=GRAVEYARD;P=0;S=0;I=2;B=0")});

    // Refused like the press, and unknown names.
    for (const QString& line : {QStringLiteral("library:1 background 10,10"), QStringLiteral("hand:0:5 background 1,1"),
                                QStringLiteral("card:77 background 1,1"), QStringLiteral("library:0 nowhere 1,1"),
                                QStringLiteral("library:0 background 1"), QStringLiteral("library:0 background 1,1 --mods x")})
        EXPECT_FALSE(run(line).value(QStringLiteral("ok")).toBool()) << line.toStdString();
}

// The hover text drags its card's picture: the grab is the pointer in the picture's frame, or the
// picture's centre over the part of the text that hangs outside it; the hover text closes.
TEST_F(TableDropsTest, HoverTextDragsItsCardsPicture)
{
    QList<std::pair<QWidget*, core::DragSession>> started;
    drops().dragHook = [&](QWidget* w, const core::DragSession& s) { started.append({w, s}); };
    const auto c = add(1, 0);
    c->HasToolTip = true;
    m.stack.core.PlayPush(c, 4000, 3000, 0);
    cards::PlayCards& pc = *m.window.parts().playCards();
    QWidget* picture = pc.picture(1);
    // Each drag closes the hover text: open it again for the next one.
    const auto openHover = [&]() -> QWidget* {
        QMouseEvent rest(QEvent::MouseMove, QPointF(2, 2), pc.caption(1)->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pc.caption(1), &rest);
        session::tests::settle(350);
        pc.pointer().hoverTextDuty();
        return pc.pointer().hoverText(1) ? pc.pointer().hoverText(1)->viewport() : nullptr;
    };
    QWidget* hover = openHover();
    ASSERT_NE(hover, nullptr);
    const int top = hover->mapTo(picture->parentWidget(), QPoint(0, 0)).y() - picture->y();
    pressAndDrag(hover, QPoint(3, 2));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, picture);
    EXPECT_EQ(started[0].second.kind, core::DragKind::HoverText);
    EXPECT_EQ(started[0].second.grab, QPointF(4, top + 2));
    EXPECT_EQ(pc.pointer().hoverTextCard(), 0) << "the hover text closes";

    hover = openHover();
    ASSERT_NE(hover, nullptr);
    pressAndDrag(hover, QPoint(picture->width() + 5, 2));
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[1].second.grab, QPointF(picture->width() / 2.0, picture->height() / 2.0));
}
