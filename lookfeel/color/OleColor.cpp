/*
 * Converts colours between the packed 0x00BBGGRR number and QColor, and derives blended and
 * hovered ones. Painting goes through toQColor, which needs a palette for system colours;
 * fromQColor makes plain colours and drops alpha, so a system colour does not survive the round
 * trip.
 */
#include "lookfeel/color/OleColor.h"

#include <QColor>
#include <QPalette>

#include <cmath>

namespace tavik::lookfeel {

QColor toQColor(OleColor c, const QPalette& palette)
{
    if (!isSystemColor(c))
        return QColor(redOf(c), greenOf(c), blueOf(c));
    switch (c & 0xFF) {
    case 0x0F:
        return palette.color(QPalette::Button);
    case 0x12:
        return palette.color(QPalette::ButtonText);
    case 0x14:
        return palette.color(QPalette::Light);
    case 0x10:
        return palette.color(QPalette::Dark);
    default:
        return palette.color(QPalette::Window);
    }
}

OleColor fromQColor(const QColor& c)
{
    return rgbColor(c.red(), c.green(), c.blue());
}

OleColor blendColor(OleColor a, OleColor b, int alpha)
{
    auto channel = [alpha](int x, int y) {
        const double v = std::nearbyint(alpha * double(x) / 255.0 + double(y) * (255.0 - alpha) / 255.0);
        // An alpha outside 0..255 can push a channel past either end, and rgbColor would then mask
        // 256 down to 0.
        return int(qBound(0.0, v, 255.0));
    };
    return rgbColor(channel(redOf(a), redOf(b)), channel(greenOf(a), greenOf(b)), channel(blueOf(a), blueOf(b)));
}

OleColor hoverColor(OleColor back)
{
    if (isSystemColor(back))
        return kSystemHighlight3D;
    const quint64 sum = quint64(back) + 0x101010u;
    return OleColor(qMin<quint64>(sum, 0xFFFFFFu));
}

} // namespace tavik::lookfeel
