#pragma once

#include "chat/core/ChatWindowModel.h"
#include "chat/irc/CaseMapping.h"

#include <QString>

#include <memory>
#include <vector>

namespace tavik::chat {

class ChatLink;
class ChatState;
struct LineContext;

// The chat window models in creation order, the routing of a network's lines to them (the
// target window) and the participants they list. The sink hears of every window made, shown,
// changed and closed.
class ChatWindows {
public:
    enum NickAction { PartAction = 2, QuitAction = 4, NickChange = 16 };

    ChatWindows(ChatState& state, ChatLink& link);
    ~ChatWindows();

    const std::vector<std::unique_ptr<ChatWindowModel>>& all() const { return m_windows; }
    ChatWindowModel* create(ChatWindowModel::Kind kind, int index, const QString& channel, bool shown);
    // The user closed the window: a joined channel is left first (PART), then the model goes.
    void close(ChatWindowModel* window);
    // Any kind, exact channel.
    ChatWindowModel* find(int index, const QString& channel) const;
    // By Tag, and by channel unless that is empty.
    ChatWindowModel* FindChannel(int index, const QString& tag, const QString& channel) const;
    // The network's query window with that Channel, or none.
    ChatWindowModel* findQuery(int index, const QString& nick, Qt::CaseSensitivity cs) const;
    // The network's query window with that Channel, made and shown when there is none.
    ChatWindowModel* openQuery(int index, const QString& nick, Qt::CaseSensitivity cs);

    // The network's server-messages window, made when missing.
    void LoadServerMessages(int index);
    // The network's lines go to its server-messages window (made when missing).
    void targetServer(int index);
    // The window's channel becomes the target: found (case-insensitive), else made; a PART of
    // an unknown channel goes to the server messages, a 403 and an empty channel change nothing.
    void SetChannel(int index, const QString& channel, bool shutOffRmodes, const QString& messageType);
    // A line naming no channel goes to the active window when that is one of the network's
    // channels.
    void activeChannelRule(LineContext& c);

    void show(ChatWindowModel* window, const QString& text, int type = 0, bool topic = false);
    // The network's server-messages window (made when missing) shows the line.
    void showServer(int index, const QString& text, int type = 0);
    // A hidden window is shown.
    void reveal(ChatWindowModel* window);
    // Tells the sink, once, of every nick list changed since the last call.
    void flushNickLists();
    void setCaseMapping(int index, CaseMapping mapping);

    // Participants.
    void UpdateUser(int index, const QString& userName, const clsUserInformation& info);
    void UpdateNick(int index, const QString& nick, int action, const QString& arguments, const QString& message);
    // The nick's status symbol: the symbol of the first of the member mode letters it holds.
    QString statusPrefix(const ChatWindowModel* window, const QString& nick, const QString& letters) const;
    void setNickEntry(ChatWindowModel* window, const QString& nick, const clsUserInformation& info);

private:
    void sendVersionRequest(int index, const QString& nick);

    ChatState& m_state;
    ChatLink& m_link;
    std::vector<std::unique_ptr<ChatWindowModel>> m_windows;
    quint64 m_windowSerial = 0;
};

} // namespace tavik::chat
