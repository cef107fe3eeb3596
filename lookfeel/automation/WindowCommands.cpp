/*
 * Carries out automation requests on the program's live Qt widgets and answers each in JSON. A
 * request names its target by a path: resolve finds the window and walks down one name at a time,
 * then ui looks up the action and hands it the object found. Actions check their arguments at
 * once, so that errors reach the reply, and leave the effect to the event loop through later, so
 * that a click opening a modal dialog cannot hold the reply back. The registered handlers refer to
 * the UiAutomation and the kit, which must outlive them.
 */
#include "lookfeel/automation/WindowCommands.h"

#include "lookfeel/automation/UiParse.h"
#include "lookfeel/widgets/GButton.h"
#include "lookfeel/windows/AboutWindow.h"
#include "lookfeel/windows/AskWindow.h"
#include "lookfeel/windows/ProgressBarWindow.h"
#include "lookfeel/windows/SelectFolderWindow.h"
#include "lookfeel/windows/SplashWindow.h"
#include "platform/Automation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QProgressBar>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace tavik::lookfeel {

namespace {

using automation::UiArg;
using platform::Automation;

// Takes the reply by value, so callers can pass a braced list of entries and get it back with "ok"
// added; without an argument that is the only entry.
QJsonObject ok(QJsonObject reply = {})
{
    reply.insert(QStringLiteral("ok"), true);
    return reply;
}

// For a child control x and y count from its parent's corner, for a window from the screen's, with
// the window frame left out.
QJsonArray geometryOf(const QWidget* w)
{
    const QRect g = w->geometry();
    return QJsonArray{g.x(), g.y(), g.width(), g.height()};
}

// Runs f on target's thread once the reply is on its way.
void later(QObject* target, std::function<void()> f)
{
    // The zero timer fires only when control is back in the event loop. As target is the timer's
    // context object, Qt drops the call if target is destroyed first.
    QTimer::singleShot(0, target, std::move(f));
}

void postMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The event must come from new, since postEvent takes ownership and the queue deletes it after
    // delivery. pos is in the widget's own coordinates; the global position is derived from it.
    QCoreApplication::postEvent(w, new QMouseEvent(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier));
}

// The button counts as held during the press but no longer during the release, which is how Qt
// reports a real click. Posting keeps the events in this order.
void postClick(QWidget* w, QPoint pos, Qt::MouseButton button, bool doubleClick)
{
    postMouse(w, QEvent::MouseButtonPress, pos, button, button);
    postMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    // Qt delivers a double click as press, release, double click, release: the second press is
    // replaced by the double click event, so a widget sees a full single click first.
    if (doubleClick) {
        postMouse(w, QEvent::MouseButtonDblClick, pos, button, button);
        postMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
}

// Each chord is one press and one release carrying its modifiers; Ctrl or Shift get no events of
// their own. "ctrl+a del" thus posts four events, the two for Ctrl+A before the two for Delete.
void postKeys(QWidget* w, const std::vector<QKeyCombination>& keys)
{
    for (const QKeyCombination key : keys) {
        const QString text = automation::keyText(key);
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text));
    }
}

// Any name other than right or middle means the left button.
Qt::MouseButton buttonOf(const QString& name)
{
    if (name.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        return Qt::RightButton;
    if (name.compare(QLatin1String("middle"), Qt::CaseInsensitive) == 0)
        return Qt::MiddleButton;
    return Qt::LeftButton;
}

// The model row whose display text is the text (first exact match), searching every column.
QModelIndex findItem(const QAbstractItemModel* model, const QString& text)
{
    if (!model)
        return {};
    // Goes row by row, so a match in an upper row wins over one further left in a lower row. Only
    // top-level rows are searched; children in a tree are not reached.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            if (model->data(i).toString() == text)
                return i;
        }
    return {};
}

// Where a click of the argument lands: the widget to receive it and the point; or an index of
// an item view / combo row; an error text otherwise.
struct Spot {
    QWidget* receiver = nullptr;
    QPoint point;
    QString error;
};

// Exactly one outcome is set: a receiver with a point in its coordinates, or no receiver and an
// error text. Callers test the receiver.
Spot spotOf(QWidget* w, const UiArg& arg)
{
    Spot spot;
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        QModelIndex index;
        auto* table = qobject_cast<QTableView*>(w);
        if (arg.kind == UiArg::Kind::None) {
            // An item view handles the mouse in its viewport, so events go there and not to the
            // view itself.
            spot.receiver = view->viewport();
            spot.point = view->viewport()->rect().center();
            return spot;
        }
        if (arg.kind == UiArg::Kind::Two && table) {
            // In a grid cell "R,C" row 0 is the header and data rows count from 1, while columns
            // count from 0: "0,2" is the third column's header, "3,1" the model's row 2, column 1.
            if (arg.a == 0) {
                QHeaderView* header = table->horizontalHeader();
                spot.receiver = header->viewport();
                // The section's position already allows for horizontal scrolling. An unscrolled
                // header with columns 100 wide gives 200 + 50 = 250 for column 2.
                spot.point = QPoint(header->sectionViewportPosition(arg.b) + header->sectionSize(arg.b) / 2,
                                    header->height() / 2);
                return spot;
            }
            index = view->model() ? view->model()->index(arg.a - 1, arg.b) : QModelIndex();
        } else if (arg.kind == UiArg::Kind::One) {
            // A single number is a row counted from 0, unlike the row of a grid cell, and is taken
            // below the view's root so that it fits what the view shows.
            index = view->model() ? view->model()->index(arg.a, 0, view->rootIndex()) : QModelIndex();
        } else if (arg.kind == UiArg::Kind::Text) {
            index = findItem(view->model(), arg.text);
        }
        // Also reached with two numbers for a view that is not a table, since no branch above sets
        // the index then.
        if (!index.isValid()) {
            spot.error = QStringLiteral("no such item");
            return spot;
        }
        // Must come before visualRect, which gives the item's place at the current scroll
        // position; a point taken earlier would lie elsewhere after scrolling.
        view->scrollTo(index);
        spot.receiver = view->viewport();
        spot.point = view->visualRect(index).center();
        return spot;
    }
    spot.receiver = w;
    switch (arg.kind) {
    case UiArg::Kind::None:
        spot.point = w->rect().center();
        break;
    case UiArg::Kind::Two:
        spot.point = QPoint(arg.a, arg.b);
        break;
    // A row number or an item's text means nothing to a plain control.
    default:
        spot.error = QStringLiteral("a point is X,Y");
        spot.receiver = nullptr;
        break;
    }
    return spot;
}

