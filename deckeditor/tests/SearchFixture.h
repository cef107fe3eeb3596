/*
 * Supplies the rows of a card search test database as one SQL script held in a single string. It
 * only inserts, so the tables must exist before it runs. Lookup names come first, then the cards
 * that refer to them by id, then the owned copies that refer to the cards; keep this order when
 * adding rows, since a database that enforces foreign keys would refuse a reference to a later
 * row. The cards share one INSERT, so a single card with a wrong number of values fails the whole
 * statement and leaves none of the twelve.
 */
#pragma once
// Twelve cards in three sets for the card search: titles, texts, colours, costs with and without
// a generic part ("X", numbers, NULL), powers that are numbers and that are not ("*", "1+*",
// "X"), legality, rarity, owned copies, and a second printing of one title.

#include <QString>

namespace tavik::deckeditor::testing {

// The word "any" stands in one text column of four cards: the title of 4 (inside Canyon), the
// rules text of 5, the flavour text of 7 and the oracle text of 12, so a search over a chosen
// column has a single hit. CastCostGray is text and CastCostTotal leaves X out: "XU" has gray 'X'
// and total 1, while "3RG" has gray '3' and total 3 + 1 + 1 = 5. A card without a generic part
// holds NULL there, as 3 and 10 do, but 12 holds '0'. Card 5 is owned twice, card 1 once.
inline const QString kSearchCards = QStringLiteral(
    "INSERT INTO tlkpCardSets (CardSetID, CardSetName) VALUES (1, 'Alpha');\n"
    "INSERT INTO tlkpCardSets (CardSetID, CardSetName) VALUES (2, 'Beta');\n"
    "INSERT INTO tlkpCardSets (CardSetID, CardSetName) VALUES (3, 'Gamma');\n"
    "INSERT INTO tlkpSpellTypes (SpellTypeID, SpellTypeName) VALUES (1, 'Creature');\n"
    "INSERT INTO tlkpSpellTypes (SpellTypeID, SpellTypeName) VALUES (2, 'Instant');\n"
    "INSERT INTO tlkpSpellTypes (SpellTypeID, SpellTypeName) VALUES (3, 'Land');\n"
    "INSERT INTO tlkpSpellTypes (SpellTypeID, SpellTypeName) VALUES (4, 'Artifact Creature');\n"
    "INSERT INTO tlkpCreatureClasses (CreatureClassID, CreatureClassName) VALUES (1, 'Goblin');\n"
    "INSERT INTO tlkpCreatureClasses (CreatureClassID, CreatureClassName) VALUES (2, 'Elf');\n"
    "INSERT INTO tlkpCreatureClasses (CreatureClassID, CreatureClassName) VALUES (3, 'N/A');\n"
    "INSERT INTO tlkpCreatureClasses (CreatureClassID, CreatureClassName) VALUES (4, 'Wizard');\n"
    "INSERT INTO tlkpCreatureClasses (CreatureClassID, CreatureClassName) VALUES (5, 'Bat');\n"
    "INSERT INTO tlkpCreatureClasses (CreatureClassID, CreatureClassName) VALUES (6, 'Dragon');\n"
    "INSERT INTO tlkpCreatureClasses (CreatureClassID, CreatureClassName) VALUES (7, 'Wall');\n"
    "INSERT INTO tlkpArtists (ArtistID, ArtistName) VALUES (1, 'Ann Ink');\n"
    "INSERT INTO tlkpArtists (ArtistID, ArtistName) VALUES (2, 'n/a');\n"
    "INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, Power, Toughness, "
    "RulesText, FlavorText, OracleText, RarityCode, SpellTypeID, CreatureClassID, ArtistID, TournTypeIID, "
    "TournType1_5ID, TournTypeExtendedID, TournTypeIIID, CastCostWhite, CastCostBlack, CastCostBlue, CastCostGreen, "
    "CastCostRed, CastCostGray, CastCostTotal) VALUES "
    "(1, 'Goblin King', 1, 'A', 'R', '1RR', '2', '2', 'Other goblins get +1/+1.', 'Long live the king.', "
    "'Other Goblin creatures get +1/+1.', 'R', 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0, 2, '1', 3),"
    "(2, 'Goblin Raider', 2, 'A', 'R', '1R', '2', '1', 'Haste', NULL, 'Haste', 'C', 1, 1, 2, 2, 2, 2, 4, "
    "0, 0, 0, 0, 1, '1', 2),"
    "(3, 'Elvish Archer', 1, 'A', 'G', 'G', '1', '2', 'First strike', 'Quick and quiet.', NULL, 'C', 1, 2, 1, "
    "2, 3, 2, 2, 0, 0, 0, 1, 0, NULL, 1),"
    "(4, 'Canyon Wall', 2, 'A', 'L', '', NULL, NULL, 'Tap: add one mana.', NULL, NULL, 'L', 3, 3, NULL, 1, 1, 1, 1, "
    "0, 0, 0, 0, 0, NULL, 0),"
    "(5, 'Mind Spark', 3, 'A', 'U', 'XU', NULL, NULL, 'Deals X damage to any target.', 'Sparks fly.', NULL, 'U', "
    "2, 3, 1, 2, 2, 2, 2, 0, 0, 1, 0, 0, 'X', 1),"
    "(6, 'Iron Sage', 3, 'A', 'A', '4', '*', '4', 'Its power is the number of cards in your hand.', NULL, NULL, 'U', "
    "4, 4, 2, 3, 2, 3, 2, 0, 0, 0, 0, 0, '4', 4),"
    "(7, 'Shadow Bat', 1, 'A', 'B', '2B', '1+*', '1', 'Flying', 'Out on any night.', 'Flying', 'C', 1, 5, 1, "
    "2, 2, 2, 2, 0, 1, 0, 0, 0, '2', 3),"
    "(8, 'Twin Dragon', 2, 'A', 'Z', '3RG', '5', '5', 'Flying', NULL, NULL, 'R', 1, 6, 1, 2, 4, 2, 2, "
    "0, 0, 0, 1, 1, '3', 5),"
    "(9, 'Goblin King', 2, 'B', 'R', '1RR', '2', '2', 'Other goblins get +1/+1.', NULL, NULL, 'R', 1, 1, 1, "
    "2, 2, 2, 2, 0, 0, 0, 0, 2, '1', 3),"
    "(10, 'Wall of Air', 3, 'A', 'W', 'WW', '0', '5', 'Defender', NULL, NULL, 'C', 1, 7, 1, 2, 2, 2, 3, "
    "2, 0, 0, 0, 0, NULL, 2),"
    "(11, 'Plains', 1, 'A', 'L', '', NULL, NULL, '', NULL, NULL, 'L', 3, 3, NULL, 1, 1, 1, 1, 0, 0, 0, 0, 0, NULL, 0),"
    "(12, 'Sparkmage', 3, 'A', 'R', 'R', 'X', '1', 'Pings.', NULL, 'Deals 1 damage to any target.', 'C', 1, 4, 1, "
    "2, 2, 2, 2, 0, 0, 0, 0, 1, '0', 1);\n"
    "INSERT INTO tblMyCards (MyCardsID, CardID, DeckID) VALUES (1, 1, 1);\n"
    "INSERT INTO tblMyCards (MyCardsID, CardID, DeckID) VALUES (2, 5, 1);\n"
    "INSERT INTO tblMyCards (MyCardsID, CardID, DeckID) VALUES (3, 5, 1);\n");

} // namespace tavik::deckeditor::testing
