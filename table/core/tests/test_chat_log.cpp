/*
 * Feeds fixed inputs to the table's chat and display logic and compares the returned values,
 * without a window. The log tests build a LogLineInput through lineOf, hand it to parseLogLine and
 * inspect the segments, the hand-off and the log and sound flags that come back. The chat input
 * tests cover the other direction, from typed text to the encoded message. The option tests run
 * toggles against settings files in a temporary directory, then read those settings again to show
 * that a toggle reaches both the values in memory and the store.
 */
#include "table/core/ChatInput.h"
#include "table/core/DisplayOptions.h"
#include "table/core/LogLine.h"

#include "session/model/CardInfoProvider.h"
#include "session/model/Seats.h"
#include "session/model/TableState.h"
#include "session/testing/ScriptedRng.h"

#include "foundation/RegKeys.h"
#include "foundation/ScreenScale.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;

namespace {

// Written as code points, the two markers do not depend on the encoding this source is compiled
// with.
const QString kDot(QChar(0x00B7));
const QString kSection(QChar(0x00A7));

// The stamp is filled in for every line built here, but timeStamp stays at its default, so the
// stamp shows up in a segment's text only where a test switches it on.
LogLineInput lineOf(const QString& text, bool sound = false)
{
    LogLineInput in;
    in.line = text;
    in.playSound = sound;
    in.stamp = QStringLiteral("(12:34:56) ");
    return in;
}

} // namespace

TEST(LogLine, LevelFilterOnlyWithFeature4AndHiddenLinesStillLogAndSound)
{
    // The asterisk gives level 2. A messageLevel of 1 therefore hides the line, and raising it to
    // 2 lets it through, so the limit itself is included.
    LogLineInput in = lineOf(QStringLiteral("*x"), true);
    in.feature4 = true;
    in.messageLevel = 1;
    LogLineResult r = parseLogLine(in);
    EXPECT_EQ(r.level, 2);
    // Hiding affects the display alone: the same result still asks for the log entry and the
    // sound.
    EXPECT_FALSE(r.shown);
    EXPECT_TRUE(r.writeLog);
    EXPECT_TRUE(r.chatSound);

    in.messageLevel = 2;
    r = parseLogLine(in);
    // Fatal checks come before the indexing below, because reading segments[0] of an empty list
    // would abort the test program instead of reporting a failure.
    ASSERT_TRUE(r.shown);
    ASSERT_EQ(r.segments.size(), 1);
    EXPECT_EQ(r.segments[0].text, QStringLiteral("x\n"));
    EXPECT_EQ(r.segments[0].colour, logcolour::Yellow);

    // Without feature 4 every line shows, whatever the level.
    in.feature4 = false;
    in.messageLevel = 0;
    EXPECT_TRUE(parseLogLine(in).shown);
    // The level comes from the first segment only.
    EXPECT_EQ(logLevel(QStringLiteral("!a\t*b")), 1);
    // Chat and an empty line both rank as 1, while the section sign on its own ranks as 3, above
    // the asterisk's 2.
    EXPECT_EQ(logLevel(QStringLiteral("@Ann: hi")), 1);
    EXPECT_EQ(logLevel(kSection), 3);
    EXPECT_EQ(logLevel(QString()), 1);
}

