/*
 * Keeps fields in order and derives each one's number and zone name when it is made, so a changed
 * value needs a new Field.
 */
#include "session/proto/MessageFields.h"

#include "session/proto/Numbers.h"

namespace tavik::session::proto {

MessageFields::Field MessageFields::make(const QString& key, const QString& value)
{
    return {key, value, parseInt32(value), zoneNameOf(value)};
}

QHash<QString, QString> MessageFields::map() const
{
    QHash<QString, QString> out;
    for (const Field& f : fields_)
        out.insert(f.key, f.value);
    return out;
}

bool MessageFields::insertFirst(const QString& key, const QString& value)
{
    if (contains(key))
        return false;
    fields_.push_back(make(key, value));
    return true;
}

void MessageFields::replace(const QString& key, const QString& value)
{
    // Changes the first match in place, keeping its position; an absent key is appended.
    for (Field& f : fields_) {
        if (f.key == key) {
            f = make(key, value);
            return;
        }
    }
    fields_.push_back(make(key, value));
}

} // namespace tavik::session::proto
