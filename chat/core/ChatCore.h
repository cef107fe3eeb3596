#pragma once

#include "chat/core/ChannelTicker.h"
#include "chat/core/ChatConnect.h"
#include "chat/core/ChatEvents.h"
#include "chat/core/ChatHooks.h"
#include "chat/core/ChatLink.h"
#include "chat/core/ChatMessages.h"
#include "chat/core/ChatParser.h"
#include "chat/core/ChatReplies.h"
#include "chat/core/ChatSink.h"
#include "chat/core/ChatState.h"
#include "chat/core/ChatTicker.h"
#include "chat/core/ChatWindows.h"
#include "chat/core/ShortcutExpander.h"
#include "chat/core/TypedLineRunner.h"
#include "chat/typed/TypedLineSender.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::chat {

class ChatContext;
class IrcConnection;

// The headless IRC core of TavikChat, assembled from parts split by duty, each holding the
// shared ChatState by reference: the sockets and sending (ChatLink), the window models and
// their routing (ChatWindows), the parser and its command table (ChatParser), the handlers of
// replies, events and messages (ChatReplies, ChatEvents, ChatMessages), the connection's life
// (ChatConnect), the one-second timers (ChatTicker) and the command shortcuts (ShortcutExpander) and the typed lines of
// every window (TypedLineSenders).
// Everything it shows or asks goes through the sink. What other parts call is here; the rest is
// reached through the part that owns it.
class ChatCore : public QObject, private LinkEvents, private NetworkSwitch {
    Q_OBJECT

public:
    // Hooks left empty for messages, notices, the ignore list and notifications get the core's
    // own handlers.
    ChatCore(ChatContext& context, ChatSink& sink, ChatHooks hooks = {});
    ~ChatCore() override;

    ChatContext& context();
    ChatState& state() { return m_state; }
    ChatWindows& windows() { return m_windows; }

    // A part built after the core (it needs the core) fills its hooks here: take hooks(), set
    // the members, give them back. Empty message hooks get the core's own handlers again.
    const ChatHooks& hooks() const { return m_state.hooks; }
    void setHooks(ChatHooks hooks);
    // The hooks nobody set, as "ChatHooks.name"; none in an assembled program.
    QStringList unsetHooks() const;

    // Connection (per network index).
    void ApplyNetworks() { m_connect.ApplyNetworks(); }
    void fileConnectNetwork_Click(int index) override { m_connect.fileConnectNetwork_Click(index); }
    // The encoding is per line: Auto sends Windows-1252 when the line fits it, else UTF-8.
    void SendData(int index, const QString& text, LineEncoding encoding = LineEncoding::Auto);
    bool IsChatConnected(int index) const { return m_link.IsChatConnected(index); }
    IrcConnection* connection(int index) const { return m_link.connectionIf(index); }
    // Headless shutdown: see ChatConnect::shutdown.
    void shutdown(std::function<void()> done) { m_connect.shutdown(std::move(done)); }

    // Received text of a network.
    void ChatExecute(int index, const QByteArray& data) { m_parser.ChatExecute(index, data); }
    // Any kind, exact channel.
    ChatWindowModel* findWindow(int index, const QString& channel) const { return m_windows.find(index, channel); }
    // The user closed the window: a joined channel is left first (PART), then the model goes.
    void closeWindow(ChatWindowModel* window) { m_windows.close(window); }

    // A link handed over by a second start or by the own command line.
    void handOverLink(const QString& link);

    // Command shortcuts (see ShortcutExpander::ExpandShortcut).
    void ExpandShortcut(int index, const QString& word, const QString& args, const QString& channel,
                        std::function<void(const QString& lines)> done);
    // Typed lines and performs run through this runner: the windows' senders unless a test or
    // the probe sets another (the core does not own a replacement).
    TypedLineRunner& lineRunner() { return m_ticker.lineRunner(); }
    void setLineRunner(TypedLineRunner* runner) { m_ticker.setLineRunner(runner); }
    TypedLineSenders& senders() { return m_senders; }

    // The one-second timers: one per network, made by ApplyNetworks; each runs ChatTimerTick
    // with its index. Tests stop them and call the tick themselves.
    void ChatTimerTick(int index) { m_ticker.ChatTimerTick(index); }
    NetworkTimer& timer() { return m_ticker.timer(); }
    void setTimersRunning(bool on)
    {
        m_ticker.setTimersRunning(on);
        m_channels.setRunning(on);
    }
    // The channel windows' one-second timer (ChannelTicker): one tick of every channel.
    void ChannelTimerTick() { m_channels.tick(); }

    // Test seams: the pause between sent pieces, and the replacement of the sockets for sending
    // (replays of recorded lines without a server; none: the sockets).
    void setPaceMs(int ms) { m_link.setPaceMs(ms); }
    void setPace(int burst, int intervalMs) { m_link.setPace(burst, intervalMs); }
    void setRetryScale(double scale) { m_connect.setRetryScale(scale); }
    void setSendSeam(SendSeam* seam) { m_link.setSendSeam(seam); }

private:
    void linkConnected(int index) override;
    void linkClosed(int index) override;
    void linkFailed(int index, int error, const QString& description) override;
    void linkReceived(int index, const QByteArray& data) override;
    void linkRefused(int index, qint64 bytes) override;

    ChatState m_state;
    ChatLink m_link;
    ChatWindows m_windows;
    ChatParser m_parser;
    ChatReplies m_replies;
    ChatEvents m_events;
    ChatMessages m_messages;
    ShortcutExpander m_shortcuts;
    TypedLineSenders m_senders;
    ChatTicker m_ticker;
    ChannelTicker m_channels;
    ChatConnect m_connect;
};

} // namespace tavik::chat
