#pragma once

namespace tavik::deckeditor::db {

// Positions of the card row (23 columns) of every card grid; CardsByIdQuery lacks Sideboard and
// MyCardsID, so from ColorCode on its columns sit one place earlier.
enum class CardCol : int {
    CardID = 0,
    CardTitle = 1,
    CardSetName = 2,
    CardVersion = 3,
    Sideboard = 4,
    ColorCode = 5,
    CastingCost = 6,
    Power = 7,
    Toughness = 8,
    RulesText = 9,
    FlavorText = 10,
    OracleText = 11,
    TournClassic = 12,
    TournBlock = 13,
    TournExtended = 14,
    TournStandard = 15,
    TournLegacy = 16,
    SmallImagePath = 17,
    LargeImagePath = 18,
    RarityCode = 19,
    SpellTypeName = 20,
    CreatureClassName = 21,
    MyCardsID = 22,
};
inline constexpr int kCardCols = 23;

// Positions of the deck row (11 columns) of the deck grid.
enum class DeckCol : int {
    DeckID = 0,
    DeckTitle = 1,
    DeckTypeName = 2,
    Creator = 3,
    Version = 4,
    Description = 5,
    Email = 6,
    Comments = 7,
    IsSealedDeck = 8,
    MainCount = 9,
    SideboardCount = 10,
};
inline constexpr int kDeckCols = 11;

constexpr int col(CardCol c)
{
    return static_cast<int>(c);
}
constexpr int col(DeckCol c)
{
    return static_cast<int>(c);
}

} // namespace tavik::deckeditor::db
