// Decks in a seat: the load's message sequence on a client asking its host for card numbers, the
// empty deck and the unset selection, a refused block, the deferred reload after a join, the
// sealed hand-over, saving on a fixture database (duplicate titles, a failing card insert) and
// unloading.
#include "table/core/DeckActions.h"

#include "PlayerMenuFixture.h"

#include "foundation/tests/test_db_env.h"

#include "session/exchange/CardExchange.h"
#include "session/net/SessionTicker.h"

#include "foundation/DeckSelection.h"
#include "foundation/db/SqlUtil.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;
using namespace tavik::table::core::tests;
using session::view::ZoneKind;

namespace {

// Stands in for the dialogs by answering from queues filled beforehand. The callbacks run inside
// the asking call, so a deck action has finished, including whatever follows the answer, by the
// time it returns to the test.
class FakeDeckPrompts final : public DeckPrompts {
public:
    std::deque<std::optional<QString>> titles; // none: cancelled
    std::deque<SaveFirst> unloadAnswers;
    QStringList asked;    // the title prompts with their default
    QStringList messages; // "!" before a warning
    QStringList errors;
    void askDeckTitle(const QString& prompt, const QString& defaultTitle,
                      std::function<void(std::optional<QString>)> answer) override
    {
        asked.append(prompt + QLatin1Char('|') + defaultTitle);
        // Stays empty when nothing is queued, so a prompt the test did not plan for counts as
        // cancelled, just like a queued empty answer.
        std::optional<QString> t;
        if (!titles.empty()) {
            t = titles.front();
            // Each answer is used once. A test that asks twice has to queue two titles.
            titles.pop_front();
        }
        answer(t);
    }
    void showMessage(const QString& text, bool warning) override
    {
        messages.append((warning ? QStringLiteral("!") : QString()) + text);
    }
    void reportError(const QString& text) override { errors.append(text); }
    void askSaveBeforeUnload(const QString& text, std::function<void(SaveFirst)> answer) override
    {
        // Goes into the same list as the title prompts, so an empty list proves that neither
        // question was put.
        asked.append(text);
        // Cancel is the reply when the queue is empty, so an unexpected question cannot cause an
        // unload.
        SaveFirst a = SaveFirst::Cancel;
        if (!unloadAnswers.empty()) {
            a = unloadAnswers.front();
            unloadAnswers.pop_front();
        }
        answer(a);
    }
};

// The deck fixture (tests/data/db/deck_table.sql) in a fresh card database.
struct DeckDb {
    // Must stay ahead of the database member, whose initialiser uses this environment's context.
    testdb::DbEnv env;
    foundation::db::Database database{env.ctx};
    DeckDb()
    {
        QFile sql(TAVIK_SOURCE_DIR + QStringLiteral("/tests/data/db/deck_table.sql"));
        EXPECT_TRUE(sql.open(QIODevice::ReadOnly));
        const QString path = env.dbDir() + QStringLiteral("/Cards.mdb");
        // The file has to exist before it can be opened below, and both steps must use the same
        // password.
        testdb::MakeDatabase(path, foundation::db::kPasswordADefault, QString::fromUtf8(sql.readAll()));
        EXPECT_TRUE(database.OpenConnectionString(QStringLiteral("Data Source=%1;Jet OLEDB:Database Password=%2")
                                                      .arg(path, foundation::db::kPasswordADefault)));
    }
    // Gives -1 when the query fails or returns no row, so a broken statement cannot pass for a
    // count of zero.
    int count(const QString& sql) const
    {
        QSqlQuery q(database.connection());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
};

// Holds one table with a deck loader wired to fakes. The member order matters: h refers into pm,
// the exchange and the ticker take parts of h, and the deck actions capture nearly everything
// above them, so they come last and are destroyed first.
struct DeckFixture : ::testing::Test {
    DeckDb db;
    PlayerMenuFixture pm{2};
    session::testing::BasicTableHarness<DeckDealer>& h = pm.h;
    FakeDeckPrompts prompts;
    foundation::DeckSelection selection;
    QStringList xlog;
    session::exchange::CardExchange x{h.table, h.links, h.records, [this](const QString& l) { xlog.append(l); }};
    session::net::SessionTicker ticker{h.core(), h.links, h.clock, nullptr};
    QList<qint16> legality;
    int defaultLife = 20;
    // The host's answer to a request for card numbers (its first number; "0" refuses).
    QString hostBlock = QStringLiteral("101");
    // The first callback stands in for sending: it records the message and runs it on the table at
    // once, so later steps of an action meet the changed state. Further down, the offline callback
    // answers true only when the table is neither client nor server, and default life is read
    // through a callback so that a test can change it after construction.
    DeckActions deck{{h.core(), [this](const QString& m) {
                          pm.sent().append(m);
                          h.run(m);
                      },
                      prompts, selection, [this]() -> MenuRegister& { return pm.reg; },
                      [this](qint16 seat, const QString& caption) { pm.actions.resetSeat(seat, caption); },
                      [this] { pm.actions.clearAllowSaving(); },
                      [this](qint16 seat) { pm.z.actions.ShuffleLibrary(seat); },
                      [this](qint64 n) { return x.GetNewCardNumbers(n); },
                      [this] { return !h.links.isClient && !h.links.isServing; }, &ticker, &db.database,
                      [this](qint16 seat) { legality.append(seat); }, [this] { return defaultLife; }}};

