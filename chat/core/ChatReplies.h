#pragma once

#include <QString>

namespace tavik::chat {

class ChatLink;
class ChatState;
class ChatWindows;
class CommandTable;
struct LineContext;

// The handlers of the server's numeric replies (welcome, features, whois, lists, modes, topic,
// names, bans, MOTD, nick in use, help, errors), over the core's state; they register their
// numerics with the parser's command table when made.
class ChatReplies {
public:
    ChatReplies(ChatState& state, ChatWindows& windows, ChatLink& link, CommandTable& commands);

private:
    void onWelcome(LineContext& c);
    void onFeatures(LineContext& c);
    void onUserModes(LineContext& c);
    void onAway(LineContext& c);
    void onWhois(LineContext& c);
    void onChannelList(LineContext& c);
    void onChannelModes(LineContext& c);
    void onCreationTime(LineContext& c);
    void onTopicReply(LineContext& c);
    void onTopicSetter(LineContext& c);
    void onNames(LineContext& c);
    void onEndOfNames(LineContext& c);
    void onBanList(LineContext& c);
    void onEndOfBanList(LineContext& c);
    void onMotd(LineContext& c);
    void onNickInUse(LineContext& c);
    void onHelp(LineContext& c);
    void onErrorReply(LineContext& c);
    void sendNick(int index, const QString& nick);

    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
};

} // namespace tavik::chat
