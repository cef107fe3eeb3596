// The table log box, the chat input, the predefined sentences and the display options of the
// table window over a real session.

#include "table/ChatBox.h"
#include "table/ChatLine.h"
#include "table/GameMenu.h"
#include "table/cards/CardWidgets.h"
#include "table/cards/PlayCards.h"
#include "table/tests/WindowMachine.h"

#include "foundation/cards/CardInfo.h"
#include "foundation/text/Escape.h"
#include "session/model/Card.h"
#include "lookfeel/theme/SoundSet.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;

namespace {

// The session's services, recording the messages the window dispatches as local actions.
struct RecordingServices final : foundation::TableServices {
    // Keeps only a reference, so the wrapped services must outlive this object. Every call is
    // passed on, which lets the session react as usual while the test watches.
    explicit RecordingServices(foundation::TableServices& next) : next(next) {}
    foundation::TableServices& next;
    QStringList sent;

    void execute(const QString& message, std::optional<int> origin) override
    {
        // A message without an origin was started at this window; one with an origin came from a
        // seat and is passed on unrecorded. Recording comes before forwarding, so the list keeps
        // the order of dispatch even if handling a message leads to another.
        if (!origin)
            sent.append(message);
        next.execute(message, origin);
    }
    void serverSend(int connection, const QString& message) override { next.serverSend(connection, message); }
    void clientSend(const QString& message) override { next.clientSend(message); }
    void addText(const QString& text, bool playSound, std::optional<int> sender) override { next.addText(text, playSound, sender); }
    SeatInfo playerSeat(int seat) const override { return next.playerSeat(seat); }
    int localSeat() const override { return next.localSeat(); }
    int maxPlayerIndex() const override { return next.maxPlayerIndex(); }
    bool isHosting() const override { return next.isHosting(); }
    bool isConnectedClient() const override { return next.isConnectedClient(); }
    bool isLiveConnection(int index) const override { return next.isLiveConnection(index); }
    QStringList seatVersions() const override { return next.seatVersions(); }
    bool adminConnectPending() const override { return next.adminConnectPending(); }
    QString localName() const override { return next.localName(); }
};

struct ChatWindow : ::testing::Test {
    static void SetUpTestSuite() { tests::ensureApp(); }

    // The binding is done in the constructor's body because the window belongs to m, which is
    // built before the recording services exist. The hooks are in place before startup finishes,
    // so nothing reported during startup is missed.
    ChatWindow()
    {
        // The semicolon and the equals sign are chosen because both have a meaning in a message,
        // so the sentence test can see whether they survive being sent.
        m.program.regKeys.set(QStringLiteral("Sentence1"), QStringLiteral("gg; well=played"));
        m.window.bindSession({m.table, m.stack.core,
                              [this](const QString& msg, std::optional<int> o) { return m.stack.execute(msg, o); },
                              services, &m.control, &m.net.seatSpace(), &m.net.own});
        m.side.admin = [this](const QString& line) { admin.append(line); };
        m.side.received = [this](const QString& text, bool sound, std::optional<int> origin) {
            // Joins text, sound flag and origin into one string, for example "9021:1:Ann|1|2". A
            // missing origin is written as -99 to keep it apart from a real seat.
            received.append(text + QLatin1Char('|') + QString::number(sound) + QLatin1Char('|') + QString::number(origin.value_or(-99)));
        };
        m.side.sound = [this](lookfeel::SoundKind kind) { sounds.append(int(kind)); };
        m.window.showAndFinishStartup();
    }

    ChatBox* box() const { return m.window.findChild<ChatBox*>(QStringLiteral("richChat")); }
    QAction* entry(const char* name) const { return m.window.findChild<QAction*>(QString::fromLatin1(name)); }
    // The last line of the box: "text=#colour" per fragment.
    QStringList lastLine() const
    {
        QStringList out;
        for (const QJsonValue f : box()->lastLines(1).at(0).toArray())
            out.append(f[QStringLiteral("text")].toString() + QLatin1Char('=') + f[QStringLiteral("colour")].toString());
        return out;
    }

    // Must stay ahead of the recording services, which are initialised with a reference to its
    // table services.
    tests::WindowMachine m{QStringLiteral("Alice")};
    RecordingServices services{m.tableServices};
    QStringList admin;
    QStringList received;
    QList<int> sounds;
};

} // namespace

