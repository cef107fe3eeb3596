// Chat lines in a chat window: IRC codes, stamps, links, topics, the trim, the marker, and the
// chat theme on an offscreen window.
#include "chat/settings/ChatSettings.h"
#include "chat/ui/ChatThemeApply.h"
#include "chat/ui/ChatWindow.h"
#include "chat/tests/test_chatsettings_env.h"
#include "lookfeel/tests/GuiTestApp.h"
#include "lookfeel/widgets/GButton.h"
#include "tests/lib/Shots.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavik::chat {
namespace {

// Checks what a chat window shows for the lines it is given. Text enters through AddText, or
// through queueText and flushPending, and the tests read the document back as runs of equal
// formatting to compare with expected runs. The fixture's chat windows share one context with the
// settings, theme, colours, a host that records marker calls, a link callback that records
// addresses and a clock that stands still. Further tests cover trimming, double clicks, the unread
// marker and the chat theme on ordinary widgets.
struct FakeHost final : ChatWindowHost {
    bool active = false;
    QList<bool> unread;
    bool isActiveChild(const ChatWindow&) const override { return active; }
    void showUnread(ChatWindow&, bool on) override { unread << on; }
};

// The channel window's steps: a topic box, hidden notices, language-neutral lines, SkipBlink.
class TestChannel final : public ChatWindow {
public:
    // The topic box goes in at index 0, above what the base class has already laid out. Its parent
    // is this window, which therefore deletes it.
    TestChannel(ChatWindowContext& context)
        : ChatWindow(context, ChatLog::Kind::Channel)
    {
        txtTopic = new QTextEdit(this);
        txtTopic->setObjectName(QStringLiteral("txtTopic"));
        txtTopic->setReadOnly(true);
        txtTopic->setFixedHeight(26);
        txtTopic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout()->insertWidget(0, txtTopic);
        // The double-click test also clicks a link in the topic box, so that box has to be watched
        // as well.
        watchLinks(txtTopic);
    }
    QTextEdit* txtTopic = nullptr;

protected:
    bool raisesMarker(bool skipBlink) const override { return !skipBlink; }
    bool handlesNeutralLines() const override { return true; }
    // Hiding concerns the view: the line stays out of the text box but still reaches the log, as
    // the notice test checks.
    bool hidesType(int type) const override { return HideNotices && (type == 5 || type == 8); }
    // Gives the base class the box for lines added with the topic flag, which then stay out of
    // txtIncoming.
    QTextEdit* topicBox() const override { return txtTopic; }
};

// A stretch of text with one format. The defaults describe plain white text without a link, so the
// expected tables name just what differs.
struct LineRun {
    // The argument order matters, as the tables pass bare booleans: {"i", false, true} is italic
    // and {"u", false, false, true} is underlined.
    LineRun(QString t = {}, bool b = false, bool i = false, bool u = false, ChatRgb c = {255, 255, 255}, QString h = {})
        : text(std::move(t)), bold(b), italic(i), underline(u), color(c), href(std::move(h))
    {
    }
    QString text;
    bool bold;
    bool italic;
    bool underline;
    ChatRgb color;
    QString href;
    // Compares the members one by one, so a run with the right text but a wrong colour or address
    // fails too.
    bool operator==(const LineRun&) const = default;
};

// GoogleTest finds this function by its argument's type and uses it in failure messages. It has to
// stay in the same namespace as LineRun.
void PrintTo(const LineRun& r, std::ostream* os)
{
    *os << '"' << r.text.toStdString() << '"' << (r.bold ? " B" : "") << (r.italic ? " I" : "") << (r.underline ? " U" : "")
        << " (" << r.color.red << ',' << r.color.green << ',' << r.color.blue << ") " << r.href.toStdString();
}

// The runs of the document from the given position on.
std::vector<LineRun> runsFrom(const QTextDocument* doc, int from)
{
    std::vector<LineRun> out;
    // Qt keeps the break between blocks out of the fragments, so line breaks appear in no run.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Skips fragments that end at or before the position. One that straddles it is
            // returned whole, not cut.
            if (f.position() + f.length() <= from)
                continue;
            const QTextCharFormat c = f.charFormat();
            // A format without a foreground of its own reads as black here, so the white in the
            // expected runs must have been set by the window.
            const QColor rgb = c.foreground().color();
            out.push_back({f.text(), c.fontWeight() >= QFont::Bold, c.fontItalic(), c.fontUnderline(),
                           {rgb.red(), rgb.green(), rgb.blue()}, c.anchorHref()});
        }
    }
    return out;
}

