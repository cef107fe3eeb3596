/*
 * Counts one tick for a channel and reports a due advert; with notices on and an interval of 2,
 * the 118th tick is due.
 */
#include "chat/channel/AdvertClock.h"

namespace tavik::chat {

bool AdvertClock::tick(int& advertTicks, bool& firstNotice, bool noticeEnabled, qint32 noticeInterval)
{
    ++advertTicks;
    if (!firstNotice && !(noticeEnabled && advertTicks >= period(noticeInterval)))
        return false;
    firstNotice = false;
    advertTicks = 0;
    return true;
}

} // namespace tavik::chat
