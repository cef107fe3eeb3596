/*
 * Shows chat lines in a read-only text box, logs them and marks the window unread while another
 * child is active. A line comes either through AddText, which renders it at once, or through
 * queueText, which logs and stamps it and leaves the rendering to flushPending. Both paths meet in
 * renderLine, which picks the box, has the line split into formatted runs and appends them. Two
 * separate bounds keep the message box small, one in characters (trim) and one in lines
 * (trimLines). A one-second timer alternates the unread marker until focus or activation clears
 * it.
 */
#include "chat/ui/ChatWindow.h"

#include "chat/lang/ChatLanguageTexts.h"
#include "chat/settings/ChatSettings.h"
#include "lookfeel/theme/ApplyTheme.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <limits>

namespace tavik::chat {

namespace {

// A line that starts with this mark is not shown as it stands: in windows that handle such lines,
// renderLine cuts the mark off and has the language texts produce the wording.
const QChar kNeutralMark(0x00B7);
const QString kLook = QStringLiteral("Look!");

QTextCharFormat formatOf(const ChatRun& run)
{
    QTextCharFormat f;
    // The font comes first because setFont writes weight, italic and underline as well and would
    // overwrite the run's own values.
    f.setFont(lookfeel::toQFont(run.font));
    f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.italic);
    f.setFontUnderline(run.underline);
    f.setForeground(QColor(run.color.red, run.color.green, run.color.blue));
    if (!run.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(run.href);
    }
    return f;
}

} // namespace

LinkOpener desktopLinkOpener()
{
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

ChatWindow::ChatWindow(ChatWindowContext& context, ChatLog::Kind logKind, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_logKind(logKind)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);
    txtIncoming = new QTextEdit(this);
    txtIncoming->setObjectName(QStringLiteral("txtIncoming"));
    txtIncoming->setProperty("vbType", QStringLiteral("RichTextBox"));
    txtIncoming->setReadOnly(true);
    txtIncoming->setUndoRedoEnabled(false);
    txtIncoming->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtIncoming->setAcceptRichText(false);
    m_layout->addWidget(txtIncoming);
    // Only the message box is watched here; a window kind with a topic box has to pass that box to
    // watchLinks itself.
    watchLinks(txtIncoming);
    m_chatTimer.setInterval(1000);
    connect(&m_chatTimer, &QTimer::timeout, this, &ChatWindow::blinkTick);
    m_chatTimer.start();
}

ChatWindow::~ChatWindow() = default;

void ChatWindow::setChannel(const QString& channel)
{
    m_channel = channel;
    Tag = channel;
    setWindowTitle(channel);
}

void ChatWindow::Resize()
{
    updateGeometry();
}

// The log is created on first use from the Tag and caption of that moment, so setChannel has to
// come before the first logged line.
ChatLog* ChatWindow::log()
{
    if (!m_log)
        m_log = std::make_unique<ChatLog>(m_context.data, m_context.settings, m_logKind, Tag, windowTitle());
    return m_log.get();
}

