/*
 * Enter runs the typed line through core::chatEnter() and hands its payload to one of two hooks,
 * while Up and Down replace the text from the history. The placeholder is real text, so gaining
 * the focus has to remove it. Other keys, and an Enter that is not consumed, reach QLineEdit.
 */
#include "table/ChatLine.h"

#include "foundation/Check.h"

#include <QKeyEvent>

namespace tavik::table {

ChatLine::ChatLine(QWidget* parent) : QLineEdit(core::chatPlaceholder(), parent)
{
    setObjectName(QStringLiteral("txtChat1"));
}

void ChatLine::focusInEvent(QFocusEvent* event)
{
    if (text() == core::chatPlaceholder())
        clear();
    QLineEdit::focusInEvent(event);
}

void ChatLine::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QString line = text();
        m_history.enter(line);
        const core::ChatEnter e =
            core::chatEnter(line, m_hooks.localName ? m_hooks.localName() : QString());
        if (!e.consumed())
            break;
        // The field is emptied before the hook runs, so the typed line is gone even when that hook
        // is not set.
        clear();
        event->accept();
        if (e.kind == core::ChatEnter::Kind::Admin) {
            TAVIK_CHECK(m_hooks.adminCommand, return);
            m_hooks.adminCommand(e.payload);
        } else {
            TAVIK_CHECK(m_hooks.execute, return);
            m_hooks.execute(e.payload);
        }
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        setText(event->key() == Qt::Key_Up ? m_history.up() : m_history.down());
        end(false);
        event->accept();
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace tavik::table
