#pragma once

// What each entry of the zone menu does: the messages it hands to the dispatcher, in order. The
// entries read the zone from the menu register (tag: the seat, or "DEALER:" and the deck index;
// caption: the zone word or the deck's name), as the menu left it.

#include "table/core/TableUiState.h"

#include "session/model/ShuffleOptions.h"

#include "foundation/TextId.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavik::foundation {
class SecondaryRandom;
}
namespace tavik::session::apply {
class TableCore;
}

namespace tavik::table::core {

// The questions the entries ask; each answer comes through its callback, now or later.
class ZonePrompts {
public:
    virtual ~ZonePrompts() = default;
    virtual void askYesNo(const QString& title, const QString& text, std::function<void(bool yes)> answer) = 0;
    // A question box with OK and Cancel; ok: OK was chosen. By default the yes/no box.
    virtual void askOkCancel(const QString& title, const QString& text, std::function<void(bool ok)> answer)
    {
        askYesNo(title, text, std::move(answer));
    }
    // An input box; none: cancelled.
    virtual void askText(const QString& title, const QString& prompt, const QString& defaultText,
                         std::function<void(std::optional<QString>)> answer) = 0;
};

// The leading number of a typed answer, rounded half to even; text without one gives 0.
qint64 typedCount(const QString& answer);
// The typed answer's value before rounding.
double typedValue(const QString& answer);

struct ZoneActionParts {
    session::apply::TableCore& core;
    // A local action for the dispatcher (no origin).
    std::function<void(const QString&)> execute;
    ZonePrompts& prompts;
    foundation::SecondaryRandom& random;
    // The table's shuffle options, read when a shuffle runs.
    std::function<session::model::ShuffleOptions()> shuffleOptions;
};

class ZoneActions {
public:
    ZoneActions(const ZoneActionParts& parts, MenuRegister& reg) : m_p(parts), m_reg(reg) {}

    // Moving cards.
    void draw();
    void drawSeveral();
    void drawBottom();
    void lastPlayed(bool bottom);
    void discardRandom();
    void mulligan();
    // From source zone `source` (0..5 in the menu order GRAVEYARD .. SIDEBOARD), entry 0..11.
    void moveFrom(int source, int entry);
    void returnTo(int target);
    void vanish();

    // Shuffles: the Shuffle entry, the single kinds (0 randomize, 1 separate lands, 2 split, 3 cut)
    // and the three procedures other parts of the table call.
    void shuffle();
    void shuffleKind(int kind);
    void ShuffleLibrary(qint16 seat);
    void ShuffleZone(const QString& zoneWord, qint16 seat);
    void ShuffleHand(qint16 seat);

    // Who sees, looks through and controls the zone; `item` is a seat, or MaxPlayerIndex + 1 for
    // everyone.
    void hidden();
    void visibleTo(int item);
    void revealTo(int item);
    void controlTo(int item);

private:
    struct Target {
        std::optional<int> deck; // a dealer deck
        qint16 seat = -1;        // else the seat
        QString zone;            // zone word or deck name
    };
    Target target() const;
    qint32 countOf(const Target& t) const;
    qint32 zoneCount(qint16 seat, const QString& word) const;
    qint16 localSeat() const;
    void send(const QString& message) const { m_p.execute(message); }
    void sendLog(foundation::TextId id, const QStringList& args, const QString& plain) const;
    void visibility(qint16 value, const QString& targetName);
    // The value of a per-seat entry: the seat, or -1 for the everyone entry; none outside.
    std::optional<qint16> itemValue(int item) const;
    void askSeveral(const Target& t, qint32 available);

    ZoneActionParts m_p;
    MenuRegister& m_reg;
};

} // namespace tavik::table::core
