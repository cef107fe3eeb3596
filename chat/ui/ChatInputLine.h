#pragma once

#include "chat/typed/TypedCommands.h"

#include <QPlainTextEdit>

#include <functional>

namespace tavik::chat {

// The input line txtOutgoing of the chat windows: one line high, drops accepted. Escape empties
// it, Up and Down walk the history, Enter hands the text to the window's send operation and then
// stays a typed line break, which the next send removes.
// Query kind: Alt+B/C/I/R/N/U insert their codes at the caret and Tab moves the focus.
// Channel kind: Alt+B/C/R/N/U append their codes at the end, Alt+I does nothing, Tab completes
// nicks from the window's nick list, and typed characters 9, 2 and 31 are dropped.
class ChatInputLine : public QPlainTextEdit {
    Q_OBJECT

public:
    enum class Kind { Query, Channel };
    using Send = std::function<void(const QString& text)>;
    // The nick list's texts in list order and the network's user-prefix symbols.
    struct Nicks {
        QStringList entries;
        QString symbols;
    };
    using NickSource = std::function<Nicks()>;

    explicit ChatInputLine(QWidget* parent = nullptr, Kind kind = Kind::Query);

    Kind kind() const { return m_kind; }
    // The send operation: an empty input sends nothing; the text goes to the history, then to
    // send, and the input line empties.
    void setSend(Send send) { m_send = std::move(send); }
    void setNickSource(NickSource source) { m_nicks = std::move(source); }
    void sendNow();
    const InputHistory& history() const { return m_history; }

    // A key that reached the window while the input line lacks the focus; true when consumed.
    bool windowKey(QKeyEvent* event);

    // The code Alt with that key inserts, or 0.
    static QChar formatCode(int key);

    // A paste or drop: its text goes in at the caret, line breaks and all.
    using QPlainTextEdit::insertFromMimeData;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showEntry(const QString& text);
    void append(const QString& text);
    // Escape, Up and Down; true when the key was one of them.
    bool editKey(int key);

    const Kind m_kind;
    Send m_send;
    NickSource m_nicks;
    InputHistory m_history;
    Completion m_completion;
};

} // namespace tavik::chat