// -1 stands for no such row, and also for a missing argument or a pair of numbers, so callers need
// a single test.
int comboRow(QComboBox* combo, const UiArg& arg)
{
    if (arg.kind == UiArg::Kind::One)
        return arg.a >= 0 && arg.a < combo->count() ? arg.a : -1;
    if (arg.kind == UiArg::Kind::Text)
        return combo->findText(arg.text, Qt::MatchExactly);
    return -1;
}

// Finds the row, tab or item now, so that a wrong one is reported in the reply, and changes the
// selection later. The types are tried in turn: combo box, tab widget, item view.
QJsonObject selectIn(QObject* target, const UiArg& arg)
{
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
        const int row = comboRow(combo, arg);
        if (row < 0)
            return Automation::error(QStringLiteral("no such item"));
        QPointer<QComboBox> guard(combo);
        later(combo, [guard, row] {
            if (!guard)
                return;
            // setCurrentIndex alone does not emit activated, which Qt keeps for a choice by the
            // user; code listening for that choice would miss the selection without the next line.
            guard->setCurrentIndex(row);
            Q_EMIT guard->activated(row);
        });
        return ok();
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(target)) {
        if (arg.kind != UiArg::Kind::One)
            return Automation::error(QStringLiteral("a tab is a number"));
        const int tab = arg.a;
        // The plain pointer will do, because tabs is also the context object of the call and the
        // call is dropped with it.
        later(tabs, [tabs, tab] { tabs->setCurrentIndex(tab); });
        return ok();
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(target)) {
        static const QRegularExpression block(QStringLiteral("^(\\d+)-(\\d+)$"));
        // "2-5" selects whole rows counted from 1, here the model's rows 1 to 4 over all columns.
        // It is tried before the item search, so an item with such a text is not found by it in a
        // view with a model.
        if (const auto m = block.match(arg.text); arg.kind == UiArg::Kind::Text && m.hasMatch() && view->model()) {
            const QModelIndex first = view->model()->index(m.captured(1).toInt() - 1, 0);
            const QModelIndex last = view->model()->index(m.captured(2).toInt() - 1, view->model()->columnCount() - 1);
            if (!first.isValid() || !last.isValid() || !view->selectionModel())
                return Automation::error(QStringLiteral("no such rows"));
            QPointer<QAbstractItemView> guard(view);
            // Rows may come or go before the call runs. A persistent index moves along with its
            // item and turns invalid when the item is removed, which the lambda tests.
            const QPersistentModelIndex from(first), to(last);
            later(view, [guard, from, to] {
                if (!guard || !from.isValid() || !to.isValid())
                    return;
                // The current index is set first, because it may change the selection by itself;
                // ClearAndSelect then leaves just the block selected.
                guard->setCurrentIndex(from);
                guard->selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
            });
            return ok();
        }
        QModelIndex index;
        // Counts as spotOf does: a single number is a row from 0, a pair has its row from 1. Row 0
        // of a pair gives model row -1 and so "no such item", as a header cannot be selected.
        if (arg.kind == UiArg::Kind::One && view->model())
            index = view->model()->index(arg.a, 0, view->rootIndex());
        else if (arg.kind == UiArg::Kind::Two && view->model())
            index = view->model()->index(arg.a - 1, arg.b);
        else if (arg.kind == UiArg::Kind::Text)
            index = findItem(view->model(), arg.text);
        if (!index.isValid())
            return Automation::error(QStringLiteral("no such item"));
        QPointer<QAbstractItemView> guard(view);
        const QPersistentModelIndex keep(index);
        later(view, [guard, keep] {
            if (!guard || !keep.isValid())
                return;
            guard->setCurrentIndex(keep);
            // The pointer comes over the item as for a click, for views that act on the row under it.
            guard->scrollTo(keep);
            postMouse(guard->viewport(), QEvent::MouseMove, guard->visualRect(keep).center(), Qt::NoButton, Qt::NoButton);
        });
        return ok();
    }
    return Automation::error(QStringLiteral("nothing to select in this control"));
}

// Empty text counts as on, so "check" without an argument switches a control on. Anything not
// listed, such as "off" or "0", means off.
bool truthy(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t.isEmpty() || t == QLatin1String("on") || t == QLatin1String("1") || t == QLatin1String("true")
        || t == QLatin1String("yes");
}

