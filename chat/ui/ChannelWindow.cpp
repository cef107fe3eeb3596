/*
 * Builds one channel's window and turns mouse and key events into signals or input-line calls. The
 * constructor creates the boxes and has Resize() place them; later size changes come back through
 * resizeEvent(). Mouse and key events pass through eventFilter(), which hands nick-list clicks to
 * nickListEvent(), sends keys typed elsewhere in the window to txtOutgoing, and leaves what it
 * does not consume to the base class. The list's selection is the shared state: clicks set it,
 * signals report it, and setNicks() carries it over to new rows.
 */
#include "chat/ui/ChannelWindow.h"

#include "chat/channel/ChannelLayout.h"
#include "chat/channel/NickMenuRules.h"
#include "chat/ui/ChatInputLine.h"
#include "chat/ui/NickListModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace tavik::chat {

ChannelWindow::ChannelWindow(ChatWindowContext& context, QWidget* parent)
    : ChatWindow(context, ChatLog::Kind::Channel, parent)
{
    setObjectName(QStringLiteral("frmMDIChannel"));
    setWindowTitle(QStringLiteral("<<channelname>>"));
    // Resize() sets this box's geometry by hand, so the layout must let go of it first or the two
    // would compete.
    layout()->removeWidget(txtIncoming);

    txtTopic = new QTextEdit(this);
    txtTopic->setObjectName(QStringLiteral("txtTopic"));
    txtTopic->setProperty("vbType", QStringLiteral("RichTextBox"));
    txtTopic->setReadOnly(true);
    txtTopic->setUndoRedoEnabled(false);
    txtTopic->setAcceptRichText(false);
    txtTopic->setLineWrapMode(QTextEdit::NoWrap);
    txtTopic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtTopic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtTopic->document()->setDocumentMargin(1);
    txtTopic->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    watchLinks(txtTopic);

    txtOutgoing = new ChatInputLine(this, ChatInputLine::Kind::Channel);
    // Runs when the input line asks for nicks, not here, so it may use m_nicks although the model
    // is created only further down, and it sees the list as it is at that moment.
    txtOutgoing->setNickSource([this] {
        ChatInputLine::Nicks n;
        for (const ChatWindowModel::NickEntry& e : m_nicks->entries())
            n.entries << e.text();
        n.symbols = prefixSymbols ? prefixSymbols() : QStringLiteral("~&@%+");
        return n;
    });

    m_nicks = new NickListModel(this);
    lstNameList = new QTreeView(this);
    lstNameList->setObjectName(QStringLiteral("lstNameList"));
    lstNameList->setModel(m_nicks);
    lstNameList->setRootIsDecorated(false);
    lstNameList->setItemsExpandable(false);
    lstNameList->setUniformRowHeights(true);
    lstNameList->setSortingEnabled(false);
    lstNameList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstNameList->setSelectionMode(QAbstractItemView::SingleSelection);
    lstNameList->header()->setStretchLastSection(true);
    // An item view receives its mouse events on the viewport, so a filter on lstNameList itself
    // would miss the clicks.
    lstNameList->viewport()->installEventFilter(this);

    txtIncoming->installEventFilter(this);
    installEventFilter(this);
    Resize();
}

// Matches by nick without status, so the selection survives a status change: with "@ann" selected,
// an entry whose nick is "ann" is found even if it now shows as "+ann". The first match wins; with
// no match, or nothing selected before, the selection is cleared.
void ChannelWindow::setNicks(const QList<ChatWindowModel::NickEntry>& entries)
{
    // Read before setEntries(), because replacing the rows can lose the selection.
    const QString selected = selectedEntry();
    const QString selectedNick = withoutStatus(selected);
    m_nicks->setEntries(entries);
    int keep = -1;
    for (int row = 0; !selected.isEmpty() && keep < 0 && row < int(entries.size()); ++row)
        if (entries.at(row).nick == selectedNick)
            keep = row;
    if (keep >= 0)
        lstNameList->setCurrentIndex(m_nicks->index(keep, 0));
    else
        lstNameList->clearSelection();
}

