#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavik::session::view {
class TableMetrics;
}

namespace tavik::dealer {

// A panel a deal anchors on: a seat area or the dealer panel, in virtual units.
struct DealAnchor {
    qint16 seat = -1; // -1 the dealer panel
    qint32 left = 0;
    qint32 top = 0;
    qint32 height = 0;
};

// What a deal reads: the game's DEAL list and DEALTARGET, the dealing seat (SP of the messages),
// the present seats' areas in ascending seat order and the dealer panel.
struct DealInput {
    QString dealList;
    QString dealTarget;
    qint16 ownSeat = -1;
    QList<DealAnchor> seats;
    DealAnchor dealer;
};

// The M messages of a deal, in the order they are to be executed: per entry of the list, for
// every present seat b face-down (B=1) and then a face-up (B=0) cards, then the dealer's share
// when the entry is marked "/D". A card's point steps 20 pixels right and down per card.
// Entries that cannot be read are skipped.
QStringList dealMessages(const DealInput& input, const session::view::TableMetrics& metrics);

} // namespace tavik::dealer
