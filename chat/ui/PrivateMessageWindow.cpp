/*
 * Places the message box and the input line by hand at construction and on each resize, and offers
 * key presses made outside the input line to it.
 */
#include "chat/ui/PrivateMessageWindow.h"

#include "chat/ui/ChatInputLine.h"
#include "chat/ui/PrivateMessageLayout.h"

#include <QKeyEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tavik::chat {

PrivateMessageWindow::PrivateMessageWindow(ChatWindowContext& context, ChatLog::Kind logKind, QWidget* parent)
    : ChatWindow(context, logKind, parent)
    , txtOutgoing(new ChatInputLine(this))
{
    setObjectName(QStringLiteral("frmPrivateMessage"));
    // The two boxes are placed by hand (Resize), not by the base's column.
    layout()->removeWidget(txtIncoming);
    // A key press goes to the focused widget first, so the message box needs the filter as well as
    // the window.
    txtIncoming->installEventFilter(this);
    installEventFilter(this);
    Resize();
}

void PrivateMessageWindow::Resize()
{
    const PrivateMessageRects r = privateMessageLayout(size(), txtOutgoing->height());
    txtIncoming->setGeometry(r.incoming);
    txtOutgoing->setGeometry(r.outgoing);
}

void PrivateMessageWindow::resizeEvent(QResizeEvent* e)
{
    ChatWindow::resizeEvent(e);
    Resize();
}

bool PrivateMessageWindow::isChannelList() const
{
    return Channel() == QLatin1String("Channel List");
}

bool PrivateMessageWindow::eventFilter(QObject* watched, QEvent* e)
{
    // With the focus in the input line this branch is skipped, so its keys are not handled twice.
    // If windowKey() returns true the event ends here; otherwise the base class gets it.
    if (e->type() == QEvent::KeyPress && (watched == this || watched == txtIncoming) && !txtOutgoing->hasFocus()
        && txtOutgoing->windowKey(static_cast<QKeyEvent*>(e)))
        return true;
    return ChatWindow::eventFilter(watched, e);
}

} // namespace tavik::chat
