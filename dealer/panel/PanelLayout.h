#pragma once

// The dealer panel's geometry as designed (twips, 15 to a pixel at scale 1): the header with the
// time and the dealer's name, and up to ten deck pictures with a label each, in rows of two. How
// many decks show, the panel's height that follows, which deck lies under a point, the labels'
// text and the scaling to screen pixels. Pure: the panel widget renders what these give.

#include "dealer/state/DealerPanelModel.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace tavik::dealer::panel {

inline constexpr int kMaxDecks = 10;
inline constexpr int kPanelWidth = 2385;
// The panel's height on the table before any deck count is set.
inline constexpr int kTablePanelHeight = 5730;
// The mask of every deck label on the table.
inline constexpr char16_t kTableDeckNameMask[] = u"<NAME> <COUNT>";

using DeckFlags = std::array<bool, kMaxDecks>;

QRect timeRect();
QRect nameRect();
// Deck picture i (0 to 9) and its label, 180 twips above it; empty outside.
QRect deckRect(int index);
QRect deckLabelRect(int index);

// What SetDeckCount(n) gives on a table of `seats` player seats: decks 0 to seats - 1 (at most
// 9) are shown exactly when below the count; higher decks keep their visibility. None for a
// negative n.
struct DeckCountLayout {
    int shown = 0;       // n, at most the seats
    int height = 0;      // the last shown row's bottom + 30; only the header for 0
    DeckFlags visible{}; // for the decks that change
    int changes = 0;     // decks 0 to changes - 1 take `visible`
};
std::optional<DeckCountLayout> deckCountLayout(int n, int seats);

// The panel's size on the table (twips, which are also virtual units) for the decks the model
// shows on a table of `seats` seats.
QSize panelSize(const DealerPanelModel& model, int seats);

// The lowest visible deck whose picture holds the point (edges included); -1 for none.
int overDeck(QPoint twips, const DeckFlags& visible);

// A design rectangle scaled to screen pixels: each of left, top, width and height × scale ÷ 15,
// rounded half to even.
QRect toPixels(const QRect& twips, double scale);
// A point in screen pixels back to design twips.
QPoint toTwips(QPoint px, double scale);

// The label of a deck: every "<NAME>" of the mask replaced by the name, every "<COUNT>" by the
// count.
QString deckLabel(const QString& mask, const QString& name, qint32 count);

// The names and counts the deck labels show. A deck whose name was never set takes the dealer
// deck's display name the first time its name or count is set.
class DeckLabels {
public:
    explicit DeckLabels(QString mask = QString::fromUtf16(kTableDeckNameMask))
        : m_mask(std::move(mask))
    {
    }

    // The new caption of deck `index`; none above `maxSeat` (the decks of no seat).
    std::optional<QString> setName(int index, const QString& name, int maxSeat);
    std::optional<QString> setCount(int index, qint32 count, const QString& displayName, int maxSeat);

private:
    QString caption(int index) const;

    QString m_mask;
    std::array<std::optional<QString>, kMaxDecks> m_names{};
    std::array<qint32, kMaxDecks> m_counts{};
};

} // namespace tavik::dealer::panel
