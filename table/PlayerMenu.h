#pragma once

// The player menu (mnuPlayer): one persistent pop-up menu showing what the player menu model
// built for the seat area right-clicked, running the player menu's actions; and the personal
// options of the GAME menu's mnuMoreOptions (name, gender, colour, allow saving). It watches the
// seat areas, their back strips and name labels for the right press.

#include "table/core/PlayerMenuActions.h"
#include "table/core/PlayerMenuModel.h"

#include "session/net/SessionNet.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPoint>

#include <array>
#include <functional>

class QAction;
class QMenu;

namespace tavik::foundation {
class RegKeys;
class Texts;
} // namespace tavik::foundation

namespace tavik::table {

class SeatArea;

class PlayerMenu final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        session::apply::TableCore& core;
        core::TableUiState& ui;
        core::ZonePrompts& prompts;
        foundation::RegKeys& regKeys;
        std::function<void(const QString&)> execute;
        // The local user's record; none: one of this menu's own.
        session::net::OwnRecord* own = nullptr;
        // This instance hosts.
        std::function<bool()> hosting;
        std::function<void(qint16 seat)> shuffleLibrary;
        std::function<void(qint16 seat)> kick;
        std::function<void(qint16 seat)> becomeSpectator;
        std::function<qint32(qint32)> pickColor;
        std::function<int()> spectatorMode = {};
    };
    PlayerMenu(const Parts& parts, QWidget* window);
    ~PlayerMenu() override;

    QMenu* menu() const { return m_menu; }
    core::PlayerMenuActions& actions() { return m_actions; }
    // Runs an entry by name for the seat in the register, as choosing it does (the entries other
    // parts fill included); false for a name that is no entry.
    bool runEntry(const QString& name);
    const core::PlayerMenuState& state() const { return m_state; }

    // Builds the menu for the seat and pops it up at the point; nothing while the local user
    // holds no player seat and this instance does not host.
    bool open(qint16 seat, QPoint globalPos);
    // The automation's "menu player SEAT [SUBMENU]": the menu opened at the seat's name strip (a
    // further argument names a submenu to open too) and the model as JSON.
    QJsonObject openForAutomation(const QStringList& args);
    QJsonObject stateJson() const;

    // Watches a seat area, its back strip and its name label for the right press.
    void watch(SeatArea* area);
    // The entries other parts of the table fill (deck load, sealed deck, save, unload, legality
    // check): they receive the menu's seat when chosen.
    void setEntry(core::PlayerItem item, std::function<void(qint16 seat)> run);
    // Adds the personal options to the GAME menu's mnuMoreOptions, in the menu's order.
    void addPersonalOptions(QMenu& moreOptions, const foundation::Texts& texts);
    // Instead of popping up (tests): receives the menu and the point.
    void setPopupHook(std::function<void(QMenu*, QPoint)> hook) { m_popupHook = std::move(hook); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::MenuRegister& reg();
    // The predefined sentences: the window's own entries (the chat's), placed before Slap once
    // the window made them.
    void placeSentences();
    void ensureSeatEntries(qsizetype seats);
    void apply();
    void refreshPersonal();

    Parts m_p;
    QWidget* m_window;
    session::net::OwnRecord m_ownFallback;
    QMenu* m_menu = nullptr;
    QMenu* m_giveMenu = nullptr;
    QMenu* m_allowMenu = nullptr;
    std::array<QAction*, core::kPlayerItemCount> m_items{};
    QList<QAction*> m_giveItems;
    QList<QAction*> m_allowItems;
    QMap<core::PlayerItem, std::function<void(qint16)>> m_entries;
    QAction* m_male = nullptr;
    QAction* m_allowSaving = nullptr;
    core::PlayerMenuState m_state;
    core::PlayerMenuActions m_actions;
    QList<SeatArea*> m_watched;
    std::function<void(QMenu*, QPoint)> m_popupHook;
};

} // namespace tavik::table