// Members are initialised in the order they are declared: the settings need env, and the context
// takes the members above it. Moving the context up would hand it objects that are not built yet.
struct ChatRenderTest : ::testing::Test {
    static void SetUpTestSuite() { lookfeel::testsupport::ensureApp(); }

    testing::ChatEnv env;
    ChatSettings settings{env.reg};
    ChatTheme theme;
    IrcColorTable colors = LoadIrcColors();
    FakeHost host;
    QStringList opened;
    // Links end up in a list instead of a browser, and the time is fixed so that a stamp reads
    // 21:05:09.
    ChatWindowContext context{theme, colors, settings, env.data, &host, nullptr,
                              [this](const QUrl& url) { opened << url.toString(); }, [] { return QTime(21, 5, 9); }};

    ChatRenderTest()
    {
        LoadChatTheme(theme, ChatThemeEnv{env.reg, env.data, QLocale::c()}, QString());
        // Without stamps the runs hold the line's own text alone. Tests that need stamps or the
        // log turn them on themselves.
        settings.WriteLog = false;
        settings.TimeStampChat = false;
    }

    // The line's runs, in a box that already holds a line.
    std::vector<LineRun> render(ChatWindow& window, const QString& line, int type = 0)
    {
        // characterCount includes the final paragraph mark, so one less is the end of the present
        // text. After "first" this is 5: its fragment ends at 5 and is skipped, and the new line
        // starts at 6, behind its break.
        const int before = window.txtIncoming->document()->characterCount() - 1;
        const int blocks = window.txtIncoming->document()->blockCount();
        window.AddText(line, false, type);
        // Holds only when the window already has a line, because the first one adds no block.
        // Callers therefore add a line before they use render.
        EXPECT_EQ(window.txtIncoming->document()->blockCount(), blocks + 1) << line.toStdString();
        return runsFrom(window.txtIncoming->document(), before);
    }
};

// What number 4 gives in these tests, both as a colour code in a line and as the theme colour of
// type 4.
constexpr ChatRgb kRed{255, 0, 0};

