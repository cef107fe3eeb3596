-- Dealer test cards: invented sets for boosters, starters and card-set decks (not installed).
-- Made into a card database with: carddb-gen db --out Cards.mdb --password P --schema data/db/schema.sql --seed tests/data/db/dealer.sql
-- Card ids: set number * 1000 + the card's number in its set.

INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID, CommonBooster, UnCommonBooster, RareBooster, LandBooster, FoilBooster, SpecialBooster, CustomBooster, CommonStarter, UnCommonStarter, RareStarter, LandStarter, FoilStarter, SpecialStarter, CustomStarter, StarterExists) VALUES (1, 'Sample Alpha', 1, 10, 3, 1, 1, 0, 0, '', 0, 0, 0, 5, 0, 0, '', 1);
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID, CommonBooster, UnCommonBooster, RareBooster, LandBooster, FoilBooster, SpecialBooster, CustomBooster, CommonStarter, UnCommonStarter, RareStarter, LandStarter, FoilStarter, SpecialStarter, CustomStarter, StarterExists) VALUES (2, 'Sample Beta', 1, 10, 2, 0, 0, 1, 1, 'X:1', 0, 0, 0, 0, 0, 0, '', 0);
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID, CommonBooster, UnCommonBooster, RareBooster, LandBooster, FoilBooster, SpecialBooster, CustomBooster, CommonStarter, UnCommonStarter, RareStarter, LandStarter, FoilStarter, SpecialStarter, CustomStarter, StarterExists) VALUES (3, 'Sample Tiny', 1, 5, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0, '', 0);
INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID, CommonBooster, UnCommonBooster, RareBooster, LandBooster, FoilBooster, SpecialBooster, CustomBooster, CommonStarter, UnCommonStarter, RareStarter, LandStarter, FoilStarter, SpecialStarter, CustomStarter, StarterExists) VALUES (4, 'All-Basic-Land', 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 10, 0, 0, '', 1);

INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1001, 'Ash Sprite', 1, '', 'W', '1W', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1002, 'Bog Walker', 1, '', 'U', '1U', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1003, 'Cinder Hound', 1, '', 'B', '1B', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1004, 'Dune Runner', 1, '', 'R', '1R', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1005, 'Elf Lookout', 1, '', 'G', '1G', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1006, 'Elf Trapper', 1, '', 'W', '1W', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1007, 'Frost Mote', 1, '', 'U', '1U', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1008, 'Glade Keeper', 1, '', 'B', '1B', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1009, 'Hill Porter', 1, '', 'R', '1R', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1010, 'Iron Beetle', 1, '', 'G', '1G', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1011, 'Jade Heron', 1, '', 'W', '1W', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1012, 'Kiln Imp', 1, '', 'U', '1U', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1013, 'Lantern Moth', 1, '', 'B', '1B', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1014, 'Marsh Eel', 1, '', 'R', '1R', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1015, 'Nettle Goat', 1, '', 'G', '1G', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1016, 'Oak Sentry', 1, '', 'W', '1W', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1017, 'Pebble Golem', 1, '', 'U', '1U', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1018, 'Quill Rat', 1, '', 'B', '1B', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1019, 'Reed Archer', 1, '', 'R', '1R', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1020, 'Salt Crab', 1, '', 'G', '1G', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1021, 'Tide Caller', 1, '', 'W', '1W', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1022, 'Umber Toad', 1, '', 'U', '1U', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1023, 'Vine Snare', 1, '', 'B', '1B', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1024, 'Wisp Lancer', 1, '', 'R', '1R', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1025, 'Amber Drake', 1, '', 'W', '2W', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1026, 'Brass Warden', 1, '', 'U', '2U', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1027, 'Coral Seer', 1, '', 'B', '2B', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1028, 'Dusk Elf Ranger', 1, '', 'R', '2R', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1029, 'Ember Colossus', 1, '', 'G', '2G', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1030, 'Fen Witch', 1, '', 'W', '2W', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1031, 'Gale Rider', 1, '', 'U', '2U', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1032, 'Hollow Knight', 1, '', 'B', '2B', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1033, 'Ivy Bramble', 1, '', 'R', '2R', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1034, 'Jasper Oracle', 1, '', 'G', '2G', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1035, 'Alpha Sovereign', 1, '', 'W', '3WW', 'R', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1036, 'Crown of Embers', 1, '', 'U', '3UU', 'R', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1037, 'Deepwood Elf Queen', 1, '', 'B', '3BB', 'R', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1038, 'Storm Leviathan', 1, '', 'R', '3RR', 'R', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1039, 'Alpha Plains', 1, '', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (1040, 'Alpha Swamp', 1, '', 'L', '', 'L', 9, 1, 1);

INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2001, 'Beta Acolyte', 2, '', 'W', '1W', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2002, 'Beta Brute', 2, '', 'U', '1U', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2003, 'Beta Courier', 2, '', 'B', '1B', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2004, 'Beta Drummer', 2, '', 'R', '1R', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2005, 'Beta Elf Scout', 2, '', 'G', '1G', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2006, 'Beta Fisher', 2, '', 'W', '1W', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2007, 'Beta Guard', 2, '', 'U', '1U', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2008, 'Beta Herbalist', 2, '', 'B', '1B', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2009, 'Beta Ironsmith', 2, '', 'R', '1R', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2010, 'Beta Jester', 2, '', 'G', '1G', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2011, 'Beta Kite', 2, '', 'W', '1W', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2012, 'Beta Lurker', 2, '', 'U', '1U', 'C', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2013, 'Beta Marshal', 2, '', 'W', '2W', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2014, 'Beta Necromancer', 2, '', 'U', '2U', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2015, 'Beta Oracle', 2, '', 'B', '2B', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2016, 'Beta Pathfinder', 2, '', 'R', '2R', 'U', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2017, 'Beta Paragon', 2, '', 'R', '3RR', 'R', 1, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2018, 'Beta Island', 2, '', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2019, 'Beta Relic', 2, '', 'A', '4', 'SP', 6, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (2020, 'Beta Prototype', 2, '', 'A', '5', 'X', 6, 1, 1);

INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (3001, 'Tiny Spark', 3, '', 'R', 'R', 'C', 2, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (3002, 'Tiny Shield', 3, '', 'W', 'W', 'C', 2, 1, 1);

INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (4001, 'Plains', 4, '1', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (4002, 'Plains', 4, '2', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (4003, 'Island', 4, '1', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (4004, 'Island', 4, '2', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (4005, 'Swamp', 4, '1', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (4006, 'Swamp', 4, '2', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (4007, 'Mountain', 4, '1', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (4008, 'Mountain', 4, '2', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (4009, 'Forest', 4, '1', 'L', '', 'L', 9, 1, 1);
INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, RarityCode, SpellTypeID, CreatureClassID, TournTypeIIID) VALUES (4010, 'Forest', 4, '2', 'L', '', 'L', 9, 1, 1);
