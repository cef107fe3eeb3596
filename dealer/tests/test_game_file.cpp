// Game-definition files: the entries, sections and special keys the loader reads, the failures
// that end a load, the checksum and the official test.

#include "dealer/game/GameFile.h"
#include "dealer/state/DealerState.h"

#include "foundation/crypto/Md5.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

// The outcome of a read: 0 when it loaded, else the error's code; and the error's text.
int outcome(const foundation::Expected<void>& r)
{
    return r ? 0 : r.error().code;
}
QString description(const foundation::Expected<void>& r)
{
    return r ? QString() : r.error().text;
}

// A reset dealer state of three decks, seats 0 and 2 taken by Ann and Cid.
struct Load final : dealer::GameLoadHost {
    // Declared before target because members are initialised in this order and target is built
    // from it. The tests read results back from this state, so the target works on it directly and
    // a Load must stay where it was constructed.
    dealer::DealerState state;
    QHash<QString, QString> texts{{QStringLiteral("HELLO"), QStringLiteral("language text")}};
    dealer::GameLoadTarget target{state, *this, QStringLiteral("2.0.5"), 17280, 12960};
    foundation::Expected<void> result;

    explicit Load(const QString& text)
    {
        state.recreateSeatArrays(3);
        result = dealer::readGameFile(text, target);
    }
    QString info(const char* key) const { return state.info(QString::fromLatin1(key)); }

    // Seats count from zero here while the file counts decks from one, so 1=<P> asks for seat 0
    // and gets Ann. A free seat gives nullopt.
    std::optional<QString> playerName(int seat) const override
    {
        if (seat == 0)
            return QStringLiteral("Ann");
        if (seat == 2)
            return QStringLiteral("Cid");
        return std::nullopt;
    }
    bool addGameText(const QString& key, const QString& text) override
    {
        if (texts.contains(key))
            return false;
        texts.insert(key, text);
        return true;
    }
    void removeGameText(const QString& key) override { texts.remove(key); }
    void countCardSets() override {}
};

TEST(GameFile, EntriesKeysAndSections)
{
    // Each line tries one reading rule. Tabs vanish and a semicolon starts a comment, so the third
    // line yields GAME with Chess. The first colon splits, so START keeps 12:30. Keys become upper
    // case, values lose outer blanks but keep their case, and a bare newline ends a line too. The
    // second section word, in lower case, switches back to game entries, so AFTER gets no MESSAGE
    // prefix.
    Load l(QStringLiteral("; a comment line\r\n"
                          "GAME : Chess\r\n"
                          "\tGA\tME:Chess ;note\r\n"
                          "GAME:Draughts\r\n"
                          "A;B:C\r\n"
                          ":X\r\n"
                          "START:12:30\r\n"
                          "lower:  Kept Case  \n"
                          "MESSAGESECTION:\r\n"
                          "Welcome: Hello <A1>\r\n"
                          "HELLO: from the game\r\n"
                          "GAMESTAMP: abc\r\n"
                          "messagesection:\r\n"
                          "AFTER: game again\r\n"));
    ASSERT_EQ(outcome(l.result), 0);
    EXPECT_EQ(l.info("GAME "), u"Chess");
    EXPECT_EQ(l.info("GAME"), u"Chess");
    // Of two GAME entries the first stays in GameInfo, but the panel takes its name from the last.
    EXPECT_EQ(l.state.panel.dealerName, u"Draughts");
    EXPECT_FALSE(l.state.GameInfo.contains(QStringLiteral("A;B")));
    EXPECT_EQ(l.info("START"), u"12:30");
    EXPECT_EQ(l.info("LOWER"), u"Kept Case");
    EXPECT_EQ(l.info("MESSAGE WELCOME"), u"Hello <A1>");
    EXPECT_EQ(l.texts.value(QStringLiteral("WELCOME")), u"Hello <A1>");
    // A game text never replaces a language text; the stamp stays a game entry.
    EXPECT_EQ(l.texts.value(QStringLiteral("HELLO")), u"language text");
    EXPECT_EQ(l.info("GAMESTAMP"), u"abc");
    EXPECT_FALSE(l.state.GameInfo.contains(QStringLiteral("MESSAGE GAMESTAMP")));
    EXPECT_FALSE(l.texts.contains(QStringLiteral("GAMESTAMP")));
    EXPECT_EQ(l.info("AFTER"), u"game again");
}

