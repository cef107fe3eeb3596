#pragma once

#include <QtGlobal>

namespace tavik::session::apply {

class TableCore;

// The zone rights a seat reset gives when the table cannot send them (feature 14 not in force):
// on this machine only, the seat controls its library, hand and graveyard, its library is
// revealed to the seat itself and its hand and graveyard to everyone. Nothing for an empty seat.
void LocalZoneDefaults(TableCore& core, qint64 seat);

} // namespace tavik::session::apply
