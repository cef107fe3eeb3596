#pragma once

#include "chat/core/ChatSink.h"
#include "chat/core/NetworkTimer.h"
#include "chat/core/TypedLineRunner.h"
#include "chat/core/ChatWindowModel.h"
#include "chat/irc/IrcLine.h"
#include "chat/irc/IrcText.h"
#include "chat/irc/LineFramer.h"

#include "foundation/HookList.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavik::chat {

class ChatContext;
class IrcConnection;
class IrcNetwork;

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

// Duties of other parts that hook into the parser. A missing hook does nothing; commands whose
// handler hook is missing are shown as "<source> trailing".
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
    // "NOTICE" for a reply, or a shortcut's first word. Missing: a log line.
    std::function<void(int index, const QString& text, const QString& sourceNick, const QString& extra)> ctcpProcess;

    void listHooks(foundation::HookList& list) const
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
};

static_assert(sizeof(ChatHooks) == foundation::hookStructSize(10), "a new hook is listed in listHooks");

// The headless IRC core of TavikChat: one connection per network, the window models, the
// parser and the handlers of server replies and channel events. Everything it shows or asks
// goes through the sink.
class ChatCore : public QObject {
    Q_OBJECT

public:
    static inline const QString kWebAddress = QStringLiteral("http://www.tavik.example/");
    static inline const QString kRealName = QStringLiteral("tavikchat@tavik.example");
    static inline const QString kProduct = QStringLiteral("Tavik Chat");
    static constexpr int kShutdownWaitMs = 2000;

    enum NickAction { PartAction = 2, QuitAction = 4, NickChange = 16 };

    // Hooks left empty for messages, notices, the ignore list and notifications get the core's
    // own handlers.
    ChatCore(ChatContext& context, ChatSink& sink, ChatHooks hooks = {});
    ~ChatCore() override;

    // A part built after the core (it needs the core) fills its hooks here: take hooks(), set
    // the members, give them back. Empty message hooks get the core's own handlers again.
    const ChatHooks& hooks() const { return m_hooks; }
    void setHooks(ChatHooks hooks);
    // The hooks nobody set, as "ChatHooks.name"; none in an assembled program.
    QStringList unsetHooks() const
    {
        foundation::HookList list;
        list.owner(QStringLiteral("ChatHooks"));
        m_hooks.listHooks(list);
        return list.unset();
    }

    ChatContext& context() { return m_ctx; }
    const QString SessionChallenge;
    // The host of this client's address as the last welcome reported it (all networks).
    QString ExternalHost;

    // Connection (per network index).
    void ApplyNetworks();
    void fileConnectNetwork_Click(int Index);
    // The encoding is per line: Auto sends Windows-1252 when the line fits it, else UTF-8.
    void SendData(int Index, const QString& TextMsg, LineEncoding encoding = LineEncoding::Auto);
    void LoadServerMessages(int Index);
    bool IsChatConnected(int Index) const;
    bool AnyNetworkConnected() const;
    IrcConnection* connection(int Index) const;
    QString quitLine() const;
    // "PART channel" with the same signature as the QUIT line: sent when a joined channel's
    // window closes.
    QString partLine(const QString& channel) const;

    // Parser.
    void ChatExecute(int Index, const QByteArray& inData);
    void SetChannel(int Index, const QString& DestinationChannel, bool ShutOffRmodes, const QString& MessageType);
    ChatWindowModel* FindChannel(int Index, const QString& sTag, const QString& sChannel) const;

    // Participants.
    void UpdateUser(int Index, const QString& UserName, const clsUserInformation& uinfo);
    void UpdateNick(int Index, const QString& tNick, int Action, const QString& Arguments, const QString& Message);

    // Windows, in creation order.
    const std::vector<std::unique_ptr<ChatWindowModel>>& windows() const { return m_windows; }
    ChatWindowModel* serverWindow(int Index) const;
    ChatWindowModel* findWindow(int Index, const QString& channel) const; // any kind, exact
    // The user closed the window: a joined channel is left first (PART), then the model goes.
    void closeWindow(ChatWindowModel* window);

    // Per-network state read by other parts.
    int NickRetryCount(int Index) const;
    bool MotdDone(int Index) const;
    ChatWindowModel* targetWindow(int Index) const;
    // CHANMODES groups A..D as announced (defaults b, k, l, imnpst).
    QStringList chanModeGroups(int Index) const;
    // Member modes and symbols (PREFIX) and nick case mapping (CASEMAPPING) as announced.
    const MemberPrefixes& memberPrefixes(int Index) const;
    CaseMapping caseMapping(int Index) const;

    // A link handed over by a second start or by the own command line.
    void handOverLink(const QString& link);

    // Main-window state the messages read and write: a message arrived while minimised (the
    // tray blinks until the window clears it), the File menu's tag of the last notification
    // ("network|channel or nick"), and whether the main window is minimised.
    bool Blink = false;
    QString FileMenuTag;
    bool mainMinimised = false;

    // The server-messages window of the network shows a line (created when missing).
    void showServerText(int Index, const QString& text, int type = 0) { showServer(Index, text, type); }

    // Command shortcuts: word (upper case, without "/") expanded with the typed arguments for
    // the window's channel; done receives the IRC lines, each ended by CR LF. Without "$?" done
    // runs before the call returns; with it the user is asked ("Exter Varible") first. A
    // shortcut asking for an echo shows it in the active window, or hands a CTCP to ctcpProcess
    // as coming from the own nick.
    void ExpandShortcut(int Index, const QString& word, const QString& args, const QString& channel,
                        std::function<void(const QString& lines)> done);

