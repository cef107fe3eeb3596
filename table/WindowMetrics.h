#pragma once

// The table's lengths as the session reads them: the design's card and piles, the play area and
// window as the window measures them, in virtual units.

#include "session/view/NullView.h"

namespace tavik::table {

class TableShared;
class WindowLayout;

class WindowMetrics final : public session::view::DesignMetrics {
public:
    WindowMetrics(const TableShared& shared, const WindowLayout& layout) : m_shared(shared), m_layout(layout) {}

    qint32 playAreaLeft() const override;
    // The session's shared area once bound, else the window's play area.
    qint32 playAreaWidth() const override;
    qint32 playAreaHeight() const override;
    // The screen's height until the first layout.
    qint32 windowInnerHeight() const override;
    double screenScale() const override;

private:
    const TableShared& m_shared;
    const WindowLayout& m_layout;
};

} // namespace tavik::table