TEST_F(ChatWindow, EnterSendsTheChatLineOrTheCommandAndUpDownBrowse)
{
    ChatLine* input = m.window.leftPanel().chatInput();
    EXPECT_EQ(input->text(), QStringLiteral("<<Chat>>"));
    // The focus event is sent directly, so the test does not depend on the window system
    // activating the window. The prompt is ordinary text in the field and has to go before typing
    // starts, or it would be sent along.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(input, &focusIn);
    EXPECT_TRUE(input->text().isEmpty());

    QTest::keyClicks(input, QStringLiteral("a;b"));
    QTest::keyClick(input, Qt::Key_Return);
    // The semicolon travels as %3B because a bare one would end the T field. The @ marks the line
    // as chat and the player's name is put in front.
    EXPECT_EQ(services.sent, QStringList{QStringLiteral("=H;T=@Alice: a%3Bb")});
    EXPECT_TRUE(input->text().isEmpty());
    // Shown here too, without the marker, and logged whole.
    EXPECT_TRUE(m.window.chat().text().endsWith(QStringLiteral("Alice: a;b")));
    EXPECT_TRUE(m.program.logText().contains(QStringLiteral("@Alice: a;b")));

    QTest::keyClicks(input, QStringLiteral("/listusers"));
    QTest::keyClick(input, Qt::Key_Return);
    // A line starting with a slash goes to the admin hook alone, so the count of dispatched
    // messages stays at one.
    EXPECT_EQ(admin, QStringList{QStringLiteral("/listusers")});
    EXPECT_EQ(services.sent.size(), 1);
    EXPECT_TRUE(input->text().isEmpty());

    // An empty Enter sends nothing but is kept in the history.
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(services.sent.size(), 1);
    // The history now holds "a;b", "/listusers" and the empty line, oldest first. Three times Up
    // walks back through all of them, starting with the empty one, and Down returns one step to
    // "/listusers".
    QStringList seen;
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(input, k);
        seen.append(input->text());
    }
    EXPECT_EQ(seen, (QStringList{QString(), QStringLiteral("/listusers"), QStringLiteral("a;b"), QStringLiteral("/listusers")}));
    EXPECT_EQ(input->cursorPosition(), input->text().size());
}

