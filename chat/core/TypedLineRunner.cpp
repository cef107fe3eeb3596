/*
 * Turns a typed line into what the core sends: plain text gets a notice, and a slash command goes
 * out raw unless its upper-cased word is a known shortcut, which is expanded first.
 */
#include "chat/core/TypedLineRunner.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"

#include <QPointer>

namespace tavik::chat {

void ShortcutLineRunner::run(int index, const QString& windowKey, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!text.startsWith(QLatin1Char('/'))) {
        m_core.showServerText(index, QStringLiteral("*** Text is only sent from channel and query windows"), 19);
        return;
    }
    // "/msg bob hi" gives the word "MSG" and the rest "bob hi".
    const QString word = text.mid(1).section(QLatin1Char(' '), 0, 0).toUpper();
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString rest = space < 0 ? QString() : text.mid(space + 1);
    if (word.isEmpty())
        return;
    if (!m_core.context().commandShortcuts.contains(word)) {
        m_core.SendData(index, rest.isEmpty() ? word : word + QLatin1Char(' ') + rest);
        return;
    }
    // The guarded pointer becomes null when the core is destroyed, so a late answer sends nothing.
    QPointer<ChatCore> core(&m_core);
    m_core.ExpandShortcut(index, word, rest, windowKey, [core, index](const QString& lines) {
        QString toSend = lines;
        while (toSend.endsWith(QLatin1String("\r\n")))
            toSend.chop(2);
        if (core)
            core->SendData(index, toSend);
    });
}

} // namespace tavik::chat