// The first type that fits decides how the text is read. Numbers for buttons, spin boxes and
// sliders are checked before the reply; the change itself comes later.
QJsonObject setValue(QObject* target, const QString& value)
{
    QPointer<QObject> guard(target);
    // Wraps a setter so that it runs later and only on a living target. The setters can use
    // static_cast, because the qobject_cast before each of them has proved the type.
    auto run = [guard](std::function<void(QObject*)> f) {
        later(guard, [guard, f] {
            if (guard)
                f(guard);
        });
        return ok();
    };
    if (qobject_cast<GButton*>(target)) {
        bool isNumber = false;
        const int v = value.toInt(&isNumber);
        if (!isNumber)
            return Automation::error(QStringLiteral("a skinned button's value is a number"));
        return run([v](QObject* o) { static_cast<GButton*>(o)->setValue(v); });
    }
    // setText emits textChanged but not textEdited; code that waits for the user's typing is
    // reached with the type action instead.
    if (qobject_cast<QLineEdit*>(target))
        return run([value](QObject* o) { static_cast<QLineEdit*>(o)->setText(value); });
    if (qobject_cast<QPlainTextEdit*>(target))
        return run([value](QObject* o) { static_cast<QPlainTextEdit*>(o)->setPlainText(value); });
    if (qobject_cast<QTextEdit*>(target))
        return run([value](QObject* o) { static_cast<QTextEdit*>(o)->setPlainText(value); });
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
        if (combo->isEditable())
            return run([value](QObject* o) { static_cast<QComboBox*>(o)->setEditText(value); });
        // A single number is a row, everything else an item's text. The Text argument is built by
        // hand because parseUiArg would read an item called "1,2" as a pair and an empty value as
        // no argument, and comboRow finds nothing for either.
        return selectIn(target, automation::parseUiArg(value).kind == UiArg::Kind::One
                                    ? automation::parseUiArg(value)
                                    : UiArg{UiArg::Kind::Text, 0, 0, value});
    }
    if (qobject_cast<QDoubleSpinBox*>(target))
        return run([value](QObject* o) { static_cast<QDoubleSpinBox*>(o)->setValue(value.toDouble()); });
    if (qobject_cast<QSpinBox*>(target) || qobject_cast<QAbstractSlider*>(target)) {
        bool isNumber = false;
        const int v = value.toInt(&isNumber);
        if (!isNumber)
            return Automation::error(QStringLiteral("the value is a number"));
        // Spin boxes and sliders share no base class with a setValue, but both have a Qt property
        // named "value", so one setter serves both.
        return run([v](QObject* o) { o->setProperty("value", v); });
    }
    // An ordinary push button has no state to set and falls through to the error.
    if (auto* button = qobject_cast<QAbstractButton*>(target); button && button->isCheckable()) {
        const bool on = truthy(value);
        return run([on](QObject* o) { static_cast<QAbstractButton*>(o)->setChecked(on); });
    }
    return Automation::error(QStringLiteral("this control takes no value"));
}

QWidget* widgetOf(QObject* o)
{
    return qobject_cast<QWidget*>(o);
}

QJsonObject needWidget()
{
    return Automation::error(QStringLiteral("the target is not a control"));
}

// A menu item is triggered, whatever the button. A combo box with an argument selects that row
// without opening its list; without one it is clicked like other controls.
QJsonObject clickAction(QObject* target, const QStringList& args, Qt::MouseButton button, bool doubleClick)
{
    if (auto* action = qobject_cast<QAction*>(target)) {
        QPointer<QAction> guard(action);
        later(action, [guard] {
            if (guard)
                guard->trigger();
        });
        return ok();
    }
    QWidget* w = widgetOf(target);
    if (!w)
        return needWidget();
    // The arguments are joined again with blanks, so an item's text of several words arrives
    // whole.
    const UiArg arg = automation::parseUiArg(args.join(QLatin1Char(' ')));
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && arg.kind != UiArg::Kind::None)
        return selectIn(combo, arg);
    const Spot spot = spotOf(w, arg);
    if (!spot.receiver)
        return Automation::error(spot.error);
    QPointer<QWidget> receiver(spot.receiver);
    const QPoint point = spot.point;
    // The spot is worked out before the reply and the events are posted afterwards; the receiver
    // can be a viewport or header and may vanish in between, hence the guard.
    later(spot.receiver, [receiver, point, button, doubleClick] {
        if (receiver)
            postClick(receiver, point, button, doubleClick);
    });
    return ok();
}

} // namespace

UiAutomation::UiAutomation()
{
    // Needed before the first request, as ui finds its actions in this table alone.
    registerBuiltinActions();
    // Short names for paths: "table/NAME" is looked up as "frmMain/NAME".
    registerAlias(QStringLiteral("table"), QStringLiteral("frmMain"));
    registerAlias(QStringLiteral("deckeditor"), QStringLiteral("frmDataEnv"));
}

void UiAutomation::registerUiAction(const QString& name, UiAction action)
{
    // The key is stored in lower case and ui lowers what it looks for, so requests may use any
    // case.
    m_actions.insert(name.toLower(), std::move(action));
}

void UiAutomation::registerAlias(const QString& alias, const QString& windowName)
{
    // Only the alias is lowered. The window name stays as given, since it is passed to the finder
    // and compared without regard to case in findWindow.
    m_aliases.insert(alias.toLower(), windowName);
}

void UiAutomation::registerViewState(const QString& windowName, std::function<QJsonObject(QWidget*)> state)
{
    // The name is kept as it is, and view looks it up by the window's object name, so the case
    // must match exactly.
    m_viewStates.insert(windowName, std::move(state));
}

void UiAutomation::registerOpener(const QString& name, Opener opener)
{
    m_openers.insert(name.toLower(), std::move(opener));
}

