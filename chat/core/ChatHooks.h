#pragma once

#include "chat/core/UserInformation.h"
#include "chat/irc/IrcLine.h"

#include "foundation/HookList.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavik::chat {

// What one line carries through the parser's steps to its handler.
struct LineContext {
    int index = 0;
    IrcLine line;
    QString target;     // word 2, or the trailing text when there is none
    QString channel;    // the target when it is a channel (or the own-nick scan found one)
    QString nickTarget; // the target when it is not a channel
    std::optional<clsUserInformation> source; // the source record; none without a source
    bool lastInChunk = false;
    bool stopChunk = false; // the rest of the chunk is not handled
};

// Duties of other parts that hook into the parser. The message hooks (ignoreCheck to
// endNotificationBlock) get the core's own handlers whenever they are left empty; the other two
// belong to parts still to come. The parts call them through the run functions below, which
// name an unset hook in the log instead of skipping its duty in silence: a check message for a
// message hook, a log line for the two of later parts.
struct ChatHooks {
    // true: the line is dropped (ignored nick).
    std::function<bool(LineContext&)> ignoreCheck;
    std::function<void(LineContext&)> notificationCheck;
    // PRIVMSG, NOTICE, SILENCE, 271, 272 and the CTCP hand-off.
    std::function<void(LineContext&)> privmsg;
    std::function<void(LineContext&)> notice;
    std::function<void(LineContext&)> silence;
    std::function<void(LineContext&)> silenceList; // 271, 272
    // The end of the names list ends the notification block.
    std::function<void(int index)> endNotificationBlock;
    std::function<void(int index)> startNotificationBlock;
    // The connection closed: empty the network's card request queues.
    std::function<void(int index)> connectionClosed;
    // A CTCP text (with its \x01 marks) from sourceNick; extra is "PRIVMSG" for a request,
    // "NOTICE" for a reply, or a shortcut's first word.
    std::function<void(int index, const QString& text, const QString& sourceNick, const QString& extra)> ctcpProcess;

    void listHooks(foundation::HookList& list) const;

    // Unset: not ignored.
    bool runIgnoreCheck(LineContext& c) const;
    void runNotificationCheck(LineContext& c) const;
    // The hook of the line's command (PRIVMSG, NOTICE, SILENCE, else the silence list); false
    // when it is unset, and the caller shows the line its plain way.
    bool runMessage(LineContext& c) const;
    void runEndNotificationBlock(int index) const;
    void runStartNotificationBlock(int index) const;
    void runConnectionClosed(int index) const;
    void runCtcpProcess(int index, const QString& text, const QString& sourceNick, const QString& extra) const;
};

static_assert(sizeof(ChatHooks) == foundation::hookStructSize(10), "a new hook is listed in listHooks");

} // namespace tavik::chat
