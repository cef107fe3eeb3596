/*
 * Looks up duties by step number, grows the per-network flags on demand and formats the transfer
 * totals for the status bar.
 */
#include "chat/core/NetworkTimer.h"

namespace tavik::chat {

NetworkTimer::ChannelDuty NetworkTimer::channelDuty(int step) const
{
    const auto it = m_channelDuties.find(step);
    return it == m_channelDuties.end() ? ChannelDuty() : it->second;
}

void NetworkTimer::runNetworkDuty(int step, int index) const
{
    const auto it = m_networkDuties.find(step);
    if (it != m_networkDuties.end() && it->second)
        it->second(index);
}

void NetworkTimer::setFlag(std::vector<bool>& v, int i, bool on)
{
    if (i < 0)
        return;
    // Networks beyond the end already read as false, so the new slots change no answer.
    if (i >= int(v.size()))
        v.resize(size_t(i) + 1, false);
    v[size_t(i)] = on;
}

QString NetworkTimer::byteText(qint64 bytes)
{
    static const char* const units[] = {"B", "KB", "MB", "GB"};
    double value = double(bytes);
    int divisions = 0;
    // The limit is 1000 but the divisor 1024, so 1001 bytes become 0.98 and, without the leading
    // zero, ".98KB".
    while (value > 1000) {
        value /= 1024;
        ++divisions;
    }
    QString text = QString::number(value, 'f', 2);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    // A fourth division runs past GB, and the number then stands without a unit.
    if (divisions < 4)
        text += QLatin1String(units[divisions]);
    return text;
}

QString NetworkTimer::xdccText(const XdccTotals& t)
{
    if (t.hiddenSenders == 0 && t.bytesUp == 0)
        return {};
    return QStringLiteral("XDCC Stats: ") + byteText(t.bytesUp) + QStringLiteral(" Up / ") + byteText(t.bytesDown) +
           QStringLiteral(" Down : Clients ") + QString::number(t.hiddenSenders);
}

} // namespace tavik::chat