void UiAutomation::registerBuiltinActions()
{
    registerUiAction(QStringLiteral("click"), [](QObject* t, const QStringList& a) { return clickAction(t, a, Qt::LeftButton, false); });
    registerUiAction(QStringLiteral("rclick"), [](QObject* t, const QStringList& a) { return clickAction(t, a, Qt::RightButton, false); });
    registerUiAction(QStringLiteral("mclick"), [](QObject* t, const QStringList& a) { return clickAction(t, a, Qt::MiddleButton, false); });
    registerUiAction(QStringLiteral("dblclick"), [](QObject* t, const QStringList& a) { return clickAction(t, a, Qt::LeftButton, true); });
    registerUiAction(QStringLiteral("trigger"), [](QObject* t, const QStringList&) {
        if (auto* action = qobject_cast<QAction*>(t)) {
            QPointer<QAction> guard(action);
            later(action, [guard] {
                if (guard)
                    guard->trigger();
            });
            return ok();
        }
        // Buttons go through a click in their centre, so they react as they do to the mouse, with
        // their pressed and released signals.
        if (auto* button = qobject_cast<QAbstractButton*>(t))
            return clickAction(button, {}, Qt::LeftButton, false);
        return Automation::error(QStringLiteral("only menu items and buttons are triggered"));
    });
    registerUiAction(QStringLiteral("set"), [](QObject* t, const QStringList& a) { return setValue(t, a.join(QLatin1Char(' '))); });
    registerUiAction(QStringLiteral("check"), [](QObject* t, const QStringList& a) {
        const bool on = truthy(a.join(QLatin1Char(' ')));
        // A skinned button takes numbers only, so on and off become 1 and 0; setValue would refuse
        // the words.
        if (qobject_cast<GButton*>(t))
            return setValue(t, on ? QStringLiteral("1") : QStringLiteral("0"));
        if (auto* button = qobject_cast<QAbstractButton*>(t); button && button->isCheckable())
            return setValue(t, on ? QStringLiteral("on") : QStringLiteral("off"));
        if (auto* action = qobject_cast<QAction*>(t); action && action->isCheckable()) {
            later(action, [action, on] { action->setChecked(on); });
            return ok();
        }
        return Automation::error(QStringLiteral("this control cannot be checked"));
    });
    registerUiAction(QStringLiteral("select"), [](QObject* t, const QStringList& a) {
        return selectIn(t, automation::parseUiArg(a.join(QLatin1Char(' '))));
    });
    registerUiAction(QStringLiteral("type"), [](QObject* t, const QStringList& a) {
        QWidget* w = widgetOf(t);
        if (!w)
            return needWidget();
        const QString text = a.join(QLatin1Char(' '));
        QPointer<QWidget> guard(w);
        later(w, [guard, text] {
            if (!guard)
                return;
            guard->setFocus();
            // A window that is not active (no window manager) gets no focus event: the widget is
            // told as a click would tell it, before the keys arrive.
            if (!guard->hasFocus()) {
                // sendEvent delivers at once and does not take ownership, so the event can live on
                // the stack. It is handled before the keys posted below.
                QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(guard, &in);
            }
            // Edit boxes insert the event's text, so that carries the character in its own case.
            // The key code is filled in for ASCII letters only: "a" and "A" both give Key_A, while
            // "é" and "5" give 0.
            for (const QChar c : text) {
                const int key = c.isLetter() && c.unicode() < 128 ? Qt::Key_A + (c.toLower().unicode() - 'a') : 0;
                QCoreApplication::postEvent(guard, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
                QCoreApplication::postEvent(guard, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
            }
        });
        return ok();
    });
    registerUiAction(QStringLiteral("key"), [](QObject* t, const QStringList& a) {
        QWidget* w = widgetOf(t);
        if (!w)
            return needWidget();
        // Parsed before the reply, so that an unknown name is reported and none of the keys is
        // sent.
        const auto keys = automation::parseKeys(a.join(QLatin1Char(' ')));
        if (!keys)
            return Automation::error(QStringLiteral("unknown keys: ") + a.join(QLatin1Char(' ')));
        QPointer<QWidget> guard(w);
        const std::vector<QKeyCombination> list = *keys;
        later(w, [guard, list] {
            if (guard)
                postKeys(guard, list);
        });
        return ok();
    });
    registerUiAction(QStringLiteral("hover"), [](QObject* t, const QStringList& a) {
        QWidget* w = widgetOf(t);
        if (!w)
            return needWidget();
        const Spot spot = spotOf(w, automation::parseUiArg(a.join(QLatin1Char(' '))));
        if (!spot.receiver)
            return Automation::error(spot.error);
        QPointer<QWidget> receiver(spot.receiver);
        const QPoint p = spot.point;
        // A move without a button held. The mouse action reports its button as held during a move
        // and so makes a drag.
        later(spot.receiver, [receiver, p] {
            if (receiver)
                postMouse(receiver, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        });
        return ok();
    });
    registerUiAction(QStringLiteral("mouse"), [](QObject* t, const QStringList& a) {
        QWidget* w = widgetOf(t);
        if (!w)
            return needWidget();
        // Three arguments exactly, so the point must be written without a blank: "press left
        // 10,20".
        if (a.size() != 3)
            return Automation::error(QStringLiteral("mouse press|move|release left|right X,Y"));
        const auto xy = automation::parseNumbers(a.at(2), 2);
        const QString what = a.at(0).toLower();
        QEvent::Type type = QEvent::MouseMove;
        if (what == QLatin1String("press"))
            type = QEvent::MouseButtonPress;
        else if (what == QLatin1String("release"))
            type = QEvent::MouseButtonRelease;
        else if (what != QLatin1String("move"))
            return Automation::error(QStringLiteral("mouse press|move|release left|right X,Y"));
        if (!xy)
            return Automation::error(QStringLiteral("a point is X,Y"));
        const Qt::MouseButton button = buttonOf(a.at(1));
        const QPoint p(xy->at(0), xy->at(1));
        QPointer<QWidget> guard(w);
        later(w, [guard, type, button, p] {
            if (!guard)
                return;
            // Follows Qt's rules: a move names no button as its cause but lists the held one, and
            // a release no longer lists the button let go. Press, move and release in three
            // requests thus make a drag.
            const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : button;
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
            postMouse(guard, type, p, b, held);
        });
        return ok();
    });
    registerUiAction(QStringLiteral("wheel"), [](QObject* t, const QStringList& a) {
        QWidget* w = widgetOf(t);
        // Joined without blanks, so "10, 20, -1" is read the same whether it arrives as one
        // argument or three.
        const auto n = automation::parseNumbers(a.join(QString()), 3);
        if (!w)
            return needWidget();
        if (!n)
            return Automation::error(QStringLiteral("wheel X,Y,NOTCHES"));
        QWidget* receiver = w;
        // A scroll area takes its wheel events through the viewport, so X,Y count from the
        // viewport's corner.
        if (auto* view = qobject_cast<QAbstractScrollArea*>(w))
            receiver = view->viewport();
        QPointer<QWidget> guard(receiver);
        const QPoint p(n->at(0), n->at(1));
        const int notches = n->at(2);
        later(receiver, [guard, p, notches] {
            if (!guard)
                return;
            // Qt measures the wheel in eighths of a degree and a usual notch is 15 degrees, hence
            // 120. Two notches towards the user are -2 and give -240.
            QCoreApplication::postEvent(guard, new QWheelEvent(p, guard->mapToGlobal(p), QPoint(), QPoint(0, 120 * notches),
                                                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
        });
        return ok();
    });
    registerUiAction(QStringLiteral("resize"), [](QObject* t, const QStringList& a) {
        QWidget* w = widgetOf(t);
        const auto n = automation::parseNumbers(a.join(QString()), 2);
        if (!w)
            return needWidget();
        if (!n)
            return Automation::error(QStringLiteral("resize W,H"));
        QPointer<QWidget> guard(w);
        const QSize size(n->at(0), n->at(1));
        later(w, [guard, size] {
            if (guard)
                guard->resize(size);
        });
        return ok();
    });
    registerUiAction(QStringLiteral("show"), [](QObject* t, const QStringList& a) {
        QWidget* w = widgetOf(t);
        if (!w)
            return needWidget();
        // Checked before the reply, so the last branch below can only mean "normal".
        const QString how = a.join(QString()).toLower();
        if (how != QLatin1String("min") && how != QLatin1String("max") && how != QLatin1String("normal"))
            return Automation::error(QStringLiteral("show min|max|normal"));
        QPointer<QWidget> guard(w);
        later(w, [guard, how] {
            if (!guard)
                return;
            if (how == QLatin1String("min"))
                guard->showMinimized();
            else if (how == QLatin1String("max"))
                guard->showMaximized();
            else
                guard->showNormal();
        });
        return ok();
    });
}

// Turns an alias into the window's name, asks the finder if one is set and then searches the
// top-level windows. Gives null when nothing has the name.
QWidget* UiAutomation::findWindow(const QString& nameOrAlias) const
{
    const QString name = m_aliases.value(nameOrAlias.toLower(), nameOrAlias);
    if (m_finder) {
        if (QWidget* w = m_finder(name))
            return w;
    }
    // A hidden window is only the fallback: the first one met is remembered, and the search goes
    // on in case a visible one follows.
    QWidget* hidden = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The newest visible window of that name first.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* w = *it;
        if (w->objectName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (w->isVisible())
            return w;
        if (!hidden)
            hidden = w;
    }
    return hidden;
}

namespace {

// The controls and menu entries below an object that carry this step's name.
QList<QObject*> stepMatches(QObject* from, const automation::PathElement& step)
{
    QList<QObject*> found;
    if (auto* w = qobject_cast<QWidget*>(from)) {
        // The search goes through all levels below the widget, so a path can leave out the panels
        // between a window and its control. Menus are passed over here, so that a submenu's name
        // leads to its entry below.
        for (QWidget* child : w->findChildren<QWidget*>()) {
            if (child->objectName().compare(step.name, Qt::CaseInsensitive) == 0 && !qobject_cast<QMenu*>(child))
                found << child;
        }
        // A control wins over a menu entry of the same name.
        if (!found.isEmpty())
            return found;
    }
    // Menu entries: the menu bar's, a window's own, or a menu item's submenu.
    QList<QAction*> actions;
    // A step after a menu item looks in its submenu: in "frmMain/File/Open" the first step finds
    // the File entry and the second searches that entry's menu. An entry without a submenu has
    // nothing below it.
    if (auto* action = qobject_cast<QAction*>(from)) {
        if (action->menu())
            actions = action->menu()->actions();
    } else if (auto* w = qobject_cast<QWidget*>(from)) {
        for (QMenuBar* bar : w->findChildren<QMenuBar*>())
            actions << bar->actions();
        actions << w->actions();
        // Adds actions that belong to the widget but hang in no menu bar. Those already listed are
        // skipped, since a double would shift the count for "name:i".
        for (QAction* a : w->findChildren<QAction*>())
            if (!actions.contains(a))
                actions << a;
    }
    for (QAction* a : actions) {
        // An entry with a submenu also answers to the submenu's object name, because the name is
        // often given to the menu and not to its entry.
        const QString name = a->menu() ? a->menu()->objectName() : QString();
        if (automation::matchesMenuStep(a->objectName(), a->text(), step.name)
            || automation::matchesMenuStep(name, QString(), step.name))
            found << a;
    }
    return found;
}

// Without an index the first match is taken. With one, the controls' own "index" property goes
// before their order in the list.
QObject* pickIndex(const QList<QObject*>& matches, int index)
{
    if (index < 0)
        return matches.isEmpty() ? nullptr : matches.first();
    for (QObject* o : matches) {
        const QVariant i = o->property("index");
        if (i.isValid() && i.toInt() == index)
            return o;
    }
    // Counting by position is allowed only if no match carries an index. With controls numbered 1,
    // 2 and 4, ":3" gives null and not the neighbour that happens to stand there.
    const bool numbered = std::any_of(matches.cbegin(), matches.cend(), [](QObject* o) { return o->property("index").isValid(); });
    if (!numbered && index < matches.size())
        return matches.at(index);
    return nullptr;
}

} // namespace

// Fails with a text naming the step that was not found. A path of just a window gives the window
// itself.
foundation::Expected<QObject*> UiAutomation::resolve(const QString& text) const
{
    const auto path = automation::parseUiPath(text);
    if (!path)
        return foundation::fail(QStringLiteral("bad path: ") + text);
    QObject* current = findWindow(path->window);
    if (!current)
        return foundation::fail(QStringLiteral("no window ") + path->window);
    for (const automation::PathElement& step : path->elements) {
        QObject* next = pickIndex(stepMatches(current, step), step.index);
        if (!next)
            return foundation::fail(QStringLiteral("no control ") + step.name
                                    + (step.index >= 0 ? QStringLiteral(":%1").arg(step.index) : QString())
                                    + QStringLiteral(" in ") + text);
        // Each match is the starting point for the next step, so the order of names in the path
        // matters.
        current = next;
    }
    return current;
}

// Used when a request names no window, and as the parent of windows opened by request. The
// program's own answer goes first, then the modal window, since it blocks the others, then the
// active one.
QWidget* UiAutomation::frontWindow() const
{
    if (m_front)
        if (QWidget* w = m_front())
            return w;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Without a window manager no window may be active, so the last visible one in Qt's list is
    // taken. Open menus are top-level widgets too and are passed over.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if ((*it)->isVisible() && !qobject_cast<QMenu*>(*it))
            return *it;
    return nullptr;
}

QJsonObject UiAutomation::ui(const QStringList& args) const
{
    if (args.size() < 2)
        return Automation::error(QStringLiteral("ui PATH ACTION [ARG]"));
    const auto resolved = resolve(args.at(0));
    if (!resolved)
        return Automation::error(resolved.error().text);
    QObject* target = *resolved;
    const auto action = m_actions.constFind(args.at(1).toLower());
    if (action == m_actions.constEnd())
        return Automation::error(QStringLiteral("unknown action: ") + args.at(1));
    // Posted events would not go through the user's mouse and keyboard, so the state is tested
    // here. isEnabled is also false for a control inside a disabled parent.
    if (auto* w = qobject_cast<QWidget*>(target); w && !w->isEnabled())
        return Automation::error(QStringLiteral("the control is disabled"));
    return (*action)(target, args.mid(2));
}

// Describes an object and, for widgets, everything inside it by calling itself for each child. The
// entries depend on the type; name and class are there for all.
QJsonObject describeControl(const QObject* o)
{
    QJsonObject d;
    d.insert(QStringLiteral("name"), o->objectName());
    d.insert(QStringLiteral("class"), QString::fromLatin1(o->metaObject()->className()));
    if (auto* action = qobject_cast<const QAction*>(o)) {
        d.insert(QStringLiteral("text"), action->text());
        d.insert(QStringLiteral("enabled"), action->isEnabled());
        if (action->isCheckable())
            d.insert(QStringLiteral("checked"), action->isChecked());
        return d;
    }
    const auto* w = qobject_cast<const QWidget*>(o);
    if (!w)
        return d;
    d.insert(QStringLiteral("geometry"), geometryOf(w));
    d.insert(QStringLiteral("visible"), w->isVisible());
    d.insert(QStringLiteral("enabled"), w->isEnabled());
    if (w->property("index").isValid())
        d.insert(QStringLiteral("index"), w->property("index").toInt());
    // The first type that fits gives the entries, so a special type must stand before its base
    // class.
    if (auto* b = qobject_cast<const GButton*>(w)) {
        d.insert(QStringLiteral("text"), b->Caption());
        d.insert(QStringLiteral("value"), b->Value());
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        d.insert(QStringLiteral("text"), button->text());
        if (button->isCheckable())
            d.insert(QStringLiteral("checked"), button->isChecked());
    } else if (auto* label = qobject_cast<const QLabel*>(w)) {
        d.insert(QStringLiteral("text"), label->text());
    } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // A password box never gives its text away.
        d.insert(QStringLiteral("text"), edit->echoMode() == QLineEdit::Normal ? edit->text() : QStringLiteral("***"));
    } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        d.insert(QStringLiteral("text"), combo->currentText());
        d.insert(QStringLiteral("value"), combo->currentIndex());
        d.insert(QStringLiteral("rows"), combo->count());
    } else if (auto* text = qobject_cast<const QTextEdit*>(w)) {
        // Only the last 4096 characters, which keeps the reply small and shows the newest lines of
        // a text that grows at its end.
        d.insert(QStringLiteral("text"), text->toPlainText().right(4096));
    } else if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        d.insert(QStringLiteral("text"), plain->toPlainText().right(4096));
        // Qt puts the paragraph separator U+2029 between selected lines instead of a line feed.
        d.insert(QStringLiteral("selected"), plain->textCursor().selectedText());
    } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
        d.insert(QStringLiteral("text"), group->title());
    } else if (auto* bar = qobject_cast<const QProgressBar*>(w)) {
        d.insert(QStringLiteral("value"), bar->value());
        d.insert(QStringLiteral("max"), bar->maximum());
    } else if (auto* slider = qobject_cast<const QAbstractSlider*>(w)) {
        d.insert(QStringLiteral("value"), slider->value());
    } else if (auto* view = qobject_cast<const QAbstractItemView*>(w)) {
        if (view->model())
            d.insert(QStringLiteral("rows"), view->model()->rowCount(view->rootIndex()));
        if (view->currentIndex().isValid())
            d.insert(QStringLiteral("value"), view->currentIndex().row());
        // The first rows' texts: column 0 as "items", and for tables every column as "cells"
        // under the "header".
        if (const QAbstractItemModel* model = view->model()) {
            // Limits the reply for long lists; "rows" above still gives the full count, so a
            // reader can tell that items are left out.
            constexpr int kShownRows = 500;
            const int rows = std::min(model->rowCount(view->rootIndex()), kShownRows);
            const int cols = model->columnCount(view->rootIndex());
            QJsonArray items;
            QJsonArray cells;
            for (int r = 0; r < rows; ++r) {
                items.append(model->index(r, 0, view->rootIndex()).data().toString());
                if (qobject_cast<const QTableView*>(view)) {
                    QJsonArray row;
                    // Cells give the value for editing, while "items" gives the displayed text, so
                    // the two can differ for the same cell in column 0.
                    for (int c = 0; c < cols; ++c)
                        row.append(model->index(r, c, view->rootIndex()).data(Qt::EditRole).toString());
                    cells.append(row);
                }
            }
            d.insert(QStringLiteral("items"), items);
            if (qobject_cast<const QTableView*>(view)) {
                QJsonArray header;
                for (int c = 0; c < cols; ++c)
                    header.append(model->headerData(c, Qt::Horizontal).toString());
                d.insert(QStringLiteral("header"), header);
                d.insert(QStringLiteral("cells"), cells);
            }
        }
    }
    if (w->isWindow())
        d.insert(QStringLiteral("title"), w->windowTitle());
    QJsonArray children;
    for (QObject* child : w->children()) {
        auto* cw = qobject_cast<QWidget*>(child);
        // A dialog can be a child object of its owner but is a window of its own, listed by view
        // without arguments. Names with "qt_" belong to Qt's inner widgets.
        if (cw && !cw->isWindow() && !cw->objectName().startsWith(QLatin1String("qt_")))
            children.append(describeControl(cw));
    }
    if (!children.isEmpty())
        d.insert(QStringLiteral("children"), children);
    return d;
}

// Without arguments lists the visible windows, otherwise describes the object at the path with
// everything inside it.
QJsonObject UiAutomation::view(const QStringList& args) const
{
    if (args.isEmpty()) {
        QJsonArray windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || qobject_cast<QMenu*>(w) || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QJsonObject d{{QStringLiteral("name"), w->objectName()},
                          {QStringLiteral("class"), QString::fromLatin1(w->metaObject()->className())},
                          {QStringLiteral("title"), w->windowTitle()},
                          {QStringLiteral("geometry"), geometryOf(w)},
                          {QStringLiteral("active"), w->isActiveWindow()},
                          {QStringLiteral("modal"), w->isModal()}};
            windows.append(d);
        }
        return ok({{QStringLiteral("windows"), windows}});
    }
    // Joined with blanks, so a menu caption of several words can stand in the path without
    // quoting.
    const auto resolved = resolve(args.join(QLatin1Char(' ')));
    if (!resolved)
        return Automation::error(resolved.error().text);
    QObject* target = *resolved;
    QJsonObject described = describeControl(target);
    // The extra state is added only when the target itself has a registered name; windows further
    // down in the description do not get theirs.
    if (auto* w = qobject_cast<QWidget*>(target); w && m_viewStates.contains(w->objectName()))
        described.insert(QStringLiteral("state"), m_viewStates.value(w->objectName())(w));
    return ok({{QStringLiteral("window"), described}});
}

