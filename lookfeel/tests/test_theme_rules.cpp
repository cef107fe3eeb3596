// Which properties a theme gives which control, by kind, mode and names.

#include "lookfeel/theme/ThemeFile.h"
#include "lookfeel/theme/ThemeRules.h"
#include "lookfeel/theme/ThemeSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavik::lookfeel;
using P = ThemeProperty;

namespace {

// Builds a theme in memory, without a file, so that the rules are tested apart from the reader.
// The two flags decide between full and plain mode for ordinary windows.
ThemeSettings loadedTheme(bool useThemes, bool loaded = true)
{
    ThemeSettings theme;
    for (int r = 0; r < kColorRoles; ++r)
        theme.roles[size_t(r)] = builtinRole(ColorRole(r));
    // A colour easy to recognise, so that the tests can tell when a background was taken from this
    // role.
    theme.role(ColorRole::LabelBG) = {1, 2, 3};
    theme.role(ColorRole::Picture) = {9, 9, 9};
    theme.CustomText = true;
    theme.UseThemes = useThemes;
    theme.ThemeLoaded = loaded;
    // The pixels are left unset, because the rules are only asked whether there is a picture.
    theme.ButtonPicture = QImage(4, 4, QImage::Format_RGB32);
    theme.RollOverPicture = QImage(4, 4, QImage::Format_RGB32);
    theme.GridFont = tavik::foundation::FontSpec{QStringLiteral("Arial"), 8};
    theme.TextFont = tavik::foundation::FontSpec{QStringLiteral("Tahoma"), 9};
    theme.ButtonFont = tavik::foundation::FontSpec{QStringLiteral("Times New Roman"), 10};
    return theme;
}

// Drops the values but keeps order and duplicates, so comparing the result also pins the sequence
// in which properties are assigned.
std::vector<P> properties(const std::vector<ThemeAssignment>& list)
{
    std::vector<P> out;
    for (const ThemeAssignment& a : list)
        out.push_back(a.property);
    return out;
}

// Returns the first match when a property occurs twice, or null when it is absent. The pointer
// leads into the list, so with a temporary list it must be used within the same expression.
const ThemeValue* valueOf(const std::vector<ThemeAssignment>& list, P property)
{
    const auto it = std::find_if(list.begin(), list.end(), [property](const ThemeAssignment& a) { return a.property == property; });
    return it == list.end() ? nullptr : &it->value;
}

// The fixed false says that the control is not part of a card picture; the one test that needs it
// sets inImgCard afterwards.
ControlFacts control(ControlKind kind, const char* name, bool opaque = true, int style = 0)
{
    return ControlFacts{kind, QLatin1String(name), false, opaque, style};
}

} // namespace

TEST(ThemeRules, ModesByWindowAndTheme)
{
    struct Case {
        const char* window;
        bool useThemes;
        bool loaded;
        bool full;
        bool background;
    };
    // An ordinary window such as frmConnect needs both flags for full mode. frmDataEnv, frmTheme
    // and frmSplash are in full mode with themes off, and the splash window is the one that gets
    // no background despite it. The last case shows that window names are compared without regard
    // to case.
    const Case cases[] = {
        {"frmConnect", true, true, true, true},    {"frmConnect", false, true, false, false},
        {"frmConnect", true, false, false, false}, {"frmDataEnv", false, false, true, true},
        {"frmTheme", false, true, true, true},     {"frmSplash", false, true, true, false},
        {"FRMSPLASH", false, false, true, false},
    };
    for (const Case& c : cases) {
        const ThemeSettings theme = loadedTheme(c.useThemes, c.loaded);
        const WindowFacts window{QLatin1String(c.window)};
        EXPECT_EQ(fullThemeMode(window, theme), c.full) << c.window << c.useThemes << c.loaded;
        // The background is an optional, so a window that gets none is told apart from one that
        // gets some colour or picture.
        EXPECT_EQ(windowBackground(window, theme).has_value(), c.background) << c.window;
        // A label is touched in full mode only.
        EXPECT_EQ(themeAssignments(control(ControlKind::Label, "lblName"), window, theme).empty(), !c.full);
    }
}

