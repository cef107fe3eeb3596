/*
 * Reads, scales, turns and mixes pictures pixel by pixel, and builds smooth text and mask blending
 * on top. For smooth text, drawText calls drawSmoothText for the shadow and then for the front;
 * that prints large on the work picture, samples it through sampleBetweenColumns and
 * sampleBetweenRows, and lays the ink on the target with mixColors and blendColors. blendMask ends
 * in the same two mixing steps. Nothing is kept between calls except in the pictures and in the
 * argument structs, which the functions may update.
 */
#include "lookfeel/picture/PicRotate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavik::lookfeel::PicRotate {

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4, so
// the centre of a 5 pixel side is 2 and that of a 7 pixel side is 4.
int R(double v)
{
    return int(std::nearbyint(v));
}

OleColor fromRgb(QRgb p)
{
    return rgbColor(qRed(p), qGreen(p), qBlue(p));
}

QRgb toRgb(OleColor c)
{
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

// True for formats with one 32-bit QRgb per pixel; the loops below cast scan lines to QRgb and
// would misread other layouts.
bool directPixels(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        || image.format() == QImage::Format_ARGB32_Premultiplied;
}

QImage readable(const QImage& image)
{
    return directPixels(image) ? image : image.convertToFormat(QImage::Format_RGB32);
}

// The range of source indexes [first, last) that fall on target index t of n over a source of m.
std::pair<int, int> span(int t, int n, int m)
{
    // Shrinking 10 to 3, t = 1 gives [3, 6). Enlarging 2 to 4, t = 0 gives 0 and 0, so the range
    // is widened to one index. The product is taken in 64 bits so that large sides cannot
    // overflow.
    const int first = int(qint64(t) * m / n);
    int last = int(qint64(t + 1) * m / n);
    if (last <= first)
        last = first + 1;
    return {first, std::min(last, m)};
}

} // namespace

// The 64-bit result keeps kNoPixel apart from real colours: narrowed to OleColor, -1 would read as
// white in its three channels. Callers compare before they narrow.
qint64 pixel(const QImage& picture, int x, int y)
{
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return kNoPixel;
    return fromRgb(picture.pixel(x, y));
}

void setPixel(QImage& picture, int x, int y, OleColor colour)
{
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return;
    picture.setPixel(x, y, toRgb(colour));
}

void stretchPicture(const QImage& source, QImage& target, bool smooth)
{
    const int dw = target.width();
    const int dh = target.height();
    if (source.isNull() || dw <= 0 || dh <= 0)
        return;
    const QImage src = readable(source);
    if (smooth) {
        QImage scaled = src.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&target);
        // Source mode replaces the target's pixels, alpha included, instead of blending a
        // translucent source over the old content.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, scaled);
        return;
    }
    const int sw = src.width();
    const int sh = src.height();
    // The column ranges are the same for each row, so they are worked out once.
    std::vector<std::pair<int, int>> columns(static_cast<size_t>(dw));
    for (int x = 0; x < dw; ++x)
        columns[size_t(x)] = span(x, dw, sw);
    // Shares the target's pixels until the first scanLine call detaches it, so src stays intact
    // even when source and target are the same picture.
    QImage out = target.format() == QImage::Format_RGB32 ? target : target.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < dh; ++y) {
        const auto [y0, y1] = span(y, dh, sh);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < dw; ++x) {
            const auto [x0, x1] = columns[size_t(x)];
            // Starts with all colour bits set, the neutral value for AND. The AND works on bits,
            // not on brightness: 0xC0 with 0x80 gives 0x80, but 0xF0 with 0x0F gives 0.
            QRgb acc = 0x00FFFFFF;
            for (int sy = y0; sy < y1; ++sy) {
                const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
                for (int sx = x0; sx < x1; ++sx)
                    acc &= in[sx];
            }
            line[x] = 0xFF000000 | (acc & 0x00FFFFFF);
        }
    }
    // The target gets its own format back after the work in RGB32.
    target = out.format() == target.format() ? out : out.convertToFormat(target.format());
}

