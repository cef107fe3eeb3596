#pragma once

#include "chat/channel/NickActions.h"
#include "chat/ui/ChatUi.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace tavik::chat {

class ChannelWindow;
class ChatCore;
class ChatWindowModel;

// The channel windows' menus and requests: the nick-list menu MnuNameList and the topic menu
// (both hidden in the main window's Popups holder), and the channel options request. The menu's
// target is captured when it opens; its items act through NickActions.
class ChannelMenus : public QObject {
public:
    ChannelMenus(QMenu& nameList, QMenu& topic, ChatUi& ui);
    ~ChannelMenus() override;

    void setCore(ChatCore* core);

    // The window's requests (its menus, a new topic, the options) act on its own channel; a
    // double-click on a nick goes to openQuery.
    void attach(ChannelWindow& window, int index, std::function<void(const QString& nick)> openQuery);
    // Activated, a channel window's own settings are read again and its notices follow them.
    void channelActivated(ChannelWindow& window, const ChatWindowModel* model);

    // Prepares the menu for the entry of that channel window and pops it up at pos; false (no
    // menu) when the nick is no participant.
    bool openNickMenu(int index, const QString& channel, const QString& entry, const QPoint& pos);
    const std::optional<NickTarget>& target() const { return m_target; }
    void openTopicMenu(int index, const QString& channel, const QPoint& pos);
    // "Set Topic": asks for the new topic (the current one as default) and sends it.
    void setTopic(int index, const QString& channel);

    // The channel options: BanList emptied, the mode and ban queries sent and Rmodes set; once
    // the core clears Rmodes (the end of the ban list) and no options dialog is open, the dialog
    // opens for the channel. No answer within the wait, or a closed connection, ends the wait
    // with a line in the window instead.
    void channelOptions(int index, const QString& channel);
    void setOptionsWaitMs(int ms) { m_optionsWaitMs = ms; }

private:
    void build();
    QAction* item(QMenu* menu, const QString& caption, const QString& name, std::function<void(const NickTarget&)> run);
    QAction* hookItem(QMenu* menu, const QString& caption, const QString& name,
                      std::function<void(int, const QString&)> NickMenuHooks::*hook);
    void tempIgnore(const NickTarget& t);
    void xdccGet(const NickTarget& t);
    void openOptions(int index, const QString& channel);

    QMenu& m_nameList;
    QMenu& m_topic;
    ChatUi& m_ui;
    ChatCore* m_core = nullptr;
    std::unique_ptr<NickActions> m_actions;
    std::optional<NickTarget> m_target;
    std::pair<int, QString> m_topicChannel;
    int m_optionsWaitMs = 10000;

    QAction* m_title = nullptr;
    QAction* m_game = nullptr;
    QAction* m_ban = nullptr;
    QAction* m_kick = nullptr;
    QAction* m_kickBan = nullptr;
    QAction* m_voice = nullptr;
    QAction* m_op = nullptr;
    QAction* m_halfOp = nullptr;
    std::vector<std::pair<QAction*, std::function<void(int, const QString&)> NickMenuHooks::*>> m_hookItems;
};

} // namespace tavik::chat
