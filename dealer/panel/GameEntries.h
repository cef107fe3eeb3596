#pragma once

// The GAME menu's dealer games: one entry per game file of the games folder, and what choosing
// one sends.

#include "foundation/Expected.h"

#include <QList>
#include <QString>

namespace tavik::dealer::panel {

struct GameEntry {
    QString caption; // the file name less ".game" in any case
    QString tag;     // the full path, a TAB and the size in bytes
    bool operator==(const GameEntry&) const = default;
};

// Every "*.Game" of the folder (in any case), sorted by caption without regard to case.
QList<GameEntry> gameEntries(const QString& folder);

// The LOADGAME of a chosen entry; the reason when its file vanished or cannot be read.
foundation::Expected<QString> gameEntryMessage(const GameEntry& entry, qint16 localSeat);

} // namespace tavik::dealer::panel
