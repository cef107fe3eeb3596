// Double clicks on piles, clicks in hand lists and the pointer over piles, against the session's
// real model and dispatcher.

#include "ZoneFixture.h"

#include "table/core/PileRules.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;
using namespace tavik::table::core::tests;
using session::view::ZoneKind;

// pileDoubleClick decides and changes nothing itself: it returns a message to send, a register to
// set and whether to open the viewer. The test runs the message to see that it does what it says.
TEST(PileRules, DoubleClicksDrawOrOpenTheViewer)
{
    struct Case {
        const char* what;
        qint16 seat;
        ZoneKind kind;
        bool seat1ControlledByUs;
        QString message;
        QString caption; // the register's caption; empty: the register stays
        bool show;
    };
    // A library answers with a message, and only under control: P and S both name the library's
    // seat, so they are 1 in the controlled case. The other piles set the register and send
    // nothing. Another seat's graveyard is the odd one: its register is set, but the viewer stays
    // shut.
    const Case cases[] = {
        {"own library", 0, ZoneKind::Library, false, QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0"), {}, false},
        {"another seat's library", 1, ZoneKind::Library, false, {}, {}, false},
        {"a library of a seat we control", 1, ZoneKind::Library, true,
         QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=1;S=1"), {}, false},
        {"own graveyard", 0, ZoneKind::Graveyard, false, {}, QStringLiteral("GRAVEYARD"), true},
        {"another seat's graveyard", 1, ZoneKind::Graveyard, false, {}, QStringLiteral("GRAVEYARD"), false},
        {"another seat's removed cards", 1, ZoneKind::Removed, false, {}, QStringLiteral("REMOVED"), true},
        {"another seat's temporary stack", 1, ZoneKind::TempStack, false, {}, QStringLiteral("TEMPSTACK"), true},
        {"another seat's sideboard", 1, ZoneKind::Sideboard, false, {}, QStringLiteral("SIDEBOARD"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZoneFixture f;
        // Seat, zone, first card number and count: the cards here are 1, 2 and 3. A card's id is
        // its number plus 1000, which is where ids such as 1002 and 1011 in these tests come from.
        f.put(0, ZoneKind::Library, 1, 3);
        f.put(1, ZoneKind::Library, 11, 3);
        if (c.seat1ControlledByUs)
            f.h.table.Player(1)->Controller = 0;
        const PileDoubleClick d = pileDoubleClick(f.h.core(), c.seat, c.kind);
        EXPECT_EQ(d.message, c.message);
        EXPECT_EQ(d.show, c.show);
        // An empty caption in the table stands for no register at all, which is not the same as a
        // register with an empty caption.
        ASSERT_EQ(d.reg.has_value(), !c.caption.isEmpty());
        if (d.reg) {
            EXPECT_EQ(d.reg->tag, QString::number(c.seat));
            EXPECT_EQ(d.reg->caption, c.caption);
        }
        if (!d.message.isEmpty()) {
            // Sent through the real dispatcher, so a wrong field in the message shows: one of
            // three cards moves, leaving two.
            f.h.run(d.message);
            EXPECT_EQ(f.count(c.seat, ZoneKind::Hand), 1) << "the top card goes to that seat's hand";
            EXPECT_EQ(f.count(c.seat, ZoneKind::Library), 2);
        }
    }
    // An empty library draws nothing.
    ZoneFixture f;
    EXPECT_TRUE(pileDoubleClick(f.h.core(), 0, ZoneKind::Library).message.isEmpty());
}

TEST(PileRules, HandClicksNeedASeatAndControlOrSight)
{
    struct Case {
        const char* what;
        qint16 local;
        qint16 seat;
        qint16 visible;
        qint16 revealTo;
        bool drawing;
        int row;
        std::optional<qint32> shown;
    };
    // Visible and RevealTo hold a seat number, or -1 for everyone. The own hand has -2 in both and
    // still shows, because control is enough. The spectator has -1 in both and still sees nothing,
    // because a local seat is needed first.
    const Case cases[] = {
        {"own hand, second row", 0, 0, -2, -2, false, 1, 1002},
        {"no row selected", 0, 0, -2, -2, false, -1, std::nullopt},
        {"while cards are drawn", 0, 0, -2, -2, true, 0, std::nullopt},
        {"another seat's hidden hand", 0, 1, 1, 1, false, 0, std::nullopt},
        {"another seat's hand visible to us", 0, 1, 0, 1, false, 0, 1011},
        {"another seat's hand revealed to everyone", 0, 1, 1, -1, false, 0, 1011},
        {"a spectator", -1, 1, -1, -1, false, 0, std::nullopt},
        {"a row past the hand", 0, 0, -2, -2, false, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZoneFixture f;
        f.put(0, ZoneKind::Hand, 1, 3);
        f.put(1, ZoneKind::Hand, 11, 3);
        const auto hand = f.h.core().zone(c.seat, ZoneKind::Hand);
        hand->Visible = c.visible;
        hand->RevealTo = c.revealTo;
        f.h.table.LocalSeat = c.local;
        // While cards are being drawn a click shows nothing, even in the own hand.
        f.h.core().drawingCards = c.drawing;
        EXPECT_EQ(handCardShown(f.h.core(), c.seat, c.row), c.shown);
    }
}

TEST(PileRules, PointerOverAPileShowsAVisibleTopCard)
{
    ZoneFixture f;
    // Cards 21 and 22. The top card is the first one put, so 1021 is expected and not 1022.
    f.put(1, ZoneKind::Graveyard, 21, 2);
    f.put(1, ZoneKind::Library, 31, 2);
    f.put(1, ZoneKind::Removed, 41, 1);
    f.h.core().zone(1, ZoneKind::Graveyard)->Visible = -1;
    // With -2 the top card stays hidden although the pile has cards.
    f.h.core().zone(1, ZoneKind::Library)->Visible = -2;
    // Visible to seat 0, the local one, which is enough without being visible to everyone.
    f.h.core().zone(1, ZoneKind::Removed)->Visible = 0;
    EXPECT_EQ(pileTopCardShown(f.h.core(), 1, ZoneKind::Graveyard), 1021);
    EXPECT_EQ(pileTopCardShown(f.h.core(), 1, ZoneKind::Library), std::nullopt);
    EXPECT_EQ(pileTopCardShown(f.h.core(), 1, ZoneKind::Removed), 1041);
    // Visible to everyone, so the empty result can come only from the pile having no card.
    f.h.core().zone(1, ZoneKind::Sideboard)->Visible = -1;
    EXPECT_EQ(pileTopCardShown(f.h.core(), 1, ZoneKind::Sideboard), std::nullopt) << "empty";
    EXPECT_EQ(pileTopCardShown(f.h.core(), 5, ZoneKind::Removed), std::nullopt) << "an empty seat";
}

TEST(PileRules, ShowCardEntryLooksAtTheTopCardOrTheHandList)
{
    ZoneFixture f;
    f.put(1, ZoneKind::Graveyard, 21, 2);
    auto deck = std::make_shared<session::model::Zone>();
    deck->AddCard(f.h.card(51, 1051, -1));
    // The tag "DEALER:0" leads to this list by index. Index 4 lies past its single deck and must
    // give no card.
    f.h.dealer.decks = {deck};
    const auto entry = [&](const QString& tag, const QString& caption) {
        return showCardEntry(f.h.core(), MenuRegister{tag, caption});
    };
    EXPECT_EQ(entry(QStringLiteral("1"), QStringLiteral("GRAVEYARD")).cardId, 1021);
    EXPECT_EQ(entry(QStringLiteral("1"), QStringLiteral("LIBRARY")).cardId, std::nullopt) << "empty";
    // A hand gives back its seat and not a card, because the card then depends on the row selected
    // in the hand list.
    EXPECT_EQ(entry(QStringLiteral("1"), QStringLiteral("HAND")).handSeat, qint16(1));
    EXPECT_EQ(entry(QStringLiteral("DEALER:0"), QStringLiteral("Pool")).cardId, 1051);
    EXPECT_EQ(entry(QStringLiteral("DEALER:4"), QString()).cardId, std::nullopt);
}
