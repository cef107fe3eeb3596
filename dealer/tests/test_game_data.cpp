// The dealer state for joining machines: GAMEDATA written by one dealer and applied by another,
// its failures, the returning drafter, SENDDEALER, the host's answer to a joiner and the sender rule.
#include "DealerHarness.h"

#include "session/proto/MessageParser.h"

#include <gtest/gtest.h>

using namespace tavik;
using dealer::testing::DealerHarness;

namespace {

QString gameData(const QString& fields, int di = 1)
{
    return u"=DEALER;SP=0;DI=%1;CHECKSUM=abc;DC=GAMEDATA"_qs.arg(di) + fields;
}

// The dump's dealer section with names compared without regard to case.
std::string folded(const dealer::DealerEngine& d)
{
    return d.dumpShared().join(u'\n').toUpper().toStdString();
}

// A joining machine at seat 1 of three, its own cards 1 to 40 known (the join batch brings them).
struct Joiner {
    DealerHarness h{3};
    QStringList editors;
    struct Windows final : dealer::DealerWindows {
        QStringList* calls;
        explicit Windows(QStringList* c) : calls(c) {}
        void openDraftEditor(qint16 seat) override { calls->append(QString::number(seat)); }
    } windows{&editors};

    explicit Joiner(qint16 own = 1)
    {
        h.table.LocalSeat = own;
        h.links.isClient = true;
        h.dealer.attach(nullptr, &windows);
        for (qint32 n = 1; n <= 40; ++n)
            h.card(n, 1000 + n, -1);
    }
    void apply(const QString& message) { h.run(message, foundation::Origin::FromHost); }
    bool loaded() const { return h.links.toServer.contains(u"=DEALER;SP=1;DC=DEALERLOADED"_qs); }
};

} // namespace