TEST_F(ChatRenderTest, IrcCodesLinksAndColours)
{
    // The control characters for bold, colour, underline, italic and reset. The first and the
    // third and fourth also switch their format off again when repeated.
    const QString B(QChar(2)), C(QChar(3)), U(QChar(31)), I(QChar(22)), O(QChar(15));
    struct Case {
        QString line;
        std::vector<LineRun> runs;
    };
    // Colour rows: "12,5 text" gives " text" in colour 12, with the second number consumed too,
    // and "99red" loses its digits but stays white. "I 4 u" takes its number from later in the
    // line, which leaves two spaces behind. The sequence of tab, "|B" and 0xB7 turns bold on like
    // the control character.
    const Case cases[] = {
        {B + QStringLiteral("bold") + B + QStringLiteral("plain"), {{QStringLiteral("bold"), true}, {QStringLiteral("plain")}}},
        {C + QStringLiteral("4hello"), {{QStringLiteral("hello"), false, false, false, kRed}}},
        {C + QStringLiteral("04hello"), {{QStringLiteral("hello"), false, false, false, kRed}}},
        {C + QStringLiteral("12,5 text"), {{QStringLiteral(" text"), false, false, false, {0, 0, 252}}}},
        {C + QStringLiteral("99red"), {{QStringLiteral("red")}}},
        {C + QStringLiteral("123abc"), {{QStringLiteral("abc")}}},
        {C + QStringLiteral("4I have 4 cards"), {{QStringLiteral("I have 4 cards"), false, false, false, kRed}}},
        {C + QStringLiteral("4 is, ok"), {{QStringLiteral("4 is, ok"), false, false, false, kRed}}},
        {C + QStringLiteral("I 4 u"), {{QStringLiteral("I  u"), false, false, false, kRed}}},
        {C + QStringLiteral(",5x"), {{QStringLiteral("x")}}},
        {B + C + QStringLiteral("4x") + O + QStringLiteral("y"), {{QStringLiteral("x"), true, false, false, kRed}, {QStringLiteral("y")}}},
        {U + QStringLiteral("u") + U + QStringLiteral("v") + I + QStringLiteral("i") + I,
         {{QStringLiteral("u"), false, false, true}, {QStringLiteral("v")}, {QStringLiteral("i"), false, true}}},
        {QStringLiteral("a\t|B") + QChar(0xB7) + QStringLiteral("x"), {{QStringLiteral("a")}, {QStringLiteral("x"), true}}},
        {QStringLiteral("see http://x.org/a."),
         {{QStringLiteral("see ")},
          {QStringLiteral("http://x.org/a"), false, false, true, {255, 255, 255}, QStringLiteral("http://x.org/a")},
          {QStringLiteral(".")}}},
        {QStringLiteral("https://www.x.com."),
         {{QStringLiteral("https://")},
          {QStringLiteral("www.x.com"), false, false, true, {255, 255, 255}, QStringLiteral("http://www.x.com")},
          {QStringLiteral(".")}}},
        {QStringLiteral("(www.x.com)"),
         {{QStringLiteral("(")}, {QStringLiteral("www.x.com)"), false, false, true, {255, 255, 255}, QStringLiteral("http://www.x.com)")}}},
        {QStringLiteral("HTTP://a.b www.c.d"),
         {{QStringLiteral("HTTP://a.b"), false, false, true, {255, 255, 255}, QStringLiteral("HTTP://a.b")},
          {QStringLiteral(" ")},
          {QStringLiteral("www.c.d"), false, false, true, {255, 255, 255}, QStringLiteral("http://www.c.d")}}},
        {C + QStringLiteral("4http://x.y"), {{QStringLiteral("http://x.y"), false, false, true, kRed, QStringLiteral("http://x.y")}}},
        {QStringLiteral("x\x07y"), {{QStringLiteral("x\x07y")}}},
    };
    // The rows share one window on purpose. Many end with a format still on, so a format carried
    // over would show in the next row: "12,5 text" ends in blue, and "99red" after it must be
    // white.
    ChatWindow window(context, ChatLog::Kind::Query);
    window.AddText(QStringLiteral("first"));
    EXPECT_EQ(window.txtIncoming->document()->blockCount(), 1); // the first line has no break
    for (const Case& c : cases)
        EXPECT_EQ(render(window, c.line), c.runs) << c.line.toStdString();
}

TEST_F(ChatRenderTest, StampsTypesAndTheChannelList)
{
    settings.TimeStampChat = true;
    ChatWindow window(context, ChatLog::Kind::Query);
    window.AddText(QStringLiteral("first"));
    // The stamp is a run of its own ahead of the line's codes, so it stays plain although the line
    // opens with bold.
    EXPECT_EQ(render(window, QString(QChar(2)) + QStringLiteral("x")),
              (std::vector<LineRun>{{QStringLiteral("(21:05:09) ")}, {QStringLiteral("x"), true}}));
    // Type 4 (Server Notice) in its theme colour 4.
    EXPECT_EQ(render(window, QStringLiteral("notice"), 4),
              (std::vector<LineRun>{{QStringLiteral("(21:05:09) notice"), false, false, false, kRed}}));

    ChatWindow list(context, ChatLog::Kind::Other);
    list.setChannel(QStringLiteral("Channel List"));
    list.AddText(QStringLiteral("#a 3"));
    EXPECT_EQ(render(list, QStringLiteral("#b 5 www.x.com")), (std::vector<LineRun>{{QStringLiteral("#b 5 www.x.com")}}));
}