    // Typed lines and performs run through this runner (a shortcut runner until replaced; the
    // core does not own a replacement).
    TypedLineRunner& lineRunner() { return m_runner ? *m_runner : *m_ownRunner; }
    void setLineRunner(TypedLineRunner* runner) { m_runner = runner; }

    // The one-second timers: one per network, made by ApplyNetworks; each runs ChatTimerTick
    // with its index. Tests stop them and call the tick themselves.
    void ChatTimerTick(int Index);
    NetworkTimer& timer() { return m_timer; }
    void setTimersRunning(bool on);

    // Headless shutdown: disconnect every connected network, wait at most kShutdownWaitMs for
    // the sockets to close, save the ignore list and the networks, then call done.
    void shutdown(std::function<void()> done);

    // Test seams: the clock in seconds since 1970, and the pause between sent pieces.
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }
    void setPaceMs(int ms);
    // Replaces the sockets for sending: every piece SendData would write goes here at once
    // (replays of recorded lines without a server).
    void setSendSeam(std::function<void(int Index, const QString& line)> seam) { m_sendSeam = std::move(seam); }

    // Local date-time text of seconds since 1970, at the offset of the clock's present.
    QString UnixTimeToDate(qint64 seconds) const;

private:
    struct NetState;
    using Handler = void (ChatCore::*)(LineContext&);
    struct Command {
        Handler handler = nullptr;
        bool scanChannel = true; // a reply to the own nick names its channel in a later word
    };

    NetState& state(int Index)
    {
        if (Index >= 0 && size_t(Index) < m_nets.size() && m_nets[size_t(Index)])
            return *m_nets[size_t(Index)];
        return makeState(Index);
    }
    NetState& makeState(int Index);
    const NetState* stateIf(int Index) const;
    IrcNetwork* network(int Index) const;
    QString& currentNick(int Index);
    ChatWindowModel* createWindow(ChatWindowModel::Kind kind, int Index, const QString& channel, bool shown);
    void show(ChatWindowModel* window, const QString& text, int type = 0, bool topic = false);
    void showServer(int Index, const QString& text, int type = 0);
    // Tells the sink, once, of every nick list changed since the last call.
    void flushNickLists();
    void setNetworkCheck(int Index, bool on);

    // Connection events.
    void onConnected(int Index);
    void onClosed(int Index);
    void onFailed(int Index, int error, const QString& description);

    // Parser steps.
    void handleLine(int Index, QByteArrayView bytes, bool last, bool& stopChunk);
    bool isChannelName(int Index, const QString& name) const;
    void activeChannelRule(LineContext& c);
    void queryWindowRule(int Index, const QString& nick);
    // The network's query window with that Channel, created and shown when there is none.
    ChatWindowModel* openQuery(int Index, const QString& nick, Qt::CaseSensitivity cs);
    void fallback(LineContext& c);
    void sendVersionRequest(int Index, const QString& nick);
    // The nick's status symbol: the symbol of the first of the member mode letters it holds.
    QString statusPrefix(const ChatWindowModel* window, const QString& nick, const QString& letters) const;
    void setNickEntry(ChatWindowModel* window, const QString& nick, const clsUserInformation& info);

    // Messages, notices, the ignore list, services and notifications.
    void fillMessageHooks();
    bool isServerSource(int Index, const IrcLine& line) const;
    bool onIgnoreCheck(LineContext& c);
    void onNotificationCheck(LineContext& c);
    void onPrivmsg(LineContext& c);
    void onNotice(LineContext& c);
    void onSilence(LineContext& c);
    void onSilenceList(LineContext& c);
    void nickServRules(int Index, const QString& text);
    void sendIdentify(int Index);
    void handOnCtcp(int Index, const QString& text, const QString& nick, const QString& extra);
    void expandShortcutWith(int Index, const QString& word, const QString& args, const QString& channel,
                            const QStringList& answers, std::function<void(const QString&)> done);
    void shortcutEcho(int Index, const QString& result, const QString& channel);

    // Timer steps.
    void startupConnect();
    void statusPanels();
    void expireIgnores(int Index);
    void trayBlinkStep();
    void performStep(int Index);
    void joinStep(int Index);
    void setCaseMapping(int Index, CaseMapping mapping);

    // Server replies.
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
    void onHook(LineContext& c);
    void sendNick(int Index, const QString& nick);

    // Channel and user events.
    void onJoin(LineContext& c);
    void onPart(LineContext& c);
    void onQuit(LineContext& c);
    void onNick(LineContext& c);
    void onKick(LineContext& c);
    void onMode(LineContext& c);
    void onTopic(LineContext& c);
    void onInvite(LineContext& c);
    void applyModeWalk(LineContext& c, ChatWindowModel* w, const QString& modeText, const QStringList& params);

    ChatContext& m_ctx;
    ChatSink& m_sink;
    ChatHooks m_hooks;
    std::vector<std::unique_ptr<NetState>> m_nets;
    std::vector<std::unique_ptr<ChatWindowModel>> m_windows;
    quint64 m_windowSerial = 0;
    const Command* findCommand(const IrcLine& line) const;
    QHash<QString, Command> m_handlers;
    std::array<Command, 1000> m_numerics{}; // the numeric replies of m_handlers by number
    std::array<Command, 16> m_known{};      // the commands of m_handlers that IrcLine recognises
    std::function<qint64()> m_now;
    int m_paceMs = -1;
    std::function<void(int, const QString&)> m_sendSeam;
    NetworkTimer m_timer;
    std::vector<std::unique_ptr<QTimer>> m_tickTimers;
    bool m_timersRunning = true;
    std::unique_ptr<TypedLineRunner> m_ownRunner;
    TypedLineRunner* m_runner = nullptr;
};

} // namespace tavik::chat
