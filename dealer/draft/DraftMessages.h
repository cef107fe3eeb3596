#pragma once

#include <QString>
#include <QStringList>

namespace tavik::dealer::draft {

// The messages of the draft deck editor of seat s, each a local action. library and sideboard are
// the upper-cased display names of the seat's library and sideboard; position is the card's
// position in the zone it leaves (from 1).
QString pickToDeck(qint16 seat, const QString& library, qint32 position);
QString pickToSideboard(qint16 seat, const QString& sideboard, qint32 position);
// The seat enters WAIT; sent after a pick when the game has that state.
QString waitAfterPick(qint16 seat);
QString deckToSideboard(qint16 seat, const QString& library, const QString& sideboard, qint32 position);
QString sideboardToDeck(qint16 seat, const QString& library, const QString& sideboard, qint32 position);
// New cards numbered from `first` for the ids (one id per card) into the library or the sideboard.
QString landToDeck(qint16 seat, qint32 first, const QStringList& ids);
QString landToSideboard(qint16 seat, qint32 first, const QStringList& ids);

} // namespace tavik::dealer::draft
