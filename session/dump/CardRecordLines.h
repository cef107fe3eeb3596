#pragma once

#include <QStringList>

namespace tavik::foundation {
class CardInfoCache;
}

namespace tavik::session::model {
class MemoryCardInfoProvider;
}

namespace tavik::session::proto {
class ParseContext;
}

namespace tavik::session::dump {

// Reads card records written as D messages, one a line ("# " and blank lines skipped), into the
// card cache and, when given, the traits the table model reads. Records count as received from
// another machine (their picture paths are not used); a record without a card id (absent, not a
// number or 0) is skipped, as on the wire. Returns how many were read.
int loadCardRecordLines(const QStringList& lines, proto::ParseContext& parse, foundation::CardInfoCache& cache,
                        model::MemoryCardInfoProvider* traits = nullptr);

} // namespace tavik::session::dump
