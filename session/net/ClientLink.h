#pragma once

#include "session/net/HeldMessages.h"
#include "session/net/TimerSuspend.h"
#include "session/proto/Framer.h"

#include "foundation/HookList.h"
#include "foundation/TableServices.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QTcpSocket;

namespace tavik::foundation {
class SecretMask;
}

namespace tavik::session::net {

// A client's connection to its host. Received data is cut at NULs (at most 64 MiB without a NUL)
// and each message goes to the dispatch hook, which dispatches it with origin -1.
class ClientLink : public QObject {
public:
    struct Hooks {
        // Dispatches one message from the host; true ends the block.
        std::function<bool(const QString& message)> dispatch;
        // The host closed the connection (after the negotiated version was emptied and text
        // 9011 logged by this hook's owner): the leave handling of the session.
        std::function<void()> hostClosed;
        // The host sent more than the cap without a NUL: the client leaves its host.
        std::function<void()> overflow;
        foundation::LogLine log;
        foundation::LogLine debugLine;
        // Every message sent (out) or received, already masked.
        std::function<void(bool out, const QString& message)> wire;

        void listHooks(foundation::HookList& list) const
        {
            list.required("dispatch", dispatch);
            list.required("hostClosed", hostClosed);
            list.required("overflow", overflow);
            list.required("log", log);
            list.required("debugLine", debugLine);
            list.optional("wire", wire);
        }
    };

    ClientLink(const foundation::SecretMask& mask, TimerSuspend* suspend, QObject* parent = nullptr);

    Hooks hooks;
    bool debug = false;
    // Characters a bounded wait may hold back before the link leaves its host, as after an
    // overflow.
    qsizetype heldCap = kHeldCapOnClient;
    // Bytes written to the host and not yet sent before the link leaves its host ("Too much data
    // unsent"), as after an overflow.
    qint64 outputCap = kOutputCap;

    void connectTo(const QString& host, quint16 port);
    // Socket state as the table counts it: 0 closed, 3 to 6 lookup and connecting, 7 connected.
    int state() const;
    bool connected() const { return state() == 7; }
    // Sends the message and its NUL; a failed send is ignored.
    void send(const QString& message);
    // Several messages, each with its NUL, in one write.
    void sendBatch(const QStringList& messages);
    // A bounded wait that reads this link's own socket (the handler that runs now gets no further
    // readyRead): waits at most ms milliseconds for data without running the event loop, then
    // dispatches, in order, the received messages that accept takes (all when unset); the others
    // stay queued for the dispatch that runs now, or, when the wait runs outside one (a timer),
    // are dispatched from the event loop after it. False when the link is closed (at once when
    // it closes meanwhile, or when what it holds passes heldCap) or a dispatched message ended
    // the block.
    bool waitAndRead(int ms, const std::function<bool(const QString& message)>& accept = {});
    // Messages received and not dispatched yet.
    qsizetype pendingCount() const { return qsizetype(pending_.size()); }
    // Closes the connection (or cancels a pending one) without any clean-up.
    void stop();
    QTcpSocket* socket() const { return socket_; }
    // Counts for tests and the status line.
    qint64 receivedCount() const { return received_; }

private:
    void onReadyRead();
    // Reads what the socket holds into the queue; false when the frame cap was passed (the link
    // is then stopped).
    bool readSocket();
    // Dispatches queued messages in order while the link is open.
    void drain();
    // The same from the event loop, once no wait runs.
    void drainLater();
    // Stops the link after the frame cap was passed and runs the overflow hook.
    void handleOverflow();
    // After a write: over outputCap the link leaves its host.
    void checkOutput();
    // Dispatches one message; true when it ended the block (the queue is then dropped).
    bool dispatchOne(const QString& text);
    void onDisconnected();
    void onError();
    // The session's hooks; an unset one is a wiring fault, reported once.
    bool dispatch(const QString& text);
    void hostClosed();
    void overflowed();
    void log(const QString& line) const;
    // A line of the debug trace (masked), while debug is on.
    void debugLine(const QString& line) const;
    // The debug trace of a message sent (masked).
    void traceSent(const QString& message) const;

    const foundation::SecretMask& mask_;
    TimerSuspend* suspend_;
    QTcpSocket* socket_;
    proto::Framer framer_{proto::kFrameCapFromHost};
    qint64 received_ = 0;
    bool stopping_ = false;
    std::deque<QString> pending_;
    int depth_ = 0;           // dispatches running now
    int waiting_ = 0;         // bounded waits running now
    bool overflow_ = false;   // the frame cap was passed
    bool drainQueued_ = false; // a drain from the event loop is on its way
};

static_assert(sizeof(ClientLink::Hooks) == foundation::hookStructSize(6), "a new hook is listed in listHooks");

} // namespace tavik::session::net
