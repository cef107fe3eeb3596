#pragma once

#include "session/apply/TableCore.h"
#include "session/proto/MessageFields.h"

#include <QString>

namespace tavik::session::apply::util {

// The name of a player seat, or none when the seat holds no record.
inline std::optional<QString> playerName(const model::TableState& t, qint64 seat)
{
    const model::PlayerSeat* p = t.Player(seat);
    if (!p)
        return std::nullopt;
    return p->Name;
}

// A numeric field, or the fallback when it is absent or not a number.
inline qint32 number(const proto::MessageFields& f, const char* key, qint32 fallback = 0)
{
    return f.number(QString::fromLatin1(key)).value_or(fallback);
}

inline qint16 number16(const proto::MessageFields& f, const char* key, qint16 fallback = 0)
{
    return f.number16(QString::fromLatin1(key)).value_or(fallback);
}

inline QString text(const proto::MessageFields& f, const char* key)
{
    return f.value(QString::fromLatin1(key));
}

} // namespace tavik::session::apply::util

namespace tavik::session::apply {

// A player seat's new name, with line 9020 when it changes; the name label is repainted always.
void ExecuteSetPlayerName(TableCore& core, qint64 seat, const QString& name, proto::Origin origin);

} // namespace tavik::session::apply
