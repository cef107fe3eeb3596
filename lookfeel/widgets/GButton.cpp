/*
 * Runs a skinned push button or toggle and paints it. Input handlers and clickHandling change the
 * face through setState, which schedules a repaint; paintEvent then turns the state into a
 * FaceLook and paintFace draws it. The mouse and key handlers do not call the base class, so its
 * own press and click logic stays out of the way and clickHandling emits clicked(). Hovering is
 * ended by a timer that each mouse move restarts. Stretched pictures are cached between paints.
 */
#include "lookfeel/widgets/GButton.h"

#include "lookfeel/picture/PicRotate.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace tavik::lookfeel {

namespace {

constexpr int kTwipsPerPixel = 15;
// Three times pi, which is one full turn and a half, so it ends at the same angle as pi.
constexpr double kHalfTurn = 9.42477796077;

int R(double v)
{
    // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

// Takes a set, so it serves both the one button that changed and all those held during a move;
// left and right together give 3.
int mouseButton(Qt::MouseButtons buttons)
{
    int out = 0;
    if (buttons & Qt::LeftButton)
        out |= 1;
    if (buttons & Qt::RightButton)
        out |= 2;
    if (buttons & Qt::MiddleButton)
        out |= 4;
    return out;
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    int out = 0;
    if (modifiers & Qt::ShiftModifier)
        out |= 1;
    if (modifiers & Qt::ControlModifier)
        out |= 2;
    if (modifiers & Qt::AltModifier)
        out |= 4;
    return out;
}

} // namespace

GButton::GButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Without tracking, moves arrive only while a button is held, and hovering would not show.
    setMouseTracking(true);
    // With BackStyle 0 the face does not fill its background, so Qt must still prepare what lies
    // behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_roTimer.setSingleShot(false);
    connect(&m_roTimer, &QTimer::timeout, this, &GButton::rollOverTick);
}

QSize GButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Measured without the "&" signs. A caption 60 wide gives 76 and is raised to 81; one 100 wide
    // gives 116.
    const int w = std::max(81, int(std::ceil(metrics.horizontalAdvance(captionText(text()).text))) + 16);
    const int h = std::max(25, int(std::ceil(metrics.height())) + 10);
    return {w, h};
}

FaceProps GButton::faceProps() const
{
    FaceProps props;
    props.backColor = m_backColor;
    // An image without pixels counts as no picture here.
    props.hasPicture = !m_picture.isNull();
    props.hasRollOverPic = !m_rollOverPic.isNull();
    props.stretch = m_stretch;
    props.rollOverMode = m_rollOverMode;
    return props;
}

void GButton::setDrawWidth(int width)
{
    m_drawWidth = width;
    update();
}

void GButton::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
    // The new picture must be stored first, because the roll-over is made by painting the face.
    // Turning GenerateRO on later makes nothing until the next picture is set.
    if (m_generateRO)
        generateRollOver();
}

void GButton::setBackColor(OleColor color)
{
    m_backColor = color;
    update();
}

void GButton::setBackStyle(int style)
{
    m_backStyle = style;
    update();
}

void GButton::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void GButton::setCaption(const QString& caption)
{
    setText(caption);
}

void GButton::setFontBold(bool on)
{
    // The font is changed on a copy and takes effect through setFont, as in the other font
    // setters.
    QFont f = font();
    f.setBold(on);
    setFont(f);
}

void GButton::setFontItalic(bool on)
{
    QFont f = font();
    f.setItalic(on);
    setFont(f);
}

void GButton::setFontStrikethru(bool on)
{
    QFont f = font();
    f.setStrikeOut(on);
    setFont(f);
}

void GButton::setFontUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void GButton::setFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

double GButton::FontSize() const
{
    return font().pointSizeF();
}