    DeckFixture()
    {
        h.links.cardExchange = &x;
        // Bounds the wait for the host, so a request that is not answered ends the test's wait
        // after two seconds.
        x.waitLimitMs = 2000;
        // Replaces waiting on a real connection. While the exchange waits for its numbers, this
        // plays the host by running the reply on the table with the origin of a host message.
        x.pump = [this](int, int) {
            // Replies only when the latest message to the host is a request for numbers. Reading
            // last() needs a non-empty list, which holds because the request goes out before the
            // wait begins.
            if (h.links.toServer.last().startsWith(u"=GETCARDNUMBERS"))
                h.run(QStringLiteral("=GOTCARDNUMBERS;TEXT=") + hostBlock, foundation::Origin::FromHost);
            return true;
        };
        // The records of the fixture's cards are here already: creating the cards waits for nobody.
        for (qint32 id = 2000; id < 2015; ++id)
            cache(id);
        for (qint32 id = 3000; id < 3015; ++id)
            cache(id);
    }
    void cache(qint32 id)
    {
        foundation::CardInfo info;
        info.CardID = id;
        info.CardTitle = QStringLiteral("Card %1").arg(id);
        h.records.CacheCardInfo(info);
    }
    QList<qint32> ids(qint16 seat, ZoneKind kind)
    {
        QList<qint32> out;
        for (const auto& c : h.core().zone(seat, kind)->Cards())
            out.append(c->GetID());
        return out;
    }
    // Turns the table into a client and forgets what was recorded so far, so the messages to the
    // host start with the action under test.
    void client()
    {
        h.links.isClient = true;
        h.links.clearRecords();
    }
};

TEST_F(DeckFixture, SixtyAndFifteenOnAClientAskOneBlockAndSendOneDelivery)
{
    // An unknown deck ID is refused; the valid selection follows on the same object.
    ASSERT_FALSE(deck.selectDeck(99));
    ASSERT_TRUE(deck.selectDeck(1));
    EXPECT_EQ(selection.SelectedDeckName, QStringLiteral("Sixty Fifteen"));
    // Saving is allowed first, so that the load has something to switch off. This has to come
    // before client(), which clears the records, or its message would join the expected ones.
    pm.actions.toggleAllowSaving();
    ASSERT_TRUE(pm.actions.allowSavingChecked());
    client();
    // The menu register points at seat 1 while seat 0 loads, which makes its return to the local
    // seat visible afterwards.
    pm.reg.tag = QStringLiteral("1");
    deck.PlayerLoadDeck(0);

    QStringList library;
    // Fifteen cards in four copies make the library's 60, with the copies side by side, and
    // fifteen single cards make the sideboard: 75 numbers in one request.
    for (int id = 2000; id < 2015; ++id)
        for (int copy = 0; copy < 4; ++copy)
            library.append(QString::number(id));
    QStringList sideboard;
    for (int id = 3000; id < 3015; ++id)
        sideboard.append(QString::number(id));
    // The order is part of the check. The seat is cleared and named before the reset, and the
    // numbers are asked for after it. The delivery carries only the first number of the block,
    // 101, and the receiver counts on from there through the library and then the sideboard.
    const QStringList expected = {
        QStringLiteral("=H;T=*Player 1 loads a deck"),
        QStringLiteral("=PLAYCLEAR;I=0"),
        QStringLiteral("=SETDECKNAME;I=0;NAME=Sixty Fifteen"),
        QStringLiteral("=ALLOWSAVING;I=0;C=0"),
        // The player menu's reset, its question skipped.
        QStringLiteral("=H;T=*Player 1 resets"),
        QStringLiteral("=SETHANDVISIBLE;I=0;C=0"),
        QStringLiteral("=SETLIFE;I=0;VALUE=20"),
        QStringLiteral("=PLAYRESET;I=0"),
        QStringLiteral("=GETCARDNUMBERS;N=75"),
        QStringLiteral("=A;P=0;I=101;L=") + library.join(u',') + QStringLiteral(";S=") + sideboard.join(u','),
    };
    const QStringList& wire = h.links.toServer;
    // One message more than listed, since the shuffle's contents are random and are checked
    // separately. The fatal form protects the reads below.
    ASSERT_EQ(wire.size(), expected.size() + 1) << wire.join(u'\n').toStdString();
    EXPECT_EQ(wire.mid(0, expected.size()), expected);
    // The shuffle message has to carry the order the local library now has, or the other tables
    // would end up with a different one.
    const QString contents = h.core().zone(0, ZoneKind::Library)->GetContents();
    EXPECT_EQ(wire.last(), QStringLiteral("=LIBRARYSHUFFLED;I=0;CONTENTS=") + contents + QStringLiteral(";T=4"));

    // The numbers first .. first + 74: the library the first sixty, the sideboard the rest.
    QList<qint32> numbers;
    for (const auto& c : h.core().zone(0, ZoneKind::Library)->Cards())
        numbers.append(c->GetCardNumber());
    // The library is shuffled by now, so the numbers are sorted before the ends of the range are
    // compared.
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), 60);
    EXPECT_EQ(numbers.first(), 101);
    EXPECT_EQ(numbers.last(), 160);
    // The sideboard took 161 to 175, and its contents list starts with the highest number.
    EXPECT_EQ(h.core().zone(0, ZoneKind::Sideboard)->GetContents().split(u',').first(), QStringLiteral("175"));
    EXPECT_EQ(h.table.LastCardNumber, 175);
    // The register is the local seat's again; a load while connected leaves no reload pending.
    EXPECT_EQ(pm.reg.tag, QStringLiteral("0"));
    EXPECT_TRUE(pm.reg.caption.isEmpty());
    EXPECT_FALSE(ticker.offlineDeckLoaded);
    EXPECT_FALSE(pm.actions.allowSavingChecked());
    EXPECT_FALSE(h.table.Player(0)->AllowSaving);
}

