/*
 * Turns captions, tool tips and tags that read as numbers into texts of the user's language.
 * LocalizeForm translates the window title, hands each child widget to localizeWidget, which picks
 * one handler by kind, and then visits the actions. The handlers share a Walk, which turns a
 * caption or tag into an id and calls the look-up. A caption that held its id is overwritten by
 * the translation, while ids in tags, tab data and header data stay, so a later call can look
 * those up again. Caption fitting joins the walk only through rules.fit; FitCaption has a
 * signature of its own and can also be used alone.
 */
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

// The walk's look-up with the program's rules.
struct Walk {
    // Both members are references, so a Walk must not outlive the call that made it. The default
    // rules of the two-argument LocalizeForm are a temporary that lives just until that call
    // returns.
    const TextLookup& lookup;
    const LocalizeRules& rules;

    std::optional<int> number(const QString& text) const
    {
        const auto id = captionNumber(text);
        // With sixteenBitIds an id of 40000 counts as no number, so the caption stays as it is and
        // the look-up is not asked.
        if (id && rules.sixteenBitIds && (*id < -32768 || *id > 32767))
            return std::nullopt;
        return id;
    }
    std::optional<int> numberOf(const QVariant& value) const
    {
        // An invalid variant means that no tag was set. Any other value goes through its string
        // form, so a tag may be stored as an int or as text.
        if (!value.isValid())
            return std::nullopt;
        return number(value.toString());
    }
    // Translates text when it is a number (and at least minLength characters without "&" when
    // asked).
    bool translate(const QString& text, QString& out, int minLength = 0, bool noAmpersand = false) const
    {
        // The length is that of the whole text: with minLength 4, "123" stays as it is and "1234"
        // is looked up. On false, out is not touched, and callers set a caption only on true. An
        // empty result of the look-up still counts as a translation and blanks the caption.
        if (text.size() < minLength || (noAmpersand && text.contains(QLatin1Char('&'))))
            return false;
        const auto id = number(text);
        if (!id)
            return false;
        out = lookup(*id);
        return true;
    }
    void fit(QWidget* widget) const
    {
        // The call-back is optional, and calling an empty std::function would throw.
        if (rules.fit)
            rules.fit(widget);
    }
};

void localizeAction(QAction* action, const Walk& walk)
{
    // Short numbers and texts with a mnemonic mark stay, so an item named "100" or "&1234" keeps
    // its text.
    QString text;
    if (walk.translate(action->text(), text, 4, true))
        action->setText(text);
}

void localizeTabBar(QTabBar* bar, const Walk& walk)
{
    // Only a changed tab text asks for a fit, not a changed tool tip. The fit runs once after the
    // loop, because a fit that goes by the longest tab, as FitCaption does, needs all the new
    // texts in place.
    bool translated = false;
    for (int i = 0; i < bar->count(); ++i) {
        if (const auto id = walk.numberOf(bar->tabData(i))) {
            bar->setTabText(i, walk.lookup(*id));
            translated = true;
        }
        QString tip;
        if (walk.translate(bar->tabToolTip(i), tip))
            bar->setTabToolTip(i, tip);
    }
    if (translated)
        walk.fit(bar);
}

void localizeToolBar(QToolBar* bar, const Walk& walk)
{
    for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        // The button's own tag wins over the action's data. A button tag that is set but is no
        // number also wins, and the action is then skipped.
        QVariant tag = button ? button->property(kTagProperty) : QVariant();
        if (!tag.isValid())
            tag = action->data();
        const auto id = walk.numberOf(tag);
        if (!id)
            continue;
        const QString tip = walk.lookup(*id);
        action->setToolTip(tip);
        // The tip is set on the widget as well, for a widget that does not take its tip from the
        // action.
        if (button)
            button->setToolTip(tip);
    }
}

void localizeHeaders(QAbstractItemView* view, const Walk& walk)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    for (int section = 0; section < model->columnCount(); ++section) {
        // The id sits in the user role and the translation goes to the display role, so a model
        // that stores the two apart keeps the id for another call. Vertical headers are not
        // touched.
        if (const auto id = walk.numberOf(model->headerData(section, Qt::Horizontal, Qt::UserRole)))
            model->setHeaderData(section, Qt::Horizontal, walk.lookup(*id), Qt::DisplayRole);
    }
}

