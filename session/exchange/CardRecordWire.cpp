#include "session/exchange/CardRecordWire.h"

#include "session/proto/MessageBuilder.h"
#include "session/proto/MessageFields.h"

namespace tavik::session::exchange {

namespace {

using foundation::CardInfo;

struct TextField {
    const char16_t* key;
    QString CardInfo::*member;
};

// The text fields after ID, in the order of the D record.
constexpr TextField kFields[] = {
    {u"TITLE", &CardInfo::CardTitle},
    {u"SETNAME", &CardInfo::CardSetName},
    {u"COLOR", &CardInfo::ColorCode},
    {u"CASTINGCOST", &CardInfo::CastingCost},
    {u"POWER", &CardInfo::Power},
    {u"TOUGHNESS", &CardInfo::Toughness},
    {u"CARDVERSION", &CardInfo::version},
    {u"RULES", &CardInfo::RulesText},
    {u"FLAVOR", &CardInfo::FlavorText},
    {u"ORACLE", &CardInfo::OracleText},
    {u"TOURNCLASSIC", &CardInfo::TournClassic},
    {u"TOURNBLOCK", &CardInfo::TournBlock},
    {u"TOURNEXTENDED", &CardInfo::TournExtended},
    {u"TOURNSTANDARD", &CardInfo::TournStandard},
    {u"TOURNLEGACY", &CardInfo::TournLegacy},
    {u"SMALLIMAGE", &CardInfo::SmallImagePath},
    {u"LARGEIMAGE", &CardInfo::LargeImagePath},
    {u"RARITY", &CardInfo::RarityCode},
    {u"SPELLTYPE", &CardInfo::SpellTypeName},
    {u"CREATURECLASS", &CardInfo::CreatureClassName},
};

} // namespace

QString DRecord(const CardInfo& record)
{
    proto::MessageBuilder b(u"D");
    b.number(u"ID", record.CardID);
    for (const TextField& field : kFields)
        b.text(QStringView(field.key), record.*field.member);
    // Line breaks of the texts travel escaped as well; the receiver's unescaping restores them.
    QString wire = b.toString();
    wire.replace(u'\r', QStringLiteral("%0D"));
    wire.replace(u'\n', QStringLiteral("%0A"));
    return wire;
}

std::optional<CardInfo> recordFromD(const proto::MessageFields& fields)
{
    const auto id = fields.number(u"ID");
    if (!id || *id == 0)
        return std::nullopt;
    CardInfo info;
    info.CardID = *id;
    for (const TextField& field : kFields)
        info.*field.member = fields.value(QString::fromUtf16(field.key));
    // Paths in a received record name files of the sender; they are never used here.
    info.origin = foundation::CardOrigin::Peer;
    return info;
}

} // namespace tavik::session::exchange