TEST_F(ChatRenderTest, TopicsNoticesAndNeutralLines)
{
    TestChannel channel(context);
    channel.setChannel(QStringLiteral("#t"));
    channel.AddText(QStringLiteral("old topic"), true);
    // The colour code is removed but has no effect, as both runs keep the topic colour; the bold
    // code does work.
    const QString topic = QString(QChar(3)) + QStringLiteral("4top ") + QChar(2) + QStringLiteral("bold");
    channel.AddText(topic, true);
    // The same topic again, to check that a repeat adds no second entry to Topics.
    channel.AddText(topic, true);
    const ChatRgb topicColour{0, 252, 0}; // type 9's colour 9
    // The runs hold the latest topic alone, so a new topic replaces the box's text instead of
    // being appended.
    EXPECT_EQ(runsFrom(channel.txtTopic->document(), 0),
              (std::vector<LineRun>{{QStringLiteral("top "), false, false, false, topicColour},
                                {QStringLiteral("bold"), true, false, false, topicColour}}));
    EXPECT_EQ(channel.Topics, QStringList({QStringLiteral("old topic"), topic}));
    EXPECT_TRUE(channel.txtIncoming->document()->isEmpty());

    // Changed after the window was made, so the setting must take effect when a line is added, not
    // just at construction.
    settings.WriteLog = true;
    channel.HideNotices = true;
    channel.AddText(QStringLiteral("hidden notice"), false, 5);
    EXPECT_TRUE(channel.txtIncoming->document()->isEmpty());
    EXPECT_TRUE(channel.Blink);
    EXPECT_TRUE(testing::fileBytes(channel.log()->currentFile()).contains("hidden notice"));
}

// Were the line inserted as HTML, "x" would turn bold and the image tag would vanish from the
// plain text.
TEST_F(ChatRenderTest, MarkupIsShownAsTyped)
{
    ChatWindow window(context, ChatLog::Kind::Query);
    const QString line = QStringLiteral("<b>x</b><img src=\"file:///etc/hostname\">");
    window.AddText(line);
    EXPECT_EQ(window.txtIncoming->toPlainText(), line);
    // toHtml escapes a typed "<" as "&lt;", so "<img" could appear here only for a real image.
    EXPECT_FALSE(window.txtIncoming->toHtml().contains(QStringLiteral("<img")));
    for (const LineRun& r : runsFrom(window.txtIncoming->document(), 0))
        EXPECT_FALSE(r.bold);
}

