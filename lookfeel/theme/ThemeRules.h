#pragma once

#include "foundation/text/FontSpec.h"
#include "lookfeel/color/OleColor.h"

#include <QImage>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace tavik::lookfeel {

struct ThemeSettings;

constexpr OleColor kThemeWhite = 0xFFFFFF;
constexpr OleColor kThemeBlack = 0x000000;

// The theme rules pick controls by their names, without regard to case: a name holding a part,
// or a name equal to another.
inline bool nameHolds(const QString& name, const char* part)
{
    return name.contains(QLatin1String(part), Qt::CaseInsensitive);
}
inline bool nameIs(const QString& name, const char* other)
{
    return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

// Which rules of the theme a control follows.
enum class ControlKind {
    Other,
    PictureBox,
    ListBox,
    ListView,
    CommandButton,
    Label,
    Grid,
    GButton,
    CheckBox,
    OptionButton,
    Frame,
    Shape,
    TextBox,
    RichTextBox,
    ComboBox,
};

struct ControlFacts {
    ControlKind kind = ControlKind::Other;
    QString name;
    bool inImgCard = false; // placed in a container named "imgCard"
    bool opaque = true;     // a label's back style is not transparent
    int style = 0;          // check and option boxes: 1 graphical
};

struct WindowFacts {
    QString name;
};

// What a rule sets. Colours are OleColor; pictures std::optional<QImage> (none removes it);
// PictureFile and RollOverFile name a file of the Buttons folder; fonts are FontSpec (the grid's
// fixed cells carry underline on); FitCaption fits the caption with the button font; Recolor
// turns the whole text of a rich text box to the colour; Tag sets the control's "tag" text.
enum class ThemeProperty {
    BackColor,
    ForeColor,
    Picture,
    RollOverPic,
    PictureFile,
    RollOverFile,
    RollOverMode,
    BorderStyle,
    Stretch,
    Font,
    FitCaption,
    BackColorFixed,
    BackColorUnpopulated,
    BackColorBkg,
    FixedFont,
    BorderColor,
    Recolor,
    Tag,
};

using ThemeValue = std::variant<std::monostate, OleColor, std::optional<QImage>, QString, int, bool, foundation::FontSpec>;

struct ThemeAssignment {
    ThemeProperty property;
    ThemeValue value;
};

// Full mode (every kind of control) when a theme file is loaded and the user wants themes, and
// always on the deck editor, the theme editor and the splash window; plain mode (skinned buttons
// only) otherwise.
bool fullThemeMode(const WindowFacts& window, const ThemeSettings& theme);

// The assignments for one control, in the order they are made.
std::vector<ThemeAssignment> themeAssignments(const ControlFacts& control, const WindowFacts& window,
                                              const ThemeSettings& theme);

// The window's own background: BG in full mode with a loaded theme the user wants, and always on
// the deck editor and the theme editor; nothing otherwise.
std::optional<OleColor> windowBackground(const WindowFacts& window, const ThemeSettings& theme);

// A role as a colour.
OleColor roleColor(const ThemeSettings& theme, int role);

} // namespace tavik::lookfeel
