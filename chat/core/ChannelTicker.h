#pragma once

#include <QTimer>

namespace tavik::chat {

class ChatLink;
class ChatState;
class ChatWindowModel;
class ChatWindows;
class NetworkTimer;

// The channel windows' one-second timer, headless: each tick runs every channel model's steps
// in turn. A requested public-server check runs (while the network is connected) and is
// consumed; the advertising cadence counts the tick (AdvertClock); a due advert goes to the
// Advertise duty while Advertize is on and the network is connected, and with QueryServers on an
// advert that carried no server asks for the check at the next tick. The steps' lines and rules
// are the duties' (the directory's); an unregistered duty does nothing.
class ChannelTicker {
public:
    ChannelTicker(ChatState& state, ChatWindows& windows, ChatLink& link, NetworkTimer& timer);

    void tick();
    void tickChannel(ChatWindowModel& window);
    void setRunning(bool on);

private:
    ChatState& m_state;
    ChatWindows& m_windows;
    ChatLink& m_link;
    NetworkTimer& m_timer;
    QTimer m_tick;
};

} // namespace tavik::chat