// Two ways of having nothing to deal are compared: a stored deck without cards still clears the
// seat and names it, while an unset selection stops before the first message.
TEST_F(DeckFixture, EmptyDeckNamesTheClearedSeatAndIdZeroSendsNothing)
{
    struct Case {
        qint64 deckId;
        QStringList sent;
    };
    const Case cases[] = {
        {4,
         {QStringLiteral("=H;T=*Player 1 loads a deck"), QStringLiteral("=PLAYCLEAR;I=0"),
          QStringLiteral("=SETDECKNAME;I=0;NAME=Empty"), QStringLiteral("=ALLOWSAVING;I=0;C=0")}},
        {0, {}},
    };
    for (const Case& c : cases) {
        pm.sent().clear();
        h.core().zone(0, ZoneKind::Library)->Clear();
        // Three cards lie in the library beforehand, so the count afterwards tells a cleared seat
        // (0) from an untouched one (3).
        pm.z.put(0, ZoneKind::Library, 900, 3);
        if (c.deckId != 0)
            ASSERT_TRUE(deck.selectDeck(c.deckId));
        else
            selection = {};
        deck.PlayerLoadDeck(0);
        EXPECT_EQ(pm.sent(), c.sent) << c.deckId;
        EXPECT_EQ(h.core().zone(0, ZoneKind::Library)->GetCount(), c.deckId != 0 ? 0 : 3) << c.deckId;
    }
    // With numbered texts the announcement is text 9115 naming the seat.
    h.flags.set(4, true);
    // With flag 4 on, the announcement leaves the plain messages for the numbered texts, which is
    // why the clearing is now the first message.
    pm.sent().clear();
    ASSERT_TRUE(deck.selectDeck(4));
    deck.PlayerLoadDeck(0);
    EXPECT_EQ(pm.sent().value(0), QStringLiteral("=PLAYCLEAR;I=0"));
    ASSERT_FALSE(h.sentTexts.isEmpty());
    EXPECT_EQ(h.sentTexts.last().id, 9115);
    EXPECT_EQ(h.sentTexts.last().args, QStringList{QStringLiteral("Player 1")});
}

