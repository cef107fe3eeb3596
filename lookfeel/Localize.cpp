#include "lookfeel/Localize.h"

#include "foundation/text/WholeNumber.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cmath>

namespace tavik::lookfeel {

namespace {

constexpr int kTwipsPerPixel = 15;
const char* const kTagProperty = "tag";

std::optional<int> numberOf(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    return captionNumber(value.toString());
}

// Translates text when it is a number (and at least minLength characters without "&" when asked).
bool translate(const QString& text, const TextLookup& lookup, QString& out, int minLength = 0, bool noAmpersand = false)
{
    if (text.size() < minLength || (noAmpersand && text.contains(QLatin1Char('&'))))
        return false;
    const auto id = captionNumber(text);
    if (!id)
        return false;
    out = lookup(*id);
    return true;
}

void localizeAction(QAction* action, const TextLookup& lookup)
{
    QString text;
    if (translate(action->text(), lookup, text, 4, true))
        action->setText(text);
}

void localizeTabBar(QTabBar* bar, const TextLookup& lookup)
{
    for (int i = 0; i < bar->count(); ++i) {
        if (const auto id = numberOf(bar->tabData(i)))
            bar->setTabText(i, lookup(*id));
        QString tip;
        if (translate(bar->tabToolTip(i), lookup, tip))
            bar->setTabToolTip(i, tip);
    }
}

void localizeToolBar(QToolBar* bar, const TextLookup& lookup)
{
    for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        QVariant tag = button ? button->property(kTagProperty) : QVariant();
        if (!tag.isValid())
            tag = action->data();
        const auto id = numberOf(tag);
        if (!id)
            continue;
        const QString tip = lookup(*id);
        action->setToolTip(tip);
        if (button)
            button->setToolTip(tip);
    }
}

void localizeHeaders(QAbstractItemView* view, const TextLookup& lookup)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    for (int section = 0; section < model->columnCount(); ++section) {
        if (const auto id = numberOf(model->headerData(section, Qt::Horizontal, Qt::UserRole)))
            model->setHeaderData(section, Qt::Horizontal, lookup(*id), Qt::DisplayRole);
    }
}

bool isSkinnedButton(const QWidget* widget)
{
    return widget->inherits(kSkinnedButtonClass) || widget->property("skinnedButton").toBool();
}

// Check box, option button, frame, skinned button: caption and tool tip, when numbers.
bool localizeCaptionAndTip(QWidget* widget, const TextLookup& lookup)
{
    QString text;
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (translate(group->title(), lookup, text))
            group->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (translate(button->text(), lookup, text))
            button->setText(text);
    } else if (translate(widget->property("text").toString(), lookup, text)) {
        widget->setProperty("text", text);
    }
    if (translate(widget->toolTip(), lookup, text))
        widget->setToolTip(text);
    return true;
}

// Controls whose captions are never translated.
bool isUntranslated(QWidget* widget)
{
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget)
        || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QComboBox*>(widget)
        || qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QAbstractSlider*>(widget)
        || qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)
        || (qobject_cast<QToolButton*>(widget) && qobject_cast<QToolBar*>(widget->parentWidget()));
}

// Any other control: its caption from the tag, when the tag is a number.
void localizeByTag(QWidget* widget, const TextLookup& lookup)
{
    const auto id = numberOf(widget->property(kTagProperty));
    if (!id)
        return;
    const QString text = lookup(*id);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (widget->metaObject()->indexOfProperty("text") >= 0)
        widget->setProperty("text", text);
    else if (widget->metaObject()->indexOfProperty("title") >= 0)
        widget->setProperty("title", text);
}

void localizeWidget(QWidget* widget, const TextLookup& lookup)
{
    QString text;
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        localizeTabBar(tabs, lookup);
    } else if (auto* toolBar = qobject_cast<QToolBar*>(widget)) {
        localizeToolBar(toolBar, lookup);
    } else if (qobject_cast<QTreeView*>(widget) || qobject_cast<QTableView*>(widget)) {
        localizeHeaders(static_cast<QAbstractItemView*>(widget), lookup);
    } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)
               || qobject_cast<QGroupBox*>(widget) || isSkinnedButton(widget)) {
        localizeCaptionAndTip(widget, lookup);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (translate(label->text(), lookup, text, 4))
            label->setText(text);
    } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
        if (translate(push->text(), lookup, text, 4))
            push->setText(text);
    } else if (!isUntranslated(widget)) {
        localizeByTag(widget, lookup);
    }
}

QString captionOf(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return widget->property("text").toString();
}

} // namespace

std::optional<int> captionNumber(const QString& text)
{
    return foundation::wholeNumber(text);
}

void LocalizeForm(QWidget* window, const TextLookup& lookup)
{
    if (!window || !lookup)
        return;
    QString title;
    if (translate(window->windowTitle(), lookup, title))
        window->setWindowTitle(title);

    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        localizeWidget(widget, lookup);

    // Menu items: the window's actions wherever they hang (menus own theirs; the menu's own
    // action carries its title).
    QSet<QAction*> seen;
    auto visit = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (!seen.contains(action)) {
                seen.insert(action);
                localizeAction(action, lookup);
            }
        }
    };
    visit(window->findChildren<QAction*>());
    visit(window->actions());
    for (QWidget* widget : widgets)
        visit(widget->actions());
}

void FitCaption(QWidget* control, const QFont& buttonFont)
{
    if (!control)
        return;
    const double width = static_cast<double>(control->width()) * kTwipsPerPixel;

    QFont font = control->font();
    double size = font.pointSizeF();
    if (size <= 0)
        size = QFontInfo(font).pointSizeF();
    font.setFamily(buttonFont.family());
    font.setBold(buttonFont.bold());
    font.setUnderline(buttonFont.underline());
    font.setItalic(buttonFont.italic());
    font.setStrikeOut(buttonFont.strikeOut());

    const QString name = control->objectName();
    const int perChar = (name.contains(QLatin1String("chk")) || name.contains(QLatin1String("cmd")))
        ? kTwipsPerPixel - 3
        : kTwipsPerPixel - 4;
    const qsizetype chars = captionOf(control).size();
    while (static_cast<double>(chars) * size * perChar > width) {
        const double lower = std::nearbyint(size - 1);
        if (lower == size)
            break;
        size = lower;
        if (size < 6)
            break;
    }
    if (size < 7)
        size = 7;
    font.setPointSizeF(size);
    control->setFont(font);
}

} // namespace tavik::lookfeel