bool isSkinnedButton(const QWidget* widget)
{
    // The test goes by class name along the meta-object chain, so the button's header is not
    // needed here. The dynamic property lets a widget of another class be treated alike.
    return widget->inherits(kSkinnedButtonClass) || widget->property("skinnedButton").toBool();
}

void localizeTip(QWidget* widget, const Walk& walk)
{
    QString text;
    if (walk.translate(widget->toolTip(), text))
        widget->setToolTip(text);
}

// Check box, option button, frame, skinned button: caption and tool tip, when numbers; all but
// the frame are fitted after a translation.
void localizeCaptionAndTip(QWidget* widget, const Walk& walk)
{
    // No minimum length applies here: "5" on a check box is translated, while "5" on a label
    // stays.
    QString text;
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (walk.translate(group->title(), text))
            group->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (walk.translate(button->text(), text)) {
            button->setText(text);
            walk.fit(widget);
        }
    } else if (walk.translate(widget->property("text").toString(), text)) {
        // Reached by a skinned button that is not a QAbstractButton; its caption is then known
        // only as the property "text".
        widget->setProperty("text", text);
        walk.fit(widget);
    }
    localizeTip(widget, walk);
}

// Controls whose captions are never translated.
bool isUntranslated(QWidget* widget)
{
    // Tree and table views never get this far, since localizeWidget takes them earlier for their
    // headers. A tool button counts only when its direct parent is a tool bar, which has already
    // set its tip; elsewhere it goes on to localizeByTag.
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget)
        || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QComboBox*>(widget)
        || qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QAbstractSlider*>(widget)
        || qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)
        || (qobject_cast<QToolButton*>(widget) && qobject_cast<QToolBar*>(widget->parentWidget()));
}

// Any other control: its caption from the tag, when the tag is a number.
void localizeByTag(QWidget* widget, const Walk& walk)
{
    if (walk.rules.tipsOfOtherKinds)
        localizeTip(widget, walk);
    const auto id = walk.numberOf(widget->property(kTagProperty));
    if (!id)
        return;
    const QString text = walk.lookup(*id);
    // indexOfProperty finds declared properties only, so setProperty cannot add a dynamic "text"
    // to a widget that has none. A widget with neither property keeps its look and the text is
    // dropped. No fit is asked for in this branch.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (widget->metaObject()->indexOfProperty("text") >= 0)
        widget->setProperty("text", text);
    else if (widget->metaObject()->indexOfProperty("title") >= 0)
        widget->setProperty("title", text);
}

void localizeWidget(QWidget* widget, const Walk& walk)
{
    QString text;
    // The order of the tests matters. Check boxes and skinned buttons come before the plain push
    // button, otherwise a skinned button derived from QPushButton would fall under the
    // four-character rule and lose its tool tip translation. The untranslated kinds come last, as
    // they would also catch the tree and table views.
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        localizeTabBar(tabs, walk);
    } else if (auto* toolBar = qobject_cast<QToolBar*>(widget)) {
        localizeToolBar(toolBar, walk);
    } else if (qobject_cast<QTreeView*>(widget) || qobject_cast<QTableView*>(widget)) {
        localizeHeaders(static_cast<QAbstractItemView*>(widget), walk);
    } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)
               || qobject_cast<QGroupBox*>(widget) || isSkinnedButton(widget)) {
        localizeCaptionAndTip(widget, walk);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (walk.translate(label->text(), text, 4)) {
            label->setText(text);
            walk.fit(widget);
        }
    } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
        if (walk.translate(push->text(), text, 4)) {
            push->setText(text);
            walk.fit(widget);
        }
    } else if (!isUntranslated(widget)) {
        localizeByTag(widget, walk);
    }
}

QString captionOf(const QWidget* widget)
{
    // A widget without any of these captions gives an empty string, which FitCaption treats as
    // zero characters wide.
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
    LocalizeForm(window, lookup, LocalizeRules{});
}

