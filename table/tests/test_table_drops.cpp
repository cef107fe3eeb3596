// Drops on the table window's background through the real dispatcher: a recorded session's id in
// the drag's MIME data gives exactly the messages of the drop rules; foreign data and unknown or
// stale ids give nothing.
#include "WindowMachine.h"

#include "table/cards/TableDrops.h"
#include "table/core/DropRules.h"
#include "table/core/TableUnits.h"

#include "session/model/Card.h"

#include <QDropEvent>
#include <QMimeData>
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
        m.window.bindSession({m.table, m.stack.core,
                              [this](const QString& msg, std::optional<int> o) {
                                  sent.append(msg);
                                  return m.stack.execute(msg, o);
                              },
                              m.tableServices, &m.control, &m.net.seatSpace(), &m.net.own});
        m.window.showAndFinishStartup();
        background = m.window.findChild<QWidget*>(QStringLiteral("imgBackground"));
        ASSERT_NE(background, nullptr);
    }
    cards::TableDrops& drops() { return *m.window.tableDrops(); }
    std::shared_ptr<session::model::Card> add(qint32 n, qint16 seat)
    {
        auto c = std::make_shared<session::model::Card>(1000 + n, n, seat);
        c->Controller = seat;
        m.table.Cards.Add(c);
        return c;
    }
    // Drag enter, then the drop, sent straight to the background; whether the drop was accepted.
    bool drop(QMimeData* data, QPoint at)
    {
        std::unique_ptr<QMimeData> owned(data);
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(background, &enter);
        QDropEvent e(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(background, &e);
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
