/*
 * Handles the keys of the chat input line along two routes. With the focus, keys arrive in
 * keyPressEvent(); without it, the window offers them to windowKey(). Both share formatCode(),
 * editKey() and sendNow(), but differ in where codes are inserted and in what Enter leaves behind.
 * Sent text goes into m_history, which Up and Down bring back, while m_completion carries the
 * state between successive Tabs.
 */
#include "chat/ui/ChatInputLine.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTextCursor>

namespace tavik::chat {

ChatInputLine::ChatInputLine(QWidget* parent, Kind kind)
    : QPlainTextEdit(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("txtOutgoing"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    setFont(font);
    setAcceptDrops(true);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One text line plus frame and document margin above and below: with a spacing of 15, a frame
    // of 1 and a margin of 4 that is 15 + 2 * 5 = 25.
    const int height = QFontMetrics(font).lineSpacing() + 2 * (frameWidth() + int(document()->documentMargin()));
    setFixedHeight(height);
}

QChar ChatInputLine::formatCode(int key)
{
    switch (key) {
    case Qt::Key_B:
        return QChar(2);
    case Qt::Key_C:
        return QChar(3);
    case Qt::Key_U:
        return QChar(31);
    case Qt::Key_R:
    case Qt::Key_I:
        return QChar(22);
    case Qt::Key_N:
        return QChar(15);
    default:
        return QChar();
    }
}

// The line is emptied before the callback runs, so whatever the callback puts into it stays.
// Without a callback the text is still stored and cleared.
void ChatInputLine::sendNow()
{
    const QString text = toPlainText();
    if (text.isEmpty())
        return;
    m_history.store(text);
    clear();
    if (m_send)
        m_send(text);
}

void ChatInputLine::showEntry(const QString& text)
{
    setPlainText(text);
    // setPlainText() leaves the caret at the start.
    moveCursor(QTextCursor::End);
}

void ChatInputLine::append(const QString& text)
{
    // Moving the caret also drops a selection, which insertPlainText() would otherwise replace.
    moveCursor(QTextCursor::End);
    insertPlainText(text);
}

bool ChatInputLine::editKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        clear();
        return true;
    case Qt::Key_Up:
        showEntry(m_history.up());
        return true;
    case Qt::Key_Down:
        showEntry(m_history.down());
        return true;
    default:
        return false;
    }
}

void ChatInputLine::keyPressEvent(QKeyEvent* event)
{
    const bool channel = m_kind == Kind::Channel;
    // Any key but Tab ends a running completion, so only Tabs in a row step on through the
    // matches.
    if (channel && event->key() != Qt::Key_Tab)
        m_completion.reset();
    // The keypad flag is masked out so that Enter on the keypad counts as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier) {
        const QChar code = formatCode(event->key());
        if (channel && !code.isNull()) {
            // The channel input line appends at the end; Alt+I is not one of its keys.
            if (event->key() != Qt::Key_I)
                append(QString(code));
            return;
        }
        if (!code.isNull()) {
            insertPlainText(QString(code));
            return;
        }
    }
    // The channel input line drops typed tabs and the bold and underline codes.
    if (channel && event->text().size() == 1) {
        const char16_t c = event->text().at(0).unicode();
        if (c == 2 || c == 31 || (c == 9 && mods != Qt::NoModifier))
            return;
    }
    if (mods == Qt::NoModifier) {
        if (channel && event->key() == Qt::Key_Tab) {
            // Asked again on each Tab, so people who join or leave between two Tabs are taken into
            // account.
            const Nicks nicks = m_nicks ? m_nicks() : Nicks();
            showEntry(m_completion.step(toPlainText(), nicks.entries, nicks.symbols));
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            sendNow(); // not consumed: the line break stays
        else if (editKey(event->key()))
            return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool ChatInputLine::windowKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier) {
        const QChar code = formatCode(event->key());
        if (!code.isNull())
            append(QString(code));
        // In a channel window every other Alt key is consumed too.
        return !code.isNull() || m_kind == Kind::Channel;
    }
    if (mods == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        sendNow();
        return true;
    }
    if (mods == Qt::NoModifier && editKey(event->key()))
        return true;
    const QString text = event->text();
    // Takes one visible character without Ctrl or Alt; space (32) and control characters stay with
    // the window. Taking the focus afterwards sends the next keys straight to keyPressEvent().
    if (text.size() == 1 && text.at(0).unicode() > 32 && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        append(text);
        setFocus(Qt::OtherFocusReason);
        moveCursor(QTextCursor::End);
        return true;
    }
    return false;
}

// With tabChangesFocus on, Qt would move the focus before keyPressEvent() ever saw the Tab.
void ChatInputLine::focusInEvent(QFocusEvent* event)
{
    // While it has the focus, a channel input line keeps Tab for the completion.
    if (m_kind == Kind::Channel)
        setTabChangesFocus(false);
    QPlainTextEdit::focusInEvent(event);
}

void ChatInputLine::focusOutEvent(QFocusEvent* event)
{
    setTabChangesFocus(true);
    QPlainTextEdit::focusOutEvent(event);
}

} // namespace tavik::chat
