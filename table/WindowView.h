#pragma once

// The table window as the automation's view shows it: the mode and geometry, the play area, the
// left panel's big card, lists and chat, the GAME menu's states, the seat areas, the cards in
// play, the token menu and the zone viewer.

#include <QJsonObject>

class QLabel;
class QMainWindow;

namespace tavik::table {

class GameMenu;
class LeftPanel;
class SeatViews;
class SessionParts;
class TableKeys;
class TableShared;
class WindowLayout;

class WindowView {
public:
    struct Parts {
        const TableShared& shared;
        const QLabel& background;
        const WindowLayout& layout;
        const LeftPanel& panel;
        const SeatViews& seats;
        const SessionParts& parts;
        const TableKeys& keys;
        const GameMenu& gameMenu;
    };
    explicit WindowView(const Parts& parts) : m_p(parts) {}

    QJsonObject viewJson() const;

private:
    Parts m_p;
};

} // namespace tavik::table
