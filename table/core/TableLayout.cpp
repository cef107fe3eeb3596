/*
 * Computes the rectangles of the table window from design sizes, the screen scale and the window's
 * measures. Panel and seat parts are described in twips and converted to pixels by designRect,
 * while card pictures scale from design pixels through templatesFor. The left panel is done in two
 * steps: leftPanelLayout fixes all but the chat box's height, and chatBoxPlace then supplies that
 * height and the status line's top from the window's inner height. Nothing is kept between calls
 * except constant tables, so after a change of scale the layouts are simply computed again.
 */
#include "table/core/TableLayout.h"

#include "table/core/TableUnits.h"

#include <algorithm>

namespace tavik::table::core {

using foundation::roundHalfEven;

namespace {

// Halves go to the even neighbour: at scale 0.5, 83 × 113 becomes 42 × 56 (from 41.5 and 56.5).
QSize scaled(int w, int h, double scale)
{
    return {roundHalfEven(w * scale), roundHalfEven(h * scale)};
}

QRect designRect(int left, int top, int width, int height, const foundation::ScreenScale& screen)
{
    // Edges convert on their own, so neighbours that share an edge in twips share it in pixels.
    const int l = designToPx(left, screen);
    const int t = designToPx(top, screen);
    // Sizes are differences of converted edges, so two parts of equal design width can come out a
    // pixel apart.
    return QRect(l, t, designToPx(left + width, screen) - l, designToPx(top + height, screen) - t);
}

// Design places of the left panel, twips.
constexpr int kMargin = 20;
// The same 312 × 445 as the big card template; the two must change together, or the buttons below
// no longer line up with the card.
constexpr int kBigCardW = 312 * kTwipsPerPixel;
constexpr int kBigCardH = 445 * kTwipsPerPixel;
constexpr int kGap = 60;
constexpr int kButtonH = 375;
constexpr int kListH = 330;
constexpr int kChatInputH = 315;
constexpr int kStatusH = 285;

// Design places of a seat area, twips.
constexpr int kStripH = 360;
constexpr int kLabelTop = 360;
constexpr int kLabelH = 240;
constexpr int kPileTop = 600;
constexpr int kPileW = 1125;
constexpr int kPileH = 1575;
constexpr int kHandLeft = 2250;
constexpr int kHandW = 2115;
constexpr int kStripEnd = 4350;
constexpr int kButtonW = 360;
constexpr int kLifeW = 600;

} // namespace

TableTemplates templatesFor(double scale)
{
    // The values follow the member order of TableTemplates. The borders are 8 and 2 pixels larger
    // than the 75 × 105 card each way, and the tapped card swaps its sides.
    return {scaled(83, 113, scale), scaled(77, 107, scale), scaled(75, 105, scale), scaled(105, 75, scale),
            scaled(312, 445, scale)};
}

const std::array<const char*, 9>& leftPanelButtons()
{
    // Static because callers receive a reference; the index must match the places filled in by
    // leftPanelLayout.
    static const std::array<const char*, 9> names{"cmdMain",     "cmdDiceRoll",  "cmdFlipCoin",
                                                  "cmdNextPhase", "cmdNextCombat", "cmdDeckEditor",
                                                  "cmdUntapAll", "cmdEndOfTurn", "cmdStart"};
    return names;
}

LeftPanelLayout leftPanelLayout(const foundation::ScreenScale& screen)
{
    LeftPanelLayout p;
    const TableTemplates t = templatesFor(screen.scale);
    // Takes the template's size instead of converting edges, so the view fits the card picture
    // exactly.
    p.bigCard = QRect(QPoint(designToPx(kMargin, screen), designToPx(kMargin, screen)), t.bigCard);
    // The panel is 40 twips wider than the big card view (not scaled: window units).
    p.width = roundHalfEven((t.bigCard.width() * kTwipsPerPixel + 40) / double(kTwipsPerPixel));
    // From here on, positions run in unscaled twips and top is moved on after each block; only the
    // finished rectangles are converted.
    const int innerW = kBigCardW;
    const int buttonW = (innerW - 2 * kGap) / 3;
    int top = kMargin + kBigCardH + kGap;
    for (int i = 0; i < 9; ++i) {
        const int row = i / 3;
        const int col = i % 3;
        // Index 4, "cmdNextCombat", lands in row 1, column 1, the middle of the grid.
        p.buttons[static_cast<size_t>(i)] =
            designRect(kMargin + col * (buttonW + kGap), top + row * (kButtonH + kGap), buttonW, kButtonH, screen);
    }
    top += 3 * (kButtonH + kGap);
    const int listW = (innerW - kGap) / 2;
    p.phaseList = designRect(kMargin, top, listW, kListH, screen);
    p.combatList = designRect(kMargin + listW + kGap, top, listW, kListH, screen);
    top += kListH + kGap;
    // The chat input, the chat box and the status line take the width of the big card view.
    p.chatInput = QRect(p.bigCard.left(), designToPx(top, screen), t.bigCard.width(), designToPx(kChatInputH, screen));
    top += kChatInputH + kGap;
    // Height 0 is a placeholder until chatBoxPlace() has the window's height; its top is that
    // function's chatTopPx.
    p.chatBox = QRect(p.bigCard.left(), designToPx(top, screen), t.bigCard.width(), 0);
    p.statusHeight = designToPx(kStatusH, screen);
    return p;
}

ChatBoxPlace chatBoxPlace(int innerHeightPx, int chatTopPx, int statusHeightPx, int windowMode)
{
    // Computed in twips, the window's unit, so 90 and 30 twips are not rounded on their own.
    int h = (innerHeightPx - chatTopPx) * kTwipsPerPixel - 90;
    // Only these two modes take the status line's height off the chat box. At 15 twips to the
    // pixel, inner height 800, chat top 600 and status height 19 in mode 0 give 3000 - 90 - 285 =
    // 2625 twips, a chat box of 175 pixels and a status top of 777.
    if (windowMode == 0 || windowMode == 5)
        h -= statusHeightPx * kTwipsPerPixel;
    // In a window too short for the chat box the status line still goes 30 twips below the chat
    // top.
    h = std::max(h, 0);
    ChatBoxPlace place;
    place.chatHeight = roundHalfEven(h / double(kTwipsPerPixel));
    place.statusTop = roundHalfEven((chatTopPx * kTwipsPerPixel + h + 30) / double(kTwipsPerPixel));
    return place;
}

const std::array<SeatChild, kSeatChildCount>& seatCreationOrder()
{
    using S = SeatChild;
    // The back strip comes before the name so that the name is stacked above it.
    static const std::array<SeatChild, kSeatChildCount> order{
        S::imgGraveyard, S::imgLibrary,   S::imgRemoved,   S::imgTempStack, S::imgSideboard, S::lblGraveyard,
        S::lblLibrary,   S::lblRemoved,   S::lblTempStack, S::lblSideboard, S::lstHand,      S::lblHand,
        S::lblLife,      S::cmdPlus,      S::cmdMinus,     S::lblPlayerBack, S::lblPlayerName};
    return order;
}

const std::array<SeatChild, kSeatChildCount>& seatDestructionOrder()
{
    using S = SeatChild;
    static const std::array<SeatChild, kSeatChildCount> order{
        S::imgGraveyard, S::imgLibrary,   S::imgRemoved,   S::imgTempStack, S::imgSideboard, S::lblGraveyard,
        S::lblLibrary,   S::lblRemoved,   S::lblTempStack, S::lblSideboard, S::lstHand,      S::lblHand,
        S::lblLife,      S::cmdPlus,      S::cmdMinus,     S::lblPlayerName, S::lblPlayerBack};
    return order;
}

QString seatChildName(SeatChild child)
{
    static const std::array<const char*, kSeatChildCount> names{
        "imgGraveyard", "imgLibrary",   "imgRemoved",   "imgTempStack", "imgSideboard", "lblGraveyard",
        "lblLibrary",   "lblRemoved",   "lblTempStack", "lblSideboard", "lstHand",      "lblHand",
        "lblLife",      "cmdPlus",      "cmdMinus",     "lblPlayerBack", "lblPlayerName"};
    // The enum value is the index, so the names must keep the order in which SeatChild is
    // declared.
    return QString::fromLatin1(names[static_cast<size_t>(child)]);
}

SeatAreaLayout seatAreaLayout(int areaWidthUnits, const foundation::ScreenScale& screen)
{
    using S = SeatChild;
    SeatAreaLayout l;
    auto set = [&](S c, int left, int top, int width, int height) {
        l.child[static_cast<size_t>(c)] = designRect(left, top, width, height, screen);
    };
    const std::array<std::pair<S, S>, 5> piles{{{S::imgGraveyard, S::lblGraveyard},
                                                {S::imgLibrary, S::lblLibrary},
                                                {S::imgRemoved, S::lblRemoved},
                                                {S::imgTempStack, S::lblTempStack},
                                                {S::imgSideboard, S::lblSideboard}}};
    // Lefts in the order of the piles above. The jump from 1125 to 4350 leaves room for the hand
    // list, which starts where the library ends (1125 + 1125 = 2250) and runs to 4365, 15 twips
    // into the removed pile's column.
    const std::array<int, 5> lefts{0, 1125, 4350, 5460, 6585};
    for (size_t i = 0; i < piles.size(); ++i) {
        set(piles[i].first, lefts[i], kPileTop, kPileW, kPileH);
        set(piles[i].second, lefts[i], kLabelTop, kPileW, kLabelH);
    }
    set(S::lstHand, kHandLeft, kPileTop, kHandW, kPileH);
    set(S::lblHand, kHandLeft, kLabelTop, kHandW, kLabelH);
    set(S::cmdPlus, kStripEnd - kButtonW, 0, kButtonW, kStripH);
    set(S::cmdMinus, kStripEnd - 2 * kButtonW, 0, kButtonW, kStripH);
    set(S::lblLife, kStripEnd - 2 * kButtonW - kLifeW, 0, kLifeW, kStripH);
    set(S::lblPlayerName, 0, 0, kStripEnd - 2 * kButtonW - kLifeW, kStripH);
    set(S::lblPlayerBack, 0, 0, std::max(areaWidthUnits, 0), kStripH);
    // The strip is filled backwards from 4350: plus at 3990, minus at 3630, life at 3030, and the
    // name takes 0 to 3030. Only the back strip follows the area's width, with a negative width
    // counted as 0.
    return l;
}

QRect seatAreaRect(int left, int top, int width, int height, const foundation::ScreenScale& screen)
{
    // Unlike designRect, width and height are converted on their own and not as differences of
    // edges.
    const int l = virtualToPx(left, screen);
    const int t = virtualToPx(top, screen);
    return QRect(l, t, virtualToPx(width, screen), virtualToPx(height, screen));
}

FirstLayout firstLayout(QSize inner, QSize screen, int windowMode)
{
    FirstLayout f;
    f.myArea = inner;
    // Cut in each direction separately: an inner area of 1400 × 900 on a 1280 × 1024 screen gives
    // 1280 × 900, and mode 0 then raises both heights to 1024.
    f.playArea = inner.boundedTo(screen);
    if (windowMode == 0) {
        f.myArea.setHeight(screen.height());
        f.playArea.setHeight(screen.height());
    }
    return f;
}

QString playAreaLogLine(QSize playArea, int left)
{
    return QStringLiteral("PlayArea: %1x%2, left=%3").arg(playArea.width()).arg(playArea.height()).arg(left);
}

PlayAreaLines playAreaLines(int left, int width, int height)
{
    // Width is an x position counted from the window's left edge, not from left, so both lines end
    // at the same corner.
    return {QLine(left, height, width, height), QLine(width, 0, width, height)};
}

QRect placeBackground(int left, int playAreaWidth, int playAreaHeight, QSize inner, int virtualWidthPx)
{
    if (playAreaWidth >= inner.width()) {
        // With an inner width of 1000 and left at 330 this gives 670; a window no wider than the
        // panel would give 0 or less, hence the virtual width instead.
        int width = inner.width() - left;
        if (width < 1)
            width = virtualWidthPx - left;
        return QRect(left, 0, width, inner.height());
    }
    // The play area's width only chooses the branch: at 800 in a window of 1000, with a virtual
    // width of 1280 and left at 330, the background is 950 wide and reaches past the play area.
    return QRect(left, 0, virtualWidthPx - left, playAreaHeight);
}

} // namespace tavik::table::core