// When the text is longer than above, its first drop characters go. With 150,000 and 50,000, a
// text of 150,001 characters shrinks to 100,001, so the next cut is far off. An override must keep
// drop below above, or the cut would reach past the text.
ChatWindow::TrimLimits ChatWindow::trimLimits() const
{
    return isChannelList() ? TrimLimits{1'000'000, 500'000} : TrimLimits{150'000, 50'000};
}

bool ChatWindow::raisesMarker(bool) const
{
    return true;
}

bool ChatWindow::hidesType(int) const
{
    return false;
}

bool ChatWindow::isChannelList() const
{
    return windowTitle() == QLatin1String("Channel List");
}

void ChatWindow::trim()
{
    const TrimLimits limits = trimLimits();
    QTextDocument* doc = txtIncoming->document();
    // characterCount includes the closing paragraph separator that even an empty document has,
    // hence the minus one.
    if (doc->characterCount() - 1 <= limits.above)
        return;
    QTextCursor cursor(doc);
    cursor.setPosition(0);
    cursor.setPosition(limits.drop, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.movePosition(QTextCursor::End);
    txtIncoming->setTextCursor(cursor);
}

QTime ChatWindow::now() const
{
    return m_context.now ? m_context.now() : QTime::currentTime();
}

// Zero means no bound on lines; the channel list is held only by its character limit.
int ChatWindow::scrollbackLines() const
{
    return isChannelList() ? 0 : m_context.settings.ScrollbackLines;
}

// Only sets the flag; the caption and the tab change later, in blinkTick. Without a host no line
// marks the window.
void ChatWindow::acceptLine(bool skipBlink)
{
    if (m_context.host && !m_context.host->isActiveChild(*this) && raisesMarker(skipBlink))
        Blink = true;
}

void ChatWindow::AddText(const QString& textmsg, bool topic, int type, bool skipBlink)
{
    trim();
    if (m_context.settings.WriteLog)
        log()->WriteLogLine(textmsg);
    acceptLine(skipBlink);
    renderLine(textmsg, topic, type, now());
    // During a batch a language-neutral line comes back into AddText through renderLine; trimming
    // the lines is then left to the end of the batch.
    if (!m_batching)
        trimLines();
}

void ChatWindow::queueText(const QString& textmsg, int type)
{
    if (m_context.settings.WriteLog)
        log()->queueLine(textmsg);
    acceptLine(false);
    // The time is taken now, so the stamp shows when the line arrived and not when it was
    // rendered.
    m_pending.push_back(Pending{textmsg, type, now()});
    const int bound = scrollbackLines();
    if (bound > 0 && int(m_pending.size()) > bound)
        m_pending.pop_front();
}

bool ChatWindow::flushPending(const QDeadlineTimer& deadline)
{
    // The log is flushed even when no line waits for rendering, and whatever the deadline.
    if (m_log)
        m_log->flush();
    if (m_pending.empty())
        return true;
    QScrollBar* bar = txtIncoming->verticalScrollBar();
    // A view within four steps of the bottom counts as being at the end. This is measured before
    // any insertion, which would change the maximum.
    const bool following = bar->value() >= bar->maximum() - 4;
    const int kept = bar->value();
    // The layout of a batch comes at its end, so the lines that fit the time are counted by
    // what a line cost the batches before (at least a run of 32, so each call makes headway).
    QElapsedTimer spent;
    spent.start();
    const qint64 leftNs =
        deadline.isForever() ? std::numeric_limits<qint64>::max() : qMax<qint64>(0, deadline.remainingTimeNSecs());
    // With 50,000 ns a line and 10 ms left, 200 lines fit; with 1 ms left only 20 would, so the
    // minimum of 32 applies. A deadline already past gives 32 as well.
    const qint64 fits = qMax<qint64>(32, qint64(double(leftNs) / m_lineNs));
    QTextCursor block(txtIncoming->document());
    // The edit blocks of insertRuns nest inside this one, so the document is laid out once, at the
    // matching endEditBlock, and not after each line.
    block.beginEditBlock();
    m_batching = true;
    qint64 rendered = 0;
    while (!m_pending.empty() && rendered < fits) {
        const Pending p = std::move(m_pending.front());
        m_pending.pop_front();
        renderLine(p.text, false, p.type, p.at);
        ++rendered;
    }
    trimLines();
    m_batching = false;
    block.endEditBlock();
    trim();
    // The new estimate is the mean of the old one and this batch's cost: 50,000 and a measured
    // 30,000 give 40,000. Smaller batches are left out, as their fixed costs would be spread over
    // too few lines.
    if (rendered >= 32)
        m_lineNs = 0.5 * m_lineNs + 0.5 * double(spent.nsecsElapsed()) / double(rendered);
    if (following) {
        QTextCursor end(txtIncoming->document());
        end.movePosition(QTextCursor::End);
        txtIncoming->setTextCursor(end);
        bar->setValue(bar->maximum());
    } else {
        bar->setValue(kept);
    }
    return m_pending.empty();
}

void ChatWindow::trimLines()
{
    const int bound = scrollbackLines();
    QTextDocument* doc = txtIncoming->document();
    if (bound <= 0 || doc->blockCount() <= bound)
        return;
    QTextCursor cursor(doc);
    cursor.setPosition(0);
    // With a bound of 500 and 503 blocks the selection ends at the start of block 3, so blocks 0
    // to 2 go and 500 remain.
    cursor.setPosition(doc->findBlockByNumber(doc->blockCount() - bound).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Neutral lines are handled before hidesType is asked, because their final text comes back through
// AddText and is tested there. Without language texts a neutral line is not shown.
void ChatWindow::renderLine(const QString& textmsg, bool topic, int type, QTime at)
{
    if (handlesNeutralLines() && textmsg.startsWith(kNeutralMark)) {
        if (m_context.texts) {
            QString line = textmsg.mid(1);
            m_context.texts->ShowReceivedChatText([this](const QString& text, bool flag) { AddText(text, flag); }, line);
        }
        return;
    }
    if (hidesType(type))
        return;

    QTextEdit* box = txtIncoming;
    // The topic box shows only the latest topic, while Topics gathers each distinct one. A window
    // without a topic box puts the line into its message box.
    if (topic && topicBox()) {
        box = topicBox();
        if (!Topics.contains(textmsg))
            Topics << textmsg;
        box->clear();
    }
    RenderOptions options;
    options.topic = box != txtIncoming;
    options.stamp = m_context.settings.TimeStampChat;
    options.now = at;
    options.channelList = isChannelList();
    // This has to be read after the clear above, so that a replaced topic counts as the first text
    // of its box.
    options.boxEmpty = box->document()->isEmpty();
    insertRuns(box, renderIrcLine(textmsg, type, m_context.theme, m_context.colors, options));
    afterLine();
}

void ChatWindow::insertRuns(QTextEdit* box, const std::vector<ChatRun>& runs)
{
    // Chat text is plain text with formats: never markup.
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const ChatRun& run : runs) {
        // The break is independent of the text, so a run without text can still start a new line.
        // These blocks are what trimLines counts.
        if (run.breakBefore)
            cursor.insertBlock();
        if (!run.text.isEmpty())
            cursor.insertText(run.text, formatOf(run));
    }
    cursor.endEditBlock();
    // A batch follows the end once, after its last line.
    if (m_batching && box == txtIncoming)
        return;
    cursor.movePosition(QTextCursor::End);
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

void ChatWindow::watchLinks(QTextEdit* box)
{
    // Mouse events go to the viewport and focus events to the text box itself, so eventFilter has
    // to be installed on both.
    box->viewport()->installEventFilter(this);
    box->installEventFilter(this);
}

// An address goes to the opener only in the form openableLink returns; when that returns nothing,
// or no opener is set, the double-click has no effect.
void ChatWindow::openLinkAt(QTextEdit* box, const QPoint& pos)
{
    const QString href = box->anchorAt(pos);
    if (href.isEmpty())
        return;
    const std::optional<QString> target = openableLink(href);
    if (target && m_context.openLink)
        m_context.openLink(QUrl(*target));
}

bool ChatWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (QTextEdit* box : {txtIncoming, topicBox()}) {
            // The viewport is compared because the event's position is in its coordinates, which
            // anchorAt expects. The topic box may be null.
            if (box && watched == box->viewport())
                openLinkAt(box, static_cast<QMouseEvent*>(e)->position().toPoint());
        }
    } else if (e->type() == QEvent::FocusIn) {
        clearMarker();
    }
    return QWidget::eventFilter(watched, e);
}

bool ChatWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::FocusIn)
        clearMarker();
    return QWidget::event(e);
}

QString ChatWindow::captionWithoutLook() const
{
    QString caption = windowTitle();
    caption.remove(kLook);
    return caption.trimmed();
}

// BlinkPhase starts false, so the first tick after a line shows the plain caption and the second
// appends the mark. Each appending tick follows a removing one, so marks do not pile up.
void ChatWindow::blinkTick()
{
    if (!Blink)
        return;
    BlinkPhase = !BlinkPhase;
    if (BlinkPhase) {
        setWindowTitle(captionWithoutLook());
        if (m_context.host)
            m_context.host->showUnread(*this, false);
    } else {
        setWindowTitle(windowTitle() + QLatin1Char(' ') + kLook);
        if (m_context.host)
            m_context.host->showUnread(*this, true);
    }
}

void ChatWindow::clearMarker()
{
    // Taken before the flags are reset. It keeps ordinary focus changes from setting the caption
    // and calling the host when no marker is up.
    const bool wasShown = Blink || windowTitle().contains(kLook);
    Blink = false;
    BlinkPhase = false;
    if (!wasShown)
        return;
    setWindowTitle(captionWithoutLook());
    if (m_context.host)
        m_context.host->showUnread(*this, false);
}

} // namespace tavik::chat
