/*
 * Carries out typed lines: run picks the sender of a window, the sender queues the split lines,
 * and next passes them one by one to handle. That parses the line, sends, echoes or starts the
 * spectator, and reports back through done, which ends in lineDone. The m_busy flag and the gap
 * timer keep the lines of one window in order, while each sender has its own queue and so does not
 * wait for another window's.
 */
#include "chat/typed/TypedLineSender.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatLink.h"
#include "chat/core/ChatState.h"
#include "chat/core/ChatWindowModel.h"
#include "chat/core/ChatWindows.h"
#include "chat/core/ShortcutExpander.h"

#include <QPointer>

namespace tavik::chat {

TypedLineSender::TypedLineSender(TypedLineSenders& owner, int index, QString windowKey)
    : m_owner(owner)
    , m_index(index)
    , m_key(std::move(windowKey))
{
    m_gap.setSingleShot(true);
    // Coarse Qt timers may fire a little early, which would shorten the least time between two
    // lines.
    m_gap.setTimerType(Qt::PreciseTimer);
    connect(&m_gap, &QTimer::timeout, this, &TypedLineSender::next);
}

void TypedLineSender::send(const QString& text)
{
    m_queue << splitTypedInput(text);
    // While a line is under way or the gap runs, queueing is enough: lineDone or the timer goes on
    // with the queue.
    if (!m_busy && !m_gap.isActive())
        next();
}

void TypedLineSender::next()
{
    // Without a gap the lines follow each other at once; a shortcut waiting for its answer
    // holds the rest. The expansion may finish later (it asks the user); its continuation ends
    // the line, and only then does the gap to the next line start.
    m_inNext = true;
    while (!m_queue.isEmpty() && !m_busy) {
        // Set before the call, because done can run inside handle and clears the flag again.
        m_busy = true;
        const QString line = m_queue.takeFirst();
        // An expansion may finish after this sender is gone; the guarded pointer then turns the
        // continuation into nothing.
        m_owner.handle(m_index, m_key, line, [this, alive = QPointer<TypedLineSender>(this)] {
            if (alive)
                lineDone();
        });
        // Still busy means a shortcut is waiting and lineDone will go on later. With a gap,
        // lineDone has already started the timer, and looping on would send the next line too
        // soon.
        if (m_busy || m_owner.gapMs() > 0)
            break;
    }
    m_inNext = false;
}

// Without a gap, a done that runs inside the loop of next only clears m_busy and the loop takes
// the following line; calling next there would nest one level per line. A late done finds m_inNext
// false and has to restart the queue itself.
void TypedLineSender::lineDone()
{
    m_busy = false;
    if (m_owner.gapMs() > 0)
        m_gap.start(m_owner.gapMs());
    else if (!m_inNext)
        next();
}

TypedLineSenders::TypedLineSenders(ChatState& state, ChatWindows& windows, ChatLink& link, ShortcutExpander& shortcuts,
                                   MainProgramLauncher launcher)
    : m_state(state)
    , m_windows(windows)
    , m_link(link)
    , m_shortcuts(shortcuts)
    , m_launcher(std::move(launcher))
{
}

TypedLineSenders::~TypedLineSenders() = default;

void TypedLineSenders::run(int index, const QString& windowKey, const QString& text)
{
    if (windowKey == ChatWindowModel::kServerMessages)
        m_windows.LoadServerMessages(index);
    sender(index, windowKey).send(text);
}

// The map owns the senders and nothing here removes them, so a returned reference holds as long as
// this object. The key compares exactly, case included.
TypedLineSender& TypedLineSenders::sender(int index, const QString& windowKey)
{
    auto& slot = m_senders[{index, windowKey}];
    if (!slot)
        slot = std::make_unique<TypedLineSender>(*this, index, windowKey);
    return *slot;
}

// ownPrefix and hasNicks are filled for channel windows only. The isShortcut callback refers to
// the table in the program context and must not outlive it; handle uses it at once.
TypedContext TypedLineSenders::context(int index, const QString& windowKey, const ChatWindowModel* window) const
{
    TypedContext c;
    c.channel = windowKey;
    c.ownNick = m_state.currentNick(index);
    if (window && window->isChannel()) {
        c.ownPrefix = m_windows.statusPrefix(window, c.ownNick, QStringLiteral("ohv"));
        c.hasNicks = !window->nickList().isEmpty();
    }
    const CommandShortcuts& table = m_state.ctx.commandShortcuts;
    c.isShortcut = [&table](const QString& word) { return table.contains(word); };
    return c;
}

void TypedLineSenders::handle(int index, const QString& windowKey, const QString& line, std::function<void()> done)
{
    const ChatWindowModel* window = m_windows.find(index, windowKey);
    // A key without a window counts as a query unless it is the server-messages key, so its text
    // is still sent to that name.
    const TypedWindow kind = window && window->isChannel()                  ? TypedWindow::Channel
                             : windowKey == ChatWindowModel::kServerMessages ? TypedWindow::Server
                                                                            : TypedWindow::Query;
    const TypedAction a = parseTypedLine(line, kind, context(index, windowKey, window));
    for (const QString& wire : a.wire)
        m_link.SendData(index, wire);
    if (a.echo)
        echo(index, window, *a.echo);
    if (a.spectator)
        startSpectator(index, window, *a.spectator);
    // Other lines are finished here, so done runs before handle returns; a shortcut passes done on
    // to its expansion.
    if (!a.shortcut) {
        done();
        return;
    }
    m_shortcuts.ExpandShortcut(index, a.shortcut->word, a.shortcut->rest, windowKey,
                               [this, index, done = std::move(done)](const QString& lines) {
                                   // Only trailing line breaks go, those between lines stay:
                                   // "A\r\nB\r\n\r\n" is sent as "A\r\nB".
                                   QString toSend = lines;
                                   while (toSend.endsWith(QLatin1String("\r\n")))
                                       toSend.chop(2);
                                   m_link.SendData(index, toSend);
                                   done();
                               });
}

// A query echo opens its window when needed, matching the name in any case. For other echoes the
// window argument only tells whether there is one; without it the text is dropped unless it
// belongs to the server messages.
void TypedLineSenders::echo(int index, const ChatWindowModel* window, const TypedEcho& e)
{
    if (e.query) {
        ChatWindowModel* query = m_windows.openQuery(index, e.windowKey, Qt::CaseInsensitive);
        m_windows.reveal(query);
        m_windows.show(query, e.text, e.type);
        return;
    }
    if (window)
        m_windows.show(m_windows.find(index, e.windowKey), e.text, e.type);
    else if (e.windowKey == ChatWindowModel::kServerMessages)
        m_windows.showServer(index, e.text, e.type);
}

void TypedLineSenders::startSpectator(int index, const ChatWindowModel* window, const SpectatorStart& s)
{
    // Without a window both messages go to the server messages, which echo can show through
    // showServer.
    const QString key = window ? window->Channel : ChatWindowModel::kServerMessages;
    if (!m_launcher.installed()) {
        echo(index, window, TypedEcho{key, QStringLiteral("*** TAVIK IS NOT INSTALLED!"), 4, false});
        return;
    }
    echo(index, window, TypedEcho{key, s.shown, 4, false});
    // A failed start reports nothing.
    m_launcher.start(s.arguments);
}

} // namespace tavik::chat