TEST(GameData, RoundTripGivesTheSameDealer)
{
    // Every section filled on the owner (seat 0, hosting, seat 1 on connection 1).
    DealerHarness owner(3);
    owner.host({1});
    owner.table.Player(1)->tcpClient = 1;
    auto& s = owner.st();
    s.Checksum = u"c0ffee"_qs;
    for (auto [k, v] : {std::pair{u"GAME", u"Round Trip"}, std::pair{u"DEALER", u"True"}, std::pair{u"DEALERDECKS", u"3"},
                        std::pair{u"DECK", u"1=<P>,2=Stock,3=Pile"}, std::pair{u"CONTROLDECK", u"ALLDECKS =PLAYER"},
                        std::pair{u"REVEALDECK", u"1=-1,2=PLAYER"}, std::pair{u"CAPTION Draw", u"Draw one; then=more"},
                        std::pair{u"DRAW", u"1"}, std::pair{u"DEAL", u"1:2/0"}, std::pair{u"LOCKDEALER", u"True"},
                        std::pair{u"INITIALCARDSTATE", u"STATE_FACEDOWN"}, std::pair{u"STARTINGSTATE", u"START"},
                        std::pair{u"DEALERRETURNDECK", u"2"}, std::pair{u"MESSAGE WELCOME", u"Hi <A1>%!"}})
        s.GameInfo.insert(QString::fromUtf16(k), QString::fromUtf16(v));
    s.CardValues.insert(u"Searing Bolt"_qs, u"3"_qs);
    s.CardValues.insert(u"%Drake"_qs, u"PLAYER(LIFE)"_qs);
    s.GameStates.insert(u"START"_qs, 32);
    s.GameStates.insert(u"Quiet"_qs, 0);
    s.CardStates.insert(u"SHINY"_qs, 256);
    for (qint32 n : {30, 31, 32})
        owner.card(n, 1000 + n, -1);
    auto draft = std::make_shared<session::model::Zone>();
    draft->AddCard(owner.table.GetCardByNumber(30));
    s.DraftDecks.insert(u"R0D1"_qs, draft);
    owner.deal(0, {1, 2, 3});
    owner.deal(2, {4});
    // What the entries did on the owner's machine when the game was loaded.
    s.LockDealer = true;
    s.panel.visible = true;
    s.panel.dealerName = u"Round Trip"_qs;
    s.panel.decksShown = 3;
    s.panel.dealItem = true;
    s.panel.drawCaption = u"Draw one; then=more"_qs;
    s.panel.drawTag = u"1"_qs; // a joiner's tag of the Draw item; the loader keeps DRAW only as an entry
    s.panel.addStateEntry(u"START"_qs, u"START:32"_qs);
    s.panel.decks[0].count = 3;
    s.panel.decks[2].count = 1;
    for (int i = 0; i < 6; ++i)
        s.dealerDeck(i)->ControlTo = static_cast<qint16>(i);
    s.dealerDeck(0)->RevealTo = -1;
    s.dealerDeck(1)->RevealTo = 1;
    // Per seat; an empty state arrives as 0.
    const QStringList states{u"32"_qs, u"64"_qs, u"32"_qs, u"0"_qs, u"0"_qs, u"0"_qs};
    for (int i = 0; i < 6; ++i) {
        s.PlayerStates[i] = states[i];
        s.PlayerValues[i] = i + 1;
    }
    s.DeckCounts[0] = 60;
    s.SetCounts[0] = 31;
    s.CheckCards = true;
    s.DealerStateValue = 64;
    s.GameState = 32;
    s.InitialCardState = 16;
    s.DBoosterPacks = u"Tavik Core;x"_qs;
    s.DraftRound = 2;
    s.StartingIndex = 0;
    s.TimerStart = 1'800'000'000;
    s.TimerInterval = 120;
    s.TimerEnabled = -1;
    s.DealerActive = true;
    const auto request = session::proto::parseFields(u"CMD=GETPLAYERINDEX;NAME=Ann"_qs);
    owner.dealer.DealerExecute(&*request, 1);
    ASSERT_EQ(owner.links.sent.size(), 1);
    const QString message = owner.links.sent.first().second;
    EXPECT_TRUE(message.startsWith(u"=DEALER;SP=0;DI=1;CHECKSUM=c0ffee;DC=GAMEDATA;GAMEINFO GAME=Round Trip;"_qs))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(u";GAMEINFO CAPTION Draw=Draw one%3B then%3Dmore;"_qs));
    EXPECT_TRUE(message.endsWith(u";TIMERENABLED=-1;DISABLEAUTOKICK=False"_qs));

    Joiner j;
    j.h.program.key = u"key"_qs;
    j.h.program.addsGameTexts = true;
    const QStringList& texts = j.h.program.gameTexts;
    j.apply(message);
    // The joiner's section equals the owner's up to the case of names; the owner's game is unstamped,
    // so both show it unofficial once the joiner has run the official test.
    s.Unofficial = true;
    s.panel.color = dealer::DealerPanelModel::kUnofficialColor;
    for (int i = 0; i < 3; ++i)
        s.DealerLoaded[i] = true;
    EXPECT_EQ(folded(j.h.dealer), folded(owner.dealer));
    EXPECT_EQ(j.h.st().info(u"DEALERRETURNDECK"_qs), u"2"_qs);
    EXPECT_EQ(j.h.st().info(u"CAPTION DRAW"_qs), u"Draw one; then=more"_qs);
    EXPECT_EQ(texts, QStringList{u"WELCOME=Hi <A1>%!"_qs});
    EXPECT_TRUE(j.loaded());
    EXPECT_EQ(j.editors, QStringList{u"1"_qs}) << "a draft runs: the drafter's editor opens";
}

TEST(GameData, ReceivedEntries)
{
    // Names arrive upper-cased; an existing state keeps its value and only non-zero states get a
    // menu entry; ALLDECKS needs its blank; the last INITIALCARDSTATE counts.
    Joiner j;
    j.h.st().GameStates.insert(u"WAIT"_qs, 5);
    j.apply(gameData(u";GAMEINFO Caption State=x;CARDVALUES Searing Bolt=3;GAMESTATES wait=9;GAMESTATES Zero=0;"
                     "GAMESTATES Go=4;GAMEINFO CONTROLDECK=ALLDECKS%3D7;GAMEINFO DRAWDECK=ALLDECKS %3DPLAYER;"
                     "GAMEINFO INITIALCARDSTATE=STATE_FLIPPED;INITIALCARDSTATE=3;DISABLEAUTOKICK=True"_qs));
    const auto& s = j.h.st();
    EXPECT_EQ(s.info(u"CAPTION STATE"_qs), u"x"_qs);
    EXPECT_EQ(s.CardValues.keys(), QStringList{u"SEARING BOLT"_qs});
    EXPECT_EQ(s.GameStates.value(u"WAIT"_qs), 5);
    EXPECT_EQ(s.GameStates.value(u"ZERO"_qs, -1), 0);
    QStringList menu;
    for (const auto& e : s.panel.stateMenu)
        menu << e.caption + u'|' + e.tag;
    EXPECT_EQ(menu, (QStringList{u"GO|GO:4"_qs, u"|"_qs}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.dealerDeck(i)->ControlTo, 0) << "ALLDECKS without its blank is ignored";
        EXPECT_EQ(s.dealerDeck(i)->DrawTo, i);
    }
    EXPECT_EQ(s.InitialCardState, 3);
    EXPECT_FALSE(s.DisableAutoKick) << "section 17 is ignored";
    EXPECT_TRUE(s.DealerActive);
    EXPECT_TRUE(j.loaded());
    EXPECT_TRUE(j.editors.isEmpty());

    // Another machine's GAMEDATA (DI not the own seat) is not applied.
    Joiner other;
    other.apply(gameData(u";GAMEINFO GAME=x"_qs, 2));
    EXPECT_FALSE(other.h.st().GameInfo.contains(u"GAME"_qs));
    EXPECT_FALSE(other.loaded());
}

