#pragma once

#include <QKeyCombination>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavik::lookfeel::automation {

// Keys as tests write them, without regard to case: chords joined by "+" ("ctrl+d", "Ctrl+S",
// "shift+F5"), several chords separated by blanks ("ctrl+a del"). Names: letters, digits, F1..F35,
// enter/return, tab, esc/escape, space, backspace, del/delete, ins/insert, home, end,
// pgup/pageup, pgdn/pagedown, up, down, left, right, plus, minus, comma, period, and the keypad's
// KP_0..KP_9, KP_Add, KP_Subtract, KP_Multiply, KP_Divide, KP_Decimal, KP_Enter. nullopt for an
// unknown name.
std::optional<std::vector<QKeyCombination>> parseKeys(const QString& text);

// The text a key types (for key events), empty for keys that type nothing.
QString keyText(QKeyCombination key);

// A control path: a window and object names joined by "/", each element "name" or "name:i"
// (the i-th control of that name, from 0).
struct PathElement {
    QString name;
    int index = -1;
};
struct UiPath {
    QString window;
    std::vector<PathElement> elements;
};
std::optional<UiPath> parseUiPath(const QString& text);

// The argument of clicks, select and hover: none (the centre), one number (a row), two numbers
// ("R,C": a grid cell, or "X,Y": a point, as the control counts), or an item's text.
struct UiArg {
    enum class Kind { None, One, Two, Text } kind = Kind::None;
    int a = 0;
    int b = 0;
    QString text;
};
UiArg parseUiArg(const QString& text);

// A number list "X,Y" or "X,Y,N" (blanks allowed); nullopt unless exactly count whole numbers.
std::optional<std::vector<int>> parseNumbers(const QString& text, int count);

// A menu step matches an entry by its object name or by its caption without "&", any case.
bool matchesMenuStep(const QString& objectName, const QString& caption, const QString& step);

} // namespace tavik::lookfeel::automation
