#pragma once

#include "foundation/Expected.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QWidget;

namespace tavik::platform {
class Automation;
}

namespace tavik::lookfeel {

struct KitServices;

// The window commands of a program's automation socket (a test interface). A program makes one
// UiAutomation, adds what its windows need and puts the commands on its Automation with
// registerWindowCommands():
//   ui PATH ACTION [ARG]   acts on a control (see below); replies once the action is posted, so
//                          a modal window opened by it stays drivable
//   view [WINDOW]          the visible top-level windows, or one window's controls, as JSON
//   grab WINDOW|screen FILE   a PNG of a window or the screen (the only screenshot)
//   open NAME [ARGS]       opens a window by name (the only opener); replies at once
//   close [NAME]           closes a window as its close box does (none: the front window)
//   key KEYS               keys to the active window ("ctrl+s", "KP_Add", "plus", "ctrl+a del")
//   theme                  the theme in force as JSON (roles as [r,g,b]); "theme load PATH" loads
//                          a theme file as the theme editor's Load does and themes every window
// PATH: a window (its object name or an alias) and object names joined by "/"; "name:i" is the
// i-th control of that name (a control array: the "index" property when set, else creation
// order). A step may also name a menu or menu item by its object name or its caption without
// "&", in any case ("table/Game/Exit").
// ACTIONS: click, rclick, mclick, dblclick [ARG]; hover [ARG]; set VALUE; check [on|off];
// select ARG; type TEXT; key KEYS; trigger (a menu item or button); mouse press|move|release
// left|right X,Y; wheel X,Y,NOTCHES; resize W,H; show min|max|normal.
// ARG of clicks, select and hover: numbers are indexes as the control counts (R: a list, combo
// or list-view row from 0; R,C: a grid's row and column, row 0 the header; elsewhere X,Y a pixel
// point; none: the centre), anything else an item's text (the first exact match). select R-E on
// a grid selects the block of rows R to E (row 0 the header), the cursor on R.
class UiAutomation {
public:
    // An action gets the control (widget or QAction) and the rest of the request's words; it
    // posts what it does and returns at once (an error reply when it cannot act).
    using UiAction = std::function<QJsonObject(QObject* target, const QStringList& args)>;
    // An opener gets the words after the window's name and opens the window without waiting.
    using Opener = std::function<QJsonObject(const QStringList& args)>;

    UiAutomation();

    // Extension points of the window issues: a new ui action, a window alias, an opener.
    void registerUiAction(const QString& name, UiAction action);
    void registerAlias(const QString& alias, const QString& windowName);
    void registerOpener(const QString& name, Opener opener);
    // What "view WINDOW" adds under "state" for a window of that object name.
    void registerViewState(const QString& windowName, std::function<QJsonObject(QWidget* window)> state);
    // The window a bare "close" closes (default: the active window, else the last shown).
    void setFrontWindow(std::function<QWidget*()> front) { m_front = std::move(front); }
    // Windows that are no top-level windows (a main window's children), asked first by name.
    void setWindowFinder(std::function<QWidget*(const QString& name)> finder) { m_finder = std::move(finder); }
    // Loads a theme file and themes every window ("theme load"); the theme's JSON ("theme").
    void setThemeHooks(std::function<bool(const QString& path)> load, std::function<QJsonObject()> json)
    {
        m_loadTheme = std::move(load);
        m_themeJson = std::move(json);
    }

    QWidget* findWindow(const QString& nameOrAlias) const;
    // The control a path names, or why there is none.
    foundation::Expected<QObject*> resolve(const QString& path) const;
    QWidget* frontWindow() const;

    QJsonObject ui(const QStringList& args) const;
    QJsonObject view(const QStringList& args) const;
    QJsonObject grab(const QStringList& args) const;
    QJsonObject open(const QStringList& args) const;
    QJsonObject close(const QStringList& args) const;
    QJsonObject key(const QStringList& args) const;
    QJsonObject theme(const QStringList& args) const;

    const QHash<QString, QString>& aliases() const { return m_aliases; }

private:
    void registerBuiltinActions();

    QHash<QString, UiAction> m_actions;
    QHash<QString, QString> m_aliases; // lower case alias -> window name
    QHash<QString, Opener> m_openers;  // lower case name
    QHash<QString, std::function<QJsonObject(QWidget*)>> m_viewStates; // window object name
    std::function<QWidget*()> m_front;
    std::function<QWidget*(const QString&)> m_finder;
    std::function<bool(const QString&)> m_loadTheme;
    std::function<QJsonObject()> m_themeJson;
};

// Puts ui, view, grab, open, close, key and theme on the automation socket.
void registerWindowCommands(platform::Automation& automation, UiAutomation& ui);

// The openers of the kit's shared windows: frmAbout, frmSplash, frmSelectFolder, frmAsk (title,
// question, answers) and FrmProgressBar (text, max, value).
void registerKitOpeners(UiAutomation& ui, KitServices& kit);

// A control as view shows it.
QJsonObject describeControl(const QObject* control);

} // namespace tavik::lookfeel
