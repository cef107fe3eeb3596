// The card menu in the table window: right presses on a card's picture, caption and counter
// label open the menu the model built for that card, and its entries dispatch the card actions.
#include "WindowMachine.h"

#include "table/cards/CardMenu.h"
#include "table/cards/PlayCards.h"

#include "session/model/Card.h"
#include "session/testing/ExecuteStandIn.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;

namespace {

struct CardMenuWindow : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }

    void SetUp() override
    {
        m.recordSent(sent);
        m.window.showAndFinishStartup();
        m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=A&B;ID=x1;COLOR=65280;WIDTH=15360;HEIGHT=11520;PICW=7710"));
        menu().setPopupHook([this](QMenu*, QPoint) { ++popups; });
    }

    // Card n (id 1000 + n) of a seat in play, centred on (x, y) in virtual units.
    std::shared_ptr<session::model::Card> play(qint32 n, qint16 seat, qint32 x, qint32 y)
    {
        foundation::CardInfo info;
        info.CardID = 1000 + n;
        info.CardTitle = QStringLiteral("Card %1").arg(1000 + n);
        info.SpellTypeName = QStringLiteral("Creature");
        info.CreatureClassName = QStringLiteral("Elf");
        info.Power = info.Toughness = QStringLiteral("2");
        m.records.CacheCardInfo(info);
        auto c = std::make_shared<session::model::Card>(1000 + n, n, seat);
        c->HasToolTip = true; // the caption shows
        m.table.Cards.Add(c);
        m.stack.core.PlayPush(c, x, y, 0);
        return c;
    }
    cards::PlayCards& cards() { return *m.window.parts().playCards(); }
    cards::CardMenu& menu() { return *m.window.parts().cardMenu(); }
    QAction* action(const QString& name) const { return m.window.parts().cardMenu()->menu()->findChild<QAction*>(name); }
    void rightPress(QWidget* w) { QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(3, 3)); }

    tests::WindowMachine m{QStringLiteral("Alice")};
    QStringList sent;
    int popups = 0;
};

} // namespace

TEST_F(CardMenuWindow, RightPressesOpenTheMenuBuiltForThatCard)
{
    play(5, 0, 3000, 3000);
    play(6, 0, 6000, 3000);
    play(7, 1, 9000, 3000);
    m.execute(QStringLiteral("=T;I=6"));
    m.execute(QStringLiteral("=SETCOUNTER;I=6;TEXT=3"));
    ASSERT_NE(cards().counter(6), nullptr);

    struct Case {
        const char* what;
        QWidget* widget;
        qint32 card;
        bool own; // the local user controls it: state and moving entries shown
    };
    const Case cases[] = {
        {"upright picture", cards().picture(5), 5, true},
        {"caption", cards().caption(5), 5, true},
        {"tapped picture", cards().picture(6), 6, true},
        {"Tapped label", cards().counter(6), 6, true},
        {"another seat's card", cards().picture(7), 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.widget, nullptr);
        const int before = popups;
        rightPress(c.widget);
        ASSERT_EQ(popups, before + 1);
        EXPECT_EQ(m.window.ui().menus.value(QStringLiteral("card")).tag, QString::number(c.card));
        // The widgets show exactly the model's state.
        for (int i = 0; i < core::kCardItemCount; ++i) {
            const core::MenuEntry& e = menu().state().items[size_t(i)];
            const QAction* a = action(core::cardItemName(core::CardItem(i)));
            ASSERT_NE(a, nullptr) << core::cardItemName(core::CardItem(i)).toStdString();
            EXPECT_EQ(a->isVisible(), e.visible) << a->objectName().toStdString();
            if (e.visible) { // a hidden action always reads disabled
                EXPECT_EQ(a->isEnabled(), e.enabled) << a->objectName().toStdString();
            }
        }
        EXPECT_EQ(action(QStringLiteral("mnuCardBury"))->isVisible(), c.own);
        EXPECT_EQ(action(QStringLiteral("mnuCardTap"))->isVisible(), c.own);
    }
    // The tapped card shows the Tap entry's state and the shortcut beside Attack.
    EXPECT_EQ(action(QStringLiteral("mnuCardAttack"))->shortcut(), QKeySequence(QStringLiteral("F3")));

    // A seat named "A&B" reads "A&B": the model keeps the name raw, the item escapes "&".
    rightPress(cards().picture(5));
    ASSERT_GE(menu().state().giveControlTo.size(), 2);
    EXPECT_EQ(menu().state().giveControlTo[1].caption, QStringLiteral("A&B"));
    const QAction* seat1 = action(QStringLiteral("mnuCardGiveControlTo1"));
    ASSERT_NE(seat1, nullptr);
    EXPECT_EQ(seat1->text(), QStringLiteral("A&&B"));
    EXPECT_TRUE(seat1->isEnabled());
    EXPECT_TRUE(action(QStringLiteral("mnuCardGiveControlTo"))->isVisible());

    // The automation's form: built as the right press does, the model as JSON.
    const QJsonObject o = m.window.menus().open(QStringLiteral("card"), {QStringLiteral("7")});
    EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(o.value(QStringLiteral("tag")).toString(), QStringLiteral("7"));
    EXPECT_FALSE(m.window.menus().open(QStringLiteral("card"), {QStringLiteral("99")}).value(QStringLiteral("ok")).toBool());
}

