#pragma once

#include <QString>
#include <QStringList>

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
    // The set chooser in sealed mode: its OK hands over the starter and booster lists.
    virtual void openSealedChooser(std::function<void(const QString& starters, const QString& boosters)> request)
    {
        (void)request;
    }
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
    // The sealed deck editor, which builds the local player's pool from the dealer state's
    // starterDecks and BoosterPacks.
    virtual void openSealedEditor() {}
};

// Where the dealer's own messages go: to the dispatcher as a local action, applied before the
// call returns.
class DealerOutlet {
public:
    virtual ~DealerOutlet() = default;
    virtual void execute(const QString& message) = 0;
};

// What the dealer needs of the program it runs in. Tavik and tavik-node implement it; until one
// is attached the dealer answers each of these duties with a log line that names it.
class DealerProgram {
public:
    virtual ~DealerProgram() = default;
    // MESSAGE of a game script: a numbered or game text with its arguments ("<CLI>" first), sent
    // to the whole table.
    virtual void sendText(const QString& textId, const QStringList& args) = 0;
    // SETCARDSTATE: the table's card attack of one card in play.
    virtual void cardAttack(qint32 cardNumber, qint32 kind) = 0;
    // SLEEP: rounds of 1 ms that read the sockets without dispatching.
    virtual void sleep(int rounds) = 0;
    // The version a game's MINVERSION is compared with.
    virtual QString version() const = 0;
    // Game texts: added unless the language texts hold the key (true when added), removed.
    virtual bool addGameText(const QString& key, const QString& text) = 0;
    virtual void removeGameText(const QString& key) = 0;
    // The data folder's Games folder (empty: this machine has no games).
    virtual QString gamesFolder() const = 0;
    // The shared key of the official test.
    virtual QString sharedKey() const = 0;
};

} // namespace tavik::dealer
