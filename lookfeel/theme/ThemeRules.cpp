/*
 * Works out what a control should take from the theme, as a list of property assignments, without
 * touching a widget. themeAssignments first asks fullThemeMode how far to go: plain mode gives
 * entries to GButton controls alone, full mode picks them by the control's kind. Within a kind,
 * parts of the control's and window's names decide the exceptions. windowBackground answers
 * separately for the window itself. No state is kept between calls, so a changed theme takes
 * effect only when the rules are asked again.
 */
#include "lookfeel/theme/ThemeRules.h"

#include "lookfeel/theme/ThemeSettings.h"

namespace tavik::lookfeel {

namespace {

OleColor colorOf(const ThemeSettings& theme, ColorRole role)
{
    const RoleColor& c = theme.role(role);
    return rgbColor(c.red, c.green, c.blue);
}

struct TextColours {
    OleColor text, button, label, grid;
};

TextColours textColours(const ThemeSettings& theme)
{
    // Without CustomText the four text roles of the theme are ignored in favour of white text and
    // black for the rest.
    if (!theme.CustomText)
        return {kThemeWhite, kThemeBlack, kThemeBlack, kThemeBlack};
    return {colorOf(theme, ColorRole::Text), colorOf(theme, ColorRole::ButtonText), colorOf(theme, ColorRole::LabelText),
            colorOf(theme, ColorRole::GridText)};
}

} // namespace

OleColor roleColor(const ThemeSettings& theme, int role)
{
    // The number is a position in ColorRole and indexes the roles array unchecked, so it must be 0
    // to 11; 5 gives BG.
    return colorOf(theme, ColorRole(role));
}

bool fullThemeMode(const WindowFacts& window, const ThemeSettings& theme)
{
    return (theme.ThemeLoaded && theme.UseThemes) || nameIs(window.name, "frmDataEnv")
        || nameIs(window.name, "frmTheme") || nameIs(window.name, "frmSplash");
}

std::optional<OleColor> windowBackground(const WindowFacts& window, const ThemeSettings& theme)
{
    // frmSplash is absent here though fullThemeMode accepts it: without a wanted theme its
    // controls are themed but its background is left alone.
    if ((theme.ThemeLoaded && theme.UseThemes) || nameIs(window.name, "frmDataEnv") || nameIs(window.name, "frmTheme"))
        return colorOf(theme, ColorRole::BG);
    return std::nullopt;
}

std::vector<ThemeAssignment> themeAssignments(const ControlFacts& control, const WindowFacts& window,
                                              const ThemeSettings& theme)
{
    using P = ThemeProperty;
    std::vector<ThemeAssignment> out;
    // The type of the value passed picks the variant's alternative: 1 is held as an int, true as a
    // bool, so keep literals in the type the property expects.
    auto set = [&out](P property, ThemeValue value) { out.push_back({property, std::move(value)}); };
    const TextColours colours = textColours(theme);
    const OleColor button = colorOf(theme, ColorRole::Button);
    const bool main = nameIs(window.name, "frmMain");

    if (!fullThemeMode(window, theme)) {
        if (control.kind != ControlKind::GButton)
            return out;
        if (main) {
            set(P::BackColor, button);
            set(P::ForeColor, kThemeWhite);
            // Tests whether there is an optional, not whether the image has pixels: a named
            // picture that failed to load still selects the default files.
            if (theme.ButtonPicture) {
                set(P::PictureFile, QStringLiteral("Default.bmp"));
                set(P::RollOverFile, QStringLiteral("Defaultro.bmp"));
                set(P::RollOverMode, 1);
                set(P::BorderStyle, 0);
            }
        } else {
            set(P::Picture, std::optional<QImage>());
            set(P::RollOverPic, std::optional<QImage>());
            set(P::BackColor, button);
            set(P::ForeColor, colours.button);
        }
        return out;
    }
    // Checked only after plain mode has returned, so a GButton inside imgCard is still coloured in
    // plain mode.
    if (control.inImgCard)
        return out;

    // Full mode can be on with UseThemes off, in the windows that fullThemeMode names; the button
    // text is then white whatever CustomText says.
    const OleColor skinnedText = theme.UseThemes ? colours.button : kThemeWhite;
    // A missing font becomes an empty value (monostate), so the Font entry is still listed.
    auto font = [](const std::optional<foundation::FontSpec>& f) { return f ? ThemeValue(*f) : ThemeValue(); };
    switch (control.kind) {
    case ControlKind::PictureBox:
        // Names with "Card" are always skipped. Of the others, a window with "Main" in its name
        // themes only those with "Left"; elsewhere all are themed.
        if (!nameHolds(control.name, "Card") && (nameHolds(control.name, "Left") || !nameHolds(window.name, "Main")))
            set(P::BackColor, colorOf(theme, ColorRole::Picture));
        break;
    case ControlKind::ListBox:
    case ControlKind::ListView:
        if (!nameHolds(window.name, "Main")) {
            set(P::BackColor, colorOf(theme, ColorRole::TextBG));
            set(P::ForeColor, colours.text);
        }
        set(P::Font, font(theme.TextFont));
        break;
    case ControlKind::CommandButton:
        set(P::BackColor, button);
        set(P::FitCaption, true);
        break;
    case ControlKind::Label:
        // On frmMain only opaque labels without "Card" or "Player" in their names are coloured,
        // and their captions are not fitted.
        if (!main || (control.opaque && !nameHolds(control.name, "Card") && !nameHolds(control.name, "Player"))) {
            set(P::BackColor, colorOf(theme, ColorRole::LabelBG));
            set(P::ForeColor, colours.label);
            if (!main)
                set(P::FitCaption, true);
        }
        break;
    case ControlKind::Grid: {
        set(P::BackColorFixed, colorOf(theme, ColorRole::Col));
        set(P::BackColor, colorOf(theme, ColorRole::Back));
        set(P::ForeColor, colours.grid);
        set(P::BackColorUnpopulated, colorOf(theme, ColorRole::Back));
        set(P::BackColorBkg, colorOf(theme, ColorRole::BG));
        // Unlike the text controls, a grid without a theme font gets no font entries at all. The
        // underline goes on a copy, so the body cells keep the plain font.
        if (theme.GridFont) {
            foundation::FontSpec fixed = *theme.GridFont;
            fixed.underline = true;
            set(P::FixedFont, fixed);
            set(P::Font, *theme.GridFont);
        }
        break;
    }
    case ControlKind::GButton:
    case ControlKind::CheckBox:
        // This test comes first so that such controls get no picture entries, whether button or
        // check box.
        if (nameHolds(control.name, "Color")) {
            set(P::BackColor, button);
            set(P::ForeColor, skinnedText);
            set(P::FitCaption, true);
            break;
        }
        if (control.kind == ControlKind::GButton) {
            set(P::BackColor, button);
            set(P::ForeColor, skinnedText);
            set(P::Picture, theme.ButtonPicture);
            // Picture is listed even when there is none, which removes an old one; border and
            // stretch change only when there is a picture.
            if (theme.ButtonPicture) {
                set(P::BorderStyle, 0);
                set(P::Stretch, true);
            }
            set(P::RollOverPic, theme.RollOverPicture);
            if (theme.RollOverPicture) {
                set(P::RollOverMode, 1);
                set(P::Stretch, true);
            }
            set(P::FitCaption, true);
            break;
        }
        // Only check boxes get here, and they share the option button's colours.
        [[fallthrough]];
    case ControlKind::OptionButton:
        set(P::BackColor, control.style == 1 ? button : colorOf(theme, ColorRole::LabelBG));
        set(P::ForeColor, colours.button);
        set(P::FitCaption, true);
        break;
    case ControlKind::Frame:
        set(P::BackColor, colorOf(theme, ColorRole::Frame));
        set(P::ForeColor, colours.label);
        set(P::FitCaption, true);
        break;
    case ControlKind::Shape:
        set(P::BackColor, colorOf(theme, ColorRole::Frame));
        set(P::BorderColor, colours.label);
        break;
    case ControlKind::TextBox:
        // A text box with "lbl" in its name is dressed as a label, and takes the button font
        // rather than the text font.
        if (nameHolds(control.name, "lbl")) {
            set(P::BackColor, colorOf(theme, ColorRole::LabelBG));
            set(P::ForeColor, colours.label);
            set(P::Font, font(theme.ButtonFont));
        } else {
            set(P::BackColor, colorOf(theme, ColorRole::TextBG));
            set(P::ForeColor, colours.text);
            set(P::Font, font(theme.TextFont));
        }
        break;
    case ControlKind::RichTextBox:
        set(P::BackColor, colorOf(theme, ColorRole::TextBG));
        set(P::Font, font(theme.TextFont));
        set(P::Recolor, rgbColor(200, 200, 200));
        break;
    case ControlKind::ComboBox:
        set(P::BackColor, colorOf(theme, ColorRole::TextBG));
        set(P::ForeColor, colours.text);
        set(P::Font, font(theme.TextFont));
        break;
    case ControlKind::Other:
        break;
    }
    return out;
}

} // namespace tavik::lookfeel