QJsonObject UiAutomation::grab(const QStringList& args) const
{
    if (args.size() != 2)
        return Automation::error(QStringLiteral("grab WINDOW|screen FILE"));
    const QString file = args.at(1);
    // A relative path would depend on the program's current folder, which the sender of the
    // request may not know.
    if (!QDir::isAbsolutePath(file))
        return Automation::error(QStringLiteral("the file is an absolute path"));
    QPixmap picture;
    if (args.at(0).compare(QLatin1String("screen"), Qt::CaseInsensitive) == 0) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return Automation::error(QStringLiteral("no screen"));
        // Window id 0 means the whole screen, with whatever covers the program's windows.
        picture = screen->grabWindow(0);
    } else {
        const auto resolved = resolve(args.at(0));
        if (!resolved)
            return Automation::error(resolved.error().text);
        QWidget* w = qobject_cast<QWidget*>(*resolved);
        if (!w)
            return Automation::error(QStringLiteral("not a window"));
        // The widget draws itself into the picture, so it need not be in front or uncovered.
        picture = w->grab();
    }
    if (picture.isNull() || !picture.save(file, "PNG"))
        return Automation::error(QStringLiteral("cannot write ") + file);
    // The size is in the picture's pixels; at a screen scale of 2 it is twice the widget's size.
    return ok({{QStringLiteral("file"), file}, {QStringLiteral("size"), QJsonArray{picture.width(), picture.height()}}});
}