TEST_F(DeckFixture, RefusedBlockEndsTheLoadBeforeTheDelivery)
{
    // This deck has three cards, as the request for N=3 below shows.
    ASSERT_TRUE(deck.selectDeck(3));
    client();
    // A first number of 0 means that the host grants no block.
    hostBlock = QStringLiteral("0");
    deck.PlayerLoadDeck(0);
    EXPECT_EQ(h.links.toServer.last(), QStringLiteral("=GETCARDNUMBERS;N=3"));
    // Without numbers no cards may reach the seat, so the delivery must be missing from the whole
    // record and not just from its end.
    for (const QString& m : h.links.toServer)
        EXPECT_FALSE(m.startsWith(u"=A;")) << m.toStdString();
    ASSERT_FALSE(h.view.lines.isEmpty());
    EXPECT_TRUE(h.view.lines.last().text.contains(u"no block of 3 card numbers")) << h.view.lines.last().text.toStdString();
    // The register's caption is cleared on this path too, although the load stopped halfway.
    EXPECT_TRUE(pm.reg.caption.isEmpty());
}

TEST_F(DeckFixture, DeferredReloadAfterAJoinButNotAfterTakingBackASeat)
{
    // Both rounds use the same fixture. The first one ends as a client with its selection cleared,
    // so each round chooses the deck again and resets the flags.
    for (const bool reconnected : {false, true}) {
        ASSERT_TRUE(deck.selectDeck(2));
        h.links.isClient = false;
        h.table.ClientReconnected = false;
        // Connects the ticker's deferred load to the deck actions, as nothing in the fixture does
        // so.
        ticker.hooks.deferredDeckLoad = [this] { deck.deferredDeckLoad(); };
        // Loaded offline, so the ticker notes a deck that will have to be loaded again after
        // joining a host.
        deck.PlayerLoadDeck(0);
        ASSERT_TRUE(ticker.offlineDeckLoaded);

        // Joined: the seat came from the host (taken back or new).
        client();
        pm.sent().clear();
        // Announces the finished join to the ticker, which acts on it in its ticks and not at
        // once.
        ticker.connectSucceeded = true;
        h.table.ClientReconnected = reconnected;
        // Leaves the ticker ample turns to start the reload. An exact count of one also proves
        // that it does not start again on later ticks.
        for (int i = 0; i < 40; ++i)
            ticker.tick();
        const qsizetype loads = pm.sent().count(QStringLiteral("=PLAYCLEAR;I=0"));
        EXPECT_EQ(loads, reconnected ? 0 : 1) << reconnected;
        EXPECT_EQ(h.links.toServer.contains(QStringLiteral("=GETCARDNUMBERS;N=2")), !reconnected);
        // A reload uses up the selection, leaving ID 0; when the seat was taken back, the chosen
        // deck stays selected.
        EXPECT_EQ(selection.SelectedDeckID, reconnected ? 2 : 0);
    }
}

