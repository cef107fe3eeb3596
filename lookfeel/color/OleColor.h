#pragma once

#include <QtGlobal>

class QColor;
class QPalette;

namespace tavik::lookfeel {

// A colour as windows store it: 0x00BBGGRR for a plain colour; with the high bit set, a system
// colour whose low byte is the system colour index.
using OleColor = quint32;

inline constexpr OleColor kSystemButtonFace = 0x8000000F;
inline constexpr OleColor kSystemButtonShadow = 0x80000010;
inline constexpr OleColor kSystemButtonText = 0x80000012;
inline constexpr OleColor kSystemHighlight3D = 0x80000014;

constexpr bool isSystemColor(OleColor c)
{
    return (c & 0x80000000u) != 0;
}

constexpr OleColor rgbColor(int red, int green, int blue)
{
    return OleColor(red & 0xFF) | (OleColor(green & 0xFF) << 8) | (OleColor(blue & 0xFF) << 16);
}

constexpr int redOf(OleColor c)
{
    return int(c & 0xFF);
}
constexpr int greenOf(OleColor c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int blueOf(OleColor c)
{
    return int((c >> 16) & 0xFF);
}

// The colour to paint with: a plain colour as it is; a system colour from the palette (button
// face 0x0F: Button, button text 0x12: ButtonText, 3D highlight 0x14: Light, button shadow 0x10:
// Dark; other indexes: Window).
QColor toQColor(OleColor c, const QPalette& palette);
OleColor fromQColor(const QColor& c);

// Per channel R(alpha x a / 255 + b x (255 - alpha) / 255), R to the nearest, halves to even.
// Meant for plain colours.
OleColor blendColor(OleColor a, OleColor b, int alpha);

// The face of a hovered skinned button: the 3D highlight for a system colour, else the colour
// plus 0x101010 taken as one number (a channel above 0xEF carries into the next), capped at
// 0xFFFFFF.
OleColor hoverColor(OleColor back);

} // namespace tavik::lookfeel