QJsonObject UiAutomation::open(const QStringList& args) const
{
    if (args.isEmpty())
        return Automation::error(QStringLiteral("open NAME [ARGS]"));
    const auto opener = m_openers.constFind(args.first().toLower());
    if (opener == m_openers.constEnd())
        return Automation::error(QStringLiteral("no window to open: ") + args.first());
    // Runs at once, unlike the actions, because the reply gives the name of the window opened. An
    // opener must therefore show its window without waiting for it to close.
    QJsonObject reply = (*opener)(args.mid(1));
    // An opener that reports an outcome of its own keeps it; the others count as successful.
    if (!reply.contains(QStringLiteral("ok")))
        reply.insert(QStringLiteral("ok"), true);
    return reply;
}

QJsonObject UiAutomation::close(const QStringList& args) const
{
    QWidget* w = args.isEmpty() ? frontWindow() : findWindow(args.join(QLatin1Char(' ')));
    if (!w || !w->isVisible())
        return Automation::error(QStringLiteral("no window to close"));
    QPointer<QWidget> guard(w);
    // Closing can ask the user something or delete the window. Put off like this, neither delays
    // the reply, and w is still there when its name is read below.
    later(w, [guard] {
        if (guard)
            guard->close();
    });
    return ok({{QStringLiteral("closed"), w->objectName()}});
}

