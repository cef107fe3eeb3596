#pragma once

#include "foundation/cards/CardInfo.h"

#include <QString>

#include <optional>

namespace tavik::session::proto {
class MessageFields;
}

namespace tavik::session::exchange {

// The D message of one card record: "=D;ID=" id ";TITLE=" title ... in the fixed field order,
// every text escaped.
QString DRecord(const foundation::CardInfo& record);

// The card record a D message carries, marked as received from another machine; none when ID
// is absent or not a whole number (or 0).
std::optional<foundation::CardInfo> recordFromD(const proto::MessageFields& fields);

} // namespace tavik::session::exchange
