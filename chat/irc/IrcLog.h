#pragma once

#include <QLoggingCategory>

namespace tavik::chat {

// Log lines of the IRC connections and the parser.
Q_DECLARE_LOGGING_CATEGORY(lcIrc)

} // namespace tavik::chat
