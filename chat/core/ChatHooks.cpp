/*
 * Runs the parser's optional duties through one function for each hook, so that an unset one
 * leaves a trace and a harmless result. The message hooks use TAVIK_CHECK, whose second argument
 * is the way out when the hook is empty. The closing and CTCP hooks log an information line
 * instead.
 */
#include "chat/core/ChatHooks.h"

#include "chat/irc/IrcLog.h"
#include "foundation/Check.h"

namespace tavik::chat {

// The names listed here are what ChatCore::unsetHooks reports, so a new hook needs its entry as
// well as a new count in the header's size assertion.
void ChatHooks::listHooks(foundation::HookList& list) const
{
    list.required("ignoreCheck", ignoreCheck);
    list.required("notificationCheck", notificationCheck);
    list.required("privmsg", privmsg);
    list.required("notice", notice);
    list.required("silence", silence);
    list.required("silenceList", silenceList);
    list.required("endNotificationBlock", endNotificationBlock);
    list.required("startNotificationBlock", startNotificationBlock);
    list.required("connectionClosed", connectionClosed);
    list.required("ctcpProcess", ctcpProcess);
}

bool ChatHooks::runIgnoreCheck(LineContext& c) const
{
    TAVIK_CHECK(ignoreCheck, return false);
    return ignoreCheck(c);
}

void ChatHooks::runNotificationCheck(LineContext& c) const
{
    TAVIK_CHECK(notificationCheck, return);
    notificationCheck(c);
}

// The parsed command picks the hook. Anything but the three named commands falls to silenceList,
// so callers must pass only lines meant for these hooks.
bool ChatHooks::runMessage(LineContext& c) const
{
    switch (c.line.known) {
    case IrcCommand::Privmsg:
        TAVIK_CHECK(privmsg, return false);
        privmsg(c);
        return true;
    case IrcCommand::Notice:
        TAVIK_CHECK(notice, return false);
        notice(c);
        return true;
    case IrcCommand::Silence:
        TAVIK_CHECK(silence, return false);
        silence(c);
        return true;
    default:
        TAVIK_CHECK(silenceList, return false);
        silenceList(c);
        return true;
    }
}

void ChatHooks::runEndNotificationBlock(int index) const
{
    TAVIK_CHECK(endNotificationBlock, return);
    endNotificationBlock(index);
}

void ChatHooks::runStartNotificationBlock(int index) const
{
    TAVIK_CHECK(startNotificationBlock, return);
    startNotificationBlock(index);
}

void ChatHooks::runConnectionClosed(int index) const
{
    if (connectionClosed) {
        connectionClosed(index);
        return;
    }
    qCInfo(lcIrc).noquote() << QStringLiteral("network %1: closed, no card request queues emptied (ChatHooks.connectionClosed unset)")
                                   .arg(index);
}

void ChatHooks::runCtcpProcess(int index, const QString& text, const QString& sourceNick, const QString& extra) const
{
    if (ctcpProcess) {
        ctcpProcess(index, text, sourceNick, extra);
        return;
    }
    // The nick and the extra word go in with one arg call, so a percent mark inside the first is
    // not taken for a place to fill.
    qCInfo(lcIrc).noquote() << QStringLiteral("network %1: CTCP %2 from %3 not handled (ChatHooks.ctcpProcess unset)")
                                   .arg(index)
                                   .arg(extra, sourceNick);
}

} // namespace tavik::chat
