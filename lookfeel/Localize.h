#pragma once

#include <QString>
#include <Qt>

#include <functional>
#include <optional>

class QFont;
class QWidget;

namespace tavik::lookfeel {

// Resolves a text id into the user's language (the language texts' look-up).
using TextLookup = std::function<QString(int id)>;

// The skinned button is recognised by this class name (or by a true dynamic property
// "skinnedButton"); its caption and tool tip translate like a check box's.
inline constexpr const char* kSkinnedButtonClass = "tavik::lookfeel::GButton";

// Translates a window's numeric captions when it loads; every window calls it. "A number" is a
// text that reads as one; its whole-number value is the text id. By kind:
//   the window title: when a number
//   QAction (menu items): the text, when a number of at least 4 characters without "&"
//   QTabBar: each tab's text from its tab data, and its tool tip, when numbers
//   QToolBar: each tool button's tool tip from its tag (the "tag" property, else the action's
//     data) when a number
//   QTreeView, QTableView (list views): each column header's text from the header's tag
//     (Qt::UserRole of the header data) when a number
//   QLabel, QPushButton: the text, when a number of at least 4 characters
//   QCheckBox, QRadioButton, QGroupBox, the skinned button: the caption and the tool tip, when numbers
//   edit, list, combo, scroll, slider, view and plain container widgets: nothing
//   any other widget: its text (or title) from the dynamic property "tag", when a number
// A step that does not apply to a control is skipped.
void LocalizeForm(QWidget* window, const TextLookup& lookup);

// What a program's own rule table adds to the walk above (TavikChat's localisation):
struct LocalizeRules {
    // Ids are 16-bit numbers: a number outside -32768..32767 is left as it stands.
    bool sixteenBitIds = false;
    // "Any other widget" also has its tool tip translated when it is a number.
    bool tipsOfOtherKinds = false;
    // Called after a caption was translated on a label, plain button, check box, option button,
    // skinned button or tab strip (not a frame): fits the caption into the control.
    std::function<void(QWidget*)> fit;
};
void LocalizeForm(QWidget* window, const TextLookup& lookup, const LocalizeRules& rules);

// The "a number" rule of LocalizeForm.
std::optional<int> captionNumber(const QString& text);

// Fits a control's caption into its width: the control takes the theme's button font (name,
// bold, underline, italic, strike-out) at its own size, and the size drops by whole points while
// the estimated caption width (characters x size x (15 - 3 for controls named "chk"/"cmd",
// else 15 - 4) twips) exceeds the control's width; never below 7 points.
void FitCaption(QWidget* control, const QFont& buttonFont);
// The same with the smallest size given (TavikChat's is 8 points; its names match in any case).
void FitCaption(QWidget* control, const QFont& buttonFont, double floorPt, Qt::CaseSensitivity names);

// The size rule of FitCaption on plain numbers: a caption of chars characters in a control
// widthTwips wide, from sizePt down by whole points while chars x size x (15 - 3 when chkOrCmd,
// else 15 - 4) exceeds the width; stops below 6 points or when the size no longer changes; a
// result below floorPt becomes floorPt.
double fitCaptionSize(double widthTwips, double sizePt, qsizetype chars, bool chkOrCmd, double floorPt);

} // namespace tavik::lookfeel
