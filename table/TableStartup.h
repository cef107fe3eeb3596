#pragma once

// The table window's part of the program's start: the local user's record and seat space from
// the settings and the first layout, the local seat (seat 0 of an empty table), and the roles
// start-up asked for (serving at once, minimised, as a spectator).

#include <QSize>

namespace tavik::table {

class SeatViews;
class TableClosing;
class TableShared;
class WindowLayout;

class TableStartup {
public:
    TableStartup(TableShared& shared, WindowLayout& layout, SeatViews& seats, TableClosing& closing)
        : m_shared(shared)
        , m_layout(layout)
        , m_seats(seats)
        , m_closing(closing)
    {
    }

    // The session's seat space and own record from the first layout and the settings, and the
    // table reset that seats the local user; the default life shown.
    void seatLocalUser();
    void startRequestedRoles();

private:
    TableShared& m_shared;
    WindowLayout& m_layout;
    SeatViews& m_seats;
    TableClosing& m_closing;
};

} // namespace tavik::table
