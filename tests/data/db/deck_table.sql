-- Decks for the table's deck loading and saving tests. The rows go in out of order, so that only the
-- load's ordering puts them in card-id order.
INSERT INTO tlkpCardSets (CardSetID, CardSetName) VALUES (901, 'Deck Test Set');
INSERT INTO tblCards (CardID, CardTitle, CardSetID) VALUES (2000, 'Moss Walker', 901);
INSERT INTO tblCards (CardID, CardTitle, CardSetID) VALUES (2001, 'Reed Archer', 901);
INSERT INTO tblCards (CardID, CardTitle, CardSetID) VALUES (2002, 'Bog Lantern', 901);
INSERT INTO tblCards (CardID, CardTitle, CardSetID) VALUES (2003, 'Thorn Wall', 901);
INSERT INTO tblCards (CardID, CardTitle, CardSetID) VALUES (3000, 'Ash Golem', 901);
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (1, 'Sixty Fifteen', 1);
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (2, 'Two Cards', 1);
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (3, 'Three Cards', 1);
INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (4, 'Empty', 1);
-- Deck 1: four copies each of 2000 .. 2014 in the main deck, 3000 .. 3014 in the sideboard.
WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 59)
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) SELECT 1, 2000 + ((k * 37) % 60) / 4, 0, 1 FROM n;
WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 14)
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) SELECT 1, 3000 + (k * 7) % 15, 1, 1 FROM n;
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) VALUES (2, 2001, 0, 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) VALUES (2, 2000, 0, 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) VALUES (3, 2002, 0, 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) VALUES (3, 2001, 0, 1);
INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) VALUES (3, 2000, 0, 1);