void GButton::setFontSize(double size)
{
    // Qt accepts only point sizes above zero, so others leave the font as it is.
    if (size <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(size);
    setFont(f);
}

void GButton::setForeColor(OleColor color)
{
    m_foreColor = color;
    update();
}

void GButton::setMouseIcon(const QImage& icon)
{
    m_mouseIcon = icon;
    if (icon.isNull())
        unsetCursor();
    else
        setCursor(QCursor(QPixmap::fromImage(icon)));
}

void GButton::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void GButton::setValue(int value)
{
    m_value = value;
    // Must be set before the click handling, which would otherwise advance the value just written.
    m_valueSetByCode = true;
    clickHandling();
}

void GButton::setRollOverMode(int mode)
{
    m_rollOverMode = std::clamp(mode, 0, 2);
    update();
}

void GButton::setRollOverPic(const QImage& picture)
{
    m_rollOverPic = picture;
    update();
}

void GButton::setState(int state)
{
    // Stops a repaint on each mouse move while the face already shows this state.
    if (state == m_state)
        return;
    m_state = state;
    // currentLook reads m_state, so this follows the assignment. It also replaces any FillStyle
    // set from outside.
    m_fillStyle = currentLook().fillStyle;
    update();
}

void GButton::clickHandling()
{
    if (m_mode == 1) {
        // Only a user's click advances the toggle and emits ValueChanged; a written value is just
        // shown.
        if (!m_valueSetByCode) {
            m_value = nextToggleValue(m_value, m_tristate);
            Q_EMIT ValueChanged(m_value);
        }
        // The value doubles as the face state, so one outside 0 to 2 is kept but leaves the face
        // as it was.
        if (m_value >= 0 && m_value <= 2)
            setState(m_value);
    }
    // Cleared before the signal, so a click handled while a slot runs counts as the user's.
    m_valueSetByCode = false;
    Q_EMIT clicked(false);
}

void GButton::rollOverTick()
{
    // The timer repeats; the first four ticks only count and the fifth ends the hover.
    if (++m_roTicks < kHoverTicks)
        return;
    m_roTicks = 0;
    m_roTimer.stop();
    // The hover ends: the normal face again, and the next hover shows.
    setState(0);
}

bool GButton::event(QEvent* e)
{
    // Captions carry no keyboard mnemonic: an "&" only underlines.
    if (e->type() == QEvent::Shortcut)
        return true;
    return QAbstractButton::event(e);
}

bool GButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void GButton::mousePressEvent(QMouseEvent* e)
{
    // Any button presses the face in Mode 0, but only the left one prepares a click.
    if (e->button() == Qt::LeftButton)
        m_pressedInside = true;
    if (m_mode == 0)
        setState(1);
    const QPointF p = e->position();
    Q_EMIT MouseDown(mouseButton(e->button()), shiftState(e->modifiers()), p.x(), p.y());
}

void GButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_mode == 0)
        setState(0);
    const QPointF p = e->position();
    Q_EMIT MouseUp(mouseButton(e->button()), shiftState(e->modifiers()), p.x(), p.y());
    // Worked out before the flag is cleared. The widget still gets the release when the pointer
    // was dragged off, and then no click follows. MouseUp always comes before clicked().
    const bool click = e->button() == Qt::LeftButton && m_pressedInside && rect().contains(p.toPoint());
    if (e->button() == Qt::LeftButton)
        m_pressedInside = false;
    if (click)
        clickHandling();
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so no MouseDown
// is emitted for it. A two-valued toggle ends where it began: 0, 1, 0.
void GButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The second click of a double click; its release clicks no more.
    m_pressedInside = false;
    // In Mode 1 the click handling then replaces this with the state of the new value.
    setState(1);
    clickHandling();
    if (m_mode == 0)
        setState(0);
}

void GButton::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF p = e->position();
    if (m_rollOverMode == 2) {
        setState(1);
        // Each move starts the count again, so the hover lasts while the pointer keeps moving.
        m_roTicks = 0;
        const double x = p.x() * kTwipsPerPixel;
        const double y = p.y() * kTwipsPerPixel;
        // 20 twips, or one and a third pixels. On a button 81 wide (1215 twips) the right edge
        // zone starts beyond 1195.
        const double margin = kTwipsPerPixel + 5;
        const bool nearEdge = x < margin || x > width() * kTwipsPerPixel - margin || y > height() * kTwipsPerPixel - margin
            || y < margin;
        // Five ticks end the hover after about 5 ms near an edge, where the pointer may be
        // leaving, and about 500 ms elsewhere.
        m_roTimer.setInterval(nearEdge ? 1 : 100);
        m_roTimer.start();
    }
    Q_EMIT MouseMove(mouseButton(e->buttons()), shiftState(e->modifiers()), p.x(), p.y());
}

void GButton::keyPressEvent(QKeyEvent* e)
{
    Q_EMIT KeyDown(e->key(), shiftState(e->modifiers()));
    const QString t = e->text();
    // Keys without a character, such as the arrows, have an empty text and give KeyDown only.
    if (t.size() == 1)
        Q_EMIT KeyPress(t.at(0).unicode());
    e->ignore();
}

void GButton::keyReleaseEvent(QKeyEvent* e)
{
    Q_EMIT KeyUp(e->key(), shiftState(e->modifiers()));
    e->ignore();
}

void GButton::resizeEvent(QResizeEvent* e)
{
    QAbstractButton::resizeEvent(e);
    Q_EMIT Resize();
}

const QImage& GButton::stretched(const QImage& picture, Stretched& cache) const
{
    // cacheKey changes when an image's contents do, so a new picture or a new button size rebuilds
    // the copy, and other paints reuse it.
    if (cache.key != picture.cacheKey() || cache.size != size() || cache.image.isNull()) {
        cache.key = picture.cacheKey();
        cache.size = size();
        cache.image = QImage(size(), QImage::Format_RGB32);
        // RGB32 holds no transparency, so the back colour is laid down before the picture is drawn
        // over it.
        cache.image.fill(toQColor(m_backColor, palette()));
        PicRotate::stretchPicture(picture, cache.image, true);
    }
    return cache.image;
}

