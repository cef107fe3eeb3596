#pragma once

#include "lookfeel/color/OleColor.h"
#include "lookfeel/widgets/ButtonFace.h"

#include <QAbstractButton>
#include <QImage>
#include <QTimer>

namespace tavik::lookfeel {

// The skinned button of both programs: a face of a background colour, an optional picture
// (stretched smoothly over the face, or centred at its natural size), a centred caption whose
// letter after the first "&" is underlined (no keyboard mnemonic), and a bevel. It works as a
// push button (Mode 0) or a toggle of two or three values (Mode 1); other modes neither press nor
// advance. Click is QAbstractButton::clicked(), emitted only by the click handling: a left click
// released on the button, the second click of a double click, or a write of Value. Mouse, key
// and resize events are passed on as signals; key events also go on to the parent.
// The face is painted from its state (0 normal, 1 pressed or hovered, 2 third value).
class GButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(int DrawWidth READ DrawWidth WRITE setDrawWidth)
    Q_PROPERTY(QImage Picture READ Picture WRITE setPicture)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool GenerateRO READ GenerateRO WRITE setGenerateRO)
    Q_PROPERTY(uint FillColor READ FillColor WRITE setFillColor)
    Q_PROPERTY(int FillStyle READ FillStyle WRITE setFillStyle)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontStrikethru READ FontStrikethru WRITE setFontStrikethru)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(double FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QImage MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(bool Tristate READ Tristate WRITE setTristate)
    Q_PROPERTY(int Mode READ Mode WRITE setMode)
    Q_PROPERTY(int RollOverMode READ RollOverMode WRITE setRollOverMode)
    Q_PROPERTY(QImage RollOverPic READ RollOverPic WRITE setRollOverPic)

public:
    // Ticks of the roll-over timer after the last move until a hover ends.
    static constexpr int kHoverTicks = 5;

    explicit GButton(QWidget* parent = nullptr);

    // Per channel R(alpha x a / 255 + b x (255 - alpha) / 255).
    static OleColor BlendColor(OleColor colorA, OleColor colorB, int alpha) { return blendColor(colorA, colorB, alpha); }

    int DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(int width);
    const QImage& Picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    bool GenerateRO() const { return m_generateRO; }
    void setGenerateRO(bool on) { m_generateRO = on; }
    OleColor FillColor() const { return m_fillColor; }
    void setFillColor(OleColor color) { m_fillColor = color; }
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style) { m_fillStyle = style; }
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool on);
    bool FontItalic() const { return font().italic(); }
    void setFontItalic(bool on);
    bool FontStrikethru() const { return font().strikeOut(); }
    void setFontStrikethru(bool on);
    bool FontUnderline() const { return font().underline(); }
    void setFontUnderline(bool on);
    QString FontName() const { return font().family(); }
    void setFontName(const QString& name);
    double FontSize() const;
    void setFontSize(double size);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    const QImage& MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QImage& icon);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer) { m_mousePointer = pointer; }
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    int Value() const { return m_value; }
    // Stores the value and runs the click handling: a toggle shows it without advancing, and
    // clicked() is emitted in every mode.
    void setValue(int value);
    bool Tristate() const { return m_tristate; }
    void setTristate(bool on) { m_tristate = on; }
    int Mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    int RollOverMode() const { return m_rollOverMode; }
    // Clamped to 0..2.
    void setRollOverMode(int mode);
    const QImage& RollOverPic() const { return m_rollOverPic; }
    void setRollOverPic(const QImage& picture);

    // The face state: 0 normal, 1 pressed (or hovered), 2 third value.
    int faceState() const { return m_state; }
    FaceLook currentLook() const { return faceLook(m_state, faceProps()); }
    // The face of a state, painted into a picture of the button's size.
    QImage renderFace(int state) const;
    // One tick of the roll-over timer (the timer calls it).
    void rollOverTick();
    bool rollOverTimerActive() const { return m_roTimer.isActive(); }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; coordinates in pixels.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void Resize();
    void ValueChanged(int value);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool hitButton(const QPoint& pos) const override;

private:
    struct Stretched {
        qint64 key = 0;
        QSize size;
        QImage image;
    };
    FaceProps faceProps() const;
    void setState(int state);
    void clickHandling();
    void paintFace(QPainter& painter, const FaceLook& look) const;
    void paintCaption(QPainter& painter, int offset) const;
    void paintBevel(QPainter& painter, Bevel bevel) const;
    const QImage& stretched(const QImage& picture, Stretched& cache) const;
    void generateRollOver();

    int m_drawWidth = 4;
    QImage m_picture;
    QImage m_rollOverPic;
    QImage m_mouseIcon;
    OleColor m_backColor = kSystemButtonFace;
    OleColor m_foreColor = kSystemButtonText;
    OleColor m_fillColor = kSystemButtonFace;
    int m_backStyle = 1;
    int m_borderStyle = 0;
    int m_fillStyle = 0;
    int m_mousePointer = 0;
    bool m_generateRO = false;
    bool m_stretch = false;
    int m_value = 0;
    bool m_tristate = false;
    int m_mode = 0;
    int m_rollOverMode = 0;

    int m_state = 0;
    bool m_valueSetByCode = false;
    bool m_pressedInside = false;
    int m_roTicks = 0;
    QTimer m_roTimer;

    // Smoothly stretched pictures for the current size.
    mutable Stretched m_stretchedFace;
    mutable Stretched m_stretchedRollOver;
};

} // namespace tavik::lookfeel
