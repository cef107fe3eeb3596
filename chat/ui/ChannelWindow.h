#pragma once

#include "chat/core/ChatWindowModel.h"
#include "chat/ui/ChatWindow.h"
#include "chat/ui/NickListModel.h"

class QTreeView;

namespace tavik::chat {

class ChatInputLine;

// frmMDIChannel: one joined channel. The topic box txtTopic on top, the message box and the
// input line txtOutgoing (channel keys, nick completion) on the left, the nick list lstNameList
// (one column "User Name", in the core's order) on the right, placed by channelLayout. The window
// only shows and asks: what a click means is its owner's, through the signals.
class ChannelWindow : public ChatWindow {
    Q_OBJECT

public:
    explicit ChannelWindow(ChatWindowContext& context, QWidget* parent = nullptr);

    // The nick list's rows hold the entry's rank under this role.
    static constexpr int kRankRole = NickListModel::kRankRole;

    QTextEdit* txtTopic = nullptr;
    ChatInputLine* txtOutgoing = nullptr;
    QTreeView* lstNameList = nullptr;
    // The network's user-prefix symbols, for the completion (unset: "~&@%+").
    std::function<QString()> prefixSymbols;

    // The nick list's rows, in the given order (the selected nick stays selected).
    void setNicks(const QList<ChatWindowModel::NickEntry>& entries);
    // The selected entry's text ("" when none).
    QString selectedEntry() const;
    // The number of nick-list entries.
    int UserCount() const;

    void Resize() override;

Q_SIGNALS:
    // The right button went up over a selected entry.
    void nickMenuRequested(const QString& entry, const QPoint& globalPos);
    // A double-click on an entry: the nick without one status symbol.
    void queryRequested(const QString& nick);
    // A double-click on the message box off any link.
    void optionsRequested();
    // The right button on the topic box, and a double-click on it off any link.
    void topicMenuRequested(const QPoint& globalPos);
    void setTopicRequested();

protected:
    QTextEdit* topicBox() const override { return txtTopic; }
    bool hidesType(int type) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool nickListEvent(QEvent* e);
    bool linkAt(QTextEdit* box, const QPoint& pos) const;

    NickListModel* m_nicks = nullptr;
    bool m_nickListDoubleClicked = false;
};

} // namespace tavik::chat
