#include "chat/ui/ChatInputLine.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTextCursor>

namespace tavik::chat {

ChatInputLine::ChatInputLine(QWidget* parent)
    : QPlainTextEdit(parent)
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
    moveCursor(QTextCursor::End);
}

void ChatInputLine::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier) {
        const QChar code = formatCode(event->key());
        if (!code.isNull()) {
            insertPlainText(QString(code));
            return;
        }
    }
    if (mods == Qt::NoModifier || mods == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            sendNow();
            break; // not consumed: the line break stays
        case Qt::Key_Escape:
            clear();
            return;
        case Qt::Key_Up:
            showEntry(m_history.up());
            return;
        case Qt::Key_Down:
            showEntry(m_history.down());
            return;
        default:
            break;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace tavik::chat