void GButton::paintCaption(QPainter& painter, int offset) const
{
    const CaptionText caption = captionText(text());
    if (caption.text.isEmpty())
        return;
    const QFont base = font();
    const QFontMetricsF metrics(base);
    const int x0 = R(R(width() / 2.0 - metrics.horizontalAdvance(caption.text) / 2.0));
    // Centred, then one pixel up: height 25 with a font height of 15 gives 5, then 4.
    const int y0 = R(R(height() / 2.0 - metrics.height() / 2.0) - 1);
    painter.setPen(toQColor(m_foreColor, palette()));
    QFont underlined = base;
    underlined.setUnderline(true);
    // Drawn one character at a time so that a single one can be underlined; each starts at the
    // width of the text before it.
    for (int i = 0; i < caption.text.size(); ++i) {
        const double x = x0 + offset + metrics.horizontalAdvance(caption.text.left(i));
        painter.setFont(i == caption.underlined ? underlined : base);
        painter.drawText(QPointF(x, y0 + offset + metrics.ascent()), QString(caption.text.at(i)));
    }
    painter.setFont(base);
}

void GButton::paintBevel(QPainter& painter, Bevel bevel) const
{
    if (bevel == Bevel::None || m_drawWidth <= 0)
        return;
    QColor light;
    QColor dark;
    if (isSystemColor(m_backColor)) {
        light = toQColor(kSystemHighlight3D, palette());
        dark = toQColor(kSystemButtonShadow, palette());
    } else {
        // Mixes in some white for the light edge and some black for the dark one: a channel of 100
        // becomes 127 and 71.
        light = toQColor(blendColor(m_backColor, 0xFFFFFF, 210), palette());
        dark = toQColor(blendColor(m_backColor, 0, 180), palette());
    }
    const QColor rightBottom = bevel == Bevel::Raised ? dark : light;
    const QColor leftTop = bevel == Bevel::Raised ? light : dark;
    const double w = width();
    const double h = height();
    // Lines centred on the edges, so half of each pen lies inside: right, left, bottom, top.
    auto line = [&](const QColor& colour, QPointF a, QPointF b) {
        painter.setPen(QPen(colour, m_drawWidth, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(a, b);
    };
    // The order settles the corners, where the square caps overlap: the top line, drawn last,
    // covers both upper ones, and the bottom line covers the lower left.
    line(rightBottom, {w, 0}, {w, h});
    line(leftTop, {0, h}, {0, 0});
    line(rightBottom, {w, h}, {0, h});
    line(leftTop, {0, 0}, {w, 0});
}

void GButton::paintFace(QPainter& painter, const FaceLook& look) const
{
    // Later steps cover earlier ones: fill, picture, caption, bevel, border.
    if (m_backStyle != 0)
        painter.fillRect(rect(), toQColor(look.fill, palette()));
    const QImage* picture = nullptr;
    Stretched* cache = nullptr;
    if (look.picture == FacePicture::Face) {
        picture = &m_picture;
        cache = &m_stretchedFace;
    } else if (look.picture == FacePicture::RollOver) {
        picture = &m_rollOverPic;
        cache = &m_stretchedRollOver;
    }
    if (picture && !picture->isNull()) {
        if (m_stretch) {
            painter.drawImage(0, 0, stretched(*picture, *cache));
        } else {
            // For a picture 32 wide on a button 81 wide, 24.5 rounds to 24; the pressed offset
            // makes it 25.
            const int x = R(width() / 2.0 - picture->width() / 2.0) + look.pictureOffset;
            const int y = R(height() / 2.0 - picture->height() / 2.0) - 1 + look.pictureOffset;
            painter.drawImage(x, y, *picture);
        }
    }
    paintCaption(painter, look.captionOffset);
    paintBevel(painter, look.bevel);
    if (m_borderStyle == 1) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // A one pixel outline reaches one pixel past the rectangle's size, so it is shrunk to keep
        // the right and bottom sides visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void GButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter, currentLook());
}

QImage GButton::renderFace(int state) const
{
    // At least one pixel each way, since a painter cannot work on an empty image.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(toQColor(m_backColor, palette()));
    QPainter painter(&image);
    // Uses the state asked for and leaves the button's own state alone.
    paintFace(painter, faceLook(state, faceProps()));
    return image;
}

void GButton::generateRollOver()
{
    const QImage face = renderFace(0);
    QImage target;
    if (m_stretch && !m_picture.isNull()) {
        // A stretched roll-over is scaled when painted, so it can keep the picture's own size;
        // otherwise it must match the face.
        target = m_picture.convertToFormat(QImage::Format_RGB32);
    } else {
        target = QImage(face.size(), QImage::Format_RGB32);
        target.fill(toQColor(m_backColor, palette()));
    }
    PicRotate::rotatePicture(face, target, kHalfTurn);
    setRollOverPic(target);
}

} // namespace tavik::lookfeel