TEST(LogLine, MarkersGiveTheirColoursAndKeepOrDropTheMarker)
{
    struct Case {
        QString line;
        bool sound;
        QString text;
        // Empty for the slap line, which carries no colour of its own; the flag below marks it
        // instead.
        std::optional<quint32> colour;
        bool slap;
    };
    // The comma and the chat rows depend on the sound flag as well as the marker: ",a" is white
    // with sound and grey without. Chat loses its at sign but keeps the speaker's name, and the
    // section sign is the one marker here that stays in the text.
    const Case cases[] = {
        {QStringLiteral("*a"), false, QStringLiteral("a\n"), logcolour::Yellow, false},
        {QStringLiteral("`a"), false, QStringLiteral("a\n"), logcolour::Yellow, false},
        {QStringLiteral("%a"), false, QStringLiteral("a\n"), logcolour::Blue, false},
        {QStringLiteral(".a"), false, QStringLiteral("a\n"), logcolour::Cyan, false},
        {QStringLiteral("#a"), false, QStringLiteral("a\n"), logcolour::LightGreen, false},
        {QStringLiteral("!a"), false, QStringLiteral("a\n"), logcolour::LightRed, false},
        {QStringLiteral(",a"), true, QStringLiteral("a\n"), logcolour::White, false},
        {QStringLiteral(",a"), false, QStringLiteral("a\n"), logcolour::Grey, false},
        {QStringLiteral("@Ann: a"), true, QStringLiteral("Ann: a\n"), logcolour::White, false},
        {QStringLiteral("plain"), false, QStringLiteral("plain\n"), logcolour::Grey, false},
        {kSection, false, kSection + QLatin1Char('\n'), std::nullopt, true},
    };
    for (const Case& c : cases) {
        const LogLineResult r = parseLogLine(lineOf(c.line, c.sound));
        ASSERT_EQ(r.segments.size(), 1) << c.line.toStdString();
        EXPECT_EQ(r.segments[0].text, c.text) << c.line.toStdString();
        EXPECT_EQ(r.segments[0].colour, c.colour) << c.line.toStdString();
        EXPECT_EQ(r.segments[0].slap, c.slap) << c.line.toStdString();
    }
}

TEST(LogLine, SegmentsShareOneLineAndTheStampTakesTheFirstColour)
{
    // The tab splits the line into "#a" and "!b", and each part loses its marker and takes that
    // marker's colour. The stamp goes in front of the first part, and the line break follows the
    // last part alone, so both pieces end up on one line.
    LogLineInput in = lineOf(QStringLiteral("#a\t!b"));
    in.timeStamp = true;
    const LogLineResult r = parseLogLine(in);
    ASSERT_EQ(r.segments.size(), 2);
    EXPECT_EQ(r.segments[0].text, QStringLiteral("(12:34:56) a"));
    EXPECT_EQ(r.segments[0].colour, logcolour::LightGreen);
    EXPECT_EQ(r.segments[1].text, QStringLiteral("b\n"));
    EXPECT_EQ(r.segments[1].colour, logcolour::LightRed);
}

TEST(LogLine, MiddleDotHandsOffAndEndsTheCall)
{
    // Three parts go in: "first", the dotted one and "*dropped". The first becomes a segment, the
    // dotted one is returned in handOff without its dot, and parsing stops there, so the third
    // leaves no trace. Sound is requested here to show that a hand-off suppresses it along with
    // the log entry.
    const LogLineResult r = parseLogLine(lineOf(QStringLiteral("first\t") + kDot + QStringLiteral("5095:1:x\t*dropped"), true));
    ASSERT_EQ(r.segments.size(), 1);
    EXPECT_EQ(r.segments[0].text, QStringLiteral("first")); // no line break
    EXPECT_EQ(r.handOff, QStringLiteral("5095:1:x"));
    EXPECT_FALSE(r.writeLog);
    EXPECT_FALSE(r.chatSound);
}