TEST_F(DeckFixture, SealedDeckCountsEveryRowAndRunsNoReset)
{
    // Differs from 20 so that the second life message can be told from the first.
    defaultLife = 25;
    // The last argument counts rows, not cards: three library rows and two sideboard rows make 5,
    // although two of them are empty.
    ASSERT_TRUE(deck.PlayerLoadSealedDeck(0, {QStringLiteral("2001"), QString(), QStringLiteral("2000")},
                                          {QStringLiteral("3000"), QString()}, 5));
    // Life is set to 20 first and then to the default of 25. There is no PLAYRESET, unlike in a
    // normal load, and the empty rows are left out of the delivery.
    const QStringList expected = {QStringLiteral("=H;T=*Player 1 loads a sealed deck"),
                                  QStringLiteral("=PLAYCLEAR;I=0"),
                                  QStringLiteral("=SETLIFE;I=0;VALUE=20"),
                                  QStringLiteral("=SETLIFE;I=0;VALUE=25"),
                                  QStringLiteral("=SETDECKNAME;I=0;NAME=Sealed"),
                                  QStringLiteral("=A;P=0;I=1;L=2001,2000;S=3000")};
    ASSERT_EQ(pm.sent().size(), expected.size() + 1) << pm.sent().join(u'\n').toStdString();
    EXPECT_EQ(pm.sent().mid(0, expected.size()), expected);
    EXPECT_TRUE(pm.sent().last().startsWith(u"=LIBRARYSHUFFLED;I=0;"));
    EXPECT_EQ(h.table.LastCardNumber, 5); // five rows, empty ones included

    // Another seat keeps 20; no rows: the seat is cleared and named, nothing more.
    pm.sent().clear();
    // Without rows the call returns false after naming the deck: no delivery and no shuffle
    // follow, and the default of 25 is not applied to this seat.
    EXPECT_FALSE(deck.PlayerLoadSealedDeck(1, {}, {}, 0));
    EXPECT_EQ(pm.sent(), (QStringList{QStringLiteral("=H;T=*Player 2 loads a sealed deck"),
                                      QStringLiteral("=PLAYCLEAR;I=1"), QStringLiteral("=SETLIFE;I=1;VALUE=20"),
                                      QStringLiteral("=SETDECKNAME;I=1;NAME=Sealed")}));
}

// Saving --------------------------------------------------------------------------------------------