TEST(ThemeRules, PlainModeTouchesSkinnedButtonsOnly)
{
    // Themes are switched off but the file counts as loaded, which leaves frmMain and frmConnect
    // in plain mode.
    ThemeSettings theme = loadedTheme(false);
    const auto main = themeAssignments(control(ControlKind::GButton, "cmdDraw"), {QStringLiteral("frmMain")}, theme);
    // On the main window a skinned button is given its pictures by file name, through PictureFile
    // and RollOverFile; in other windows it gets images, through Picture and RollOverPic.
    EXPECT_EQ(properties(main), (std::vector<P>{P::BackColor, P::ForeColor, P::PictureFile, P::RollOverFile,
                                                P::RollOverMode, P::BorderStyle}));
    // The variant must hold exactly this type, otherwise std::get throws and the test fails.
    EXPECT_EQ(std::get<QString>(*valueOf(main, P::PictureFile)), QStringLiteral("Default.bmp"));
    EXPECT_EQ(std::get<OleColor>(*valueOf(main, P::ForeColor)), 0xFFFFFFu);

    theme.ButtonPicture = QImage(); // named but unloadable: still a picture
    EXPECT_NE(valueOf(themeAssignments(control(ControlKind::GButton, "cmdDraw"), {QStringLiteral("frmMain")}, theme),
                      P::PictureFile),
              nullptr);
    theme.ButtonPicture.reset(); // "No Image"
    EXPECT_EQ(valueOf(themeAssignments(control(ControlKind::GButton, "cmdDraw"), {QStringLiteral("frmMain")}, theme),
                      P::PictureFile),
              nullptr);

    const auto other = themeAssignments(control(ControlKind::GButton, "cmdOK"), {QStringLiteral("frmConnect")}, theme);
    // The order differs from full mode, where the colours come before the pictures.
    EXPECT_EQ(properties(other), (std::vector<P>{P::Picture, P::RollOverPic, P::BackColor, P::ForeColor}));
    // The assignment is there but carries no image. That is not the same as a missing assignment,
    // for which valueOf would return null.
    EXPECT_FALSE(std::get<std::optional<QImage>>(*valueOf(other, P::Picture)).has_value());
    // In plain mode these kinds get an empty list, so the caller has nothing to change on them.
    for (ControlKind kind : {ControlKind::Label, ControlKind::TextBox, ControlKind::Grid, ControlKind::CheckBox})
        EXPECT_TRUE(themeAssignments(control(kind, "x"), {QStringLiteral("frmConnect")}, theme).empty());
}