QJsonObject UiAutomation::key(const QStringList& args) const
{
    const auto keys = automation::parseKeys(args.join(QLatin1Char(' ')));
    if (!keys)
        return Automation::error(QStringLiteral("unknown keys: ") + args.join(QLatin1Char(' ')));
    // Keys go where the user's would, to the focused control; without one the front window gets
    // them. The reply names the receiver, so a test can see where they went.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = frontWindow();
    if (!target)
        return Automation::error(QStringLiteral("no active window"));
    QPointer<QWidget> guard(target);
    const std::vector<QKeyCombination> list = *keys;
    later(target, [guard, list] {
        if (guard)
            postKeys(guard, list);
    });
    return ok({{QStringLiteral("to"), target->objectName()}});
}

QJsonObject UiAutomation::theme(const QStringList& args) const
{
    if (!m_themeJson)
        return Automation::error(QStringLiteral("no theme here"));
    if (args.isEmpty())
        return ok(m_themeJson());
    if (args.size() == 2 && args.at(0).compare(QLatin1String("load"), Qt::CaseInsensitive) == 0) {
        if (!m_loadTheme || !m_loadTheme(args.at(1)))
            return Automation::error(QStringLiteral("no theme file ") + args.at(1));
        // Asked again after loading, so the reply shows the theme now in force.
        return ok(m_themeJson());
    }
    return Automation::error(QStringLiteral("theme [load PATH]"));
}