TEST_F(CardMenuWindow, EntriesDispatchTheirMessagesForTheSelection)
{
    const auto c5 = play(5, 0, 3000, 3000);
    const auto c6 = play(6, 0, 6000, 3000);
    c5->Selected = true;
    c6->Selected = true;
    rightPress(cards().picture(5));
    EXPECT_EQ(action(QStringLiteral("MnuCardMultiple"))->text(), menu().state().items[0].caption);

    // Set counter through a box that does not block, answered as the automation does.
    sent.clear();
    action(QStringLiteral("mnuCardSetCounter"))->trigger();
    ASSERT_TRUE(m.program.prompts.hasOpenQuestions());
    EXPECT_TRUE(m.program.prompts.answerOldest(QStringLiteral("a;b=c")));
    QTest::qWait(10);
    EXPECT_EQ(sent, QStringList{QStringLiteral("=SETCOUNTER;I=5;TEXT=a%3Bb%3Dc")});
    EXPECT_EQ(c5->Counter, QStringLiteral("a;b=c"));

    // Bury: the other selected card, then the menu's card, both to seat 0's graveyard, and no
    // card stays selected.
    sent.clear();
    action(QStringLiteral("mnuCardBury"))->trigger();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=6"),
                                 QStringLiteral("=M;SP=0;F=PLAY;T=GRAVEYARD;P=0;S=5")}));
    EXPECT_FALSE(c5->Selected || c6->Selected);
    EXPECT_EQ(cards().picture(5), nullptr);
    EXPECT_EQ(cards().cardsSelected(), 0);

    // Give control to seat 1 from its submenu item.
    play(8, 0, 3000, 6000);
    rightPress(cards().picture(8));
    sent.clear();
    action(QStringLiteral("mnuCardGiveControlTo1"))->trigger();
    EXPECT_EQ(sent, QStringList{QStringLiteral("=GIVECARDCONTROLTO;F=0;P=1;S=8")});

    // Clone without a card number from the host sends nothing.
    sent.clear();
    m.execute(QStringLiteral("=GIVECARDCONTROLTO;F=1;P=0;S=8"));
    rightPress(cards().picture(8));
    ASSERT_TRUE(action(QStringLiteral("mnuCardClone"))->isEnabled());
    action(QStringLiteral("mnuCardClone"))->trigger();
    EXPECT_TRUE(sent.filter(QStringLiteral("=C;")).isEmpty());
}

TEST_F(CardMenuWindow, LinkedCardFollowsItsPartnersMove)
{
    const auto c5 = play(5, 0, 3000, 3000);
    const auto c6 = play(6, 0, 6000, 3000);
    // Card 6 was played last; Link on card 5 ties card 6 to it, on this machine only.
    m.table.LastPlayedCard = 6;
    rightPress(cards().picture(5));
    ASSERT_TRUE(action(QStringLiteral("mnuCardLink"))->isVisible());
    QStringList dispatched;
    // What the dispatcher is handed from inside (a linked card's move).
    session::testing::ExecuteStandIn::bind(m.stack.core, [&](const QString& message, session::proto::Origin origin) {
        dispatched.append(message);
        return m.stack.dispatcher.execute(message, origin);
    });
    sent.clear();
    action(QStringLiteral("mnuCardLink"))->trigger();
    EXPECT_EQ(c6->LinkTo, 5);
    EXPECT_TRUE(sent.isEmpty() && dispatched.isEmpty()) << "no message for the link";

    const qint32 left6 = c6->Left;
    const qint32 top6 = c6->Top;
    const qint32 dx = 450;
    const qint32 dy = -300;
    m.execute(QStringLiteral("=O;P=0;S=5;L=5;X=%1;Y=%2").arg(c5->Left + dx).arg(c5->Top + dy));
    EXPECT_EQ(dispatched, QStringList{QStringLiteral("=O;P=0;S=6;L=5;X=%1;Y=%2").arg(left6 + dx).arg(top6 + dy)});
    EXPECT_EQ(c6->Left, left6 + dx);
    EXPECT_EQ(c6->Top, top6 + dy);
}

TEST_F(CardMenuWindow, CloneLiesTouchingThePictureOnItsRight)
{
    // A host that hands out card number 40.
    m.window.bindSession({m.table, m.stack.core,
                          [this](const QString& msg, std::optional<int> o) {
                              sent.append(msg);
                              return m.stack.execute(msg, o);
                          },
                          m.tableServices, &m.control, &m.net.seatSpace(), &m.net.own, [] { return 40; }});
    menu().setPopupHook([](QMenu*, QPoint) {});
    const auto c5 = play(5, 0, 3000, 3000);
    rightPress(cards().picture(5));
    sent.clear();
    action(QStringLiteral("mnuCardClone"))->trigger();
    ASSERT_EQ(sent.filter(QStringLiteral("=PLAY;")).size(), 1);
    const auto copy = m.table.GetCardByNumber(40);
    ASSERT_TRUE(copy && copy->InPlay);
    // The copy's picture starts where the original's ends, on the same line (a pixel of rounding).
    const QWidget* original = cards().picture(5);
    const QWidget* clone = cards().picture(40);
    ASSERT_TRUE(original && clone);
    EXPECT_LE(std::abs(clone->x() - (original->x() + original->width())), 1);
    EXPECT_LE(std::abs(clone->y() - original->y()), 1);
    EXPECT_EQ(cards().pictureOrder(), (QList<qint32>{5, 40}));
}

TEST_F(CardMenuWindow, CardInfoEntryShowsTheProgramsInfoWindow)
{
    QList<qint32> shown;
    m.side.cardInfo = [&](qint32 id) { shown.append(id); };
    play(5, 0, 3000, 3000);
    rightPress(cards().picture(5));
    action(QStringLiteral("mnuCardInfo"))->trigger();
    EXPECT_EQ(shown, QList<qint32>{1005});
}