struct SaveFixture : DeckFixture {
    // Of the seven cards set up here, five belong in a saved deck of seat 0. The token and the
    // other seat's card are there to be left out.
    SaveFixture()
    {
        // Seat 0: library 2000, 2001 (top first), hand 2002, sideboard 3000, in play 2003 and a
        // token; seat 1 has a card in play too.
        h.table.Player(0)->Deckname = QStringLiteral("Green");
        put(0, ZoneKind::Library, 1, 2000);
        put(0, ZoneKind::Library, 2, 2001);
        put(0, ZoneKind::Hand, 3, 2002);
        put(0, ZoneKind::Sideboard, 4, 3000);
        h.card(5, 2003, 0)->InPlay = true;
        auto token = h.card(6, 2004, 0);
        token->InPlay = true;
        token->IsToken = true;
        h.card(7, 2001, 1)->InPlay = true;
        pm.reg.tag = QStringLiteral("0");
    }
    void put(qint16 seat, ZoneKind kind, qint32 number, qint32 id)
    {
        // The hand has its own way in through HandPush; the other zones take the card directly.
        auto c = h.card(number, id, seat);
        if (kind == ZoneKind::Hand)
            h.core().HandPush(seat, c, true, 0);
        else
            h.core().zone(seat, kind)->AddCard(c);
    }
    // Lists a saved deck as "card/sideboard flag" in the order the rows were inserted, so a test
    // can check the order of saving. A failed query gives an empty list.
    QStringList rows(const QString& title) const
    {
        QSqlQuery q(db.database.connection());
        q.prepare(QStringLiteral("SELECT c.CardID, c.Sideboard FROM trelDecks_Cards c JOIN tblDecks d ON "
                                 "d.DeckID = c.DeckID WHERE d.DeckTitle = ? ORDER BY c.rowid"));
        // Bound as a parameter because some tests use titles with quotes in them.
        q.addBindValue(title);
        QStringList out;
        if (q.exec())
            while (q.next())
                out.append(q.value(0).toString() + u'/' + q.value(1).toString());
        return out;
    }
    int decks() const { return db.count(QStringLiteral("SELECT COUNT(*) FROM tblDecks")); }
};

TEST_F(SaveFixture, SavesTheSeatsZonesThenItsCardsInPlay)
{
    prompts.titles.push_back(QStringLiteral("Kept"));
    deck.saveDeck();
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("10019|Green")});
    // Library, hand and sideboard come first and the card in play last. Only the sideboard card
    // has the flag 1, and neither the token 2004 nor seat 1's second copy of 2001 appears.
    EXPECT_EQ(rows(QStringLiteral("Kept")), (QStringList{QStringLiteral("2000/0"), QStringLiteral("2001/0"),
                                                         QStringLiteral("2002/0"), QStringLiteral("3000/1"),
                                                         QStringLiteral("2003/0")}));
    EXPECT_EQ(db.count(QStringLiteral("SELECT DeckTypeID FROM tblDecks WHERE DeckTitle = 'Kept'")), 1);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("8051 'Kept'")});
    EXPECT_EQ(pm.sent(), QStringList{QStringLiteral("=H;T=*Player 1 saving Player 1's deck")});
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(SaveFixture, TitlesAreComparedWithoutCaseAndOnlyAsText)
{
    struct Case {
        QString title;
        bool saved;
    };
    // The rows build on one another. The first differs from a fixture deck only in case. The
    // second holds quotes and an OR but matches no title as plain text, so it is saved; the third
    // then collides with it in another case.
    const Case cases[] = {
        {QStringLiteral("sixty FIFTEEN"), false},
        {QStringLiteral("x') OR ('1'='1"), true},
        {QStringLiteral("X') or ('1'='1"), false},
        {QString(), false}, // an empty answer stops
    };
    for (const Case& c : cases) {
        const int before = decks();
        prompts.messages.clear();
        pm.sent().clear();
        prompts.titles.push_back(c.title);
        deck.saveDeck();
        EXPECT_EQ(decks(), before + (c.saved ? 1 : 0)) << c.title.toStdString();
        // An empty title stops without a message, so the refusal text is expected only for a title
        // that was already taken.
        if (!c.saved && !c.title.isEmpty()) {
            EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("!8050 ") + foundation::db::SqlQuote(c.title)});
            EXPECT_TRUE(pm.sent().isEmpty());
        }
    }
    // Reading the deck back under its full title shows that the quotes were stored unchanged,
    // along with all five cards.
    EXPECT_EQ(rows(QStringLiteral("x') OR ('1'='1")).size(), 5);
}