TEST(GameFile, StatesCardsAndPlayLogic)
{
    Load l(QStringLiteral("GAME:Sample\r\n"
                          "STATE: Attack,32,SETLIFE(5)\r\n"
                          "STATE: Later,0,X()\r\n"
                          "STATE: Game,64,Y(1, 2)\r\n"
                          "STARTINGSTATE: attack\r\n"
                          "CARD: Forest=0\r\n"
                          "CARD: %Elf%=2\r\n"
                          "CARD: %Elf%=5\r\n"
                          "CARD: Big=COUNT()\r\n"
                          "DEALERPLAYLOGIC: A()\r\n"
                          "DEALERPLAYLOGIC: a()\r\n"
                          "DEALERPLAYLOGIC: B()\r\n"));
    ASSERT_EQ(outcome(l.result), 0);
    EXPECT_EQ(l.state.GameStates.value(QStringLiteral("ATTACK")), 32);
    // A state numbered 0 gets no number entry and no menu item, yet its script is kept under its
    // name.
    EXPECT_FALSE(l.state.GameStates.contains(QStringLiteral("LATER")));
    EXPECT_EQ(l.info("ATTACK"), u"SETLIFE(5)");
    EXPECT_EQ(l.info("LATER"), u"X()");
    // The state's script replaces the Sample that the GAME entry had stored, whereas a second GAME
    // entry would have left it. Only the first two commas split a STATE, so Y(1, 2) stays whole.
    EXPECT_EQ(l.info("GAME"), u"Y(1, 2)");
    EXPECT_FALSE(l.state.GameInfo.contains(QStringLiteral("STATE")));
    EXPECT_EQ(l.state.panel.stateMenu,
              (QList<dealer::StateMenuEntry>{{u"Attack"_qs, u"ATTACK:32"_qs}, {u"Game"_qs, u"GAME:64"_qs}, {}}));
    EXPECT_EQ(l.info("STARTINGSTATE"), u"ATTACK");
    EXPECT_EQ(l.state.CardValues.keys(), (QStringList{u"%Elf%"_qs, u"Big"_qs}));
    EXPECT_EQ(l.state.CardValues.value(QStringLiteral("%Elf%")), u"2");
    // Six is the length of Forest: a card with value 0 is not stored but still counts towards the
    // longest name. %Elf% has only five characters.
    EXPECT_EQ(l.info("MAXLEN"), u"6");
    EXPECT_EQ(l.info("DEALERPLAYLOGIC"), u"A() AND B()");

    dealer::finishGameLoad(l.target, QString(), QString());
    // Finishing turns STARTINGSTATE into its number, ATTACK into 32, and gives it to all three
    // seats, including seat 1, which has no player.
    EXPECT_EQ(l.state.PlayerStates, (QList<QString>{u"32"_qs, u"32"_qs, u"32"_qs}));
    EXPECT_EQ(l.info("DEALTARGET"), u"HAND");
    EXPECT_EQ(l.info("DEALERRETURNDECK"), u"0");
    EXPECT_FALSE(l.state.panel.dealItem);
    EXPECT_TRUE(l.state.Unofficial);
    EXPECT_EQ(l.state.panel.color, 192);
}

TEST(GameFile, DeckNamesSeatsAndFlags)
{
    Load l(QStringLiteral("DECK: 1=<P>,2=Stock,3=<p>\r\n"
                          "CONTROLDECK: 1=PLAYER, 2=-1\r\n"
                          "REVEALDECK: ALLDECKS =PLAYER\r\n"
                          "DRAWDECK: ALLDECKS=PLAYER, 9=1\r\n"
                          "CAPTION: Draw=Take one\r\n"
                          "DEALERRETURNDECK: 2\r\n"
                          "INITIALCARDSTATE: STATE_FACEDOWN\r\n"
                          "LOCKDEALER: true\r\n"
                          "HIDESTATEMENU: 1\r\n"
                          "DISABLEAUTOKICK: False\r\n"
                          "DEALERDECKS: PLAYERS\r\n"
                          "DEAL: 1:7/0\r\n"));
    ASSERT_EQ(outcome(l.result), 0) << description(l.result).toStdString();
    const auto deck = [&l](int i) { return l.state.dealerDeck(i); };
    EXPECT_EQ(deck(0)->GetName(), u"Ann");
    EXPECT_EQ(deck(1)->GetName(), u"Stock");
    EXPECT_EQ(deck(2)->GetName(), u"Cid");
    // PLAYER stands for the deck's own seat, counted from zero: the first deck gives 0, and
    // through ALLDECKS the third gives 2.
    EXPECT_EQ(deck(0)->ControlTo, 0);
    EXPECT_EQ(deck(1)->ControlTo, -1);
    EXPECT_EQ(deck(2)->RevealTo, 2);
    // PLAYER alone would give this deck its own index, 1. The expected 0 matches the later part
    // 9=1 with its value counted from zero, and the load succeeds although there is no ninth deck.
    EXPECT_EQ(deck(1)->DrawTo, 0);
    EXPECT_EQ(l.state.panel.drawCaption, u"Take one");
    EXPECT_EQ(l.info("CAPTION Draw"), u"Take one");
    EXPECT_FALSE(l.state.GameInfo.contains(QStringLiteral("CAPTION")));
    EXPECT_EQ(l.info("DEALERRETURNDECK"), u"1");
    EXPECT_EQ(l.state.InitialCardState, 16);
    EXPECT_TRUE(l.state.LockDealer && l.state.HideStateMenu && !l.state.DisableAutoKick);
    EXPECT_EQ(l.state.panel.decksShown, 3);
    EXPECT_EQ(l.state.panel.left, 17280 - dealer::DealerPanelModel::kWidth);
    dealer::finishGameLoad(l.target, QString(), QString());
    EXPECT_TRUE(l.state.panel.dealItem);
}

