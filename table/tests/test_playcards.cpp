// Cards in play in a real table window over a real dispatcher: placing, tapping, face down and
// flipped pictures, labels, borders, the pointer's selection, taps and targets, the hover rules
// and the big card view.
#include "WindowMachine.h"
#include "table/cards/CardPointer.h"

#include "table/cards/BigCardView.h"
#include "table/cards/CardImageCache.h"
#include "table/cards/CardWidgets.h"
#include "table/cards/PlayCards.h"

#include "session/model/Card.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;

namespace {

struct PlayCardsTest : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }

    void SetUp() override
    {
        m.recordSent(sent);
        m.texts.setSender([this](foundation::TextId id, int, const QStringList& args) {
            texts.append(QString::number(id.value) + u' ' + args.join(u'|'));
        });
        m.window.showAndFinishStartup();
        m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=x1;COLOR=65280;WIDTH=15360;HEIGHT=11520;PICW=7710"));
    }

    // Card n (id 1000 + n) of a seat put into play centred on (x, y) in virtual units.
    std::shared_ptr<session::model::Card> play(qint32 n, qint16 seat, qint32 x, qint32 y, qint16 state = 0,
                                                QString power = QStringLiteral("2"))
    {
        foundation::CardInfo info;
        info.CardID = 1000 + n;
        info.CardTitle = QStringLiteral("Card %1").arg(1000 + n);
        info.CastingCost = QStringLiteral("1G");
        info.ColorCode = QStringLiteral("G");
        info.SpellTypeName = QStringLiteral("Creature");
        info.CreatureClassName = power == u"N/A" ? QStringLiteral("N/A") : QStringLiteral("Elf");
        info.Power = power;
        info.RulesText = QStringLiteral("Target creature gets +3/+3.");
        info.Toughness = power;
        m.records.CacheCardInfo(info);
        auto c = std::make_shared<session::model::Card>(1000 + n, n, seat);
        c->HasToolTip = true;
        m.table.Cards.Add(c);
        m.stack.core.PlayPush(c, x, y, state);
        return c;
    }
    cards::PlayCards& cards() { return *m.window.parts().playCards(); }
    void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPointF at(5, 5);
        QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseMove ? Qt::NoButton : button, mods);
        QCoreApplication::sendEvent(w, &e);
    }
    QStringList taps() const { return sent.filter(QStringLiteral("=T;")); }

    tests::WindowMachine m{QStringLiteral("Alice")};
    QStringList sent;
    QStringList texts;
};

} // namespace

TEST_F(PlayCardsTest, PlacedTappedFaceDownAndFlippedAsDrawn)
{
    // Closer to the corner than half a card: the whole card stays inside the play area.
    const auto c = play(5, 0, 4725, 0);
    QWidget* pic = cards().picture(5);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->geometry(), QRect(315, 0, 75, 105));
    EXPECT_TRUE(cards().caption(5)->text().contains(QStringLiteral("Card"))) << cards().caption(5)->text().toStdString();
    EXPECT_TRUE(cards().caption(5)->isVisibleTo(pic));
    // The controller border hugs the picture; own colour is off by default.
    EXPECT_EQ(cards().controlBorder(5)->geometry(), QRect(314, -1, 77, 107));
    EXPECT_FALSE(cards().controlBorder(5)->isVisibleTo(&m.window));

    m.execute(QStringLiteral("=T;I=5"));
    EXPECT_EQ(pic->geometry(), QRect(315, 0, 105, 75)) << "a tap keeps the top-left corner";
    EXPECT_EQ(cards().caption(5)->text(), QStringLiteral("2/2"));
    m.execute(QStringLiteral("=T;I=5"));
    EXPECT_EQ(pic->geometry(), QRect(315, 0, 75, 105));

    // A land-like card: "N/A" power keeps its caption while tapped.
    play(6, 0, 9000, 6000, 0, QStringLiteral("N/A"));
    const QString upright = cards().caption(6)->text();
    m.execute(QStringLiteral("=T;I=6"));
    EXPECT_EQ(cards().caption(6)->text(), upright);
    // It stays in the hidden upright picture, also after another card's state changed.
    EXPECT_FALSE(cards().caption(6)->isVisibleTo(cards().picture(6)));
    m.execute(QStringLiteral("=S;I=5;B=4"));
    m.execute(QStringLiteral("=S;I=5;B=0"));
    EXPECT_FALSE(cards().caption(6)->isVisibleTo(cards().picture(6)));

    // Face down: the back, the caption hidden, 9004 once.
    m.execute(QStringLiteral("=S;I=5;B=16"));
    m.execute(QStringLiteral("=S;I=5;B=16"));
    EXPECT_EQ(static_cast<QLabel*>(pic)->pixmap().toImage(), m.window.backs().small()[0].toImage());
    EXPECT_FALSE(cards().caption(5)->isVisibleTo(pic));
    EXPECT_EQ(m.window.chat().text().count(QStringLiteral("9004")), 1) << m.window.chat().text().toStdString();
    // Flipped: the picture upside down and "-Flipped-" before the text; back again.
    m.execute(QStringLiteral("=S;I=5;B=128"));
    const QImage small = m.window.parts().cardImages()->small(1005, cards::CardImageCache::Upright).toImage();
    EXPECT_EQ(static_cast<QLabel*>(pic)->pixmap().toImage(), small.transformed(QTransform().rotate(180)));
    EXPECT_TRUE(c->Text.startsWith(QStringLiteral("-Flipped-")));
    m.execute(QStringLiteral("=S;I=5;B=0"));
    EXPECT_EQ(static_cast<QLabel*>(pic)->pixmap().toImage(), small);
    EXPECT_FALSE(c->Text.contains(QStringLiteral("-Flipped-")));

    // Counter and text in two lines; the action border 8 px larger, 4 px up-left, green for 5.
    m.execute(QStringLiteral("=SETCOUNTER;I=5;TEXT=3"));
    m.execute(QStringLiteral("=SETCARDTEXT;I=5;TEXT=x"));
    ASSERT_NE(cards().counter(5), nullptr);
    EXPECT_EQ(cards().counter(5)->text().count(u'\n'), 1) << cards().counter(5)->text().toStdString();
    m.execute(QStringLiteral("=S;I=5;B=5"));
    ASSERT_NE(cards().actionBorder(5), nullptr);
    EXPECT_EQ(cards().actionBorder(5)->geometry(), QRect(311, -4, 83, 113));
    EXPECT_EQ(cards().actionBorder(5)->color(), QColor(0, 255, 0));
    m.execute(QStringLiteral("=S;I=5;B=0"));
    EXPECT_EQ(cards().actionBorder(5), nullptr);

    // Leaving play takes every widget with it.
    m.stack.core.PlayPop(5);
    EXPECT_EQ(cards().picture(5), nullptr);
}

