#pragma once

// The session's notifications as the table window shows them: each one relayed to the part that
// draws it (the seat areas, the cards in play, the table log, the lists and status line of the
// left panel, the zone viewer, the play area and caption).

#include "session/view/TableObserver.h"

namespace tavik::table {
namespace dialogs {
class ServerMenu;
}

class LeftPanel;
class SeatViews;
class SessionParts;
class TableChat;
class WindowLayout;

class WindowObserver final : public session::view::TableObserver {
public:
    struct Parts {
        SeatViews& seats;
        SessionParts& parts;
        TableChat& chat;
        LeftPanel& panel;
        WindowLayout& layout;
        dialogs::ServerMenu& serverMenu;
    };
    explicit WindowObserver(const Parts& parts) : m_p(parts) {}

    void tableLog(const session::view::TableLogLine& line) override;
    void zoneChanged(const session::view::ZoneEvent& event) override;
    void seatAreaChanged(qint16 seat) override;
    void seatLoaded(qint16 seat) override;
    void seatUnloaded(qint16 seat) override;
    void seatRenamed(qint16 seat) override;
    void activeSeat(qint16 seat) override;
    void phase(qint16 index) override;
    void combat(qint16 index) override;
    void seatBarChanged(qint16 seat) override;
    void status(const QString& text) override;
    void lifeShown(qint16 seat, const QString& life) override;
    void sound(session::view::Sound sound) override;
    void cardEntered(qint32 cardNumber) override;
    void cardLeft(qint32 cardNumber) override;
    void cardMoved(qint32 cardNumber) override;
    void cardRefreshed(qint32 cardNumber) override;
    void cardStateChanged(qint32 cardNumber, qint16 oldState, qint16 newState) override;
    void markAll() override;

private:
    Parts m_p;
};

} // namespace tavik::table
