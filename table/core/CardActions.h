#pragma once

// What each entry of the card menu does: the messages it hands to the dispatcher, in order, and
// the two things it changes on this machine only (selection flags, links). The entries read the
// card number from the menu register, as the menu left it.

#include "table/core/CardAttack.h"
#include "table/core/CardSelection.h"
#include "table/core/TableUiState.h"
#include "table/core/ZoneActions.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

namespace tavik::session::apply {
class TableCore;
}
namespace tavik::session::model {
class Card;
}

namespace tavik::table::core {

struct CardActionParts {
    session::apply::TableCore& core;
    // A local action for the dispatcher (no origin).
    std::function<void(const QString&)> execute;
    ZonePrompts& prompts;
    // A new card number from the host (bounded wait); 0 when none came.
    std::function<qint32()> newCardNumber;
    // The card numbers in play in the order of their pictures; empty function: by number.
    std::function<QList<qint32>()> pictureOrder = {};
    // The top-left of card n's picture in the table's pixels; empty function: its place on the table.
    std::function<QPoint(qint32)> pictureTopLeft = {};
    // Told after a card's selection flag was cleared (the picture redraws).
    std::function<void(qint32)> selectionCleared = {};
    // A line for the program's log.
    std::function<void(const QString&)> log = {};
};

// What the state operation reads of a card: its controller's name and its shown title.
AttackCard attackCardOf(const session::apply::TableCore& core, const session::model::Card& card);

// The state operation on card `number` (nothing for an unknown card): each step goes to the
// language texts as the local seat's announcement or as a message to `execute`.
void runCardAttack(const session::apply::TableCore& core, qint32 number, qint32 bit, bool tap,
                   const std::function<void(const QString&)>& execute);

// The counter after Increase (up) or Decrease: an empty counter gives 1 or 0, a counter that is
// not a number gives none, else its whole part (rounded down) plus 1 (0 when it was negative),
// or minus 1 while above 0 (else 0).
std::optional<QString> steppedCounter(const QString& counter, bool up);

class CardActions {
public:
    CardActions(const CardActionParts& parts, MenuRegister& reg) : m_p(parts), m_reg(reg) {}

    // State entries (the selected cards for Tap, Attack, Attack without tapping, Block and
    // Targeted; the menu's card alone for the others).
    void tap();
    void attack(bool tapping = true);
    void block();
    void targeted();
    void effect();
    void faceDown();
    void doesNotUntap();
    void flip();

    // Counter and text.
    void increaseCounter();
    void decreaseCounter();
    void setCounter();
    void setText();

    // Links on this machine only.
    void link();
    void breakLink();

    // Out of play to the owner's HAND, GRAVEYARD or REMOVED (dealer cards to the return deck),
    // and giving control or the card to seat p; all for the selected cards, whose flags clear.
    void unsummon() { moveOut(QStringLiteral("HAND")); }
    void bury() { moveOut(QStringLiteral("GRAVEYARD")); }
    void remove() { moveOut(QStringLiteral("REMOVED")); }
    void giveControlTo(int seat) { give(QStringLiteral("GIVECARDCONTROLTO"), seat); }
    void giveTo(int seat) { give(QStringLiteral("GIVECARDTO"), seat); }

    void clone();

    // Runs an entry by its control name ("mnuCardBury"; "mnuCardGiveControlTo3" for a seat's
    // give item). False for a name that is no entry of this menu.
    bool trigger(const QString& name);

private:
    std::shared_ptr<session::model::Card> menuCard() const;
    qint32 menuNumber() const;
    bool controlled(const session::model::Card& card) const;
    // The cards in play in the order of their pictures, with their selection flags.
    QList<SelectCard> selectCards() const;
    // The cards an each-selected entry acts on: the other selected ones, then the menu's card.
    QList<qint32> handled() const;
    void state(qint32 number, qint32 bit, bool tapping = true);
    void ownState(qint32 bit);
    void sendCounter(qint32 number, const QString& value);
    void clearSelection(qint32 number);
    void moveOut(const QString& zone);
    void give(const QString& command, int seat);
    void send(const QString& message) const { m_p.execute(message); }

    CardActionParts m_p;
    MenuRegister& m_reg;
};

} // namespace tavik::table::core
