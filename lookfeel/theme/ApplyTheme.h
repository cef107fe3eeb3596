#pragma once

#include "foundation/text/FontSpec.h"
#include "lookfeel/color/OleColor.h"

#include <QFont>

#include <functional>
#include <optional>

class QWidget;

namespace tavik::platform {
class DataFolder;
}

namespace tavik::lookfeel {

struct ThemeSettings;
struct ControlFacts;
struct ThemeAssignment;

// Gives one window the theme in force: every control (in creation order, also those inside
// frames and picture boxes) gets the assignments of themeAssignments(), one at a time; a step a
// control cannot take is skipped. Rules match object names, so windows carry the system's control
// names ("cmdOK", "lblTitle", "imgCard", ...). A control's kind comes from its dynamic property
// "vbType" ("PictureBox", "Label", ...) when set, else from its class: QTableView a grid,
// QTreeView a list view, QListView a list box, QTextEdit a rich text box, QPlainTextEdit and
// QLineEdit text boxes, QComboBox, QCheckBox, QRadioButton, QPushButton, QLabel, QGroupBox and
// plain QFrames (frames), and the kit's GButton and Shape. Dynamic properties "vbStyle" (1: a
// graphical check or option box) and "backStyle" (0: a transparent label) refine the rules.
// On the theme editor ("frmTheme") the dynamic property "Applying" guards against re-entry and
// its font boxes receive the fonts' text forms. Files of the Buttons folder open through the
// data folder.
void ApplyTheme(QWidget* window, const ThemeSettings& theme, const platform::DataFolder& dataFolder);

// The facts of one control as ApplyTheme reads them (the window is the control's window).
ControlFacts controlFacts(const QWidget* control);

// One assignment of themeAssignments() made on a control, as ApplyTheme makes it (TavikChat's
// theme walker shares it). A value of another kind than the property takes is skipped.
void applyAssignment(QWidget* control, const ControlFacts& facts, const ThemeAssignment& assignment,
                     const ThemeSettings& theme, const platform::DataFolder& dataFolder);

// A window's own background colour.
void setWindowBackground(QWidget* window, OleColor color);

// The walk every theme of both programs makes over a window: on the theme editor ("frmTheme")
// the property "Applying" turns re-entry away and the font boxes get the fonts' text forms; when
// themed, every control (in creation order) goes to themeControl, then the window gets its
// background (none: it keeps its own).
struct ThemeEditorFonts {
    const foundation::FontSpec* button = nullptr;
    const foundation::FontSpec* grid = nullptr;
    const foundation::FontSpec* text = nullptr;
};
void walkTheme(QWidget* window, bool themed, const std::function<void(QWidget* control)>& themeControl,
               std::optional<OleColor> background, const ThemeEditorFonts& editorFonts);

// A font of the theme for a widget.
QFont toQFont(const foundation::FontSpec& wanted);

} // namespace tavik::lookfeel
