#pragma once

// The rules of the chat input: its history, what Enter does with a typed line and the messages
// of chat lines and predefined sentences.

#include <QString>
#include <QStringList>

namespace tavik::table::core {

// The lines entered in the chat input. The last entry is always the line being typed.
class ChatHistory {
public:
    // Enter: the text becomes the last entry, a new empty entry follows and is the position.
    void enter(const QString& text);
    // One entry back (not below the first) or forward (not beyond the last); its text.
    QString up();
    QString down();

    const QStringList& entries() const { return m_entries; }
    int position() const { return m_position; }

private:
    QStringList m_entries{QString()};
    int m_position = 0;
};

// What Enter in the chat input does with the box's text.
struct ChatEnter {
    enum class Kind { Nothing, Admin, Chat };
    Kind kind = Kind::Nothing;
    // Admin: the whole typed line, "/" included; Chat: the H message for the dispatcher.
    QString payload;
    // The key is consumed and the box emptied (not for an empty line).
    bool consumed() const { return kind != Kind::Nothing; }
};

ChatEnter chatEnter(const QString& text, const QString& localName);

// "=H;T=" and the escaped chat line "@" + name + ": " + text.
QString chatMessage(const QString& localName, const QString& text);
// A predefined sentence: "=H;T=*" + escaped name + TAB + "# " + escaped caption.
QString sentenceMessage(const QString& localName, const QString& caption);

// The design text of the chat input, shown until it first gets the focus.
inline QString chatPlaceholder()
{
    return QStringLiteral("<<Chat>>");
}

} // namespace tavik::table::core
