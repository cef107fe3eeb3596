#include "session/proto/MessageFields.h"

namespace tavik::session::proto {

bool MessageFields::insertFirst(const QString& key, const QString& value)
{
    if (map_.contains(key))
        return false;
    map_.insert(key, value);
    return true;
}

} // namespace tavik::session::proto
