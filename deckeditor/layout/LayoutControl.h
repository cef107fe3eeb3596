#pragma once

#include <QRect>
#include <QString>

#include <vector>

namespace tavik::deckeditor::layout {

enum class ControlKind { Widget, MenuItem, DataControl };

// One control of the deck editor window as the layouts see it. Lengths are twips. A control
// that lacks a property reads 0 and ignores the assignment; a widget refuses a negative width or
// height and keeps its size.
class LayoutControl {
public:
    virtual ~LayoutControl() = default;

    virtual QString name() const = 0;
    // The index in its control array, -1 outside one.
    virtual int index() const = 0;
    virtual ControlKind kind() const = 0;
    // The name of the control holding it ("frmDataEnv" for the window itself).
    virtual QString container() const = 0;
    // The layout mark: the editor state it was last laid out for, empty when not laid out; any
    // other text (the row sources carry one) keeps it out of the layout.
    virtual QString tag() const = 0;
    virtual void setTag(const QString& tag) = 0;

    virtual int top() const = 0;
    virtual int left() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void setTop(int twips) = 0;
    virtual void setLeft(int twips) = 0;
    virtual void setWidth(int twips) = 0;
    virtual void setHeight(int twips) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool on) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual void raise() = 0;
    virtual void lower() = 0;

    // Its name, "." and its index: how records and keys refer to it.
    QString reference() const { return name() + QLatin1Char('.') + QString::number(index()); }
};

// The window as the engine sees it: its controls in their declared order (lay-out and look-ups
// follow it), its client area and the screen.
class LayoutWindow {
public:
    virtual ~LayoutWindow() = default;
    virtual const std::vector<LayoutControl*>& controls() const = 0;
    // ScaleLeft, ScaleTop, ScaleWidth and ScaleHeight in twips.
    virtual QRect client() const = 0;
    virtual int screenWidthTwips() const = 0;
    virtual int editorState() const = 0;
    virtual int layoutMode() const = 0;
    // Draws the card of the card list's current row into the picture (none: nothing).
    virtual void showCurrentCard() = 0;
};

inline const QString kWindowName = QStringLiteral("frmDataEnv");
inline const QString kDeckInfoName = QStringLiteral("fraDeckInfo");

} // namespace tavik::deckeditor::layout
