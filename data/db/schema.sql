-- Card and deck database of Tavik (SQLite).
-- Keys the database assigns are AUTOINCREMENT (never reused); CardID comes with the card data.
-- Names and titles compare without regard to case. Yes/no columns hold 0 or 1.
-- Dates are text "yyyy-mm-dd hh:nn:ss". No foreign keys: the writing code keeps relations.

CREATE TABLE tblCards (
    CardID              INTEGER PRIMARY KEY,
    CardTitle           TEXT COLLATE NOCASE,
    CardSetID           INTEGER,
    CardVersion         TEXT COLLATE NOCASE,
    ColorCode           TEXT COLLATE NOCASE,
    CastingCost         TEXT,
    Power               TEXT,
    Toughness           TEXT,
    RulesText           TEXT,
    FlavorText          TEXT,
    OracleText          TEXT,
    SmallImagePath      TEXT,
    LargeImagePath      TEXT,
    RarityCode          TEXT COLLATE NOCASE,
    SpellTypeID         INTEGER,
    CreatureClassID     INTEGER,
    ArtistID            INTEGER,
    TournTypeIID        INTEGER,
    TournType1_5ID      INTEGER,
    TournTypeExtendedID INTEGER,
    TournTypeIIID       INTEGER,
    TournTypeLegacy     INTEGER,
    CastCostWhite       INTEGER DEFAULT 0,
    CastCostBlack       INTEGER DEFAULT 0,
    CastCostBlue        INTEGER DEFAULT 0,
    CastCostGreen       INTEGER DEFAULT 0,
    CastCostRed         INTEGER DEFAULT 0,
    CastCostGray        TEXT,
    CastCostTotal       INTEGER DEFAULT 0
);
CREATE INDEX idxCardsTitle ON tblCards (CardTitle);
CREATE INDEX idxCardsSetRarity ON tblCards (CardSetID, RarityCode);

CREATE TABLE tlkpCardSets (
    CardSetID       INTEGER PRIMARY KEY AUTOINCREMENT,
    CardSetName     TEXT COLLATE NOCASE,
    CardsetCycleID  INTEGER DEFAULT 1,
    CommonBooster   INTEGER DEFAULT 0,
    UnCommonBooster INTEGER DEFAULT 0,
    RareBooster     INTEGER DEFAULT 0,
    LandBooster     INTEGER DEFAULT 0,
    FoilBooster     INTEGER DEFAULT 0,
    SpecialBooster  INTEGER DEFAULT 0,
    CustomBooster   TEXT,
    CommonStarter   INTEGER DEFAULT 0,
    UnCommonStarter INTEGER DEFAULT 0,
    RareStarter     INTEGER DEFAULT 0,
    LandStarter     INTEGER DEFAULT 0,
    FoilStarter     INTEGER DEFAULT 0,
    SpecialStarter  INTEGER DEFAULT 0,
    CustomStarter   TEXT,
    StarterExists   INTEGER DEFAULT 0
);
CREATE INDEX idxCardSetsName ON tlkpCardSets (CardSetName);

CREATE TABLE tblDecks (
    DeckID       INTEGER PRIMARY KEY AUTOINCREMENT,
    DeckTitle    TEXT COLLATE NOCASE,
    DeckTypeID   INTEGER DEFAULT 1,
    Creator      TEXT COLLATE NOCASE,
    Version      TEXT,
    Description  TEXT,
    Email        TEXT,
    Comments     TEXT,
    IsSealedDeck INTEGER DEFAULT 0
);
CREATE INDEX idxDecksTitle ON tblDecks (DeckTitle);

CREATE TABLE trelDecks_Cards (
    DeckID    INTEGER,
    CardID    INTEGER,
    Sideboard INTEGER DEFAULT 0,
    Quantity  INTEGER DEFAULT 1
);
CREATE INDEX idxDeckRowsDeck ON trelDecks_Cards (DeckID, Sideboard);
CREATE INDEX idxDeckRowsCard ON trelDecks_Cards (CardID);

CREATE TABLE tblMyCards (
    MyCardsID INTEGER PRIMARY KEY AUTOINCREMENT,
    CardID    INTEGER,
    MyInfoID  INTEGER DEFAULT 1,
    DeckID    INTEGER
);
CREATE INDEX idxMyCardsCard ON tblMyCards (CardID);
CREATE INDEX idxMyCardsDeck ON tblMyCards (DeckID);

CREATE TABLE tlkpDeckTypes (
    DeckTypeID   INTEGER PRIMARY KEY,
    DeckTypeName TEXT COLLATE NOCASE
);
CREATE TABLE tlkpTournamentRules (
    RulesID   INTEGER PRIMARY KEY,
    RulesName TEXT COLLATE NOCASE
);
CREATE TABLE tlkpSpellTypes (
    SpellTypeID   INTEGER PRIMARY KEY AUTOINCREMENT,
    SpellTypeName TEXT COLLATE NOCASE
);
CREATE INDEX idxSpellTypesName ON tlkpSpellTypes (SpellTypeName);
CREATE TABLE tlkpCreatureClasses (
    CreatureClassID   INTEGER PRIMARY KEY AUTOINCREMENT,
    CreatureClassName TEXT COLLATE NOCASE
);
CREATE INDEX idxCreatureClassesName ON tlkpCreatureClasses (CreatureClassName);
CREATE TABLE tlkpArtists (
    ArtistID   INTEGER PRIMARY KEY AUTOINCREMENT,
    ArtistName TEXT COLLATE NOCASE
);
CREATE INDEX idxArtistsName ON tlkpArtists (ArtistName);
CREATE TABLE tlkpRarities (
    RarityCode TEXT PRIMARY KEY COLLATE NOCASE,
    RarityName TEXT COLLATE NOCASE
);
CREATE TABLE tlkpVersions (
    Version     TEXT PRIMARY KEY COLLATE NOCASE,
    Description TEXT,
    Date        TEXT
);

