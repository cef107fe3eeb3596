// The zone viewer's rules: opening with the how-many question, the moves and their rows, the
// keys and the find box, drops on the list and the closing, as exact messages run through the
// real dispatcher.

#include "table/core/ViewerModel.h"

#include "ZoneFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;
using namespace tavik::table::core::tests;
using session::view::ZoneKind;

namespace {

struct ViewerFixture : ZoneFixture {
    bool autoShuffle = true;
    QList<qint32> bigCards;
    QList<qint32> infos;
    ViewerModel viewer{{h.core(),
                        [this](const QString& m) {
                            sent.append(m);
                            h.run(m);
                        },
                        prompts, actions, reg, [this] { return autoShuffle; },
                        [this](qint32 id) { bigCards.append(id); }, [this](qint32 id) { infos.append(id); }}};

    // Opens the viewer on a zone, answering the question with the answers given.
    void show(qint16 seat, const char* word, std::initializer_list<std::optional<QString>> answers)
    {
        prompts.answers.assign(answers.begin(), answers.end());
        viewer.showEntry({QString::number(seat), QString::fromLatin1(word)});
    }
    // Cards with titles into a zone, top first.
    void titled(qint16 seat, ZoneKind kind, qint32 first, const QStringList& titles)
    {
        for (const QString& t : titles) {
            h.core().zone(seat, kind)->AddCard(h.card(first, 1000 + first, seat, t));
            ++first;
        }
    }
    QList<qint32> rowIds() const
    {
        QList<qint32> ids;
        for (const ViewerRow& r : viewer.state().rows)
            ids.append(r.cardId);
        return ids;
    }
    const ViewerState& st() const { return viewer.state(); }
};

// X and Y of a drop depend on the screen; the rest is exact.
QString withoutPoint(QString m)
{
    static const QRegularExpression xy(QStringLiteral("X=-?\\d+;Y=-?\\d+"));
    return m.replace(xy, QStringLiteral("X=_;Y=_"));
}

} // namespace

TEST(ViewerModel, OpeningAsksHowManyAndAnnounces)
{
    struct Case {
        std::initializer_list<std::optional<QString>> answers;
        int asked;
        int rows;            // 0: not opened
        QString caption;
        qint32 deckCount;
    };
    const Case cases[] = {
        {{QStringLiteral("2")}, 1, 2, QStringLiteral("Library (top 2)"), 2},
        {{QStringLiteral("5")}, 1, 5, QStringLiteral("Library"), -1},
        {{QStringLiteral("-3"), QStringLiteral("6"), QStringLiteral("2")}, 3, 2, QStringLiteral("Library (top 2)"), 2},
        {{QStringLiteral("0")}, 1, 0, {}, -1},
        {{QString()}, 1, 0, {}, -1},
        {{std::nullopt}, 1, 0, {}, -1},
    };
    for (const Case& c : cases) {
        ViewerFixture f;
        f.put(0, ZoneKind::Library, 1, 5);
        f.show(0, "LIBRARY", c.answers);
        ASSERT_EQ(f.prompts.asked.size(), c.asked);
        EXPECT_EQ(f.prompts.asked[0], QStringLiteral("|10018 library 5|5"));
        EXPECT_EQ(f.st().DlgOpen, c.rows > 0);
        EXPECT_EQ(f.st().shown, c.rows > 0);
        if (c.rows == 0) {
            EXPECT_TRUE(f.sent.isEmpty());
            continue;
        }
        EXPECT_EQ(f.st().rows.size(), c.rows);
        EXPECT_EQ(f.rowIds().first(), 1001);
        EXPECT_EQ(f.st().rows.first().title, QStringLiteral("Card 1001"));
        EXPECT_EQ(f.st().rows.first().cost, QStringLiteral("1G"));
        EXPECT_EQ(f.st().caption, c.caption);
        EXPECT_EQ(f.st().DeckCount, c.deckCount);
        EXPECT_EQ(f.st().selected, 0);
        const QString top = c.deckCount == -1 ? QString() : QStringLiteral("the top 2 cards in ");
        EXPECT_EQ(f.sent, QStringList{QStringLiteral("=H;T=*Player 1 viewing ") + top + QStringLiteral("Player 1's library")});
    }

    // Numbered texts: 9139 with the answer, 9138 for the whole zone.
    for (const auto& [answer, id] : {std::pair{"3", 9139}, std::pair{"5", 9138}}) {
        ViewerFixture f;
        f.h.flags.set(4, true);
        f.put(0, ZoneKind::Library, 1, 5);
        f.show(0, "LIBRARY", {QString::fromLatin1(answer)});
        ASSERT_EQ(f.h.sentTexts.size(), 1);
        EXPECT_EQ(f.h.sentTexts[0].id, id);
        const QStringList args = id == 9139 ? QStringList{"Player 1", "3", "Player 1's", "library"}
                                            : QStringList{"Player 1", "Player 1's", "library"};
        EXPECT_EQ(f.h.sentTexts[0].args, args);
        EXPECT_TRUE(f.sent.isEmpty());
    }
}