TEST_F(PlayCardsTest, ALongTitleIsCutAtItsEndOnly)
{
    foundation::CardInfo info;
    info.CardID = 1009;
    info.CardTitle = QStringLiteral("Bramblefire Shepherd of the Ninth Grove");
    info.SpellTypeName = QStringLiteral("Legendary Creature");
    info.CreatureClassName = QStringLiteral("Treefolk Shaman Druid");
    m.records.CacheCardInfo(info);
    play(9, 0, 4000, 4000);
    const QLabel* caption = cards().caption(9);
    ASSERT_NE(caption, nullptr);
    const QStringList lines = caption->text().split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].trimmed().startsWith(QStringLiteral("Bramblefire"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QChar(0x2026))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].trimmed().startsWith(QStringLiteral("Legendary"))) << lines[1].toStdString();
    for (const QString& line : lines)
        EXPECT_LE(caption->fontMetrics().horizontalAdvance(line), caption->width()) << line.toStdString();
}

TEST_F(PlayCardsTest, PointerSelectsTapsAndTargets)
{
    play(1, 0, 6000, 3000);
    play(2, 0, 8000, 3000);
    play(3, 0, 10000, 3000);
    play(4, 1, 12000, 3000);
    // Ctrl+click selects any card, a foreign one too.
    for (qint32 n : {1, 3, 4})
        send(cards().picture(n), QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(cards().cardsSelected(), 3);
    EXPECT_EQ(cards().controlBorder(1)->color(), QColor(204, 170, 204));

    // A double click on a selected picture taps every selected card, that card last; snapping
    // comes back as it was.
    m.window.ui().display.SnapToGrid = true;
    sent.clear();
    send(cards().picture(3), QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_EQ(taps(), (QStringList{"=T;I=1", "=T;I=4", "=T;I=3"}));
    EXPECT_TRUE(m.window.ui().display.SnapToGrid);

    // Middle click: the targeted sequence for a seated player, nothing for a spectator.
    sent.clear();
    send(cards().picture(2), QEvent::MouseButtonPress, Qt::MiddleButton);
    EXPECT_EQ(sent, (QStringList{"=H;T=#Card 1002\t* is targeted", "=S;I=2;B=8"}));
    // On a targeted card a caption's double click sends nothing.
    sent.clear();
    send(cards().caption(2), QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_TRUE(sent.isEmpty());
    send(cards().caption(1), QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_EQ(sent, QStringList{"=T;I=1"});
    const qint16 seat = m.table.LocalSeat;
    m.table.LocalSeat = -1;
    sent.clear();
    send(cards().picture(2), QEvent::MouseButtonPress, Qt::MiddleButton);
    EXPECT_TRUE(sent.isEmpty());
    m.table.LocalSeat = seat;

    // The dealer's SETCARDSTATE through the table services sends what the menu sends.
    sent.clear();
    m.tableServices.cardAttack(2, 1);
    const QStringList byDealer = sent;
    EXPECT_EQ(byDealer, (QStringList{"=PHASE;I=2", "=COMBAT;I=1", "=T;I=2", "=H;T=*Alice attacks with \t#Card 1002",
                                     "=S;I=2;B=1"}));
}

TEST_F(PlayCardsTest, RubberBandOverOwnCardsOnly)
{
    play(1, 0, 6000, 3000);
    play(2, 0, 8000, 3000);
    play(3, 0, 10000, 3000);
    play(4, 1, 9000, 3200);
    const QRect all = cards().picture(1)->geometry().united(cards().picture(3)->geometry());
    cards().pointer().band(all.topLeft(), all.bottomRight(), false);
    EXPECT_EQ(cards().cardsSelected(), 3);
    cards().pointer().band(all.topLeft(), all.topLeft() + QPoint(5, 5), true);
    EXPECT_EQ(cards().cardsSelected(), 3) << "with Ctrl nothing is deselected";
    cards().pointer().band(all.topLeft(), all.topLeft() + QPoint(5, 5), false);
    EXPECT_EQ(cards().cardsSelected(), 1);
}

TEST_F(PlayCardsTest, HoverBigCardViewAndTheFaceDownLook)
{
    play(7, 0, 6000, 3000, 16);
    m.window.ui().display.ShowFaceDown = true;
    send(cards().picture(7), QEvent::MouseMove, Qt::NoButton);
    send(cards().picture(7), QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(texts.filter(QStringLiteral("9138 ")).size(), 1) << texts.join(u'\n').toStdString();
    EXPECT_EQ(m.window.parts().bigCardView()->cardId(), 1007);
    EXPECT_EQ(m.window.ui().hoverCard, 7);

    // Without a picture file the big card view shows the card's texts; "N/A" shows the type alone.
    EXPECT_EQ(m.window.leftPanel().cardLabel(QStringLiteral("lblCardName"))->text(), QStringLiteral("Card 1007"));
    EXPECT_EQ(m.window.leftPanel().cardLabel(QStringLiteral("lblCardType"))->text(), QStringLiteral("Creature Elf"));
    EXPECT_EQ(m.window.leftPanel().cardLabel(QStringLiteral("lblCardCost"))->text(), QStringLiteral("1G"));
    EXPECT_EQ(m.window.leftPanel().cardLabel(QStringLiteral("lblCardPT"))->text(), QStringLiteral("2/2"));
    play(8, 0, 9000, 3000, 0, QStringLiteral("N/A"));
    send(cards().picture(8), QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(m.window.leftPanel().cardLabel(QStringLiteral("lblCardType"))->text(), QStringLiteral("Creature"));
    EXPECT_EQ(m.window.leftPanel().cardLabel(QStringLiteral("lblCardPT"))->text(), QString());

    // The caption's hover text opens after 300 ms, under the card-text options.
    send(cards().caption(8), QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(cards().pointer().hoverTextCard(), 8);
    cards().pointer().hoverTextDuty();
    EXPECT_EQ(cards().pointer().hoverText(8), nullptr);
    session::tests::settle(350);
    cards().pointer().hoverTextDuty();
    ASSERT_NE(cards().pointer().hoverText(8), nullptr);
    EXPECT_EQ(cards().pointer().hoverText(8)->width(), 2 * cards().picture(8)->width());
    cards().pointer().hideHoverText();
    EXPECT_EQ(cards().pointer().hoverTextCard(), 0);

    // The card-information entry on one's own face-down card: the look at the face-down text
    // without its first two characters, the window for the real card, the end of the look.
    texts.clear();
    qint32 shown = 0;
    cards().showCardInfo(7, [&](qint32 id) {
        shown = id;
        EXPECT_EQ(texts.size(), 1);
    });
    EXPECT_EQ(shown, 1007);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("9138 Alice|"))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("9100") + texts[0].mid(4));
    // Someone else's face-down card: nothing.
    play(9, 1, 12000, 3000, 16);
    texts.clear();
    cards().showCardInfo(9, [&](qint32) { ADD_FAILURE() << "no window for another's face-down card"; });
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(PlayCardsTest, FlippingTheBigCardTwiceTurnsItOnce)
{
    cards::CardImageCache cache([](qint32, QSize size, bool* own) {
        if (own)
            *own = true;
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::red);
        return img;
    });
    QLabel image;
    image.resize(100, 140);
    cards::BigCardView view(&image, [](const QString&) { return nullptr; }, cache, nullptr);
    view.show(1001, 128);
    EXPECT_EQ(cache.turns(), 2);
    view.forget();
    view.show(1001, 128);
    EXPECT_EQ(cache.turns(), 2) << "the stored flipped picture is used";
    view.show(1002, 16);
    EXPECT_EQ(view.cardId(), 1001) << "a face-down state shows nothing new";
}
