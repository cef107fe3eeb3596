#include "session/dump/CardRecordLines.h"

#include "session/model/CardInfoProvider.h"
#include "session/proto/MessageParser.h"
#include "session/proto/Numbers.h"

#include "foundation/cards/CardInfoCache.h"

namespace tavik::session::dump {

int loadCardRecordLines(const QStringList& lines, proto::ParseContext& parse, foundation::CardInfoCache& cache,
                        model::MemoryCardInfoProvider* traits)
{
    int read = 0;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto f = proto::parseMessage(line, proto::kFromServer, parse);
        if (!f || f->Command.toUpper() != u"D")
            continue;
        const auto id = proto::parseInt32(f->value(QStringLiteral("ID")));
        if (!id)
            continue;
        foundation::CardInfo info;
        info.CardID = *id;
        info.CardTitle = f->value(QStringLiteral("TITLE"));
        info.CardSetName = f->value(QStringLiteral("SETNAME"));
        info.ColorCode = f->value(QStringLiteral("COLOR"));
        info.CastingCost = f->value(QStringLiteral("CASTINGCOST"));
        info.Power = f->value(QStringLiteral("POWER"));
        info.Toughness = f->value(QStringLiteral("TOUGHNESS"));
        info.version = f->value(QStringLiteral("CARDVERSION"));
        info.RulesText = f->value(QStringLiteral("RULES"));
        info.FlavorText = f->value(QStringLiteral("FLAVOR"));
        info.OracleText = f->value(QStringLiteral("ORACLE"));
        info.TournClassic = f->value(QStringLiteral("TOURNCLASSIC"));
        info.TournBlock = f->value(QStringLiteral("TOURNBLOCK"));
        info.TournExtended = f->value(QStringLiteral("TOURNEXTENDED"));
        info.TournStandard = f->value(QStringLiteral("TOURNSTANDARD"));
        info.TournLegacy = f->value(QStringLiteral("TOURNLEGACY"));
        info.SmallImagePath = f->value(QStringLiteral("SMALLIMAGE"));
        info.LargeImagePath = f->value(QStringLiteral("LARGEIMAGE"));
        info.RarityCode = f->value(QStringLiteral("RARITY"));
        info.SpellTypeName = f->value(QStringLiteral("SPELLTYPE"));
        info.CreatureClassName = f->value(QStringLiteral("CREATURECLASS"));
        info.origin = foundation::CardOrigin::Peer;
        cache.CacheCardInfo(info);
        if (traits)
            traits->add(*id, {info.SpellTypeName, info.CreatureClassName, false});
        ++read;
    }
    return read;
}

} // namespace tavik::session::dump