TEST(ViewerModel, AccessAndButtons)
{
    ViewerFixture f;
    f.put(0, ZoneKind::Library, 1, 3);
    f.put(1, ZoneKind::Library, 10, 3);
    f.put(1, ZoneKind::Graveyard, 20, 3);
    f.put(0, ZoneKind::Graveyard, 30, 3);

    // Another seat's library, neither revealed nor controlled: nothing is asked.
    f.show(1, "LIBRARY", {QStringLiteral("3")});
    EXPECT_TRUE(f.prompts.asked.isEmpty());
    EXPECT_FALSE(f.st().DlgOpen);

    // Its graveyard is seen by everyone: only Cancel and Info, no move buttons, the own kind's
    // caption "To the top".
    f.show(1, "GRAVEYARD", {QStringLiteral("3")});
    ASSERT_TRUE(f.st().DlgOpen);
    for (int i = 0; i < kViewerButtons; ++i) {
        const auto b = ViewerButton(i);
        EXPECT_EQ(f.st().visible[size_t(i)], b == ViewerButton::Cancel || b == ViewerButton::ShowInfo) << i;
    }
    EXPECT_EQ(f.st().captions[size_t(ViewerButton::ToGraveyard)], 1100);
    EXPECT_EQ(f.st().captions[size_t(ViewerButton::ToLibrary)], 2083);
    EXPECT_EQ(f.st().captions[size_t(ViewerButton::ToBottom)], 2081);
    // A hidden button does nothing, by key or by press.
    f.sent.clear();
    f.viewer.listKeyUp('D', Qt::ControlModifier);
    f.viewer.press(ViewerButton::Draw);
    EXPECT_TRUE(f.sent.isEmpty());
    EXPECT_EQ(f.count(1, ZoneKind::Graveyard), 3);
    f.viewer.press(ViewerButton::Cancel);

    // Seat 1's graveyard open to everyone's control: its bottom button shows, and seat 0's
    // zones are the targets of no button because they belong to seat 1.
    f.h.core().zone(1, ZoneKind::Graveyard)->ControlTo = -1;
    f.h.core().zone(1, ZoneKind::Removed)->ControlTo = 0;
    f.show(1, "GRAVEYARD", {QStringLiteral("3")});
    EXPECT_TRUE(f.st().visible[size_t(ViewerButton::ToBottom)]);
    EXPECT_TRUE(f.st().visible[size_t(ViewerButton::ToRemoved)]);
    EXPECT_FALSE(f.st().visible[size_t(ViewerButton::Draw)]);
    f.viewer.close();

    // Under control: every button.
    f.h.table.Player(1)->Controller = 0;
    f.h.core().zone(1, ZoneKind::Graveyard)->ControlTo = 1;
    f.show(1, "GRAVEYARD", {QStringLiteral("3")});
    for (int i = 0; i < kViewerButtons; ++i)
        EXPECT_TRUE(f.st().visible[size_t(i)]) << i;
    EXPECT_TRUE(f.st().dragOn);
}