-- Password check: SHA-256 (hex) of the salt's text followed by the password, both UTF-8.
-- A file without a row accepts any password.
CREATE TABLE tblDbVerifier (
    Salt   TEXT NOT NULL,
    Digest TEXT NOT NULL
);

-- Tables that only the SQL console lists.
CREATE TABLE tblAnalyses (AnalysisID INTEGER PRIMARY KEY AUTOINCREMENT, AnalysisName TEXT COLLATE NOCASE);
CREATE TABLE tblBookmarks (BookmarkID INTEGER PRIMARY KEY AUTOINCREMENT, BookmarkName TEXT COLLATE NOCASE);
CREATE TABLE tblMyCardInfo (MyInfoID INTEGER PRIMARY KEY AUTOINCREMENT, MyInfoName TEXT COLLATE NOCASE);
CREATE TABLE tblSealedDeckSettings (SettingID INTEGER PRIMARY KEY AUTOINCREMENT, SettingName TEXT COLLATE NOCASE);
CREATE TABLE tblSearches (SearchID INTEGER PRIMARY KEY AUTOINCREMENT, SearchName TEXT COLLATE NOCASE);
CREATE TABLE tlkpAbilities (AbilityID INTEGER PRIMARY KEY AUTOINCREMENT, AbilityName TEXT COLLATE NOCASE);
CREATE TABLE tlkpCardSetCycles (CardsetCycleID INTEGER PRIMARY KEY AUTOINCREMENT, CardsetCycleName TEXT COLLATE NOCASE);
CREATE TABLE tlkpColors (ColorID INTEGER PRIMARY KEY AUTOINCREMENT, ColorName TEXT COLLATE NOCASE);
CREATE TABLE tlkpConditions (ConditionID INTEGER PRIMARY KEY AUTOINCREMENT, ConditionName TEXT COLLATE NOCASE);
CREATE TABLE tlkpLanguages (LanguageID INTEGER PRIMARY KEY AUTOINCREMENT, LanguageName TEXT COLLATE NOCASE);
CREATE TABLE tlkpOwnership (OwnershipID INTEGER PRIMARY KEY AUTOINCREMENT, OwnershipName TEXT COLLATE NOCASE);
CREATE TABLE tlkpPriceLists (PriceListID INTEGER PRIMARY KEY AUTOINCREMENT, PriceListName TEXT COLLATE NOCASE);
CREATE TABLE tlkpRanges (RangeID INTEGER PRIMARY KEY AUTOINCREMENT, RangeName TEXT COLLATE NOCASE);
CREATE TABLE tlkpSpecialTypes (SpecialTypeID INTEGER PRIMARY KEY AUTOINCREMENT, SpecialTypeName TEXT COLLATE NOCASE);
CREATE TABLE tlkpSpellTypeGroups (SpellTypeGroupID INTEGER PRIMARY KEY AUTOINCREMENT, SpellTypeGroupName TEXT COLLATE NOCASE);
CREATE TABLE tlkpTournamentTypeDescriptions (TournamentTypeID INTEGER PRIMARY KEY AUTOINCREMENT, TournamentTypeName TEXT COLLATE NOCASE);
CREATE TABLE trelAbilities_Cards (AbilityID INTEGER, CardID INTEGER);
CREATE TABLE trelCard_Condition_Price (CardID INTEGER, ConditionID INTEGER, Price TEXT);

-- Lookup rows every database carries.
INSERT INTO tlkpTournamentRules (RulesID, RulesName) VALUES (1, 'Unlimited');
INSERT INTO tlkpTournamentRules (RulesID, RulesName) VALUES (2, 'Legal');
INSERT INTO tlkpTournamentRules (RulesID, RulesName) VALUES (3, 'Restricted');
INSERT INTO tlkpTournamentRules (RulesID, RulesName) VALUES (4, 'Banned');
INSERT INTO tlkpDeckTypes (DeckTypeID, DeckTypeName) VALUES (1, 'Constructed');
INSERT INTO tlkpRarities (RarityCode, RarityName) VALUES ('C', 'Common');
INSERT INTO tlkpRarities (RarityCode, RarityName) VALUES ('U', 'Uncommon');
INSERT INTO tlkpRarities (RarityCode, RarityName) VALUES ('R', 'Rare');
INSERT INTO tlkpRarities (RarityCode, RarityName) VALUES ('L', 'Land');
INSERT INTO tlkpRarities (RarityCode, RarityName) VALUES ('SP', 'Special');
