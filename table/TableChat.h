#pragma once

// The table log (AddText) in the chat box, its sounds, and the chat input's wiring: what the
// input sends, the program's log lines echoed into the box.

#include "session/view/TableObserver.h"

#include <QString>

#include <optional>

namespace tavik::table {

class LeftPanel;
class TableShared;

class TableChat {
public:
    TableChat(TableShared& shared, LeftPanel& panel);
    ~TableChat();

    // One line of the table log: shown in its colours, its sound played, a numbered text handed
    // to the program, written to the log.
    void addText(const QString& text, bool playSound, std::optional<int> sender = std::nullopt);
    void sound(session::view::Sound sound);
    // The chat input has the focus: the window's shortcuts see no key.
    bool typing() const;
    // The chat box's text without its last line break.
    QString text() const;

private:
    TableShared& m_shared;
    LeftPanel& m_panel;
};

} // namespace tavik::table