TEST(LogLine, ChatLinesTakeTheSpeakersColourOnlyWhenAllowed)
{
    // Seat colours keep red in the lowest byte and log colours keep it in the highest, so 0x0000FF
    // here is expected as 0xFF0000 in the table below.
    const qint32 annBgr = 0x0000FF;  // red
    const qint32 ownBgr = 0xFF0000;  // blue
    // A present origin also switches the sound on. That is why a line from a connection falls back
    // to white and a line typed here falls back to grey when no speaker colour applies.
    auto input = [&](std::optional<int> origin, bool show, bool mine, bool others) {
        LogLineInput in = lineOf(QStringLiteral("@Ann: hi"), origin.has_value());
        in.origin = origin;
        in.colours.ChatShowColors = show;
        in.colours.CardShowMyColor = mine;
        in.colours.CardShowOthersColor = others;
        in.colours.ownColour = ownBgr;
        // Ann is listed twice with different colours, so a lookup that stopped at her first entry
        // would return the wrong one.
        in.colours.others = {{QStringLiteral("Bob"), 0x00FF00}, {QStringLiteral("Ann"), 0x123456}, {QStringLiteral("Ann"), annBgr}};
        return parseLogLine(in).segments.value(0).colour;
    };
    struct Case {
        std::optional<int> origin;
        bool show, mine, others;
        quint32 colour;
    };
    const Case cases[] = {
        {1, true, false, true, 0xFF0000},              // Ann's connection: her colour, the last match
        {1, true, false, false, logcolour::White},     // others' colours off
        {1, false, true, true, logcolour::White},      // chat colours off
        {std::nullopt, true, true, true, 0x0000FF},    // typed here: the own colour
        {std::nullopt, true, false, true, logcolour::Grey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(input(c.origin, c.show, c.mine, c.others), c.colour);
    // The outer two of the three colour bytes swap places: 33 22 11 becomes 11 22 33.
    EXPECT_EQ(rgbOfSeatColour(0x00332211), 0x112233u);
}

TEST(LogLine, SpeakersAreOtherPlayersThenSpectators)
{
    // The table receives these helpers in its constructor. Declared before it, they are destroyed
    // after it.
    foundation::ScreenScale screen;
    screen.compute();
    session::model::MemoryCardInfoProvider traits;
    session::model::ScriptedRng rng;
    session::model::TableState table(screen, traits, rng);
    table.LoadPlayer(0)->Name = QStringLiteral("Me");
    table.LoadPlayer(2)->Name = QStringLiteral("Ann");
    table.Player(2)->Color = 7;
    table.LoadSpectator(1)->Name = QStringLiteral("Sue");
    // Seat 0 becomes the local seat, which keeps "Me" out of the list. Seat 1 was not loaded and
    // adds no entry, so Ann from seat 2 comes first.
    table.LocalSeat = 0;
    const QList<ChatColours::Speaker> s = chatSpeakers(table);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].name, QStringLiteral("Ann"));
    EXPECT_EQ(s[0].colour, 7);
    EXPECT_EQ(s[1].name, QStringLiteral("Sue"));
}

TEST(ChatInput, HistoryBrowsesWithinItsEnds)
{
    ChatHistory h;
    h.enter(QStringLiteral("a"));
    h.enter(QStringLiteral("b"));
    // A braced list evaluates its elements from left to right, which this sequence of stateful
    // calls relies on. After "a" and "b", going up gives b, then a, then a again at the oldest
    // entry; going down gives b, then the empty line past the newest.
    const QStringList seen{h.up(), h.up(), h.up(), h.down(), h.down()};
    EXPECT_EQ(seen, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QString()}));
    // An empty Enter is stored too.
    h.enter(QString());
    // Three lines were entered, yet the list holds four entries, and the position rests on the
    // last index, 3.
    EXPECT_EQ(h.entries().size(), 4);
    EXPECT_EQ(h.position(), 3);
}

TEST(ChatInput, EnterBuildsTheMessageOrTheCommand)
{
    // Semicolon and equals sign separate the fields of a message, so inside the text they travel
    // as %3B and %3D. Unescaped, the receiver would see extra fields.
    EXPECT_EQ(chatEnter(QStringLiteral("a;b=c"), QStringLiteral("Alice")).payload, QStringLiteral("=H;T=@Alice: a%3Bb%3Dc"));
    // A leading slash selects the command form, which goes out as typed, with neither the
    // speaker's name nor the message wrapping.
    const ChatEnter admin = chatEnter(QStringLiteral("/listusers"), QStringLiteral("Alice"));
    EXPECT_EQ(admin.kind, ChatEnter::Kind::Admin);
    EXPECT_EQ(admin.payload, QStringLiteral("/listusers"));
    EXPECT_FALSE(chatEnter(QString(), QStringLiteral("Alice")).consumed());
    // A line break never leaves the message.
    EXPECT_EQ(chatMessage(QStringLiteral("A"), QStringLiteral("x\ny")), QStringLiteral("=H;T=@A: x%0Ay"));
    // The name and the sentence are escaped separately and joined by a raw tab, so the receiving
    // log splits them into a yellow and a light green segment.
    EXPECT_EQ(sentenceMessage(QStringLiteral("B;b"), QStringLiteral("gg; well=played")),
              QStringLiteral("=H;T=*B%3Bb\t# gg%3B well%3Dplayed"));
}