void registerWindowCommands(platform::Automation& automation, UiAutomation& ui)
{
    using Handler = platform::Automation::Handler;
    // Makes a handler from a member function: it takes the arguments out of the request and calls
    // the member on ui. The seven commands thus share one signature.
    auto bind = [&ui](QJsonObject (UiAutomation::*member)(const QStringList&) const) -> Handler {
        return [&ui, member](const QJsonObject& request) { return (ui.*member)(Automation::args(request)); };
    };
    automation.registerCommand(QStringLiteral("ui"), bind(&UiAutomation::ui));
    automation.registerCommand(QStringLiteral("view"), bind(&UiAutomation::view));
    automation.registerCommand(QStringLiteral("grab"), bind(&UiAutomation::grab));
    automation.registerCommand(QStringLiteral("open"), bind(&UiAutomation::open));
    automation.registerCommand(QStringLiteral("close"), bind(&UiAutomation::close));
    automation.registerCommand(QStringLiteral("key"), bind(&UiAutomation::key));
    automation.registerCommand(QStringLiteral("theme"), bind(&UiAutomation::theme));
}

// The openers show their windows without running a dialog loop, so the reply comes while the
// window is still open and further requests can work on it.
void registerKitOpeners(UiAutomation& ui, KitServices& kit)
{
    ui.registerOpener(QStringLiteral("frmAbout"), [&ui, &kit](const QStringList&) {
        auto* about = new AboutWindow(kit, ui.frontWindow());
        about->show();
        return QJsonObject{{QStringLiteral("opened"), about->objectName()}};
    });
    ui.registerOpener(QStringLiteral("frmSplash"), [&kit](const QStringList&) {
        auto* splash = new SplashWindow(kit);
        splash->show();
        return QJsonObject{{QStringLiteral("opened"), splash->objectName()}};
    });
    ui.registerOpener(QStringLiteral("frmSelectFolder"), [&ui, &kit](const QStringList&) {
        auto* folder = new SelectFolderWindow(kit, ui.frontWindow());
        // Without this a closed window would only be hidden, and each further opening would leave
        // one more behind.
        folder->setAttribute(Qt::WA_DeleteOnClose);
        folder->show();
        return QJsonObject{{QStringLiteral("opened"), folder->objectName()}};
    });
    ui.registerOpener(QStringLiteral("frmAsk"), [&ui, &kit](const QStringList& args) {
        if (args.size() != 3)
            return Automation::error(QStringLiteral("open frmAsk TITLE QUESTION ANSWERS"));
        auto* ask = new AskWindow(kit, ui.frontWindow());
        ask->open(args.at(0), args.at(1), args.at(2));
        return QJsonObject{{QStringLiteral("opened"), ask->objectName()}};
    });
    // Shared by all calls of the opener. The QPointer turns null when the window is deleted, so
    // the next request makes a new one; until then the same window is shown again with the new
    // text and values.
    auto progress = std::make_shared<QPointer<FrmProgressBar>>();
    ui.registerOpener(QStringLiteral("FrmProgressBar"), [&kit, progress](const QStringList& args) {
        if (args.size() != 3)
            return Automation::error(QStringLiteral("open FrmProgressBar TEXT MAX VALUE"));
        bool maxOk = false;
        bool valueOk = false;
        const int max = args.at(1).toInt(&maxOk);
        const int value = args.at(2).toInt(&valueOk);
        // Both numbers are checked before the window is made or touched, so a bad request changes
        // nothing on the screen.
        if (!maxOk || !valueOk)
            return Automation::error(QStringLiteral("MAX and VALUE are numbers"));
        if (!*progress)
            *progress = new FrmProgressBar(kit); // one at a time
        FrmProgressBar* bar = *progress;
        bar->show();
        bar->SetText(args.at(0));
        bar->SetMax(max);
        bar->SetProgress(value);
        return QJsonObject{{QStringLiteral("opened"), bar->objectName()}};
    });
}

} // namespace tavik::lookfeel