TEST(ViewerModel, DealerDecks)
{
    ViewerFixture f;
    for (int d = 0; d < 4; ++d) {
        auto deck = std::make_shared<session::model::Zone>();
        deck->Init(QStringLiteral("Stock"));
        deck->ControlTo = 0;
        deck->RevealTo = 0;
        f.h.dealer.decks.append(deck);
    }
    for (qint32 n = 1; n <= 4; ++n)
        f.h.dealer.decks[3]->AddCard(f.h.card(n, 1000 + n, -1));

    f.prompts.answers = {QStringLiteral("4")};
    f.viewer.showEntry({QStringLiteral("DEALER:3"), QStringLiteral("Stock")});
    ASSERT_TRUE(f.st().DlgOpen);
    EXPECT_EQ(f.st().tag, QStringLiteral("DEALER:3"));
    EXPECT_EQ(f.st().caption, QStringLiteral("Stock"));
    EXPECT_TRUE(f.st().dragOn);
    EXPECT_TRUE(f.st().visible[size_t(ViewerButton::Draw)]);

    // Reordering inside the list: F and T name the deck.
    f.viewer.select(2);
    const auto s = f.viewer.dragStart(2, Qt::NoModifier);
    ASSERT_TRUE(s);
    const DropOutcome o = f.viewer.dropOnList(*s, 0, QPoint(5, 5), dropTable(f.h.core(), false));
    EXPECT_EQ(withoutPoint(o.messages.value(0)), QStringLiteral("=DEALER;SP=0;DC=M;F=3;T=3;S=3;I=3;X=_;Y=_;TI=0"));
    // The bottom button names the deck, not its display name.
    f.sent.clear();
    f.viewer.press(ViewerButton::ToBottom);
    EXPECT_EQ(f.sent, QStringList{QStringLiteral("=DEALER;SP=0;DC=M;F=3;T=3;P=0;S=0;I=3;B=1")});
    // A card of the table dropped on a dealer deck's list goes in by the dealer form.
    DragSession pile;
    pile.kind = DragKind::Pile;
    pile.index = 0;
    pile.zoneWord = QStringLiteral("GRAVEYARD");
    EXPECT_EQ(f.viewer.dropOnList(pile, 1, {}, dropTable(f.h.core(), false)).messages,
              QStringList{QStringLiteral("=DEALER;SP=0;DC=M;F=GRAVEYARD;T=3;P=0;S=0;TI=1")});
    f.viewer.close();

    // A deck another seat controls but shows to us: looked at only.
    f.h.dealer.decks[3]->ControlTo = 1;
    f.prompts.answers = {QStringLiteral("4")};
    f.viewer.showEntry({QStringLiteral("DEALER:3"), QStringLiteral("Stock")});
    ASSERT_TRUE(f.st().DlgOpen);
    EXPECT_FALSE(f.st().dragOn);
    for (int i = 0; i < kViewerButtons; ++i)
        EXPECT_EQ(f.st().visible[size_t(i)], i == int(ViewerButton::Cancel) || i == int(ViewerButton::ShowInfo)) << i;
    EXPECT_FALSE(f.viewer.dragStart(0, Qt::NoModifier));
    f.viewer.close();

    // Neither controlled, revealed nor visible: it does not open.
    f.h.dealer.decks[3]->RevealTo = 1;
    f.prompts.asked.clear();
    f.viewer.showEntry({QStringLiteral("DEALER:3"), QStringLiteral("Stock")});
    EXPECT_FALSE(f.st().DlgOpen);
    EXPECT_TRUE(f.prompts.asked.isEmpty());
}

