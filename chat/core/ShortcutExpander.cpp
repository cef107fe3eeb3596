/*
 * Runs a typed shortcut through expansion, pausing at a question and starting over with the longer
 * answer list once the reply comes. When no answer is lacking, log lines are written first, then
 * echoes are shown, and last the caller's callback gets the result. An echo is either plain text
 * for the active window or a CTCP processed as if received.
 */
#include "chat/core/ShortcutExpander.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatSink.h"
#include "chat/core/ChatState.h"
#include "chat/core/ChatWindows.h"
#include "chat/irc/IrcLog.h"

namespace tavik::chat {

ShortcutExpander::ShortcutExpander(ChatState& state, ChatWindows& windows)
    : m_state(state)
    , m_windows(windows)
{
}

void ShortcutExpander::ExpandShortcut(int index, const QString& word, const QString& args, const QString& channel,
                                        std::function<void(const QString& lines)> done)
{
    expandWith(index, word, args, channel, {}, std::move(done));
}

void ShortcutExpander::expandWith(int index, const QString& word, const QString& args, const QString& channel,
                                    const QStringList& answers, std::function<void(const QString&)> done)
{
    // The expansion runs again from the start with one more answer each time it meets a "$?"
    // it has no answer for; only the last run's echoes and log lines count.
    const ShortcutExpansion e = expandShortcut(m_state.ctx.commandShortcuts, word, args, channel, answers);
    if (e.needsAnswer) {
        ChatAsk question;
        question.kind = ChatAsk::Kind::Text;
        question.text = QStringLiteral("Exter Varible");
        // The reply may come long after this call has returned, so the arguments are captured by
        // copy. The lifetime token is tested before any member is touched, and once it has expired
        // the callback is dropped without being run.
        m_state.sink.ask(question, [=, this, alive = m_state.lifetime(), done = std::move(done)](bool accepted,
                                                                                              const QString& text) mutable {
            if (alive.expired())
                return;
            // Refusing counts as an empty answer, so the expansion moves on instead of asking the
            // same thing again. Two questions take three runs, with 0, 1 and 2 answers.
            expandWith(index, word, args, channel, answers + QStringList{accepted ? text : QString()}, std::move(done));
        });
        return;
    }
    for (const QString& line : e.logLines)
        qCWarning(lcIrc).noquote() << line;
    for (const QString& echoed : e.echoes)
        echo(index, echoed, channel);
    if (done)
        done(e.result);
}

void ShortcutExpander::echo(int index, const QString& result, const QString& channel)
{
    const auto text = shortcutEchoText(result);
    if (!text)
        return;
    const QString& own = m_state.currentNick(index);
    if (result.contains(QChar(1))) {
        // The channel is made the target before the CTCP runs, since the hook is given no channel
        // of its own.
        m_windows.SetChannel(index, channel, false, QString());
        m_state.hooks.runCtcpProcess(index, *text, own, result.section(QLatin1Char(' '), 0, 0));
        return;
    }
    m_state.sink.echoActive(QLatin1Char('<') + own + QStringLiteral("> ") + *text);
}

} // namespace tavik::chat
