#pragma once

#include "session/view/TableMetrics.h"
#include "session/view/TableObserver.h"
#include "session/view/TablePrompts.h"

#include "foundation/TableServices.h"

namespace tavik::platform {
class Prompts;
}

namespace tavik::session::view {

// The design metrics of the table: a card 1125 x 1575, piles 1125 wide at 0 (graveyard),
// 1125 (library), 4350 (removed), 5460 (temporary stack) and 6585 (sideboard), the hand list at
// 2250, 2115 wide; a play area of 17280 x 12960 from the left edge 0,
// a window as high as the play area, at screen scale 1.
class DesignMetrics : public TableMetrics {
public:
    static constexpr qint32 kCardWidth = 1125;
    static constexpr qint32 kCardHeight = 1575;
    static constexpr qint32 kPlayAreaWidth = 17280;
    static constexpr qint32 kPlayAreaHeight = 12960;
    static constexpr qint32 kWindowInnerHeight = 12960;

    qint32 cardWidth() const override { return kCardWidth; }
    qint32 cardHeight() const override { return kCardHeight; }
    PileEdge pile(qint16 seat, ZoneKind zone) const override;
    qint32 playAreaLeft() const override { return 0; }
    qint32 playAreaWidth() const override { return kPlayAreaWidth; }
    qint32 playAreaHeight() const override { return kPlayAreaHeight; }
    qint32 windowInnerHeight() const override { return kWindowInnerHeight; }
    double screenScale() const override { return 1.0; }
};

// The view of a headless table: table-log lines go to the log, every question is declined (Yes/No
// questions go to the prompts when there are any), the metrics are the design's.
class NullView final : public TableObserver, public TablePrompts, public DesignMetrics {
public:
    explicit NullView(foundation::LogLine log) : log_(std::move(log)) {}

    void tableLog(const TableLogLine& line) override;

    void askGiveControl(const QString& seatName, Answer answer) override;
    void chooseSaveFile(const FileChoice& choice, FileAnswer answer) override;
    void chooseLoadFile(const FileChoice& choice, FileAnswer answer) override;
    void askYesNo(const QString& title, const QString& text, Answer answer) override;

    // Answers the Yes/No questions (none: No).
    platform::Prompts* questions = nullptr;

private:
    foundation::LogLine log_;
};

} // namespace tavik::session::view
