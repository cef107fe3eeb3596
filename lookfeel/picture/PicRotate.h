#pragma once

#include "lookfeel/color/OleColor.h"

#include <QImage>
#include <QString>

class QFont;

namespace tavik::lookfeel::PicRotate {

// Pixel operations on pictures the caller owns (QImage::Format_RGB32 targets; their content is
// kept where an operation writes nothing). Colours are 0x00BBGGRR; a pixel read outside a picture
// gives kNoPixel, which the operations treat as no pixel.
inline constexpr qint64 kNoPixel = -1;

qint64 pixel(const QImage& picture, int x, int y);
// Writes one pixel; outside the picture nothing happens.
void setPixel(QImage& picture, int x, int y, OleColor colour);

// Copies the whole source onto the whole target. Smooth: a smooth scaling. Otherwise each target
// pixel is the bitwise AND of the source pixels that fall on it (the nearest source pixel when
// enlarging), so thin dark lines survive shrinking.
void stretchPicture(const QImage& source, QImage& target, bool smooth);

// Fills the centred square of the target with the source turned by angle (radians) about its
// centre: every target pixel at offset v from the target centre takes the source pixel at offset
// v turned by angle from the source centre. With centres R(w / 2), R(h / 2) and
// count = R(min(target w, h) / 2 - 1), only the square of half side count is written; pixels whose
// source lies outside keep what the target held. 1.5 pi takes the top edge to the right edge
// (a quarter turn clockwise on screen); 3 pi is a half turn.
void rotatePicture(const QImage& source, QImage& target, double angle);

// Per channel R((c1 + 0.1) x w1 + (c2 + 0.1) x w2), at most 255.
OleColor mixColors(OleColor c1, OleColor c2, double w1, double w2);
// The blend of the skinned button (blendColor).
OleColor blendColors(OleColor a, OleColor b, int alpha);

// A colour between two rows (pixel column R(column)): the lower row takes the fraction as its
// weight and the upper one the rest; on a whole row that pixel.
qint64 sampleBetweenRows(const QImage& picture, double column, double row);
// The same between two columns of row samples.
qint64 sampleBetweenColumns(const QImage& picture, double column, double row);

// Smooth text: printed at twice the font size on the work picture (white ink on black, resized to
// the text plus a margin) and shrunk onto the target by 2 x 2 sampling, the red channel of a
// sample giving the weight of the ink. firstRow (-1: not yet known) becomes the first work row
// with ink, halved, so that the text's first row of ink lands on row y. colour -1: textColour.
// endColumn 0 and endRow 0 mean the work picture's width and height less 2.
struct SmoothText {
    int x = 0;
    int y = 0;
    int alpha = 255;
    double strength = 1.0;
    int firstRow = -1;
    qint64 colour = -1;
    int startRow = 0;
    int startColumn = 0;
    int endColumn = 0;
    int endRow = 0;
};
void drawSmoothText(QImage& target, QImage& work, const QString& text, const QFont& font, OleColor textColour,
                    SmoothText& args);

// Text with an optional shadow one pixel right and down, smooth or printed plainly.
struct TextStyle {
    bool smooth = true;
    int alpha = 255;
    double strength = 1.0;
    bool shadow = false;
    int shadowAlpha = 128;
    OleColor foreColour = 0;
    OleColor shadowColour = 0;
};
void drawText(QImage& target, QImage& work, int x, int y, const QString& text, const QFont& font,
              const TextStyle& style);

// Blends a mask onto the target at (x, y): the red channel of each mask pixel, times strength,
// weighs colour against the mask pixel, and the result is blended with alpha over the target.
// endColumn/endRow 0: the mask's last column/row; start -1: 0; strength at or below 0: 0;
// colour -1: maskColour.
struct MaskBlend {
    int x = 0;
    int y = 0;
    int alpha = 255;
    double strength = 1.0;
    int startColumn = -1;
    int startRow = -1;
    int endColumn = 0;
    int endRow = 0;
    qint64 colour = -1;
};
void blendMask(QImage& target, const QImage& mask, OleColor maskColour, MaskBlend& args);

} // namespace tavik::lookfeel::PicRotate
