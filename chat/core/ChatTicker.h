#pragma once

#include "chat/core/NetworkTimer.h"

#include <QTimer>

#include <memory>
#include <vector>

namespace tavik::chat {

class ChatLink;
class ChatState;
class ChatWindows;
class TypedLineRunner;

// Who connects a network (the start-up connect request of the tick clicks File, Connect).
class NetworkSwitch {
public:
    virtual ~NetworkSwitch() = default;
    virtual void fileConnectNetwork_Click(int index) = 0;
};

// The networks' one-second timers, one per network, each running ChatTimerTick with its index:
// the start-up connect, the status bar, temporary ignores, the tray blink, the pacing of
// performs and auto-joins, and the steps other parts register with the NetworkTimer.
class ChatTicker {
public:
    ChatTicker(ChatState& state, ChatWindows& windows, ChatLink& link, NetworkSwitch& networks, TypedLineRunner& ownRunner);
    ~ChatTicker();

    void ChatTimerTick(int index);
    // The network's timer, made (and started while the timers run) when missing.
    void ensureTimer(int index);
    // Tests stop the timers and call the tick themselves.
    void setTimersRunning(bool on);
    NetworkTimer& timer() { return m_timer; }

    // Performs run through this runner: the shortcut runner until another is set (the core does
    // not own a replacement; none: the shortcut runner again).
    TypedLineRunner& lineRunner() { return m_runner ? *m_runner : m_ownRunner; }
    void setLineRunner(TypedLineRunner* runner) { m_runner = runner; }

private:
    void startupConnect();
    void statusPanels();
    void expireIgnores(int index);
    void trayBlinkStep();
    void performStep(int index);
    void joinStep(int index);

    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
    NetworkSwitch& m_networks;
    TypedLineRunner& m_ownRunner;
    TypedLineRunner* m_runner = nullptr;
    NetworkTimer m_timer;
    std::vector<std::unique_ptr<QTimer>> m_tickTimers;
    bool m_timersRunning = true;
};

} // namespace tavik::chat
