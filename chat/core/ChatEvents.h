#pragma once

#include <QString>
#include <QStringList>

namespace tavik::chat {

class ChatLink;
class ChatState;
class ChatWindowModel;
class ChatWindows;
class CommandTable;
struct LineContext;

// The handlers of channel and user events (JOIN, PART, QUIT, NICK, KICK, MODE, TOPIC and
// INVITE) over the core's state; they register their commands with the parser's command table
// when made.
class ChatEvents {
public:
    ChatEvents(ChatState& state, ChatWindows& windows, ChatLink& link, CommandTable& commands);

private:
    void onJoin(LineContext& c);
    void onPart(LineContext& c);
    void onQuit(LineContext& c);
    void onNick(LineContext& c);
    void onKick(LineContext& c);
    void onMode(LineContext& c);
    void onTopic(LineContext& c);
    void onInvite(LineContext& c);
    void applyModeWalk(LineContext& c, ChatWindowModel* w, const QString& modeText, const QStringList& params);

    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
};

} // namespace tavik::chat