TEST(GameData, MinVersionIsComparedAsAWholeVersion)
{
    struct Case {
        const char16_t* min;
        const char16_t* own;
        bool loads;
    };
    for (const Case c : {Case{u"1.9.0", u"2.0.5", true}, Case{u"1.3.530", u"1.3.527", false},
                         Case{u"1.3.527", u"1.3.527", true}}) {
        Joiner j;
        j.h.program.ownVersion = QString::fromUtf16(c.own);
        j.apply(gameData(u";GAMEINFO GAME=Duel;GAMEINFO MINVERSION=%1;GAMEINFO DEALER=True"_qs.arg(QString::fromUtf16(c.min))));
        EXPECT_EQ(j.loaded(), c.loads) << qPrintable(QString::fromUtf16(c.min));
        EXPECT_EQ(j.h.links.toServer.contains(u"=DEALER;SP=1;DC=LOADFAILED;R=Bad Version;GAMENAME="_qs), !c.loads);
        EXPECT_EQ(j.h.st().panel.visible, c.loads) << "nothing after MINVERSION is applied";
    }
}

TEST(GameData, AnEntryThatFailsStopsTheRest)
{
    Joiner j;
    j.apply(gameData(u";GAMEINFO GAME=Duel;CARDVALUES Bolt=3;CARDVALUES bolt=4;GAMEINFO DEALER=True"_qs));
    const auto& s = j.h.st();
    EXPECT_EQ(s.info(u"GAME"_qs), u"Duel"_qs);
    EXPECT_EQ(s.CardValues.value(u"BOLT"_qs), u"3"_qs);
    EXPECT_FALSE(s.panel.visible);
    EXPECT_FALSE(s.Unofficial) << "no official test";
    EXPECT_FALSE(s.DealerActive);
    EXPECT_FALSE(j.loaded());
    // A seat outside the table and a number that is none stop as well.
    for (const char16_t* field : {u";DEALERDECK 6=1", u";PLAYERVALUE 0=x", u";STARTINGINDEX=99999"}) {
        Joiner k;
        k.apply(gameData(QString::fromUtf16(field)));
        EXPECT_FALSE(k.loaded()) << qPrintable(QString::fromUtf16(field));
    }
}

TEST(GameData, ReturningDrafterGetsPicksAndPack)
{
    // Round 1 of a draft with packs of 15: the drafter at seat 1 restarted; the smallest pack on
    // the table holds 12 cards.
    Joiner j;
    QString fields = u";GAMESTATES WAIT=8;GAMEINFO WAIT=SETDLIFE(5);PLAYERSTATES 1=8;DRAFTROUND=1"_qs;
    QStringList round0, round1;
    for (qint32 n = 1; n <= 15; ++n)
        round0 << QString::number(n);
    for (qint32 n = 16; n <= 30; ++n)
        round1 << QString::number(n);
    fields += u";DRAFTDECKS R0D1="_qs + round0.join(u"%2C"_qs) + u";DRAFTDECKS R1D1="_qs + round1.join(u"%2C"_qs);
    fields += u";DEALERDECK 0=31,32,33,34,35,36,37,38,39,40,1,2;DEALERDECK 1=;DEALERDECK 2="_qs;
    j.apply(gameData(fields));
    const QStringList picks = round0 + QStringList{u"30"_qs, u"29"_qs, u"28"_qs};
    const QString pack = round1.mid(0, 12).join(u','); // cards 16 to 27
    QStringList sent = j.h.links.toServer;
    sent.removeIf([](const QString& m) { return m.contains(u"DC=TIMER"_qs); }); // the WAIT script's life
    EXPECT_EQ(sent.mid(0, 3),
              (QStringList{u"=LIBRARYSHUFFLED;I=1;CONTENTS="_qs + picks.join(u',') + u";T=-1"_qs,
                           u"=DEALER;SP=1;DC=DECKSHUFFLED;I=1;CONTENTS="_qs + pack + u";T=-1"_qs,
                           u"=DEALER;SP=1;DC=SETSTATE;STATE=WAIT"_qs}));
    EXPECT_EQ(j.h.numbers(1, session::view::ZoneKind::Library).size(), 18);
    EXPECT_EQ(j.h.st().dealerDeck(1)->GetCount(), 12);
    EXPECT_EQ(j.h.st().panel.timeLife, u"5"_qs) << "the WAIT script ran for the own seat";
    EXPECT_EQ(j.editors, QStringList{u"1"_qs});
    EXPECT_TRUE(j.loaded());

    // A drafter whose program kept running gets no picks; the editor opens again.
    Joiner r;
    r.h.table.ClientReconnected = true;
    r.apply(gameData(fields));
    EXPECT_FALSE(r.h.links.toServer.first().startsWith(u"=LIBRARYSHUFFLED"_qs));
    EXPECT_EQ(r.editors, QStringList{u"1"_qs});
    // A spectator (DI -1) opens no editor.
    Joiner v(-1);
    v.apply(gameData(fields, -1));
    EXPECT_TRUE(v.editors.isEmpty());
    EXPECT_TRUE(v.h.st().DealerActive);
}

