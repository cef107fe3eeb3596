#pragma once

#include <QPointer>

#include <functional>

namespace tavik::lookfeel {
class UiAutomation;
}

namespace tavik::deckeditor {

class DeckEditorWindow;

// The program's one deck editor window, made at first use and kept. It opens alone ("-DE":
// closing it then ends the program unless the table window started) or from the table window's
// deck editor button, and reopens after a layout file was loaded.
class DeckEditorHost {
public:
    using Factory = std::function<DeckEditorWindow*()>;
    explicit DeckEditorHost(Factory factory) : m_factory(std::move(factory)) {}
    ~DeckEditorHost();
    DeckEditorHost(const DeckEditorHost&) = delete;
    DeckEditorHost& operator=(const DeckEditorHost&) = delete;

    // The window, made when there is none.
    DeckEditorWindow& window();
    bool isOpen() const;

    // Shows and loads the editor as start-up does for "-DE".
    void showAlone();
    // The table's deck editor button: the seat a deck loads into (-1 none), the announcement,
    // the load command enabled for a seat; then the editor shows and loads.
    void openFromTable(int localSeat);
    // After a layout file was loaded: the table timer reopens the editor when setReopenFlag sets
    // its flag (returns true); with no table timer the reopen is queued.
    void reopenLater();
    // Closes the open editor and opens a new one the way it was opened; nothing when it is closed.
    void reopen();

    // Sets the table timer's reopen flag; false when there is no table timer.
    void setReopenFlag(std::function<bool()> set) { m_setReopenFlag = std::move(set); }
    // Runs each time the window is shown (the program registers and themes it).
    void setShown(std::function<void(DeckEditorWindow&)> shown) { m_shown = std::move(shown); }
    // Runs when the editor closes; alone tells that it was opened with "-DE".
    void setClosed(std::function<void(bool alone)> closed) { m_closed = std::move(closed); }

private:
    void show();

    Factory m_factory;
    QPointer<DeckEditorWindow> m_window;
    bool m_fromTable = false;
    int m_seat = -1;
    bool m_reopening = false;
    std::function<bool()> m_setReopenFlag;
    std::function<void(DeckEditorWindow&)> m_shown;
    std::function<void(bool)> m_closed;
};

// The editor on the automation socket: "open deckeditor [SEAT]" opens it as the table's button
// does (the local seat when none is given), "view deckeditor" adds the editor's state, and the
// alias "search" names the card search window.
void RegisterDeckEditorAutomation(lookfeel::UiAutomation& ui, DeckEditorHost& host, std::function<int()> localSeat);

} // namespace tavik::deckeditor