void LocalizeForm(QWidget* window, const TextLookup& lookup, const LocalizeRules& rules)
{
    // An empty look-up would throw when called, so the window is left as it is.
    if (!window || !lookup)
        return;
    const Walk walk{lookup, rules};
    QString title;
    if (walk.translate(window->windowTitle(), title))
        window->setWindowTitle(title);

    // The search is recursive and the result holds plain pointers, so a rules.fit call-back must
    // not delete widgets of the window during the walk.
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        localizeWidget(widget, walk);

    // Menu items: the window's actions wherever they hang (menus own theirs; the menu's own
    // action carries its title).
    QSet<QAction*> seen;
    // One action can be a child of the window and also hang on several widgets. Without the set,
    // an action whose translation is itself a number, say "1234" becoming "2000", would be
    // translated a second time.
    auto visit = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (!seen.contains(action)) {
                seen.insert(action);
                localizeAction(action, walk);
            }
        }
    };
    // Actions owned below the window come first, then those attached to the window or its widgets
    // but owned elsewhere.
    visit(window->findChildren<QAction*>());
    visit(window->actions());
    for (QWidget* widget : widgets)
        visit(widget->actions());
}

// Example: 10 characters at 10 points in 900 twips with chkOrCmd need 10 x 10 x 12 = 1200. Sizes 9
// and 8 need 1080 and 960, and 7 needs 840, so the result is 7, or 8 when floorPt is 8.
double fitCaptionSize(double widthTwips, double sizePt, qsizetype chars, bool chkOrCmd, double floorPt)
{
    const int perChar = chkOrCmd ? kTwipsPerPixel - 3 : kTwipsPerPixel - 4;
    double size = sizePt;
    while (static_cast<double>(chars) * size * perChar > widthTwips) {
        // Fractional sizes land on whole points, halves on the even one in the default rounding
        // mode: 9.5 and 8.5 both become 8. The comparison ends the loop for a size so large that
        // taking 1 away changes nothing.
        const double lower = std::nearbyint(size - 1);
        if (lower == size)
            break;
        size = lower;
        if (size < 6)
            break;
    }
    // The floor also applies when the loop never ran, so a control that starts at 6 points with a
    // floor of 7 grows to 7.
    return size < floorPt ? floorPt : size;
}

void FitCaption(QWidget* control, const QFont& buttonFont)
{
    FitCaption(control, buttonFont, 7, Qt::CaseSensitive);
}

void FitCaption(QWidget* control, const QFont& buttonFont, double floorPt, Qt::CaseSensitivity names)
{
    if (!control)
        return;
    QFont font = control->font();
    double size = font.pointSizeF();
    // A font set in pixels reports a point size of -1; QFontInfo then gives the size of the font
    // really used.
    if (size <= 0)
        size = QFontInfo(font).pointSizeF();
    font.setFamily(buttonFont.family());
    font.setBold(buttonFont.bold());
    font.setUnderline(buttonFont.underline());
    font.setItalic(buttonFont.italic());
    font.setStrikeOut(buttonFont.strikeOut());

    const QString name = control->objectName();
    // The mark may stand anywhere in the object name, not just at its start.
    const bool chkOrCmd = name.contains(QLatin1String("chk"), names) || name.contains(QLatin1String("cmd"), names);
    QString caption = captionOf(control);
    // The tab text with the most characters stands for the whole strip and is measured against the
    // full width of the bar.
    if (auto* bar = qobject_cast<const QTabBar*>(control)) {
        caption.clear();
        for (int i = 0; i < bar->count(); ++i)
            caption = std::max(caption, bar->tabText(i), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    }
    // The width in pixels becomes twips, 60 pixels being 900, so the control needs its final width
    // before this call. The start size is the current one: a later call with a shorter caption
    // does not bring back a size lost earlier, short of the floor.
    font.setPointSizeF(fitCaptionSize(double(control->width()) * kTwipsPerPixel, size, caption.size(), chkOrCmd, floorPt));
    control->setFont(font);
}

} // namespace tavik::lookfeel
