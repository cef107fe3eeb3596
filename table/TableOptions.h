#pragma once

// The table's display options: read at the window's load, their entries in the GAME menu, the
// values the session reads put in force, the cards redrawn after a toggle; and the predefined
// sentences (mnuSentence1, mnuSentence2) that say them.

#include "table/core/DisplayOptions.h"

class QMainWindow;

namespace tavik::table {

class GameMenu;
class OptionEntries;
class SessionParts;
class TableShared;

class TableOptions {
public:
    TableOptions(TableShared& shared, QMainWindow& window, GameMenu& gameMenu, const SessionParts& parts);

    core::DisplayOptions& displayOptions() { return m_options; }
    // The stored values read (the window's load) and put in force.
    void read();
    // The session's settings from the display options.
    void pushToSession();
    // The sentence entries with the sentences in force (the load, the options dialog's Save).
    void makeSentences();

private:
    void toggled(const core::DisplayOptionRow& row);

    TableShared& m_shared;
    QMainWindow& m_window;
    const SessionParts& m_parts;
    core::DisplayOptions m_options;
    OptionEntries* m_entries = nullptr;
};

} // namespace tavik::table