TEST(ViewerModel, MovesKeepOrDropTheShownRows)
{
    struct Case {
        const char* answer;
        int moveTo;
        int selectRow;
        ViewerButton button;
        QString message;
        int rows;
        int selectedAfter;
        qint32 deckCount;
    };
    const Case cases[] = {
        {"3", 0, 0, ViewerButton::Draw, QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=1"), 2, 0, 2},
        {"3", 0, 0, ViewerButton::ToLibrary, QStringLiteral("=M;SP=0;F=LIBRARY;T=LIBRARY;P=0;S=0;I=1"), 3, 0, 3},
        {"3", 0, 0, ViewerButton::ToBottom, QStringLiteral("=M;SP=0;F=LIBRARY;T=LIBRARY;P=0;S=0;I=1;B=1"), 2, 0, 2},
        // The last row selected: the last row again.
        {"3", 0, 2, ViewerButton::ToGraveyard, QStringLiteral("=M;SP=0;F=LIBRARY;T=GRAVEYARD;P=0;S=0;I=3"), 2, 1, 2},
        {"5", 2, 0, ViewerButton::ToLibrary, QStringLiteral("=M;SP=0;F=LIBRARY;T=LIBRARY;P=0;S=0;I=1;TI=2"), 5, 0, 5},
        {"5", 2, 1, ViewerButton::ToGraveyard, QStringLiteral("=M;SP=0;F=LIBRARY;T=GRAVEYARD;P=0;S=0;I=2;TI=2"), 4, 1, 4},
        // A position below the shown rows and the bottom entry: the card leaves the view.
        {"3", 4, 0, ViewerButton::ToLibrary, QStringLiteral("=M;SP=0;F=LIBRARY;T=LIBRARY;P=0;S=0;I=1;TI=4"), 2, 0, 2},
        {"3", 5, 0, ViewerButton::ToLibrary, QStringLiteral("=M;SP=0;F=LIBRARY;T=LIBRARY;P=0;S=0;I=1;B=1"), 2, 0, 2},
        // The bottom button sends B=1 whatever the list shows.
        {"3", 2, 0, ViewerButton::ToBottom, QStringLiteral("=M;SP=0;F=LIBRARY;T=LIBRARY;P=0;S=0;I=1;B=1"), 2, 0, 2},
        // A full view keeps all rows but the moved card.
        {"10", 0, 0, ViewerButton::Draw, QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=1"), 9, 0, -1},
    };
    for (const Case& c : cases) {
        ViewerFixture f;
        f.put(0, ZoneKind::Library, 1, 10);
        f.show(0, "LIBRARY", {QString::fromLatin1(c.answer)});
        f.sent.clear();
        f.viewer.setMoveTo(c.moveTo);
        f.viewer.select(c.selectRow);
        f.viewer.press(c.button);
        EXPECT_EQ(f.sent, QStringList{c.message}) << c.answer << " " << c.moveTo;
        EXPECT_EQ(f.st().rows.size(), c.rows) << c.message.toStdString();
        EXPECT_EQ(f.st().selected, c.selectedAfter) << c.message.toStdString();
        EXPECT_EQ(f.st().DeckCount, c.deckCount) << c.message.toStdString();
        EXPECT_TRUE(f.st().DlgOpen);
    }

    // The temporary stack and removed buttons show the pile first.
    ViewerFixture f;
    f.put(0, ZoneKind::Library, 1, 4);
    f.show(0, "LIBRARY", {QStringLiteral("4")});
    f.sent.clear();
    f.viewer.press(ViewerButton::ToTempStack);
    f.viewer.press(ViewerButton::ToRemoved);
    EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=SHOWTEMPSTACK;I=0"), QStringLiteral("=M;SP=0;F=LIBRARY;T=TEMPSTACK;P=0;S=0;I=1"),
                                   QStringLiteral("=SHOWREMOVED;I=0"), QStringLiteral("=M;SP=0;F=LIBRARY;T=REMOVED;P=0;S=0;I=1")}));
    EXPECT_EQ(f.count(0, ZoneKind::TempStack), 1);
    EXPECT_EQ(f.count(0, ZoneKind::Removed), 1);
    // No selection: nothing moves.
    f.viewer.select(-1);
    f.sent.clear();
    f.viewer.press(ViewerButton::Draw);
    EXPECT_TRUE(f.sent.isEmpty());
}

