#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace tavik::chat {

// What the file-transfer part reports for the status bar's XDCC panel.
struct XdccTotals {
    qint64 bytesUp = 0;
    qint64 bytesDown = 0;
    int hiddenSenders = 0;
};

// The state of the networks' one-second timers that lives beside the core: the start-up connect
// request, the pacing of performs and auto-joins, the shared counters, the status bar and tray
// blink memory, and the duties other parts register for their steps of the tick.
class NetworkTimer {
public:
    using NetworkDuty = std::function<void(int index)>;
    // A channel duty's answer: for the advert, whether any game server went into it.
    using ChannelDuty = std::function<bool(int index, const QString& channel)>;

    // The steps of a network tick that other parts carry.
    enum Step {
        HiddenSenders = 1, // every network's tick
        CardRequests = 5,  // every network's tick
        ServerInfo = 6,    // network 0's tick
        Invitation = 11,   // when the invitation counter reaches 60
        Refresh = 12,      // network 0's tick, every 5 ticks (or 300 for all records)
    };
    // The steps of a channel window's tick that the directory carries.
    enum ChannelStep { PublicServerCheck = 1, Advertise = 6 };

    // Registering a step again replaces its duty; unregistered steps do nothing.
    void registerNetworkDuty(int step, NetworkDuty duty) { m_networkDuties[step] = std::move(duty); }
    void registerXdccTotals(std::function<XdccTotals()> totals) { m_totals = std::move(totals); }
    void registerChannelDuty(int step, ChannelDuty duty) { m_channelDuties[step] = std::move(duty); }
    // The duty registered for a channel step (empty when none).
    ChannelDuty channelDuty(int step) const;

    void runNetworkDuty(int step, int index) const;
    XdccTotals totals() const { return m_totals ? m_totals() : XdccTotals{}; }

    // Counters shared by every network's tick.
    bool StartConnectPending = false;
    int PerformTicks = 0;
    int JoinTicks = 0;
    int DirectoryTicks = 0;
    int RefreshTicks = 0;
    int InviteTicks = 0;

    // Per network.
    bool performPending(int index) const { return flag(m_performPending, index); }
    bool joinPending(int index) const { return flag(m_joinPending, index); }
    void setPerformPending(int index, bool on) { setFlag(m_performPending, index, on); }
    void setJoinPending(int index, bool on) { setFlag(m_joinPending, index, on); }

    // Status bar memory: which picture panel 1 shows (0 none yet, 1 online, 2 offline) and the
    // texts last given to the panels.
    int panelPicture = 0;
    QString panelText[4];
    bool blinkState = false; // on: the tray shows the main window's icon
    bool blinkPictureShown = false;

    // "##.00" of a byte total divided by 1024 while above 1000, with B, KB, MB or GB.
    static QString byteText(qint64 bytes);
    static QString xdccText(const XdccTotals& t);

private:
    static bool flag(const std::vector<bool>& v, int i) { return i >= 0 && i < int(v.size()) && v[size_t(i)]; }
    static void setFlag(std::vector<bool>& v, int i, bool on);

    std::map<int, NetworkDuty> m_networkDuties;
    std::map<int, ChannelDuty> m_channelDuties;
    std::function<XdccTotals()> m_totals;
    std::vector<bool> m_performPending;
    std::vector<bool> m_joinPending;
};

} // namespace tavik::chat
