/*
 * Turns typed chat lines into messages or admin commands and keeps the typed lines for recall.
 * chatEnter sorts a line by its first character; ChatHistory stores lines separately and knows
 * nothing of that sorting.
 */
#include "table/core/ChatInput.h"

#include "foundation/text/Escape.h"

namespace tavik::table::core {

void ChatHistory::enter(const QString& text)
{
    // The line always replaces the last entry, even after an older one was recalled: with "a"
    // stored, going up and entering "b" gives "a", "b" and an empty entry.
    m_entries.last() = text;
    m_entries.append(QString());
    m_position = int(m_entries.size()) - 1;
}

QString ChatHistory::up()
{
    if (m_position > 0)
        --m_position;
    return m_entries.at(m_position);
}

QString ChatHistory::down()
{
    if (m_position < m_entries.size() - 1)
        ++m_position;
    return m_entries.at(m_position);
}

ChatEnter chatEnter(const QString& text, const QString& localName)
{
    if (text.isEmpty())
        return {};
    if (text.front() == QLatin1Char('/'))
        return {ChatEnter::Kind::Admin, text};
    return {ChatEnter::Kind::Chat, chatMessage(localName, text)};
}

QString chatMessage(const QString& localName, const QString& text)
{
    return QStringLiteral("=H;T=") + foundation::EscapeLineField(QLatin1Char('@') + localName + QStringLiteral(": ") + text);
}

QString sentenceMessage(const QString& localName, const QString& caption)
{
    return QStringLiteral("=H;T=*") + foundation::EscapeLineField(localName) + QStringLiteral("\t# ")
        + foundation::EscapeLineField(caption);
}

} // namespace tavik::table::core