void rotatePicture(const QImage& source, QImage& target, double angle)
{
    if (source.isNull() || target.isNull())
        return;
    const QImage src = readable(source);
    // Unlike stretchPicture, this leaves a converted target in RGB32.
    if (!directPixels(target))
        target = target.convertToFormat(QImage::Format_RGB32);
    const int sw = src.width();
    const int sh = src.height();
    const int dw = target.width();
    const int dh = target.height();
    const int cx = R(sw / 2.0);
    const int cy = R(sh / 2.0);
    const int tx = R(dw / 2.0);
    const int ty = R(dh / 2.0);
    // A 40 x 40 target gives 19 around centre 20, so columns and rows 1 to 39 are in reach and row
    // 0 and column 0 keep their content.
    const int count = R(std::min(dw, dh) / 2.0 - 1);

    auto read = [&](int x, int y, QRgb& out) {
        if (x < 0 || y < 0 || x >= sw || y >= sh)
            return false;
        out = reinterpret_cast<const QRgb*>(src.constScanLine(y))[x];
        return true;
    };
    auto write = [&](int x, int y, QRgb value) {
        if (x < 0 || y < 0 || x >= dw || y >= dh)
            return;
        reinterpret_cast<QRgb*>(target.scanLine(y))[x] = 0xFF000000 | value;
    };
    // Only one quadrant of offsets is computed; the other three follow by quarter turns, with (i,
    // j) becoming (-i, -j), (j, -i) and (-j, i) and the source offset (c, d) turned the same way.
    // With angle 3 pi, i = 3, j = 5 gives c = -3, d = -5.
    for (int i = 0; i <= count; ++i) {
        for (int j = 0; j <= count; ++j) {
            // On the i = 0 axis the angle is set to half pi to avoid dividing by zero; at the
            // centre r is 0 and the angle has no effect.
            const double theta = i > 0 ? std::atan(double(j) / double(i)) : 1.570796326795;
            const double r = std::sqrt(double(i) * i + double(j) * j);
            const int c = R(r * std::cos(theta + angle));
            const int d = R(r * std::sin(theta + angle));
            QRgb p = 0;
            if (read(cx + c, cy + d, p))
                write(tx + i, ty + j, p);
            if (read(cx - c, cy - d, p))
                write(tx - i, ty - j, p);
            if (read(cx + d, cy - c, p))
                write(tx + j, ty - i, p);
            if (read(cx - d, cy + c, p))
                write(tx - j, ty + i, p);
        }
    }
}

OleColor mixColors(OleColor c1, OleColor c2, double w1, double w2)
{
    auto channel = [w1, w2](int a, int b) {
        // The 0.1 tips exact halves upwards: 100 and 101 at equal weights give 100.6 and so 101,
        // where plain rounding to even would give 100.
        return std::min(255, R((a + 0.1) * w1 + (b + 0.1) * w2));
    };
    // The weights need not add up to 1 and may be negative, so both ends are clamped before
    // rgbColor masks the value to 8 bits.
    return rgbColor(std::max(0, channel(redOf(c1), redOf(c2))), std::max(0, channel(greenOf(c1), greenOf(c2))),
                    std::max(0, channel(blueOf(c1), blueOf(c2))));
}

OleColor blendColors(OleColor a, OleColor b, int alpha)
{
    return blendColor(a, b, alpha);
}

qint64 sampleBetweenRows(const QImage& picture, double column, double row)
{
    const int x = R(column);
    const int a = int(std::floor(row));
    // A fraction below 0.001 counts as a whole row, which absorbs small floating-point errors and
    // needs one pixel only.
    const int b = int(std::floor(row + 0.999));
    if (a == b)
        return pixel(picture, x, a);
    const double f = row - a;
    return mixColors(OleColor(pixel(picture, x, a)), OleColor(pixel(picture, x, b)), f, 1 - f);
}

qint64 sampleBetweenColumns(const QImage& picture, double column, double row)
{
    const int a = int(std::floor(column));
    const int b = int(std::floor(column + 0.999));
    if (a == b)
        return sampleBetweenRows(picture, a, row);
    const double f = column - a;
    return mixColors(OleColor(sampleBetweenRows(picture, a, row)), OleColor(sampleBetweenRows(picture, b, row)), f,
                     1 - f);
}

