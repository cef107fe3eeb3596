#pragma once

// The seat areas of the table window: made, placed, named and coloured from the model; their
// piles, count labels and hand lists redrawn from the zones. Seat 0's area is the window's own
// from the start; the others come and go with their seats. Parts that watch the seat areas
// (menus, drops, pile events, player controls) see every area made through watch().

#include "session/view/TableObserver.h"

#include <QJsonArray>
#include <QMap>
#include <QObject>
#include <QPixmap>

#include <functional>

class QLabel;
class QWidget;

namespace tavik::table {
namespace cards {
class CardBacks;
class CardFaces;
}

class LeftPanel;
class SeatArea;
class TableShared;

class SeatViews final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        TableShared& shared;
        QWidget* area;
        LeftPanel& panel;
        QLabel* background;
        const cards::CardBacks& backs;
        const cards::CardFaces& faces;
    };
    explicit SeatViews(const Parts& parts, QObject* parent = nullptr);

    SeatArea* seat(qint16 seat) const { return m_seats.value(seat); }
    const QMap<qint16, SeatArea*>& all() const { return m_seats; }
    // Runs for every seat area there is and for each one made from now on, while context lives.
    void watch(QObject* context, const std::function<void(SeatArea*)>& watcher);

    // The seat's area, made (with its counts at 0, its piles showing backs) when it has none.
    SeatArea* ensure(qint16 seat);
    // Seat 0's area is hidden, never destroyed; the others go.
    void remove(qint16 seat);
    void place(qint16 seat);
    void placeAll();
    void refreshName(qint16 seat);
    void markActive();
    void refreshZone(qint16 seat, session::view::ZoneKind kind, bool followBigCard);
    void refreshHand(qint16 seat, int selectRow);
    void refresh(qint16 seat);
    void setLife(qint16 seat, const QString& life);
    // The hand lists take the small screen's font.
    void setHandFonts();
    // The seat areas as the automation's view shows them.
    QJsonArray viewJson() const;

Q_SIGNALS:
    void made(tavik::table::SeatArea* area);

private:
    QPixmap cardPixmap(qint32 cardNumber, QSize size) const;
    void showBigCard(qint32 cardNumber);

    Parts m_p;
    QMap<qint16, SeatArea*> m_seats;
};

} // namespace tavik::table
