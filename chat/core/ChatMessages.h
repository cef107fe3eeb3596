#pragma once

#include <QString>

namespace tavik::chat {

class ChatLink;
class ChatParser;
class ChatState;
class ChatWindows;
struct ChatHooks;
struct IrcLine;
struct LineContext;

// The core's own handling of messages and notices, the CTCP hand-off, the ignore list and the
// server's SILENCE list, the answers to NickServ and the notification of a message while the
// main window is minimised: the defaults of the message hooks.
class ChatMessages {
public:
    ChatMessages(ChatState& state, ChatWindows& windows, ChatLink& link, const ChatParser& parser);

    // The message hooks left empty get the handlers here.
    void fillHooks(ChatHooks& hooks);

private:
    bool isServerSource(int index, const IrcLine& line) const;
    bool onIgnoreCheck(LineContext& c);
    void onNotificationCheck(LineContext& c);
    void onPrivmsg(LineContext& c);
    void onNotice(LineContext& c);
    void onSilence(LineContext& c);
    void onSilenceList(LineContext& c);
    void nickServRules(int index, const QString& text);
    void sendIdentify(int index);

    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
    const ChatParser& m_parser;
};

} // namespace tavik::chat