void drawSmoothText(QImage& target, QImage& work, const QString& text, const QFont& font, OleColor textColour,
                    SmoothText& args)
{
    QFont big = font;
    // A font sized in pixels reports a point size of -1 and falls back to 8.25, doubled to 16.5.
    big.setPointSizeF((font.pointSizeF() > 0 ? font.pointSizeF() : 8.25) * 2);
    const QFontMetricsF metrics(big);
    const int width = int(std::ceil(metrics.horizontalAdvance(text))) + (big.italic() ? 15 : 6);
    const int height = int(std::ceil(metrics.height())) + 4;
    // Black work box, white ink: the red channel of a sample is the share of ink.
    work = QImage(width, height, QImage::Format_RGB32);
    work.fill(Qt::black);
    const OleColor colour = args.colour == -1 ? textColour : OleColor(args.colour);
    // Stopping 2 short keeps the second column of each sampled pair inside the work picture; the
    // rows below follow the same rule.
    const int endColumn = args.endColumn == 0 ? R(width - 2.0) : args.endColumn;
    const int endRow = args.endRow == 0 ? R(height - 2.0) : args.endRow;
    {
        QPainter painter(&work);
        painter.setFont(big);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(args.startRow, args.startColumn + metrics.ascent()), text);
    }
    for (int w = args.startRow; w <= endRow; w += 2) {
        for (int k = args.startColumn; k <= endColumn; k += 2) {
            // The half offsets weigh two columns and two rows equally, so a sample is the mean of
            // a 2 x 2 block, apart from rounding.
            const qint64 s = sampleBetweenColumns(work, k + 0.5, w + 0.5);
            if (s == 0 || s == kNoPixel)
                continue;
            const double h = w / 2.0;
            // Rows are scanned downwards, so the first ink found fixes firstRow, even if that
            // pixel falls outside the target. Ink first met at w = 6 gives firstRow 3 and lands on
            // y; w = 8 lands on y + 1. The value stays in args, so a reused struct keeps its old
            // offset.
            if (args.firstRow == -1 || args.firstRow > h)
                args.firstRow = R(h);
            const int px = R(k / 2.0 + args.x);
            const int py = R(h - args.firstRow + args.y);
            const qint64 t = pixel(target, px, py);
            if (t == kNoPixel)
                continue;
            const double o = redOf(OleColor(s)) / 255.0;
            const OleColor mixed = mixColors(colour, OleColor(t), o * args.strength, 1 - o);
            // alpha works on the finished mix: 255 keeps it, 0 gives back the old target pixel.
            setPixel(target, px, py, blendColors(mixed, OleColor(t), args.alpha));
        }
    }
    work.fill(Qt::black);
}

void drawText(QImage& target, QImage& work, int x, int y, const QString& text, const QFont& font,
              const TextStyle& style)
{
    if (style.smooth) {
        if (style.shadow) {
            // Shadow and front each find their own firstRow from the same text and font, so they
            // stay exactly one pixel apart. The shadow goes first so that the front covers it.
            SmoothText shadow;
            shadow.x = x + 1;
            shadow.y = y + 1;
            shadow.alpha = style.shadowAlpha;
            drawSmoothText(target, work, text, font, style.shadowColour, shadow);
        }
        SmoothText front;
        front.x = x;
        front.y = y;
        front.alpha = style.alpha;
        front.strength = style.strength;
        drawSmoothText(target, work, text, font, style.foreColour, front);
        return;
    }
    QPainter painter(&target);
    painter.setFont(font);
    // QPainter places text by its baseline, so the ascent turns y into the top of the line. This
    // path ignores both alphas, strength and the work picture.
    const double ascent = QFontMetricsF(font).ascent();
    if (style.shadow) {
        painter.setPen(QColor(toRgb(style.shadowColour)));
        painter.drawText(QPointF(x + 1, y + 1 + ascent), text);
    }
    painter.setPen(QColor(toRgb(style.foreColour)));
    painter.drawText(QPointF(x, y + ascent), text);
}

void blendMask(QImage& target, const QImage& mask, OleColor maskColour, MaskBlend& args)
{
    const int endRow = args.endRow == 0 ? R(mask.height() - 1.0) : args.endRow;
    const int endColumn = args.endColumn == 0 ? R(mask.width() - 1.0) : args.endColumn;
    const int startColumn = args.startColumn == -1 ? 0 : args.startColumn;
    const int startRow = args.startRow == -1 ? 0 : args.startRow;
    if (args.strength <= 0)
        args.strength = 0;
    const OleColor colour = args.colour == -1 ? maskColour : OleColor(args.colour);
    for (int i = startRow; i <= endRow; ++i) {
        for (int j = startColumn; j <= endColumn; ++j) {
            const qint64 m = pixel(mask, j, i);
            // The first mask column used lands on x: with startColumn 4 and x 10, mask column 4
            // goes to 10 and column 5 to 11.
            const int px = j + args.x - startColumn;
            const int py = i + args.y - startRow;
            const qint64 t = pixel(target, px, py);
            if (m == kNoPixel || t == kNoPixel)
                continue;
            // Red 255 at strength 1 gives the pure colour. Red 0 gives the mask pixel itself, so
            // black areas of the mask are painted too, not left out.
            const double w = redOf(OleColor(m)) / 255.0 * args.strength;
            const OleColor mixed = mixColors(colour, OleColor(m), w, 1 - w);
            setPixel(target, px, py, blendColors(mixed, OleColor(t), args.alpha));
        }
    }
}

} // namespace tavik::lookfeel::PicRotate
