#pragma once

// What the player controls do: the left panel's turn, phase, combat, untap, dice and coin
// controls, the seats' life buttons and life menus, the token menus of the table's right-click
// menu and the seat area's mouse. Each hands its messages to the dispatcher in order; nothing
// here changes the table itself.

#include "table/core/ZoneActions.h"

#include "foundation/TextId.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

namespace tavik::foundation {
struct CardInfo;
}
namespace tavik::session::apply {
class TableCore;
}
namespace tavik::session::model {
class Rng;
}

namespace tavik::table::core {

// A seat the user may act for, as the player picker lists it.
struct SeatChoice {
    qint16 seat = -1;
    QString name;
    bool operator==(const SeatChoice&) const = default;
};

// The occupied seats from 0 to MaxPlayerIndex the local user controls (restricted or not).
QList<SeatChoice> controlledSeats(const session::apply::TableCore& core);

// The life of a seat: the leading whole number of its life text (none gives 0).
qint64 lifeOf(const session::apply::TableCore& core, qint16 seat);

// The most tokens one request creates.
inline constexpr qint64 kMaxTokens = 50;
// The space between two tokens of one request, twips.
inline constexpr qint32 kTokenSpacingTwips = 400;

struct PlayerActionParts {
    session::apply::TableCore& core;
    // A local action for the dispatcher (no origin).
    std::function<void(const QString&)> execute;
    ZonePrompts& prompts;
    // The program's generator (dice and coin).
    session::model::Rng& random;
    // A new card number from the host (bounded wait); 0 when none came.
    std::function<qint32()> newCardNumber;
    // The player picker for more than one seat, placed at a point of the play area (twips), kept
    // inside it when asked; the seat chosen or -1.
    std::function<qint16(const QList<SeatChoice>&, QPoint twips, bool keepInside)> choose;
    // The size of a card picture on the table, twips; empty: the table's card size.
    std::function<QSize()> cardTwips = {};
};

class PlayerActions {
public:
    explicit PlayerActions(const PlayerActionParts& parts) : m_p(parts) {}

    // Life: the plus and minus buttons (delta ±1) and their menus' items (±1 .. ±10); the life
    // editor's typed text (its leading whole number).
    void stepLife(qint16 seat, qint64 delta);
    void setLife(qint16 seat, const QString& typed);

    // Turn.
    void endOfTurn();
    void resetTurns();
    void nextPhase();
    void nextCombat();
    // The user chose an entry of the phase or combat list; the list rules decide what goes.
    void choosePhase(int index);
    void chooseCombat(int index);

    // Actions for a seat the user picks; the point is where the picker opens (twips).
    void untapAll(QPoint at);
    void rollDice(QPoint at);
    void flipCoin(QPoint at);
    // Tokens of a token card: the seat, the count and the text are asked, then one card number at
    // a time; the tokens lie to the right of the anchor (where the menu was opened, twips).
    void createTokens(qint32 cardId, QPoint anchorTwips);

    // The seat area: middle click (targets a seat with feature 5), name double click.
    void targetPlayer(qint16 seat);
    void setActivePlayer(qint16 seat);

    // The seat chooser: none controlled gives -1, one gives it without asking, more ask.
    qint16 PickPlayer(QPoint at, bool keepInside);

private:
    QString seatName(qint16 seat) const;
    // A numbered text of the table with the sender in the first place, or the plain line.
    void announce(foundation::TextId id, const QStringList& args, const QString& plain);
    void askTokenText(qint32 cardId, qint16 seat, qint64 count, QPoint anchorTwips);
    void makeTokens(qint32 cardId, qint16 seat, qint64 count, const QString& text, QPoint anchorTwips);
    void send(const QString& message) const { m_p.execute(message); }

    PlayerActionParts m_p;
};

// The default text of a token: power "/" toughness, the colour text in lower case, the creature
// class, and " - " with the rules text when there is one.
QString tokenText(const foundation::CardInfo& record);

// The token menus: one per colour name, in this order.
inline constexpr std::array<const char*, 7> kTokenColours{"Black", "Blue",       "Green",    "Red",
                                                          "White", "Multicolor", "Colorless"};
struct TokenItem {
    qint32 cardId = 0;
    QString caption; // the title, " [set]" when the set is named
    bool operator==(const TokenItem&) const = default;
};
using TokenMenus = std::array<QList<TokenItem>, kTokenColours.size()>;
// The token records sorted by CardInfo::Compare and grouped by their colour name; a record of any
// other colour is left out.
TokenMenus buildTokenMenus(QList<const foundation::CardInfo*> records);

} // namespace tavik::table::core
