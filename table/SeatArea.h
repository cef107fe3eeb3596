#pragma once

#include "table/core/TableLayout.h"

#include "session/view/TableObserver.h"

#include <QFrame>

#include <array>

class QLabel;
class QListWidget;

namespace tavik::lookfeel {
class GButton;
}

namespace tavik::table {

// One seat's area on the table (picPlayer): five piles with their count labels, the hand list and
// its label, the name strip with life, minus and plus. The children are made in one fixed order
// (their stacking follows it, but for the colour strip, which lies under the whole name strip)
// and destroyed in the fixed reverse-strip order. Each child carries
// its control's name and the seat as its "index" (a control array).
class SeatArea final : public QFrame {
    Q_OBJECT
public:
    SeatArea(qint16 seat, QWidget* parent);
    ~SeatArea() override;

    qint16 seat() const { return m_seat; }
    QWidget* child(core::SeatChild c) const { return m_children[static_cast<size_t>(c)]; }
    QLabel* pile(session::view::ZoneKind zone) const;
    QLabel* countLabel(session::view::ZoneKind zone) const;
    QListWidget* hand() const;
    QLabel* life() const;
    QLabel* name() const;
    QLabel* nameBack() const;
    lookfeel::GButton* plus() const;
    lookfeel::GButton* minus() const;

    // Places every child for an area of the given width (virtual units) on this screen.
    void layoutChildren(int areaWidthUnits, const foundation::ScreenScale& screen);
    // The children in stacking order, bottom first, and in the order they were made, as
    // "name:seat".
    QStringList stackingOrder() const;
    QStringList creationOrder() const;

Q_SIGNALS:
    void lifeStep(qint16 seat, int step);

private:
    qint16 m_seat;
    std::array<QWidget*, core::kSeatChildCount> m_children{};
};

} // namespace tavik::table
