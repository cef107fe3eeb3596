/*
 * Fills the card cache, and the traits if given, from text lines: each line is parsed as a message
 * and kept only if it is a D message that yields a record.
 */
#include "session/dump/CardRecordLines.h"

#include "session/exchange/CardRecordWire.h"
#include "session/model/CardInfoProvider.h"
#include "session/proto/MessageParser.h"

#include "foundation/cards/CardInfoCache.h"

namespace tavik::session::dump {

int loadCardRecordLines(const QStringList& lines, proto::ParseContext& /*parse*/, foundation::CardInfoCache& cache,
                        model::MemoryCardInfoProvider* traits)
{
    int read = 0;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the fields: a line of a file changes nothing but the cache.
        const auto f = proto::parseFields(line);
        // A line that does not parse or has another command is passed over; it neither stops the
        // reading nor counts.
        if (!f || f->Command.toUpper() != u"D")
            continue;
        const auto info = exchange::recordFromD(*f);
        if (!info)
            continue;
        cache.CacheCardInfo(*info);
        if (traits)
            traits->add(info->CardID, {info->SpellTypeName, info->CreatureClassName, false});
        // Counts lines, not distinct cards: two records with the same id add two.
        ++read;
    }
    return read;
}

} // namespace tavik::session::dump
