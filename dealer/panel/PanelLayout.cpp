/*
 * Computes the panel's fixed geometry in twips and converts it to and from pixels. Deck rectangles
 * are the base: label rectangles, the hit test and the panel height all follow from the same row
 * tops and deck size, so a change to those constants moves them together. DeckLabels is the only
 * part that keeps state, the name and count behind each caption.
 */
#include "dealer/panel/PanelLayout.h"

#include "foundation/ScreenScale.h"

namespace tavik::dealer::panel {

namespace {

constexpr int kDeckWidth = 1125;
constexpr int kDeckHeight = 1575;
constexpr std::array<int, 5> kRowTops{540, 2280, 4020, 5760, 7500};
constexpr int kLabelAbove = 180;
constexpr int kMargin = 30;

bool isDeck(int index)
{
    return index >= 0 && index < kMaxDecks;
}

} // namespace

QRect timeRect()
{
    return {60, 60, 975, 285};
}

QRect nameRect()
{
    return {1080, 60, kPanelWidth - 1080 - 60, 285};
}

QRect deckRect(int index)
{
    if (!isDeck(index))
        return {};
    // Even decks stand in the left column, odd ones in the right, and index / 2 picks the row:
    // deck 5 gets left 1200 and top 4020.
    return {index % 2 == 0 ? 60 : 1200, kRowTops[static_cast<std::size_t>(index / 2)], kDeckWidth, kDeckHeight};
}

QRect deckLabelRect(int index)
{
    const QRect deck = deckRect(index);
    return deck.isNull() ? QRect() : QRect(deck.left(), deck.top() - kLabelAbove, kDeckWidth, kLabelAbove);
}

// For n = 3 on 4 seats, shown is 3 and changes is 4, so decks 0 to 2 turn visible and deck 3 is
// hidden. The last row is (3 - 1) / 2 = 1, which gives a height of 2280 + 1575 + 30 = 3885.
std::optional<DeckCountLayout> deckCountLayout(int n, int seats)
{
    if (n < 0)
        return std::nullopt;
    DeckCountLayout out;
    out.shown = std::min(n, std::max(seats, 0));
    out.changes = std::clamp(seats, 0, kMaxDecks);
    for (int i = 0; i < out.changes; ++i)
        out.visible[static_cast<std::size_t>(i)] = i < out.shown;
    if (out.shown == 0) {
        out.height = kRowTops[0] - kMargin;
    } else {
        // `shown` is bounded by the seats, not by the ten decks: 12 shown would give row 5, past
        // the end of kRowTops, hence the cap at 4.
        const int lastRow = std::min((out.shown - 1) / 2, 4);
        out.height = kRowTops[static_cast<std::size_t>(lastRow)] + kDeckHeight + kMargin;
    }
    return out;
}

QSize panelSize(const DealerPanelModel& model, int seats)
{
    const auto layout = deckCountLayout(model.decksShown, seats);
    return {kPanelWidth, layout ? layout->height : kTablePanelHeight};
}

int overDeck(QPoint twips, const DeckFlags& visible)
{
    for (int i = 0; i < kMaxDecks; ++i) {
        // The edges are computed from left + width because QRect::right() is one less than that.
        const QRect r = deckRect(i);
        // Edges included: left <= x <= left + width.
        if (visible[static_cast<std::size_t>(i)] && twips.x() >= r.left() && twips.x() <= r.left() + r.width()
            && twips.y() >= r.top() && twips.y() <= r.top() + r.height())
            return i;
    }
    return -1;
}

QRect toPixels(const QRect& twips, double scale)
{
    // Position and size are rounded separately, so the right edge is not itself a rounded value.
    // At scale 1 a deck's width of 1125 becomes 75 pixels.
    const auto px = [scale](int v) { return foundation::roundHalfEven(v * scale / 15.0); };
    return {px(twips.left()), px(twips.top()), px(twips.width()), px(twips.height())};
}

QPoint toTwips(QPoint px, double scale)
{
    // A scale of zero or less counts as 1, which keeps the division defined.
    const double s = scale > 0 ? scale : 1.0;
    return {foundation::roundHalfEven(px.x() * 15.0 / s), foundation::roundHalfEven(px.y() * 15.0 / s)};
}

QString deckLabel(const QString& mask, const QString& name, qint32 count)
{
    QString out = mask;
    out.replace(QStringLiteral("<NAME>"), name);
    out.replace(QStringLiteral("<COUNT>"), QString::number(count));
    return out;
}

std::optional<QString> DeckLabels::setName(int index, const QString& name, int maxSeat)
{
    if (index > maxSeat || !isDeck(index))
        return std::nullopt;
    m_names[static_cast<std::size_t>(index)] = name;
    return caption(index);
}

std::optional<QString> DeckLabels::setCount(int index, qint32 count, const QString& displayName, int maxSeat)
{
    if (index > maxSeat || !isDeck(index))
        return std::nullopt;
    auto& name = m_names[static_cast<std::size_t>(index)];
    // Only a name never set is filled in; one given earlier, even an empty one, stays.
    if (!name)
        name = displayName;
    m_counts[static_cast<std::size_t>(index)] = count;
    return caption(index);
}

// Indexes the arrays unchecked: both callers have ruled out an index outside 0 to 9 first.
QString DeckLabels::caption(int index) const
{
    const auto i = static_cast<std::size_t>(index);
    return deckLabel(m_mask, m_names[i].value_or(QString()), m_counts[i]);
}

} // namespace tavik::dealer::panel