TEST_F(SaveFixture, FailingThirdCardLeavesNoDeckAndReports8014)
{
    // The trigger counts the deck's rows before each insert. The first two cards see 0 and 1 and
    // pass; the third sees 2 and is refused, so the failure comes in the middle of saving.
    ASSERT_TRUE(foundation::db::SqlExec(db.database.connection(),
                                        QStringLiteral("CREATE TRIGGER ThirdCardFails BEFORE INSERT ON trelDecks_Cards "
                                                       "WHEN (SELECT COUNT(*) FROM trelDecks_Cards WHERE DeckID = "
                                                       "NEW.DeckID) >= 2 BEGIN SELECT RAISE(ABORT, 'refused'); END"))
                    .ok());
    const int before = decks();
    const int cards = db.count(QStringLiteral("SELECT COUNT(*) FROM trelDecks_Cards"));
    // Starts as true, so the check below fails if the callback is not called at all.
    bool saved = true;
    prompts.titles.push_back(QStringLiteral("Broken"));
    deck.saveSeat(0, [&saved](bool s) { saved = s; });
    EXPECT_FALSE(saved);
    // Both counts are back at their old values: the deck's own row and the two cards already
    // inserted are undone together.
    EXPECT_EQ(decks(), before);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM trelDecks_Cards")), cards);
    ASSERT_FALSE(prompts.errors.isEmpty());
    EXPECT_EQ(prompts.errors.last(), QStringLiteral("8014"));
    // The success message must not appear beside the error.
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(SaveFixture, UnloadGoesOnOnlyAfterNoOrASaveThatHappened)
{
    using A = DeckPrompts::SaveFirst;
    // The unload itself goes out before its announcement, and the comparison below checks that
    // order.
    const QStringList unloaded = {QStringLiteral("=UNLOADDECK;I=0"), QStringLiteral("=H;T=Player 1 Unloaded a deck")};
    struct Case {
        A answer;
        std::optional<QString> title;
        QStringList sent;
    };
    // The rows share one seat, so their order matters: those that must leave the cards in place
    // come first, and the successful save has to run before a row that unloads, since it expects
    // five cards.
    const Case cases[] = {
        {A::Cancel, std::nullopt, {}},
        {A::Yes, QStringLiteral("SIXTY fifteen"), {}}, // refused: the cards stay
        {A::Yes, std::nullopt, {}},                    // the title box cancelled
        {A::Yes, QStringLiteral("Before unloading"),
         QStringList{QStringLiteral("=H;T=*Player 1 saving Player 1's deck")} + unloaded},
        {A::No, std::nullopt, unloaded},
    };
    // With flag 11 off no question is asked; the cases below need it on to reach the prompt.
    h.flags.set(11, false);
    deck.unloadDeck();
    EXPECT_TRUE(prompts.asked.isEmpty());
    h.flags.set(11, true);
    for (const Case& c : cases) {
        pm.sent().clear();
        prompts.unloadAnswers.push_back(c.answer);
        prompts.titles.push_back(c.title);
        deck.unloadDeck();
        // A title is queued in every round, but Cancel and No do not ask for one. Removing the
        // leftover keeps it from answering the next round's prompt.
        prompts.titles.clear();
        EXPECT_EQ(pm.sent(), c.sent) << int(c.answer) << c.title.value_or(QString()).toStdString();
    }
    // Proves that the save took the cards before the unload that followed it.
    EXPECT_EQ(rows(QStringLiteral("Before unloading")).size(), 5);
}

TEST_F(SaveFixture, LegalityEntryChecksTheMenusSeat)
{
    pm.reg.tag = QStringLiteral("1");
    deck.checkLegality();
    // A tag that is not a number is read as seat 0, so the check still runs, as the second entry
    // in the list shows.
    pm.reg.tag = QStringLiteral("none");
    deck.checkLegality();
    EXPECT_EQ(legality, (QList<qint16>{1, 0}));
}

} // namespace