TEST(ViewerModel, MovingTheLastShownCardCloses)
{
    for (const bool numbered : {false, true}) {
        ViewerFixture f;
        f.h.flags.set(4, numbered);
        f.put(0, ZoneKind::Library, 1, 5);
        f.show(0, "LIBRARY", {QStringLiteral("1")});
        f.sent.clear();
        f.h.sentTexts.clear();
        f.viewer.press(ViewerButton::Draw);
        EXPECT_FALSE(f.st().DlgOpen);
        EXPECT_FALSE(f.st().shown);
        EXPECT_EQ(f.count(0, ZoneKind::Hand), 1);
        if (numbered) {
            ASSERT_EQ(f.h.sentTexts.size(), 1);
            EXPECT_EQ(f.h.sentTexts[0].id, 9099);
            EXPECT_EQ(f.h.sentTexts[0].args, (QStringList{"Player 1", "1", "Player 1's", "library"}));
        } else {
            EXPECT_EQ(f.sent, (QStringList{QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0;I=1"),
                                           QStringLiteral("=H;T=*Player 1 stopped viewing the top 1 cards in Player 1's library")}));
        }
        // Closed views restore their captions; the shuffle belongs to full views only.
        EXPECT_EQ(f.st().captions[size_t(ViewerButton::ToBottom)], 2085);
        EXPECT_TRUE(f.sent.filter(QStringLiteral("SHUFFLED")).isEmpty());
    }
}

TEST(ViewerModel, ClosingShufflesAFullyViewedOwnLibrary)
{
    struct Case {
        qint16 seat;
        const char* answer;
        bool autoShuffle;
        bool otherMenuMeanwhile;
        bool shuffled;
    };
    const Case cases[] = {
        {0, "10", true, false, true},
        {0, "10", true, true, true}, // a zone menu opened on seat 1 meanwhile: still seat 0's library
        {0, "3", true, false, false},
        {0, "10", false, false, false},
        {1, "10", true, false, false},
    };
    for (const Case& c : cases) {
        ViewerFixture f;
        f.put(0, ZoneKind::Library, 1, 10);
        f.put(1, ZoneKind::Library, 20, 10);
        f.put(1, ZoneKind::Graveyard, 40, 2);
        f.h.core().zone(1, ZoneKind::Library)->RevealTo = -1;
        f.autoShuffle = c.autoShuffle;
        f.show(c.seat, "LIBRARY", {QString::fromLatin1(c.answer)});
        ASSERT_TRUE(f.st().DlgOpen);
        if (c.otherMenuMeanwhile)
            f.open(1, QStringLiteral("GRAVEYARD"));
        f.sent.clear();
        f.viewer.press(ViewerButton::Cancel);
        EXPECT_FALSE(f.st().DlgOpen);
        ASSERT_FALSE(f.sent.isEmpty());
        EXPECT_TRUE(f.sent[0].startsWith(QStringLiteral("=H;T=*Player 1 stopped viewing "))) << f.sent[0].toStdString();
        const QStringList shuffles = f.sent.filter(QStringLiteral("LIBRARYSHUFFLED"));
        if (c.shuffled) {
            ASSERT_EQ(shuffles.size(), 1);
            EXPECT_TRUE(shuffles[0].startsWith(QStringLiteral("=LIBRARYSHUFFLED;I=0;CONTENTS="))) << shuffles[0].toStdString();
            EXPECT_EQ(f.reg.tag, QStringLiteral("0"));
            EXPECT_EQ(f.reg.caption, QStringLiteral("LIBRARY"));
        } else {
            EXPECT_TRUE(shuffles.isEmpty()) << c.seat << c.answer;
        }
    }
}

