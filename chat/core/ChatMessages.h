#pragma once

#include <QString>
#include <Qt>

namespace tavik::chat {

class ChatLink;
class ChatParser;
class ChatState;
class ChatWindows;
class ChatWindowModel;
struct ChatHooks;
struct IrcLine;
struct LineContext;

// The core's own handling of messages and notices, the CTCP hand-off, the ignore list and the
// server's SILENCE list, the answers to NickServ and the notification of a message while the
// main window is minimised: the defaults of the message hooks.
class ChatMessages {
public:
    // Query windows that others' messages may open per network and interval; past it, their
    // messages go to the server-messages window.
    static constexpr int kNewQueryWindows = 10;
    static constexpr qint64 kNewQueryIntervalSeconds = 60;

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
    void nickServRules(int index, const IrcLine& line, const QString& text);
    // Whether a NickServ line comes from the network's services: its host is the services host
    // setting; that unset, its host is the server's own name (not an address), or its user@host
    // is the one the server announced in a notice.
    bool fromServices(int index, const IrcLine& line) const;
    void askPassword(int index);
    void sendIdentify(int index);
    // The query window of a message from nick, or none when the bound of new ones is reached
    // (the message then goes to the server-messages window, which says so once per interval).
    ChatWindowModel* queryFor(int index, const QString& nick, Qt::CaseSensitivity cs);
    // A server notice that names NickServ's address ("NickServ!user@host") makes it trusted.
    void noteServicesAddress(int index, const QString& text);

    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
    const ChatParser& m_parser;
    bool m_passwordAsked = false; // one password box at a time
};

} // namespace tavik::chat