TEST_F(ChatRenderTest, TrimKeepsLinksWithTheirText)
{
    ChatWindow window(context, ChatLog::Kind::Query);
    // With its line break a filler line takes 1000 positions, which keeps the sums below simple.
    const QString filler(999, QLatin1Char('f'));
    auto fillTo = [&](int size) {
        while (window.txtIncoming->document()->characterCount() - 1 <= size)
            window.AddText(filler);
    };
    // Ends at 60,999 characters, so both links lie beyond the first 50,000 and must survive the
    // cut.
    fillTo(60'000);
    window.AddText(QStringLiteral("one www.one.org"));
    window.AddText(QStringLiteral("two http://two.org/x"));
    // The filler now passes 150,000 and ends at 150,036, so the next line meets an overfull box.
    fillTo(150'000);
    const int before = window.txtIncoming->document()->characterCount() - 1;
    window.AddText(QStringLiteral("last"));
    // 50,000 characters go from the top and 5 come in, the break and "last": 150,036 becomes
    // 100,041. The first 50 filler lines fill exactly 50,000 positions, so the cut falls on a line
    // start.
    EXPECT_EQ(window.txtIncoming->document()->characterCount() - 1, before - 50'000 + 5);
    EXPECT_TRUE(window.txtIncoming->toPlainText().endsWith(QStringLiteral("\nlast")));

    // The two links still carry their own addresses, wherever they are now.
    QStringList hrefs;
    for (const LineRun& r : runsFrom(window.txtIncoming->document(), 0)) {
        // Text and address are joined into one string, so an address that had slipped onto other
        // text after the cut would show up.
        if (!r.href.isEmpty())
            hrefs << r.text + QLatin1Char('=') + r.href;
    }
    EXPECT_EQ(hrefs, QStringList({QStringLiteral("www.one.org=http://www.one.org"),
                                  QStringLiteral("http://two.org/x=http://two.org/x")}));
}

// A flood reaches the window in batches: queued lines keep their order, render in one go up to
// the deadline, stay within the scrollback bound (lines it would trim never render), and the
// view follows the end only when it was there.
TEST_F(ChatRenderTest, QueuedLinesRenderInBatchesWithinTheScrollback)
{
    settings.ScrollbackLines = 100;
    ChatWindow window(context, ChatLog::Kind::Query);
    // Small and shown, so that 50 lines overflow the view. Without a scroll range, the value would
    // equal the maximum at 0 and the check would prove nothing.
    window.resize(300, 200);
    window.show();
    for (int i = 0; i < 50; ++i)
        window.queueText(QStringLiteral("early %1").arg(i), 0);
    EXPECT_TRUE(window.txtIncoming->document()->isEmpty()) << "nothing renders before the batch";
    // The return value tells whether the queue is empty: true here, and false below when the
    // deadline leaves lines waiting.
    EXPECT_TRUE(window.flushPending());
    QScrollBar* bar = window.txtIncoming->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    for (int i = 0; i < 1000; ++i)
        window.queueText(QStringLiteral("line %1").arg(i), 0);
    // An expired deadline still renders a first part; the rest follows.
    EXPECT_FALSE(window.flushPending(QDeadlineTimer(0)));
    EXPECT_TRUE(window.flushPending());
    const QStringList lines = window.txtIncoming->toPlainText().split(QLatin1Char('\n'));
    // Stops the test on a wrong count, since first and last must not be called on an empty list.
    // Of 1000 lines with a bound of 100, numbers 900 to 999 remain, and the early ones are gone.
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines.first(), QStringLiteral("line 900"));
    EXPECT_EQ(lines.last(), QStringLiteral("line 999"));
    EXPECT_EQ(bar->value(), bar->maximum());
    // Scrolled up to read: the next batch keeps the place.
    bar->setValue(0);
    for (int i = 0; i < 10; ++i)
        window.queueText(QStringLiteral("more %1").arg(i), 0);
    window.flushPending();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(window.txtIncoming->toPlainText().endsWith(QStringLiteral("more 9")));
}

TEST_F(ChatRenderTest, DoubleClicksOpenOnlyWebLinks)
{
    TestChannel window(context);
    // The clicks go to positions taken from the text layout, so the window gets a fixed size and
    // is shown first.
    window.resize(500, 300);
    window.show();
    window.AddText(QStringLiteral("go www.x.com now"));
    // These begin with "http:" but lack the "//" and host of a web address, so a double click on
    // them must open nothing.
    window.AddText(QStringLiteral("bad http:javascript:alert(1) http:/etc/passwd http: end"));
    window.AddText(QStringLiteral("topic http://t.org"), true);

    auto clickOn = [](QTextEdit* box, const QString& word) {
        // Two characters into the word, so the click lands inside it and not on its edge. The word
        // has to be in the box: a failed search gives -1, and the click would go to position 1.
        const int at = box->toPlainText().indexOf(word) + 2;
        QTextCursor c(box->document());
        c.setPosition(at);
        const QPoint p = box->cursorRect(c).center();
        // A text edit gets its mouse events through the viewport, and cursorRect uses viewport
        // coordinates as well.
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, p);
    };
    clickOn(window.txtIncoming, QStringLiteral("www.x.com"));
    clickOn(window.txtIncoming, QStringLiteral("javascript"));
    clickOn(window.txtIncoming, QStringLiteral("etc/passwd"));
    clickOn(window.txtIncoming, QStringLiteral("http: end"));
    clickOn(window.txtIncoming, QStringLiteral("now"));
    clickOn(window.txtTopic, QStringLiteral("t.org"));
    // Six double clicks leave two entries, one from each box. The order is that of the clicks.
    EXPECT_EQ(opened, QStringList({QStringLiteral("http://www.x.com"), QStringLiteral("http://t.org")}));

    EXPECT_EQ(openableLink(QStringLiteral("https://x.org/a?b")), QStringLiteral("https://x.org/a?b"));
    EXPECT_EQ(openableLink(QStringLiteral("ftp://x.org")), std::nullopt);
}

TEST_F(ChatRenderTest, UnreadMarkerBlinksUntilFocus)
{
    ChatWindow window(context, ChatLog::Kind::Query);
    window.setChannel(QStringLiteral("nick"));
    // While the host calls the window active, a new line raises no marker.
    host.active = true;
    window.AddText(QStringLiteral("seen"));
    EXPECT_FALSE(window.Blink);
    host.active = false;
    window.AddText(QStringLiteral("unseen"));
    EXPECT_TRUE(window.Blink);
    // The first tick shows the plain title, the second adds " Look!", and so on in turn. The host
    // is told the matching state, so four ticks record false, true, false, true.
    window.blinkTick();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("nick"));
    window.blinkTick();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("nick Look!"));
    window.blinkTick();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("nick"));
    window.blinkTick();
    EXPECT_EQ(host.unread, QList<bool>({false, true, false, true}));

    // The window is never shown and can't take real focus, so the event is sent straight to the
    // text box.
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(window.txtIncoming, &focus);
    EXPECT_FALSE(window.Blink);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("nick"));
    EXPECT_EQ(host.unread.last(), false);
    // Once the marker is cleared, a further tick must not bring the title's addition back.
    window.blinkTick();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("nick"));
}