TEST(ViewerModel, DropsOnTheList)
{
    struct Case {
        const char* view;         // the viewed zone of seat 0
        DragSession source;
        std::optional<int> rowUnder;
        QString message;          // empty: nothing
    };
    const auto make = [](DragKind kind, int index, const char* word = "", int handRow = -1) {
        DragSession s;
        s.kind = kind;
        s.index = index;
        s.zoneWord = QString::fromLatin1(word);
        s.handRow = handRow;
        return s;
    };
    const Case cases[] = {
        {"GRAVEYARD", make(DragKind::Pile, 0, "LIBRARY"), 2, QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=GRAVEYARD;S=0;X=_;Y=_;TI=2")},
        {"GRAVEYARD", make(DragKind::Pile, 0, "LIBRARY"), std::nullopt, QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=GRAVEYARD;S=0;X=_;Y=_;TI=5")},
        {"GRAVEYARD", make(DragKind::Hand, 0, "", 1), 0, QStringLiteral("=M;SP=0;P=0;F=HAND;T=GRAVEYARD;S=0;I=2;X=_;Y=_;TI=0")},
        {"LIBRARY", make(DragKind::TappedCard, 90), 1, QStringLiteral("=M;SP=0;P=0;F=PLAY;T=LIBRARY;S=90;L=90;X=_;Y=_;TI=1")},
        {"LIBRARY", make(DragKind::DealerImage, 2), 1, QStringLiteral("=DEALER;SP=0;DC=M;P=0;F=2;T=LIBRARY;S=1;X=_;Y=_;B=0")},
        {"LIBRARY", make(DragKind::SeatArea, 1), 1, QString()},
        {"LIBRARY", make(DragKind::DealerPanel, 0), 1, QString()},
    };
    for (const Case& c : cases) {
        ViewerFixture f;
        f.put(0, ZoneKind::Library, 1, 5);
        f.put(0, ZoneKind::Graveyard, 10, 5);
        f.put(0, ZoneKind::Hand, 20, 2);
        auto card = f.h.card(90, 1090, 0);
        f.h.core().PlayPush(card, 0, 0, 0);
        f.show(0, c.view, {QStringLiteral("5")});
        f.sent.clear();
        const DropOutcome o = f.viewer.dropOnList(c.source, c.rowUnder, QPoint(10, 4), dropTable(f.h.core(), false));
        ASSERT_EQ(o.messages.size(), c.message.isEmpty() ? 0 : 1) << c.message.toStdString();
        if (c.message.isEmpty())
            continue;
        EXPECT_EQ(withoutPoint(o.messages[0]), c.message);
        EXPECT_NE(o.messages[0], c.message); // X and Y are given
        // The dispatcher puts the card into the viewed zone and the rows follow.
        if (c.source.kind == DragKind::DealerImage)
            continue;
        const auto kind = *session::apply::TableCore::exactKindOfWord(QString::fromLatin1(c.view));
        const qint32 before = f.count(0, kind);
        f.viewer.applyDrop(o);
        EXPECT_EQ(f.count(0, kind), before + 1) << c.message.toStdString();
        EXPECT_EQ(f.st().rows.size(), before + 1);
    }

    // An empty list: TI=0.
    ViewerFixture e;
    e.put(0, ZoneKind::Graveyard, 10, 1);
    e.show(0, "GRAVEYARD", {QStringLiteral("1")});
    e.h.run(QStringLiteral("=M;SP=0;F=GRAVEYARD;T=HAND;P=0;S=0"));
    e.viewer.DeckUpdateIfShown(0, ZoneKind::Graveyard);
    ASSERT_TRUE(e.st().rows.isEmpty());
    EXPECT_EQ(withoutPoint(e.viewer.dropOnList(make(DragKind::Pile, 0, "LIBRARY"), std::nullopt, {}, dropTable(e.h.core(), false))
                               .messages.value(0)),
              QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=GRAVEYARD;S=0;X=_;Y=_;TI=0"));

    // A zone the user may not act on takes nothing.
    ViewerFixture r;
    r.put(1, ZoneKind::Graveyard, 10, 3);
    r.show(1, "GRAVEYARD", {QStringLiteral("3")});
    ASSERT_TRUE(r.st().DlgOpen);
    EXPECT_TRUE(r.viewer.dropOnList(make(DragKind::Pile, 0, "LIBRARY"), 0, {}, dropTable(r.h.core(), false)).messages.isEmpty());
}

TEST(ViewerModel, ReorderingWithinTheList)
{
    // Row 4 onto row 1 of a full library view: the card goes on top, the viewer stays.
    ViewerFixture f;
    f.put(0, ZoneKind::Library, 1, 5);
    f.show(0, "LIBRARY", {QStringLiteral("5")});
    const auto s = f.viewer.dragStart(3, Qt::ControlModifier);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->mods, QStringLiteral("2"));
    EXPECT_EQ(s->kind, DragKind::Viewer);
    EXPECT_FALSE(isPartialView(s->viewer));
    const DropOutcome o = f.viewer.dropOnList(*s, 0, QPoint(3, 3), dropTable(f.h.core(), false));
    ASSERT_EQ(o.messages.size(), 1);
    EXPECT_EQ(withoutPoint(o.messages[0]), QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=LIBRARY;S=0;I=4;X=_;Y=_;TI=0"));
    f.sent.clear();
    f.viewer.applyDrop(o);
    EXPECT_TRUE(f.st().DlgOpen);
    EXPECT_EQ(f.rowIds(), (QList<qint32>{1004, 1001, 1002, 1003, 1005}));

    // Row 1 of a top-1 view onto the list: the view runs out, hides and closes.
    ViewerFixture one;
    one.put(0, ZoneKind::Library, 1, 5);
    one.show(0, "LIBRARY", {QStringLiteral("1")});
    const auto s1 = one.viewer.dragStart(0, Qt::NoModifier);
    ASSERT_TRUE(s1);
    EXPECT_EQ(s1->mods, QStringLiteral("0"));
    const DropOutcome o1 = one.viewer.dropOnList(*s1, std::nullopt, {}, dropTable(one.h.core(), false));
    EXPECT_EQ(o1.viewerDeckCount, 0);
    EXPECT_TRUE(o1.hideViewer);
    EXPECT_TRUE(o1.unloadViewer);
    one.sent.clear();
    one.viewer.applyDrop(o1);
    EXPECT_FALSE(one.st().DlgOpen);
    EXPECT_EQ(withoutPoint(one.sent.value(0)), QStringLiteral("=M;SP=0;P=0;F=LIBRARY;T=LIBRARY;S=0;I=1;X=_;Y=_;TI=1"));
    EXPECT_EQ(one.sent.value(1), QStringLiteral("=H;T=*Player 1 stopped viewing the top 1 cards in Player 1's library"));
}

TEST(ViewerModel, FindBox)
{
    ViewerFixture f;
    f.titled(0, ZoneKind::Graveyard, 1, {QStringLiteral("Shade"), QStringLiteral("Goblin"), QStringLiteral("Shore")});
    f.show(0, "GRAVEYARD", {QStringLiteral("3")});
    const auto type = [&f](const char* text, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        f.viewer.setFindText(QString::fromLatin1(text));
        f.viewer.findKeyUp(key, mods);
        return f.st().selected;
    };
    f.viewer.select(1);
    EXPECT_EQ(type("s", 'S'), 0);
    EXPECT_EQ(type("sh", 'H'), 0);
    EXPECT_EQ(f.viewer.takeScroll(), 0);
    EXPECT_EQ(type("sh", Qt::Key_Return), 2);
    EXPECT_EQ(type("sh", Qt::Key_Return), 2); // the start lies beyond the last row
    EXPECT_EQ(type("sho", 'O'), 2);
    EXPECT_EQ(type("sh", Qt::Key_Backspace), 0);
    EXPECT_EQ(type("x", 'X'), -1);
    f.viewer.select(2);
    EXPECT_EQ(type("", Qt::Key_Backspace), -1);
    // Shift or Alt does nothing more; no scroll without a plain key.
    f.viewer.select(1);
    EXPECT_EQ(type("sh", 'H', Qt::ShiftModifier), 1);

    // Ctrl+D with "go": on Shade nothing; on Goblin it draws, then searches the refilled list.
    f.sent.clear();
    f.viewer.select(0);
    f.viewer.takeScroll();
    EXPECT_EQ(type("go", 'D', Qt::ControlModifier), 1);
    EXPECT_TRUE(f.sent.isEmpty());
    EXPECT_FALSE(f.viewer.takeScroll()); // a Ctrl search selects without scrolling
    EXPECT_EQ(type("go", 'D', Qt::ControlModifier), -1);
    EXPECT_EQ(f.sent, QStringList{QStringLiteral("=M;SP=0;F=GRAVEYARD;T=HAND;P=0;S=0;I=2")});
    EXPECT_EQ(f.st().rows.size(), 2);
    // Ctrl+A shows the selected card's information.
    f.viewer.select(1);
    type("sh", 'A', Qt::ControlModifier);
    EXPECT_EQ(f.infos, QList<qint32>{1003});
    // Ctrl+C without a selection closes.
    f.viewer.select(-1);
    type("zz", 'C', Qt::ControlModifier);
    EXPECT_FALSE(f.st().DlgOpen);

    // Typed control characters other than backspace are dropped.
    EXPECT_FALSE(findBoxAccepts(QChar(13)));
    EXPECT_FALSE(findBoxAccepts(QChar(0)));
    EXPECT_TRUE(findBoxAccepts(QChar(8)));
    EXPECT_TRUE(findBoxAccepts(QChar(u'a')));
}

TEST(ViewerModel, ListKeys)
{
    ViewerFixture f;
    f.titled(0, ZoneKind::Graveyard, 1,
             {QStringLiteral("Shade"), QStringLiteral("goblin"), QStringLiteral("Goblin"), QStringLiteral("Shore")});
    f.show(0, "GRAVEYARD", {QStringLiteral("4")});
    struct Step {
        int from;
        int key;
        Qt::KeyboardModifiers mods;
        int to;
    };
    const Step steps[] = {
        {0, 'S', Qt::ShiftModifier, 3},   // the next title with a capital S, the last row too
        {3, 'S', Qt::ShiftModifier, 0},   // wrapping to the first
        {-1, 'G', Qt::AltModifier, 2},    // case counts: "goblin" is passed over
        {1, 'G', Qt::NoModifier, 1},      // no modifier: nothing
        {1, 'X', Qt::ShiftModifier, 1},   // nothing begins with X
    };
    for (const Step& s : steps) {
        f.viewer.select(s.from);
        f.viewer.listKeyUp(s.key, s.mods);
        EXPECT_EQ(f.st().selected, s.to) << s.from << " " << char(s.key);
    }
    // Ctrl with a button's letter runs it; a row click shows the card large.
    f.viewer.rowClicked(3);
    EXPECT_EQ(f.bigCards, QList<qint32>{1004});
    f.sent.clear();
    f.viewer.listKeyUp('G', Qt::ControlModifier);
    EXPECT_EQ(f.sent, QStringList{QStringLiteral("=M;SP=0;F=GRAVEYARD;T=GRAVEYARD;P=0;S=0;I=4")});
    f.viewer.listKeyUp('C', Qt::ControlModifier);
    EXPECT_FALSE(f.st().DlgOpen);
}