TEST(ThemeRules, FullModeByKindAndName)
{
    const ThemeSettings theme = loadedTheme(true);
    // Both windows are declared before the table because its rows hold references to them.
    const WindowFacts main{QStringLiteral("frmMain")};
    const WindowFacts other{QStringLiteral("frmConnect")};
    struct Case {
        const char* label;
        ControlFacts control;
        const WindowFacts& window;
        std::vector<P> expected;
    };
    // Names matter as much as kinds. On the main window a picture box is coloured when it is a
    // left one, and a label when it is opaque and neither a card nor a player label. A card
    // picture box stays untouched even in a window where other picture boxes get a background.
    // cmdBackPickColor gets colours but no pictures, unlike cmdOK, whose list holds Stretch twice,
    // once after each picture.
    const Case cases[] = {
        {"picture box elsewhere", control(ControlKind::PictureBox, "picAvatar"), other, {P::BackColor}},
        {"picture box on the table", control(ControlKind::PictureBox, "picAvatar"), main, {}},
        {"left picture box on the table", control(ControlKind::PictureBox, "picLeftBar"), main, {P::BackColor}},
        {"card picture box", control(ControlKind::PictureBox, "picCardLeft"), other, {}},
        {"list on the table", control(ControlKind::ListBox, "lstLog"), main, {P::Font}},
        {"list view elsewhere", control(ControlKind::ListView, "lvwDecks"), other, {P::BackColor, P::ForeColor, P::Font}},
        {"plain button", control(ControlKind::CommandButton, "cmdGo"), other, {P::BackColor, P::FitCaption}},
        {"label elsewhere", control(ControlKind::Label, "lblName"), other, {P::BackColor, P::ForeColor, P::FitCaption}},
        {"opaque label on the table", control(ControlKind::Label, "lblLife"), main, {P::BackColor, P::ForeColor}},
        {"transparent label on the table", control(ControlKind::Label, "lblLife", false), main, {}},
        {"card label on the table", control(ControlKind::Label, "lblCardName"), main, {}},
        {"player label on the table", control(ControlKind::Label, "lblPlayer2"), main, {}},
        {"grid", control(ControlKind::Grid, "grdCards"), other,
         {P::BackColorFixed, P::BackColor, P::ForeColor, P::BackColorUnpopulated, P::BackColorBkg, P::FixedFont, P::Font}},
        {"skinned button", control(ControlKind::GButton, "cmdOK"), other,
         {P::BackColor, P::ForeColor, P::Picture, P::BorderStyle, P::Stretch, P::RollOverPic, P::RollOverMode, P::Stretch,
          P::FitCaption}},
        {"colour button", control(ControlKind::GButton, "cmdBackPickColor"), other, {P::BackColor, P::ForeColor, P::FitCaption}},
        {"colour check box", control(ControlKind::CheckBox, "chkColorRed"), other, {P::BackColor, P::ForeColor, P::FitCaption}},
        {"check box", control(ControlKind::CheckBox, "chkSound"), other, {P::BackColor, P::ForeColor, P::FitCaption}},
        {"option button", control(ControlKind::OptionButton, "optA", true, 1), other, {P::BackColor, P::ForeColor, P::FitCaption}},
        {"frame", control(ControlKind::Frame, "fraTheme"), other, {P::BackColor, P::ForeColor, P::FitCaption}},
        {"shape", control(ControlKind::Shape, "Shape1"), other, {P::BackColor, P::BorderColor}},
        {"text box", control(ControlKind::TextBox, "txtName"), other, {P::BackColor, P::ForeColor, P::Font}},
        {"rich text", control(ControlKind::RichTextBox, "rtfChat"), other, {P::BackColor, P::Font, P::Recolor}},
        {"combo", control(ControlKind::ComboBox, "cboDeck"), other, {P::BackColor, P::ForeColor, P::Font}},
        {"other", control(ControlKind::Other, "tmrTick"), other, {}},
    };
    // Compares whole lists, so an extra, missing or moved property fails the case named by its
    // label.
    for (const Case& c : cases)
        EXPECT_EQ(properties(themeAssignments(c.control, c.window, theme)), c.expected) << c.label;

    ControlFacts inCard = control(ControlKind::Label, "lblTitle");
    // The same kind of label gets three properties in this window when it is outside a card, so
    // the empty list comes from this flag alone.
    inCard.inImgCard = true;
    EXPECT_TRUE(themeAssignments(inCard, other, theme).empty());

    const auto grid = themeAssignments(control(ControlKind::Grid, "grdCards"), other, theme);
    // Both fonts come from the theme's grid font, which is not underlined; the underline is added
    // for the fixed cells only.
    EXPECT_TRUE(std::get<tavik::foundation::FontSpec>(*valueOf(grid, P::FixedFont)).underline);
    EXPECT_FALSE(std::get<tavik::foundation::FontSpec>(*valueOf(grid, P::Font)).underline);
    const auto rich = themeAssignments(control(ControlKind::RichTextBox, "rtfChat"), other, theme);
    // Rich text has no ForeColor in its list. Its text colour goes through Recolor instead.
    EXPECT_EQ(std::get<OleColor>(*valueOf(rich, P::Recolor)), rgbColor(200, 200, 200));
    const auto option = themeAssignments(control(ControlKind::OptionButton, "optA", true, 0), other, theme);
    // With style 0 an option button takes the label background, recognisable as 1, 2, 3. The table
    // above uses style 1, for which it checks the properties but not the colour.
    EXPECT_EQ(std::get<OleColor>(*valueOf(option, P::BackColor)), rgbColor(1, 2, 3));
    const auto lblBox = themeAssignments(control(ControlKind::TextBox, "lblBoxName"), other, theme);
    // The name outweighs the kind here: a text box whose name starts like a label gets the label
    // background.
    EXPECT_EQ(std::get<OleColor>(*valueOf(lblBox, P::BackColor)), rgbColor(1, 2, 3));
}

TEST(ThemeRules, FixedTextColoursWithoutCustomText)
{
    ThemeSettings theme = loadedTheme(true);
    theme.CustomText = false;
    const WindowFacts other{QStringLiteral("frmConnect")};
    // Captures theme by reference, so it reads the theme as it is at the time of the call. The
    // temporary list lives until std::get has copied the colour out, and the property must be
    // present because the pointer is not checked.
    auto fore = [&](ControlKind kind, const char* name) {
        return std::get<OleColor>(*valueOf(themeAssignments(control(kind, name), other, theme), P::ForeColor));
    };
    // Without custom text the text colours are constants and not theme roles: white in text boxes,
    // black for the four other kinds checked here.
    EXPECT_EQ(fore(ControlKind::TextBox, "txtName"), 0xFFFFFFu);
    EXPECT_EQ(fore(ControlKind::Label, "lblName"), 0u);
    EXPECT_EQ(fore(ControlKind::Grid, "grdCards"), 0u);
    EXPECT_EQ(fore(ControlKind::CheckBox, "chkSound"), 0u);
    EXPECT_EQ(fore(ControlKind::GButton, "cmdOK"), 0u);
    theme.UseThemes = false; // the deck editor is themed all the same; its buttons get white text
    EXPECT_EQ(std::get<OleColor>(*valueOf(themeAssignments(control(ControlKind::GButton, "cmdOK"),
                                                           {QStringLiteral("frmDataEnv")}, theme),
                                          P::ForeColor)),
              0xFFFFFFu);
}
