#pragma once

// What each entry of the player menu and the personal options of the GAME menu do: the messages
// they hand to the dispatcher, in order, the settings they store and the session calls they make.
// The player-menu entries read the seat from the menu register (tag: the seat; caption: "LOAD"
// while a deck load resets the seat), as the menu left it.

#include "table/core/TableDisplaySettings.h"
#include "table/core/TableUiState.h"
#include "table/core/ZoneActions.h"

#include <QString>

#include <functional>

namespace tavik::session::apply {
class TableCore;
}
namespace tavik::session::net {
struct OwnRecord;
}

namespace tavik::table::core {

struct PlayerMenuParts {
    session::apply::TableCore& core;
    // A local action for the dispatcher (no origin).
    std::function<void(const QString&)> execute;
    ZonePrompts& prompts;
    // The table defaults read when the table loaded (zone codes and "DefaultLife").
    const TableDisplaySettings& defaults;
    // The local user's name, colour and male flag (what the next seat request carries).
    session::net::OwnRecord& own;
    // Stores a setting ("PlayerName", "PlayerColor", "Male").
    std::function<void(const QString& name, const QString& value)> store;
    // Shuffles a seat's library and announces the shuffle (the zone actions' ShuffleLibrary).
    std::function<void(qint16 seat)> shuffleLibrary;
    // The session's kick of a seat's player and the local user's switch to a spectator seat,
    // giving the seat up.
    std::function<void(qint16 seat)> kick;
    std::function<void(qint16 seat)> becomeSpectator;
    // The colour chooser opened at a colour: the chosen colour, or the given one when cancelled.
    std::function<qint32(qint32 start)> pickColor;
    // SpectatorMode in force; empty: whether the local user holds no player seat.
    std::function<int()> spectatorMode = {};
};

class PlayerMenuActions {
public:
    PlayerMenuActions(const PlayerMenuParts& parts, MenuRegister& reg) : m_p(parts), m_reg(reg) {}

    // The reset of a seat: after the question (skipped while the caption is "LOAD") the
    // announcement, the hand's visibility, the table defaults, PLAYRESET and the library shuffle.
    // The menu's entry runs it with the register; a deck load calls it with "LOAD".
    void resetSeat(qint16 seat, const QString& caption);
    void reset() { resetSeat(menuSeat(), m_reg.caption); }
    // Applies the table defaults to a seat (-1: the seat in the register).
    void SetDefaults(qint16 seat);

    void setActive();
    void takeAnotherTurn();
    void setName();
    void hideRemoved() { seatMessage(QStringLiteral("HIDEREMOVED")); }
    void showRemoved() { seatMessage(QStringLiteral("SHOWREMOVED")); }
    void showTempStack() { seatMessage(QStringLiteral("SHOWTEMPSTACK")); }
    void showSideboard() { seatMessage(QStringLiteral("SHOWSIDEBOARD")); }
    void slap() { seatMessage(QStringLiteral("SLAPPLAYER")); }
    void target() { seatMessage(QStringLiteral("TARGETPLAYER")); }
    void kick();
    // Item j of the submenus; the allow submenu's item MaxPlayerIndex + 1 stands for everyone.
    void giveControlTo(int j);
    void allowControl(int j);
    void spectator();

    // Personal options (mnuMoreOptions).
    void changeName();
    void toggleMale();
    void changeColor();
    void toggleAllowSaving();
    bool maleChecked() const;
    bool allowSavingChecked() const { return m_allowSaving; }
    // A deck load switches the allow-saving mark off again.
    void clearAllowSaving() { m_allowSaving = false; }

    // Runs an entry by its control name ("mnuPlayerReset"; "mnuPlayerGiveControlToN2" and
    // "mnuPlayerAllowControlN6" for a submenu item; the personal options by theirs). False for a
    // name that is none of these.
    bool trigger(const QString& name);

private:
    // Stores a setting through the store hook.
    void storeSetting(const QString& name, const QString& value);
    qint16 menuSeat() const;
    qint16 localSeat() const;
    void seatMessage(const QString& command) const;
    void send(const QString& message) const { m_p.execute(message); }
    void resetAfterQuestion(qint16 seat);

    PlayerMenuParts m_p;
    MenuRegister& m_reg;
    bool m_allowSaving = false;
};

} // namespace tavik::table::core
