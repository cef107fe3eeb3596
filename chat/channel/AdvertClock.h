#pragma once

#include <QtGlobal>

namespace tavik::chat {

// A channel's advertising cadence, one call per tick of its one-second timer: the tick is
// counted, and an advert is due when FirstNotice asks for one, or while NoticeEnabled is on
// every NoticeInterval x 59 ticks (an interval below 1 counts as 1). A due tick starts the count
// again and consumes FirstNotice.
struct AdvertClock {
    static bool tick(int& advertTicks, bool& firstNotice, bool noticeEnabled, qint32 noticeInterval);
    static int period(qint32 noticeInterval) { return qMax<qint32>(1, noticeInterval) * 59; }
};

} // namespace tavik::chat
