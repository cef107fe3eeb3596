#pragma once

// The table window (frmMain): the left panel with the big card view, the buttons, the phase and
// combat lists, the chat box and the status line; the play area with one area per seat. The
// window holds the widgets and wires them to the parts that drive them; the session's seams are
// small objects of their own (observer, prompts, metrics, the table services' actions, the theme
// editor's host), each lent to the session by the program. Everything a user does becomes a
// message for the dispatcher.

#include "table/LeftPanel.h"
#include "table/MenuKinds.h"
#include "table/SeatViews.h"
#include "table/SessionParts.h"
#include "table/TableBackground.h"
#include "table/TableChat.h"
#include "table/TableClosing.h"
#include "table/TableDecks.h"
#include "table/TableKeys.h"
#include "table/TableOptions.h"
#include "table/TableShared.h"
#include "table/TableStartup.h"
#include "table/WindowActions.h"
#include "table/WindowDuties.h"
#include "table/WindowLayout.h"
#include "table/WindowMetrics.h"
#include "table/WindowObserver.h"
#include "table/WindowPrompts.h"
#include "table/WindowView.h"
#include "table/cards/CardBacks.h"
#include "table/cards/CardFaces.h"

#include <QMainWindow>

class QFrame;
class QLabel;

namespace tavik::table {
namespace dialogs {
class ServerMenu;
}

class GameMenu;

class TableWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit TableWindow(const TableWindowParts& parts, QWidget* parent = nullptr);
    ~TableWindow() override;

    // Binds the session; the window draws it from now on.
    void bindSession(const TableSession& session);
    // The window's load, shown, the first layout (the local seat is created) and the stored mode.
    void showAndFinishStartup();
    // The host's virtual width: every size is computed again and the window laid out.
    void SetRes(const QString& width);

    // The seams the program lends the session.
    session::view::TableObserver& observer() { return m_observer; }
    session::view::TablePrompts& prompts() { return m_prompts; }
    const session::view::TableMetrics& metrics() const { return m_metrics; }
    session::view::TableActions& actions() { return m_actions; }
    lookfeel::ThemeEditorHost& themeHost() { return m_background; }
    // What the session's program duties ask of the window.
    WindowDuties& duties() { return m_duties; }

    // The parts.
    core::TableUiState& ui() { return m_shared.ui; }
    foundation::TableServices& services() { return m_shared.services(); }
    // A local action for the dispatcher, the way the window's own parts hand theirs.
    void execute(const QString& message) { m_shared.execute(message); }
    LeftPanel& leftPanel() { return m_panel; }
    WindowLayout& layout() { return m_layout; }
    SeatViews& seats() { return m_seats; }
    const SeatViews& seats() const { return m_seats; }
    SessionParts& parts() { return m_parts; }
    const SessionParts& parts() const { return m_parts; }
    TableDecks& decks() { return m_decks; }
    TableChat& chat() { return m_chat; }
    TableOptions& options() { return m_options; }
    TableClosing& closing() { return m_closing; }
    TableKeys& keys() { return m_keys; }
    GameMenu& gameMenu() const { return *m_gameMenu; }
    dialogs::ServerMenu& serverMenu() const { return *m_serverMenu; }
    const cards::CardBacks& backs() const { return m_backs; }
    // Pop-up menus the automation opens by kind.
    MenuKinds& menus() { return m_menus; }
    // The table as the automation's view shows it.
    QJsonObject viewJson() const { return m_view.viewJson(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void load();
    void loadStep(int step, const std::function<void()>& body);
    // Every size of the left panel, the card backs, the cards and seats for the screen in force.
    void scale();
    void firstLayout();

    TableShared m_shared;
    QWidget* m_area;          // the client area: left panel, background, seats
    QLabel* m_backgroundLabel; // imgBackground
    QFrame* m_lineBottom;
    QFrame* m_lineRight;
    LeftPanel m_panel;
    GameMenu* m_gameMenu;
    dialogs::ServerMenu* m_serverMenu;
    cards::CardBacks m_backs;
    cards::CardFaces m_faces;
    TableBackground m_background;
    SeatViews m_seats;
    WindowLayout m_layout;
    MenuKinds m_menus;
    SessionParts m_parts;
    TableDecks m_decks;
    TableChat m_chat;
    TableOptions m_options;
    TableKeys m_keys;
    TableClosing m_closing;
    TableStartup m_startup;
    WindowObserver m_observer;
    WindowPrompts m_prompts;
    WindowMetrics m_metrics;
    WindowActions m_actions;
    WindowDuties m_duties;
    WindowView m_view;
};

} // namespace tavik::table
