// Expanding a typed command shortcut, asking for "$?" answers and showing its echo.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/irc/IrcLog.h"

#include <QPointer>

namespace tavik::chat {

void ChatCore::ExpandShortcut(int Index, const QString& word, const QString& args, const QString& channel,
                              std::function<void(const QString& lines)> done)
{
    expandShortcutWith(Index, word, args, channel, {}, std::move(done));
}

void ChatCore::expandShortcutWith(int Index, const QString& word, const QString& args, const QString& channel,
                                  const QStringList& answers, std::function<void(const QString&)> done)
{
    // The expansion runs again from the start with one more answer each time it meets a "$?"
    // it has no answer for; only the last run's echoes and log lines count.
    const ShortcutExpansion e = expandShortcut(m_ctx.commandShortcuts, word, args, channel, answers);
    if (e.needsAnswer) {
        ChatAsk question;
        question.kind = ChatAsk::Kind::Text;
        question.text = QStringLiteral("Exter Varible");
        QPointer<ChatCore> self(this);
        m_sink.ask(question, [=, done = std::move(done)](bool accepted, const QString& text) mutable {
            if (!self)
                return;
            self->expandShortcutWith(Index, word, args, channel, answers + QStringList{accepted ? text : QString()},
                                     std::move(done));
        });
        return;
    }
    for (const QString& line : e.logLines)
        qCWarning(lcIrc).noquote() << line;
    for (const QString& echoed : e.echoes)
        shortcutEcho(Index, echoed, channel);
    if (done)
        done(e.result);
}

void ChatCore::shortcutEcho(int Index, const QString& result, const QString& channel)
{
    const auto text = shortcutEchoText(result);
    if (!text)
        return;
    const QString& own = currentNick(Index);
    if (result.contains(QChar(1))) {
        SetChannel(Index, channel, false, QString());
        handOnCtcp(Index, *text, own, result.section(QLatin1Char(' '), 0, 0));
        return;
    }
    m_sink.echoActive(QLatin1Char('<') + own + QStringLiteral("> ") + *text);
}

} // namespace tavik::chat