TEST_F(ChatWindow, PeerLinesAreTextInTheMarkerColours)
{
    m.window.chat().addText(QStringLiteral("<b>x</b>"), true, 1);
    EXPECT_EQ(lastLine(), QStringList{QStringLiteral("<b>x</b>=#ffffff")});
    // Walks every fragment in the document: had the tags been read as HTML, the x would be bold
    // and the tags gone.
    for (QTextBlock b = box()->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_NE(it.fragment().charFormat().fontWeight(), QFont::Bold);
    }
    struct Case {
        QString line;
        bool sound;
        QStringList shown;
    };
    // The first character of a segment selects its colour and is removed; a tab starts the next
    // segment, which has a marker of its own. Each row gives the raw line, the sound flag and the
    // fragments expected.
    const Case cases[] = {
        {QStringLiteral("*a"), false, {QStringLiteral("a=#ffff00")}},
        {QStringLiteral("`a"), false, {QStringLiteral("a=#ffff00")}},
        {QStringLiteral("%a"), false, {QStringLiteral("a=#0000ff")}},
        {QStringLiteral(".a"), false, {QStringLiteral("a=#00ffff")}},
        {QStringLiteral("#a\t!b"), false, {QStringLiteral("a=#80ff80"), QStringLiteral("b=#ff8080")}},
        {QStringLiteral(",a"), false, {QStringLiteral("a=#c8c8c8")}},
        {QStringLiteral("@Bob: a"), true, {QStringLiteral("Bob: a=#ffffff")}},
        // The slap keeps its marker and the colour in force at the end of the box.
        {QStringLiteral("!x\t") + QChar(0x00A7), false, {QStringLiteral("x") + QChar(0x00A7) + QStringLiteral("=#ff8080")}},
    };
    for (const Case& c : cases) {
        m.window.chat().addText(c.line, c.sound, std::nullopt);
        EXPECT_EQ(lastLine(), c.shown) << c.line.toStdString();
        // The log keeps the raw line, with markers and tabs, although the box shows it without
        // them.
        EXPECT_TRUE(m.program.logText().contains(c.line)) << c.line.toStdString();
    }
    // The two chat sounds come from the lines passed with the flag set, the <b> line and the one
    // from Bob. The slap is heard although its flag was false, and the other cases stay silent.
    EXPECT_EQ(sounds, (QList<int>{int(lookfeel::SoundKind::Chat), int(lookfeel::SoundKind::Chat), int(lookfeel::SoundKind::Slap)}));

    // A middle-dot segment goes to the numbered texts; what came before stays, nothing is logged.
    sounds.clear();
    m.window.chat().addText(QStringLiteral("*before\t") + QChar(0x00B7) + QStringLiteral("9021:1:Ann"), true, 2);
    // The text after the dot is handed over with the sound flag and the sender, 1 and 2 here. The
    // box itself plays nothing for such a line.
    EXPECT_EQ(received, QStringList{QStringLiteral("9021:1:Ann|1|2")});
    EXPECT_TRUE(m.window.chat().text().endsWith(QStringLiteral("before")));
    EXPECT_FALSE(m.program.logText().contains(QStringLiteral("9021:1:Ann")));
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(ChatWindow, ChatColoursFollowTheOptionsAndTheBoxIsTrimmed)
{
    // Player colours are numbers with red in the lowest byte, so 255 is shown as #ff0000 and
    // 0xFF0000, used further down, as #0000ff.
    m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Ann;ID=xa;COLOR=255;WIDTH=15360;HEIGHT=11520;PICW=7710"));
    m.window.chat().addText(QStringLiteral("@Ann: hi"), true, 1);
    EXPECT_EQ(lastLine(), QStringList{QStringLiteral("Ann: hi=#ffffff")});
    entry("mnuChatShowColors")->trigger();
    EXPECT_EQ(m.program.regKeys.get(QStringLiteral("ChatShowColors")), QStringLiteral("True"));
    m.window.chat().addText(QStringLiteral("@Ann: hi"), true, 1);
    EXPECT_EQ(lastLine(), QStringList{QStringLiteral("Ann: hi=#ff0000")});
    // Typed here: the own colour only with "mark your cards".
    m.net.own.color = 0xFF0000;
    m.window.chat().addText(QStringLiteral("@Alice: me"), false);
    // Chat colours are already on at this point, yet a line typed here stays grey: the own colour
    // depends on the other option alone.
    EXPECT_EQ(lastLine(), QStringList{QStringLiteral("Alice: me=#c8c8c8")});
    entry("mnuCardOptionsMarkYourCards")->trigger();
    m.window.chat().addText(QStringLiteral("@Alice: me"), false);
    EXPECT_EQ(lastLine(), QStringList{QStringLiteral("Alice: me=#0000ff")});

    // 15,001 characters: the first 10,000 go before the next line.
    box()->clear();
    m.window.chat().addText(QString(15000, QLatin1Char('x')), false);
    // The count includes the end of the last paragraph, as QTextDocument counts it, hence one more
    // than the 15,000 written. The long line itself is not cut when it is added.
    ASSERT_EQ(box()->characters(), 15001);
    m.window.chat().addText(QStringLiteral("y"), false);
    // Trimming leaves 15,001 - 10,000 = 5,001, and the new line adds a line break and the y, which
    // makes 5,003.
    EXPECT_EQ(box()->characters(), 5001 + 2);
    EXPECT_TRUE(m.window.chat().text().endsWith(QStringLiteral("x\ny")));
}

TEST_F(ChatWindow, OptionsStoreAtOnceReachTheSessionAndRedrawTheCards)
{
    // A card of Bob's in play: its controller border shows Bob's colour until the option goes off.
    m.execute(QStringLiteral("=LOADPLAYER;I=1;NAME=Bob;ID=xb;COLOR=65280;WIDTH=15360;HEIGHT=11520;PICW=7710"));
    foundation::CardInfo info;
    info.CardID = 1007;
    info.CardTitle = QStringLiteral("Card 1007");
    m.records.CacheCardInfo(info);
    // The 7 is the index by which the card's border is looked up below; 1007 is the id its card
    // record was cached under.
    auto card = std::make_shared<session::model::Card>(1007, 7, 1);
    card->Controller = 1;
    m.table.Cards.Add(card);
    m.stack.core.PlayPush(card, 6000, 3000, 0);
    cards::CardRing* ring = m.window.parts().playCards()->controlBorder(7);
    ASSERT_NE(ring, nullptr);
    // isVisibleTo asks whether the ring would show if the window did, so the result does not
    // depend on the window's own state. The colour 65280 is 0x00FF00, plain green in either byte
    // order.
    EXPECT_TRUE(ring->isVisibleTo(&m.window));
    EXPECT_EQ(ring->color(), QColor(0, 255, 0));
    GameMenu& menu = m.window.gameMenu();
    // Emitting the signal runs what the menu does just before it opens, without popping it up, so
    // the check marks can be read.
    Q_EMIT menu.aboutToShow();
    EXPECT_TRUE(entry("mnuCardOptionsMarkOthersCards")->isChecked());
    EXPECT_FALSE(entry("mnuDisableAvatars")->isChecked());

    entry("mnuShowPlayerDeckCount")->trigger();
    EXPECT_FALSE(m.stack.core.settings.ShowPlayerDeckCount);
    // Turning the deck count off greys out the library count entry but leaves its check mark, so
    // the user's choice is still there when the entry is enabled again.
    EXPECT_FALSE(entry("mnuShowPlayerLibraryCount")->isEnabled());
    EXPECT_TRUE(entry("mnuShowPlayerLibraryCount")->isChecked());
    entry("mnuDisableAvatars")->trigger();
    // This entry is phrased the other way round: checking it stores False under AvatarsEnabled.
    EXPECT_FALSE(m.stack.core.settings.AvatarsEnabled);
    EXPECT_EQ(m.program.regKeys.get(QStringLiteral("AvatarsEnabled")), QStringLiteral("False"));
    entry("mnuCardOptionsTappedMessage")->trigger();
    EXPECT_FALSE(m.stack.core.handlers.ShowTappedMessage);
    entry("mnuCardOptionsMarkOthersCards")->trigger();
    // The ring was created while the option was on and must disappear at once, without the card
    // being played again.
    EXPECT_FALSE(ring->isVisibleTo(&m.window));
    EXPECT_EQ(m.program.regKeys.get(QStringLiteral("CardShowOthersColor")), QStringLiteral("False"));
    EXPECT_TRUE(menu.findChild<QMenu*>(QStringLiteral("mnuDeckStatusOptions")) != nullptr);
    EXPECT_TRUE(menu.actions().contains(entry("mnuMainAutosave")));
}

TEST_F(ChatWindow, SentenceSaysItsRawCaption)
{
    QAction* sentence = entry("mnuSentence1");
    ASSERT_TRUE(sentence);
    // The sentence is read from the property, not from the action's text, where Qt would treat an
    // ampersand as a mnemonic.
    const QString caption = sentence->property("caption").toString();
    EXPECT_TRUE(caption.contains(QStringLiteral("gg; well=played")));
    sentence->trigger();
    // Two segments are sent: the name after an asterisk and the sentence after "# ". Only the
    // sentence is escaped. Once markers and tab are gone, the space after the # is what separates
    // name and sentence in the box.
    EXPECT_EQ(services.sent, QStringList{QStringLiteral("=H;T=*Alice\t# ") + foundation::EscapeField(caption)});
    EXPECT_TRUE(m.window.chat().text().endsWith(QStringLiteral("Alice ") + caption));
}

// Lines added to the box are also written to the log, and at level 4 log lines are echoed into the
// box. The count of one shows that a table line does not come back a second time by that route.
TEST_F(ChatWindow, LevelFourEchoesOtherLogLinesGreyAndTableLinesOnce)
{
    // The settings are copied, changed and set again, so everything but the message level stays as
    // the fixture left it.
    foundation::LogSettings s = m.program.log.settings();
    s.messageLevel = 4;
    m.program.log.setSettings(s);
    m.program.log.WriteLog(QStringLiteral("Connect requested"));
    EXPECT_EQ(lastLine(), QStringList{QStringLiteral("Connect requested=#c8c8c8")});
    m.window.chat().addText(QStringLiteral("*once"), false);
    EXPECT_EQ(m.window.chat().text().count(QStringLiteral("once")), 1);
}
