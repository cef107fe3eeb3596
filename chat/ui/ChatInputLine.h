#pragma once

#include "chat/typed/TypedCommands.h"

#include <QPlainTextEdit>

#include <functional>

namespace tavik::chat {

// The input line txtOutgoing of the query and server-messages windows: one line high, drops
// accepted. Alt+B/C/I/R/N/U insert their codes at the caret, Escape empties it, Up and Down walk
// the history, Tab moves the focus. Enter hands the text to the window's send operation and then
// stays a typed line break, which the next send removes.
class ChatInputLine : public QPlainTextEdit {
    Q_OBJECT

public:
    using Send = std::function<void(const QString& text)>;
    explicit ChatInputLine(QWidget* parent = nullptr);

    // The send operation: an empty input sends nothing; the text goes to the history, then to
    // send, and the input line empties.
    void setSend(Send send) { m_send = std::move(send); }
    void sendNow();
    const InputHistory& history() const { return m_history; }

    // The code Alt with that key inserts, or 0.
    static QChar formatCode(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showEntry(const QString& text);

    Send m_send;
    InputHistory m_history;
};

} // namespace tavik::chat
