#pragma once

#include <QString>
#include <QtGlobal>

namespace tavik::foundation {

// The deck chosen for loading into a seat: the deck chooser and the deck editor set it just
// before they ask the table to load it; the table's deck load reads it. One in the program
// context.
struct DeckSelection {
    qint64 SelectedDeckID = 0;
    QString SelectedDeckName;
};

} // namespace tavik::foundation
