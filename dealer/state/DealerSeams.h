#pragma once

#include <QString>

#include <functional>

namespace tavik::dealer {

// What the dealer tells whatever shows it (the dealer panel, its piles and state menu). Every
// member has an empty default: a headless machine shows nothing.
class DealerObserver {
public:
    virtual ~DealerObserver() = default;
    // The panel model changed as a whole (position, colour, captions, decks shown).
    virtual void panelChanged() {}
    // Pile i of the panel and its label changed.
    virtual void pileChanged(int index) { (void)index; }
    virtual void stateMenuChanged() {}
    virtual void shuffleSound() {}
};

// The windows the dealer locks, unlocks and opens. Empty defaults: a headless machine has none.
class DealerWindows {
public:
    virtual ~DealerWindows() = default;
    virtual void lock(const QString& windowName) { (void)windowName; }
    virtual void unlock(const QString& windowName) { (void)windowName; }
    // Every loaded window is enabled again (a dealer reset undoes every lock).
    virtual void enableAll() {}
    virtual void openChooser() {}
    // The set chooser in draft mode: its OK hands over the booster and starter lists.
    virtual void openDraftSetChooser(std::function<void(const QString& boosters, const QString& starters)> propose)
    {
        (void)propose;
    }
    // The set chooser closes when it is open.
    virtual void closeSetChooser() {}
    // The draft deck editor for a seat with that seat's dealer deck; shown or not.
    virtual void openDraftEditor(qint16 seat) { (void)seat; }
    virtual bool draftEditorVisible() const { return false; }
    virtual void refreshDraftEditor() {}
};

} // namespace tavik::dealer