QString ChannelWindow::selectedEntry() const
{
    const QModelIndexList rows = lstNameList->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.first().data().toString();
}

int ChannelWindow::UserCount() const
{
    return m_nicks->rowCount();
}

// Needs all four boxes to exist, which is why the constructor calls it last. The input line keeps
// its own fixed height, and the other rectangles are worked out around it.
void ChannelWindow::Resize()
{
    const ChannelRects r = channelLayout(size(), txtOutgoing->height());
    txtTopic->setGeometry(r.topic);
    txtIncoming->setGeometry(r.incoming);
    txtOutgoing->setGeometry(r.outgoing);
    lstNameList->setGeometry(r.nickList);
}

void ChannelWindow::resizeEvent(QResizeEvent* e)
{
    ChatWindow::resizeEvent(e);
    Resize();
}

bool ChannelWindow::hidesType(int type) const
{
    return HideNotices && (type == 5 || type == 8);
}

// The position must be in viewport coordinates, as anchorAt() expects; eventFilter() meets this by
// passing positions from viewport events only.
bool ChannelWindow::linkAt(QTextEdit* box, const QPoint& pos) const
{
    return !box->anchorAt(pos).isEmpty();
}

// Returns true to consume the event. The caller must pass mouse events only, since the cast
// happens before the type is looked at.
bool ChannelWindow::nickListEvent(QEvent* e)
{
    auto* m = static_cast<QMouseEvent*>(e);
    const QModelIndex at = lstNameList->indexAt(m->position().toPoint());
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // Any button selects the entry under the pointer.
        if (at.isValid())
            lstNameList->setCurrentIndex(at);
        // A left press goes on to the view for its normal handling; presses of other buttons end
        // here, after the selection is set.
        return m->button() != Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
        // Works on the selected entry, which the preceding press has set if it hit a row.
        const QString entry = selectedEntry();
        if (entry.isEmpty())
            return false;
        // Qt sends a release after the double-click too. The flag keeps that release from pulling
        // the focus back to the list after queryRequested() has been handled.
        if (!m_nickListDoubleClicked)
            lstNameList->setFocus(Qt::MouseFocusReason);
        m_nickListDoubleClicked = false;
        if (m->button() == Qt::RightButton && UserCount() > 0) {
            Q_EMIT nickMenuRequested(entry, m->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        if (at.isValid())
            lstNameList->setCurrentIndex(at);
        const QString entry = selectedEntry();
        if (entry.isEmpty())
            return false;
        m_nickListDoubleClicked = true;
        Q_EMIT queryRequested(withoutStatus(entry));
        return true;
    }
    default:
        return false;
    }
}

bool ChannelWindow::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (watched == lstNameList->viewport()
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
            || type == QEvent::MouseButtonDblClick))
        return nickListEvent(e) || ChatWindow::eventFilter(watched, e);
    // These signals do not consume the double-click, so it still reaches the base class. A
    // double-click on a link raises neither signal.
    if (type == QEvent::MouseButtonDblClick) {
        const QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (watched == txtIncoming->viewport() && !linkAt(txtIncoming, pos))
            Q_EMIT optionsRequested();
        else if (watched == txtTopic->viewport() && !linkAt(txtTopic, pos))
            Q_EMIT setTopicRequested();
    } else if (type == QEvent::MouseButtonPress && watched == txtTopic->viewport()) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::RightButton) {
            Q_EMIT topicMenuRequested(m->globalPosition().toPoint());
            return true;
        }
    } else if (type == QEvent::KeyPress && (watched == this || watched == txtIncoming) && !txtOutgoing->hasFocus()
               && txtOutgoing->windowKey(static_cast<QKeyEvent*>(e))) {
        // Reached only while the input line lacks the focus. With the focus it handles keys
        // itself, and a key it ignores would travel up to this window and be handled a second time
        // without that check.
        return true;
    }
    return ChatWindow::eventFilter(watched, e);
}

} // namespace tavik::chat