TEST(GameData, HostAnswersJoinersAndOwnersAnswerSendDealer)
{
    // A host with an active dealer answers a granted seat request; a host without a player seat
    // answers while a game is loaded; a host with a seat and no active dealer sends nothing.
    struct Case {
        qint16 own;
        bool active;
        int gameInfo;
        bool sends;
    };
    for (const Case c : {Case{0, true, 1, true}, Case{-1, false, 2, true}, Case{-1, false, 1, false},
                         Case{0, false, 3, false}}) {
        DealerHarness h(3);
        h.host({1, 2});
        h.table.Player(1)->tcpClient = 1;
        h.table.LocalSeat = c.own;
        h.st().DealerActive = c.active;
        for (int i = 0; i < c.gameInfo; ++i)
            h.st().GameInfo.insert(u"K%1"_qs.arg(i), u"v"_qs);
        // As the dispatcher shows a granted request to the dealer.
        const auto request = session::proto::parseFields(u"CMD=GETSPECTATORINDEX;NAME=Zed"_qs);
        h.dealer.DealerExecute(&*request, 2);
        const bool sent = !h.links.sent.isEmpty() && h.links.sent.first().first == 2
            && h.links.sent.first().second.startsWith(u"=DEALER;SP=%1;DI=-1;"_qs.arg(c.own));
        EXPECT_EQ(sent, c.sends) << c.own << ' ' << c.gameInfo;
    }
    // SENDDEALER: the owner answers with DI -1 to its host; another seat does not.
    for (qint16 own : {1, 2}) {
        Joiner j(own);
        j.h.st().StartingIndex = 1;
        j.apply(u"=DEALER;SP=-1;DC=SENDDEALER"_qs);
        EXPECT_EQ(!j.h.links.toServer.isEmpty() && j.h.links.toServer.first().startsWith(
                      u"=DEALER;SP=1;DI=-1;CHECKSUM=;DC=GAMEDATA;"_qs),
                  own == 1);
    }
}

TEST(GameData, OnTheHostOnlyTheOwnersGameDataCounts)
{
    DealerHarness h(3);
    h.host({1, 2});
    h.table.Player(1)->tcpClient = 1;
    h.table.Player(2)->tcpClient = 2;
    h.table.LocalSeat = -1;
    h.st().StartingIndex = 1;
    const QString fromSam = u"=DEALER;SP=2;DI=-1;CHECKSUM=x;DC=GAMEDATA;GAMEINFO GAME=Sam's"_qs;
    h.run(fromSam, 2);
    EXPECT_FALSE(h.st().GameInfo.contains(u"GAME"_qs));
    EXPECT_TRUE(h.links.sent.isEmpty()) << "not forwarded";
    EXPECT_TRUE(h.links.dropped.isEmpty()) << "the connection stays";
    EXPECT_TRUE(h.log.join(u'\n').contains(u"GAMEDATA"_qs)) << qPrintable(h.log.join(u'\n'));
    const QString fromAnn = u"=DEALER;SP=1;DI=-1;CHECKSUM=x;DC=GAMEDATA;GAMEINFO GAME=Ann's"_qs;
    h.run(fromAnn, 1);
    EXPECT_EQ(h.st().info(u"GAME"_qs), u"Ann's"_qs);
    EXPECT_EQ(h.links.sentTo(fromAnn), QList<int>{2});
}