TEST_F(ChatRenderTest, ChatThemeOnAWindow)
{
    // One control of each kind with the names the rules look at.
    auto build = [](const QString& name) {
        // The caller owns the window through the pointer. The layout makes the controls its
        // children, so they are deleted with it.
        auto window = std::make_unique<QWidget>();
        window->setObjectName(name);
        auto* layout = new QVBoxLayout(window.get());
        // Returns the plain QWidget pointer, which is why the text edit below needs a cast back to
        // its own type.
        auto add = [&](QWidget* w, const char* objectName) {
            w->setObjectName(QLatin1String(objectName));
            layout->addWidget(w);
            return w;
        };
        add(new QLabel(QStringLiteral("Label")), "lblName");
        add(new QLineEdit(QStringLiteral("text")), "txtName");
        auto* sample = add(new QLineEdit(QStringLiteral("Nick Text")), "ChatText");
        // The number of the line type this box is a sample for. The theme looks up that type's
        // colour and leaves its number in the "tag" property.
        sample->setProperty("index", 15);
        add(new lookfeel::GButton, "cmdSend");
        add(new lookfeel::GButton, "cmdPickColor");
        auto* rich = static_cast<QTextEdit*>(add(new QTextEdit, "txtIncoming"));
        // Text with a colour of its own, to check that the theme changes the box around it but not
        // the text.
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        QTextCursor(rich->document()).insertText(QStringLiteral("kept red"), red);
        auto* card = add(new QWidget, "picCard");
        // The theme can't tell a picture box from other plain widgets by its class, so this
        // property says what it stands for.
        card->setProperty("vbType", QStringLiteral("PictureBox"));
        auto* left = add(new QWidget, "picLeftCard");
        left->setProperty("vbType", QStringLiteral("PictureBox"));
        add(new QCheckBox(QStringLiteral("check")), "chkOne");
        return window;
    };
    auto colourOf = [](QWidget* w, QPalette::ColorRole role) {
        const QColor c = w->palette().color(role);
        return ChatRgb{c.red(), c.green(), c.blue()};
    };
    const ChatRgb textBG{44, 44, 65};
    const ChatRgb bg{163, 163, 163};

    // With themes off an ordinary window keeps its colours, but the one named frmTheme is themed
    // all the same.
    theme.UseThemes = false;
    auto plain = build(QStringLiteral("frmOptions"));
    // Taken before the call, because the untouched colour depends on the platform's palette and
    // can't be written down here.
    const ChatRgb before = colourOf(plain->findChild<QLineEdit*>(QStringLiteral("txtName")), QPalette::Base);
    ApplyChatTheme(plain.get(), theme, env.data, colors);
    EXPECT_EQ(colourOf(plain->findChild<QLineEdit*>(QStringLiteral("txtName")), QPalette::Base), before);
    auto editor = build(QStringLiteral("frmTheme"));
    ApplyChatTheme(editor.get(), theme, env.data, colors);
    EXPECT_EQ(colourOf(editor->findChild<QLineEdit*>(QStringLiteral("txtName")), QPalette::Base), textBG);

    theme.UseThemes = true;
    // The same controls under two window names: the name alone decides between textBG and bg as
    // the window's background.
    auto main = build(QStringLiteral("frmMDIMain"));
    ApplyChatTheme(main.get(), theme, env.data, colors);
    EXPECT_EQ(colourOf(main.get(), QPalette::Window), textBG);
    auto other = build(QStringLiteral("frmChannelOptions"));
    ApplyChatTheme(other.get(), theme, env.data, colors);
    EXPECT_EQ(colourOf(other.get(), QPalette::Window), bg);

    auto* sample = other->findChild<QLineEdit*>(QStringLiteral("ChatText"));
    EXPECT_EQ(sample->property("tag").toString(), QStringLiteral("1")); // type 15's colour number
    EXPECT_EQ(colourOf(sample, QPalette::Text), (ChatRgb{0, 0, 0}));
    EXPECT_EQ(sample->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(colourOf(other->findChild<QLabel*>(QStringLiteral("lblName")), QPalette::WindowText), (ChatRgb{224, 224, 224}));

    auto* rich = other->findChild<QTextEdit*>(QStringLiteral("txtIncoming"));
    // The box gets the theme's background while the inserted text stays red, so existing formats
    // are not overwritten.
    EXPECT_EQ(colourOf(rich, QPalette::Base), textBG);
    EXPECT_EQ(runsFrom(rich->document(), 0).front().color, kRed);

    // Picture boxes: "Card" on a main window or "Left" in the name take BG, others LabelBG.
    EXPECT_EQ(colourOf(main->findChild<QWidget*>(QStringLiteral("picCard")), QPalette::Window), bg);
    EXPECT_EQ(colourOf(other->findChild<QWidget*>(QStringLiteral("picCard")), QPalette::Window), (ChatRgb{62, 62, 62}));
    EXPECT_EQ(colourOf(other->findChild<QWidget*>(QStringLiteral("picLeftCard")), QPalette::Window), bg);

    // Skinned buttons without a roll-over picture roll over anyway, except the colour buttons.
    EXPECT_EQ(other->findChild<lookfeel::GButton*>(QStringLiteral("cmdSend"))->RollOverMode(), 1);
    EXPECT_EQ(other->findChild<lookfeel::GButton*>(QStringLiteral("cmdPickColor"))->RollOverMode(), 0);

    // Button pictures come only from the Buttons folder, by file name.
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(QDir().mkpath(env.path(QStringLiteral("Buttons"))));
    ASSERT_TRUE(blue.save(env.path(QStringLiteral("Buttons/x.bmp"))));
    // The folders in a style are dropped, with either kind of slash: both of these lead to x.bmp
    // in the Buttons folder.
    for (const QString& style : {QStringLiteral("..\\..\\x.bmp"), QStringLiteral("/etc/x.bmp")}) {
        const std::optional<QImage> picture = chatButtonPicture(style, env.data);
        ASSERT_TRUE(picture && !picture->isNull()) << style.toStdString();
        EXPECT_EQ(picture->pixelColor(0, 0), QColor(Qt::blue));
    }
    // Two different answers: a file that can't be found gives a null image, while the value for no
    // picture gives no image at all.
    EXPECT_TRUE(chatButtonPicture(QStringLiteral("missing.bmp"), env.data)->isNull());
    EXPECT_FALSE(chatButtonPicture(kNoImage, env.data).has_value());
}

// Nothing is compared here. The test fills a themed window with one line of each main sort and
// saves a picture to look at.
TEST_F(ChatRenderTest, Screenshot)
{
    settings.TimeStampChat = true;
    TestChannel window(context);
    // The theme's rules go by object names, so the name is set before the theme is applied.
    window.setObjectName(QStringLiteral("frmMDIChannel"));
    window.setChannel(QStringLiteral("#tavik"));
    window.resize(560, 320);
    ApplyChatTheme(&window, theme, env.data, colors);
    const QString B(QChar(2)), C(QChar(3)), U(QChar(31)), I(QChar(22));
    window.AddText(QStringLiteral("Welcome to ") + C + QStringLiteral("12#tavik") + C + QStringLiteral(" - see www.tavik.example"),
                   true);
    window.AddText(QStringLiteral("*** Now talking in #tavik"), false, 18);
    window.AddText(QStringLiteral("<ann> ") + B + QStringLiteral("bold") + B + QStringLiteral(", ") + U + QStringLiteral("underlined")
                   + U + QStringLiteral(" and ") + I + QStringLiteral("italic") + I);
    // The first 4 is the colour number and disappears, and the second stays as text.
    window.AddText(QStringLiteral("<bob> ") + C + QStringLiteral("4I have 4 cards"));
    window.AddText(QStringLiteral("<ann> rules at http://tavik.example/rules.html."));
    window.AddText(QStringLiteral("*** bob sets mode +v ann"), false, 7);
    // The tags should appear in the picture as typed, with nothing in bold.
    window.AddText(QStringLiteral("<me> <b>not bold</b>"), false, 1);
    window.show();
    testlib::saveShot(window, QStringLiteral("render"));
}

} // namespace
} // namespace tavik::chat
