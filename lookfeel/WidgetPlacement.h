#pragma once

#include "foundation/startup/Placement.h"

class QWidget;

namespace tavik::lookfeel {

// A top-level widget seen by the placement functions: saves its frame geometry (the outer
// rectangle) and restores the client size as the stored outer size less the frame.
class WidgetPlacement final : public foundation::Startup::PlacementWindow {
public:
    // fixedBorder: the window keeps its designed size; by default a window whose minimum and
    // maximum sizes are equal.
    explicit WidgetPlacement(QWidget& widget);
    WidgetPlacement(QWidget& widget, bool fixedBorder);

    foundation::Startup::PlacementState placementState() const override;
    QSize screenTwips() const override;
    bool fixedBorder() const override { return m_fixedBorder; }
    void maximize() override;
    void moveTo(int leftTwips, int topTwips) override;
    void setOuterGeometry(const QRect& outerTwips) override;

private:
    QWidget& m_widget;
    bool m_fixedBorder;
};

} // namespace tavik::lookfeel