// A minimum version is compared as a whole version; entries before a failed check stay.
TEST(GameFile, MinimumVersionAsAWholeVersion)
{
    // The target's own version is 2.0.5. A minimum of 1.9.0 passes because 1 is below 2, although
    // 9 exceeds 0 in the second place; 2.0.6 fails on its last part alone.
    for (const auto& [version, passes] : QList<QPair<QString, bool>>{
             {u"1.5.0"_qs, true}, {u"1.9.0"_qs, true}, {u"2.0.5"_qs, true}, {u"2.0.6"_qs, false}, {u"3.0.0"_qs, false}}) {
        Load l(QStringLiteral("GAME:Before\r\nMINVERSION: ") + version + QStringLiteral("\r\nLATE:1\r\n"));
        EXPECT_EQ(outcome(l.result), passes ? 0 : dealer::kGameBadVersion) << version.toStdString();
        EXPECT_EQ(l.info("GAME"), u"Before");
        EXPECT_EQ(l.state.GameInfo.contains(QStringLiteral("LATE")), passes);
    }
}

TEST(GameFile, FailuresEndTheLoadWithADescription)
{
    // Deck 4 is one past the three that exist. The incomplete version 1.2 counts as a malformed
    // entry, so it gives kGameFileError and not kGameBadVersion. The missing AFTER shows that
    // reading stops at the failing line.
    for (const char* line : {"LOCKDEALER: maybe", "DECK: 1", "DECK: X=Stock", "DECK: 4=Stock", "CONTROLDECK: 1=someone",
                             "REVEALDECK: ALLDECKS =x", "CAPTION: Draw", "CARD: Forest", "STATE: Alone",
                             "DEALERRETURNDECK: last", "MINVERSION: 1.2"}) {
        Load l(QString::fromLatin1(line) + QStringLiteral("\r\nAFTER:1\r\n"));
        EXPECT_EQ(outcome(l.result), dealer::kGameFileError) << line;
        EXPECT_FALSE(description(l.result).isEmpty()) << line;
        EXPECT_FALSE(l.state.GameInfo.contains(QStringLiteral("AFTER"))) << line;
    }
    // A second caption for the same name is an error, whereas a repeated GAME or CARD entry still
    // loads.
    Load twice(QStringLiteral("CAPTION: Draw=A\r\nCAPTION: Draw=B\r\n"));
    EXPECT_EQ(outcome(twice.result), dealer::kGameFileError);
}

TEST(GameFile, ChecksumCoversTheTextUpToTheWord)
{
    const QString empty = foundation::Digest(QString());
    // Without the section word nothing is covered, so two different texts share the digest of an
    // empty string.
    EXPECT_EQ(dealer::gameChecksum(QStringLiteral("GAME:A\r\n")), empty);
    EXPECT_EQ(dealer::gameChecksum(QStringLiteral("GAME:B\r\n")), empty);
    const QString a = QStringLiteral("GAME:A ;MessageSection later\r\nX:1\r\n");
    // The word counts even inside a comment and whatever its letter case. It starts at index 8
    // here and its first letter is included, which makes nine characters.
    EXPECT_EQ(dealer::gameChecksum(a), foundation::Digest(QStringLiteral("GAME:A ;M")));
    EXPECT_EQ(dealer::gameChecksum(a + QStringLiteral("GAMESTAMP: 123\r\n")), dealer::gameChecksum(a));

    const QString key = QStringLiteral("0123456789ab");
    const QString chk = dealer::gameChecksum(a);
    EXPECT_TRUE(dealer::isOfficial(foundation::Digest(chk + key).toUpper(), chk, key));
    EXPECT_FALSE(dealer::isOfficial(foundation::Digest(chk + QStringLiteral("other")), chk, key));
    EXPECT_FALSE(dealer::isOfficial(QString(), chk, key));
}

TEST(GameFile, PlainGameNames)
{
    for (const char* name : {"Sample Duel", "a.b", "Zed_1"})
        EXPECT_TRUE(dealer::isPlainGameName(QString::fromLatin1(name))) << name;
    // Blanks, underscores and inner dots are accepted above. Refused are the empty name, the two
    // dot names for folders, and names with a separator, a colon or a control character, since
    // these do not simply name a file in a folder.
    for (const char* name : {"", ".", "..", "../evil", "a/b", "a\\b", "c:x", "tab\there"})
        EXPECT_FALSE(dealer::isPlainGameName(QString::fromLatin1(name))) << name;
}

} // namespace
