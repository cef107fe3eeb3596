#pragma once

// What the parts of the table window share: the program's context, screen and settings, the
// program's seam, the window's own state and, once bound, the session. One object owned by the
// window and lent to each part, so no part keeps a copy of another's state.

#include "table/core/TableUiState.h"

#include "foundation/TableServices.h"

#include <QFont>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace tavik::foundation {
struct AppContext;
struct AppSettings;
struct ScreenScale;
}
namespace tavik::foundation::db {
class Database;
}
namespace tavik::session::model {
class TableState;
}
namespace tavik::session::apply {
class TableCore;
struct SeatSpace;
}
namespace tavik::session::net {
class SessionControl;
class SessionTicker;
struct OwnRecord;
}

namespace tavik::table {

class TableProgram;

// The session a table window shows, lent by its owner (the session assembly).
struct TableSession {
    session::model::TableState& table;
    session::apply::TableCore& core;
    // The dispatcher: a local action (no origin) or a message with its origin.
    std::function<bool(const QString&, std::optional<int>)> execute;
    // The session's table services.
    foundation::TableServices& services;
    session::net::SessionControl* control = nullptr;
    session::apply::SeatSpace* space = nullptr;
    session::net::OwnRecord* own = nullptr;
    // A new card number from the host (bounded wait); 0 when none came. Empty: none.
    std::function<qint32()> newCardNumber = {};
    // The first of n consecutive new card numbers, the same way; 0 when none came.
    std::function<qint32(qint64)> newCardNumbers = {};
    // The table timer (its deferred deck load); none: no reload after joining.
    session::net::SessionTicker* ticker = nullptr;
};

// What the window needs of its program.
struct TableWindowParts {
    foundation::AppContext& context;
    foundation::ScreenScale& screen;
    TableProgram& program;
    // The screen from start-up ("-X", "-Y") and its height above the task bar, pixels.
    QSize screenPixels;
    int workHeight = 0;
    // The theme's large card back; empty: none (the background is the program's backgroundPath()).
    QString cardBackFile;
    // The card database for the patch file and the card counts; none in tests.
    foundation::db::Database* database = nullptr;
    // Start-up's settings: the player's name, serving at start, its port and password, start
    // minimised or as a spectator; none: the stored player name, no serving.
    const foundation::AppSettings* settings = nullptr;
};

class TableShared {
public:
    explicit TableShared(const TableWindowParts& parts);

    foundation::AppContext& context;
    foundation::ScreenScale& screen;
    TableProgram& program;
    const QSize screenPixels;
    const int workHeight;
    foundation::db::Database* const database;
    const foundation::AppSettings* const settings;
    core::TableUiState ui;
    std::optional<TableSession> session;

    // The session's table services; before a session is bound the null ones (no local seat,
    // every message logged and dropped).
    foundation::TableServices& services();
    const foundation::TableServices& services() const;
    // A local action for the dispatcher of the bound session.
    void execute(const QString& message);
    // The session control; none before a session is bound.
    session::net::SessionControl* control() const { return session ? session->control : nullptr; }
    // The small screen's hand font: the hand lists take it when the screen is scaled.
    std::optional<QFont> handFont() const;

private:
    foundation::NullTableServices m_noSession;
};

} // namespace tavik::table
