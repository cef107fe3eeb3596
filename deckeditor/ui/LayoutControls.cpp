/*
 * Lets the layout code handle widgets, menu items and data controls through one interface.
 * WidgetControl turns twips into Qt's pixels on writing and back on reading, while ItemControl has
 * states and a Tag but no place. Both hold their Qt object by a QPointer, which turns null when
 * the object is destroyed; after that the getters give neutral values and the widget's setters do
 * nothing.
 */
#include "deckeditor/ui/LayoutControls.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace tavik::deckeditor {

namespace {
const char* const kTag = "Tag";
}

// The ratio is held at 1 or more because pixels() divides by it.
WidgetControl::WidgetControl(QWidget* widget, QString container, int twipsPerPixel)
    : m_widget(widget)
    , m_container(std::move(container))
    , m_twipsPerPixel(std::max(1, twipsPerPixel))
{
}

// Rounds to the nearest pixel, so a length may read back changed: at 15 twips per pixel, 100 twips
// become 7 pixels and read back as 105.
int WidgetControl::pixels(int twips) const
{
    return int(std::lround(double(twips) / m_twipsPerPixel));
}

QString WidgetControl::name() const
{
    return m_widget ? m_widget->objectName() : QString();
}

int WidgetControl::index() const
{
    // A widget without the property answers -1, which keeps it apart from one whose index is 0.
    const QVariant i = m_widget ? m_widget->property("index") : QVariant();
    return i.isValid() ? i.toInt() : -1;
}

QString WidgetControl::tag() const
{
    return m_widget ? m_widget->property(kTag).toString() : QString();
}

void WidgetControl::setTag(const QString& tag)
{
    if (m_widget)
        m_widget->setProperty(kTag, tag);
}

int WidgetControl::top() const
{
    return m_widget ? m_widget->y() * m_twipsPerPixel : 0;
}

int WidgetControl::left() const
{
    return m_widget ? m_widget->x() * m_twipsPerPixel : 0;
}

int WidgetControl::width() const
{
    return m_widget ? m_widget->width() * m_twipsPerPixel : 0;
}

int WidgetControl::height() const
{
    return m_widget ? m_widget->height() * m_twipsPerPixel : 0;
}

void WidgetControl::setTop(int twips)
{
    if (m_widget)
        m_widget->move(m_widget->x(), pixels(twips));
}

void WidgetControl::setLeft(int twips)
{
    if (m_widget)
        m_widget->move(pixels(twips), m_widget->y());
}

void WidgetControl::setWidth(int twips)
{
    // Qt would take a negative length as 0; the control keeps its size instead.
    if (m_widget && twips >= 0)
        m_widget->resize(pixels(twips), m_widget->height());
}

void WidgetControl::setHeight(int twips)
{
    if (m_widget && twips >= 0)
        m_widget->resize(m_widget->width(), pixels(twips));
}

bool WidgetControl::visible() const
{
    // isHidden() looks at the widget's own state. isVisible() would also be false while a parent
    // is hidden, for instance before the window is shown.
    return m_widget && !m_widget->isHidden();
}

void WidgetControl::setVisible(bool on)
{
    if (m_widget)
        m_widget->setVisible(on);
}

bool WidgetControl::enabled() const
{
    return m_widget && m_widget->isEnabled();
}

void WidgetControl::setEnabled(bool on)
{
    if (m_widget)
        m_widget->setEnabled(on);
}

void WidgetControl::raise()
{
    if (m_widget)
        m_widget->raise();
}

void WidgetControl::lower()
{
    if (m_widget)
        m_widget->lower();
}

// Without an action the object stands for a data control and starts with a text Tag, kept in
// m_dataTag since there is no QObject to hold the property.
ItemControl::ItemControl(QAction* action, QString name)
    : m_action(action)
    , m_name(std::move(name))
    , m_dataTag(action ? QString() : QStringLiteral("adodc"))
{
}

layout::ControlKind ItemControl::kind() const
{
    return m_action ? layout::ControlKind::MenuItem : layout::ControlKind::DataControl;
}

QString ItemControl::tag() const
{
    return m_action ? m_action->property(kTag).toString() : m_dataTag;
}

void ItemControl::setTag(const QString& tag)
{
    if (m_action)
        m_action->setProperty(kTag, tag);
    else
        m_dataTag = tag;
}

bool ItemControl::visible() const
{
    // A data control has no action, so it reports itself as neither visible nor enabled, and
    // setting these states on it has no effect.
    return m_action && m_action->isVisible();
}

void ItemControl::setVisible(bool on)
{
    if (m_action)
        m_action->setVisible(on);
}

bool ItemControl::enabled() const
{
    return m_action && m_action->isEnabled();
}

void ItemControl::setEnabled(bool on)
{
    if (m_action)
        m_action->setEnabled(on);
}

} // namespace tavik::deckeditor
