/*
 * Declares a property-driven widget whose getters return stored values directly, while the setters
 * also schedule the paint that reads them.
 */
#pragma once

#include "lookfeel/color/OleColor.h"

#include <QWidget>

namespace tavik::lookfeel {

// A drawn rectangle (a frame around other controls): filled with BackColor when FillBack,
// outlined in BorderColor.
class Shape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)
    Q_PROPERTY(bool FillBack READ FillBack WRITE setFillBack)
public:
    explicit Shape(QWidget* parent = nullptr);

    OleColor BackColor() const { return m_back; }
    void setBackColor(OleColor c);
    OleColor BorderColor() const { return m_border; }
    void setBorderColor(OleColor c);
    int BorderWidth() const { return m_width; }
    void setBorderWidth(int w);
    bool FillBack() const { return m_fill; }
    void setFillBack(bool on);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Kept as an OleColor and resolved against the palette at each paint, so a system colour can
    // follow palette changes.
    OleColor m_back = kSystemButtonFace;
    OleColor m_border = 0;
    // In pixels; the setter raises negative values to 0, which leaves the outline undrawn.
    int m_width = 1;
    bool m_fill = false;
};

} // namespace tavik::lookfeel
