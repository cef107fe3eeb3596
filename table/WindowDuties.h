#pragma once

// What the session's program duties ask of the table window: the token menus filled again after
// a seat reset, the tray icon's tip following the status, the play area for the status text,
// the server entries after a seat reply, the host's virtual width adopted, a stored card picture
// drawn, and the table timer's hover and deferred deck duties.

#include <QSize>
#include <QString>

namespace tavik::table {
namespace dialogs {
class ServerMenu;
}

class SessionParts;
class TableClosing;
class TableDecks;
class TableShared;
class TableWindow;
class WindowLayout;

class WindowDuties {
public:
    struct Parts {
        TableShared& shared;
        TableWindow& window;
        SessionParts& parts;
        TableDecks& decks;
        WindowLayout& layout;
        TableClosing& closing;
        dialogs::ServerMenu& serverMenu;
    };
    explicit WindowDuties(const Parts& parts) : m_p(parts) {}

    void reloadTokens();
    void showStatus(const QString& text);
    QSize playAreaPixels() const;
    void seatReply(int seat, const QString& reason);
    void virtualWidthChanged(qint32 width);
    void pictureStored(qint32 cardId, bool large);
    void hoverText();
    void deferredDeckLoad();

private:
    Parts m_p;
};

} // namespace tavik::table
