#pragma once

#include <QString>
#include <QtGlobal>

namespace tavik::foundation {

// One card record: what the program shows about a card by its card id. Picture slots and the
// record's members (hover text, colour names) come with the card pictures.
struct CardInfo {
    qint32 CardID = 0;
    QString CardTitle;
    QString CardSetName;
    QString ColorCode; // B U G R W Z X L (A: artifact in the database)
    QString CastingCost;
    QString Power; // "N/A": none
    QString Toughness;
    QString version;
    QString RulesText;
    QString FlavorText;
    QString OracleText;
    QString TournClassic; // "Unlimited", "Legal", "Restricted", "Banned"
    QString TournBlock;
    QString TournExtended;
    QString TournStandard;
    QString TournLegacy;
    QString SmallImagePath; // relative to the picture folder unless it holds a drive
    QString LargeImagePath;
    QString RarityCode;
    QString SpellTypeName;
    QString CreatureClassName; // "N/A": none
    QString Artist;
};

} // namespace tavik::foundation