TEST(DisplayOptions, ToggleStoresAtOnceAndSurvivesTheNextLoad)
{
    QTemporaryDir dir;
    platform::SettingsStore store(dir.filePath(QStringLiteral("u.ini")), dir.filePath(QStringLiteral("s.ini")));
    platform::Protect protect(dir.filePath(QStringLiteral("p.key")));
    foundation::RegKeys reg(store, protect);
    // The store starts out empty, so this read yields the defaults that the toggles below start
    // from.
    TableDisplaySettings values = TableDisplaySettings::read(reg);
    DisplayOptions options(values, reg);

    // This entry is worded the opposite way to its setting: it is checked while AvatarsEnabled is
    // false. Toggling it on therefore writes "False".
    const DisplayOptionRow& avatars = *displayOptionRow(QStringLiteral("mnuDisableAvatars"));
    EXPECT_FALSE(options.checked(avatars));
    options.toggle(avatars);
    EXPECT_TRUE(options.checked(avatars));
    EXPECT_FALSE(values.AvatarsEnabled);
    EXPECT_EQ(reg.get(QStringLiteral("AvatarsEnabled")), QStringLiteral("False"));

    const DisplayOptionRow& colours = *displayOptionRow(QStringLiteral("mnuChatShowColors"));
    EXPECT_EQ(options.toggle(colours), OptionEffect::None);
    EXPECT_EQ(reg.get(QStringLiteral("ChatShowColors")), QStringLiteral("True"));
    // The returned effect differs by row: marking others' cards reports Borders, while chat
    // colours and autosave report None.
    EXPECT_EQ(options.toggle(*displayOptionRow(QStringLiteral("mnuCardOptionsMarkOthersCards"))), OptionEffect::Borders);
    EXPECT_EQ(options.toggle(*displayOptionRow(QStringLiteral("mnuMainAutosave"))), OptionEffect::None);

    // A fresh read depends on the store alone, so these values prove that the toggles were written
    // and not merely kept in the first object.
    const TableDisplaySettings again = TableDisplaySettings::read(reg);
    EXPECT_FALSE(again.AvatarsEnabled);
    EXPECT_TRUE(again.ChatShowColors);
    EXPECT_FALSE(again.CardShowOthersColor);
    EXPECT_TRUE(again.AutoSave);

    // A text that cannot be read leaves the option off.
    reg.set(QStringLiteral("CardShowOthersColor"), QStringLiteral("maybe"));
    // The default is on, since the toggle above turned it off, so this also shows that unreadable
    // text does not fall back to the default.
    EXPECT_FALSE(TableDisplaySettings::read(reg).CardShowOthersColor);
}

TEST(DisplayOptions, DeckCountGreysTheCountEntriesAndKeepsTheirValues)
{
    QTemporaryDir dir;
    platform::SettingsStore store(dir.filePath(QStringLiteral("u.ini")), dir.filePath(QStringLiteral("s.ini")));
    platform::Protect protect(dir.filePath(QStringLiteral("p.key")));
    foundation::RegKeys reg(store, protect);
    TableDisplaySettings values;
    DisplayOptions options(values, reg);
    const DisplayOptionRow& deck = *displayOptionRow(QStringLiteral("mnuShowPlayerDeckCount"));
    const DisplayOptionRow& library = *displayOptionRow(QStringLiteral("mnuShowPlayerLibraryCount"));
    const DisplayOptionRow& hand = *displayOptionRow(QStringLiteral("mnuShowPlayerHandCount"));
    EXPECT_TRUE(options.enabled(library));
    // The deck count starts on, so this toggle switches it off. The two dependent entries become
    // disabled, but their own values stay as they were: library on, hand off.
    EXPECT_EQ(options.toggle(deck), OptionEffect::CountEntries);
    EXPECT_FALSE(options.enabled(library));
    EXPECT_FALSE(options.enabled(hand));
    EXPECT_TRUE(options.enabled(deck));
    EXPECT_TRUE(values.ShowPlayerLibraryCount);
    EXPECT_FALSE(values.ShowPlayerHandCount);
    // Switching the deck count back on enables the entries again, and the library entry is still
    // checked because its value was left alone.
    options.toggle(deck);
    EXPECT_TRUE(options.enabled(hand));
    EXPECT_TRUE(options.checked(library));
    EXPECT_EQ(reg.get(QStringLiteral("ShowPlayerDeckCount")), QStringLiteral("True"));
}
