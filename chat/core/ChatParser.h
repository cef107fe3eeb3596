#pragma once

#include "chat/core/ChatHooks.h"
#include "chat/core/CommandTable.h"
#include "chat/irc/LineFramer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace tavik::chat {

class ChatLink;
class ChatState;
class ChatWindows;

// Received text to lines, and the steps every line goes through before its handler: the end of
// the login attempt, PING, the server's own errors, target and channel, the source record, the
// ignore and notification hooks, the routing to a window and the participant update. Commands
// without a handler are shown as "<source> text" in the target window.
class ChatParser {
public:
    ChatParser(ChatState& state, ChatWindows& windows, ChatLink& link);
    ~ChatParser();

    // The handler parts register their commands here.
    CommandTable& commands() { return m_commands; }

    void ChatExecute(int index, const QByteArray& data);
    // A new attempt starts without the half line the last one left.
    void clearFramer(int index);
    bool isChannelName(int index, const QString& name) const;

private:
    // A network's receiving: its framer, the line context kept from line to line (so a line's
    // texts reuse the storage of the one before), and its channel types as last read.
    struct Receive {
        LineFramer framer;
        LineContext spareLine;
        bool lineBusy = false;
        mutable QHash<QString, QString> chanTypesSeen;
        mutable QString chanTypeChars;
    };
    Receive& receive(int index);
    const Receive* receiveIf(int index) const;

    void handleLine(int index, QByteArrayView bytes, bool last, bool& stopChunk);
    void endAttempt(int index, const IrcLine& line);
    // PING, ERROR and NOTICE AUTH from the server itself: true when the line is done.
    bool serverLine(int index, const IrcLine& line);
    void readTargets(LineContext& c, const LineHandler* handler);
    void readSource(LineContext& c);
    void onHook(LineContext& c);
    void fallback(LineContext& c);

    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
    CommandTable m_commands;
    std::vector<std::unique_ptr<Receive>> m_receive;
};

} // namespace tavik::chat
