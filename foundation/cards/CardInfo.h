#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace tavik::foundation {

class CardInfoCache;

// Where a card record came from. A record received from another player never names files on
// this machine: its picture paths are not used (see Pictures).
enum class CardOrigin {
    Database,    // the card database (and saved games, which store database ids)
    CardSetFile, // a card-set file read into the cache only ("#NOSAVE", the token list)
    Peer,        // another player's machine
};

// One card record: what the program shows about a card by its card id. Once in the cache a
// record is shared and never changed; the hover decision and text are computed on first use and
// kept with it. The picture slots of the table live in the table window's own image cache.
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
    CardOrigin origin = CardOrigin::Database;

    // Whether cards of this record get a text hover: a non-land with a colour code that is not a
    // token; a land unless it is a basic land (a basic land name anywhere in the title, exact
    // case) with "Unlimited" among its classic, standard, extended and block legality texts.
    // isToken tells whether a card id is one of the token cards.
    bool ShowToolTip(const std::function<bool(qint32)>& isToken) const;
    // The hover text, composed from the cached record of this card id (this record itself when
    // the cache has none).
    QString GetToolTipText(CardInfoCache& cache) const;
    // ColorCode; for a land ("L") the title decides: the five basic land names give their
    // colour, any other land "A".
    QString GetColorCode() const;
    // The colour name(s): for a multicoloured card with a cost, the names of the cost's distinct
    // colour characters joined by "/"; otherwise ColorName of the colour letter.
    QString ColorText() const;

    // The order of the token menus: -1, 0 or 1 by the place of ColorCode in "BUGRWZX" (a code
    // that is not there, the empty code too, comes first), then CardTitle, then CardSetName,
    // texts by character code.
    int Compare(const CardInfo& other) const;

    // What ShowToolTip and GetToolTipText computed. A copy starts afresh.
    struct Kept {
        std::optional<bool> showToolTip;
        QString toolTipText;
        Kept() = default;
        Kept(const Kept&) {}
        Kept& operator=(const Kept&)
        {
            showToolTip.reset();
            toolTipText.clear();
            return *this;
        }
    };
    mutable Kept kept;
};

// "Black" for "B", "Blue" for "U", "Green" for "G", "Red" for "R", "White" for "W",
// "Multicolor" for "Z", "Colorless" for "X"; any other text unchanged.
QString ColorName(const QString& code);

} // namespace tavik::foundation
