#pragma once

#include <QString>

namespace tavik::session::view {

// What the table services hand to the table window while one is open: the card state of the
// dealer's SETCARDSTATE on a card in play, the program's chosen deck loaded into a seat, joining
// a host (start-up's connect request), and the picture options of the window's display settings.
class TableActions {
public:
    virtual ~TableActions() = default;

    virtual void cardAttack(qint32 cardNumber, qint32 kind) = 0;
    virtual void playerLoadDeck(int seat) = 0;
    virtual void connect(const QString& host, const QString& port, const QString& password, bool spectator) = 0;
    // Missing pictures are asked from the other players, and fetched from the web.
    virtual bool downloadMissing() const = 0;
    virtual bool downloadFromInternet() const = 0;
};

} // namespace tavik::session::view
