/*
 * Turns a ChatTheme into colours, fonts and pictures on the widgets of one window. ApplyChatTheme
 * first decides by the window's name and the theme's switches whether it is themed, builds the
 * kit's form of the theme once, and then has the kit walk the controls. For each control handed
 * back, chatThemeAssignments yields a list of property changes without touching the widget, and
 * the walk's callback carries them out in list order. Some kinds of control take their rules from
 * the kit, others from the switch here.
 */
#include "chat/ui/ChatThemeApply.h"

#include "chat/ui/ChatLocalize.h"
#include "lookfeel/PictureLoader.h"
#include "lookfeel/theme/ApplyTheme.h"
#include "platform/DataFolder.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>

namespace tavik::chat {

namespace {

using lookfeel::ControlKind;
using lookfeel::OleColor;
using lookfeel::ThemeAssignment;
using P = lookfeel::ThemeProperty;

using lookfeel::kThemeBlack;
using lookfeel::kThemeWhite;
using lookfeel::nameHolds;
using lookfeel::nameIs;

OleColor colorOf(const ChatRgb& c)
{
    return lookfeel::rgbColor(c.red, c.green, c.blue);
}

OleColor roleOf(const ChatTheme& theme, ChatRole role)
{
    return colorOf(theme.role(role));
}

// Copies the font out of the shared pointer, so the kit's settings hold values of their own and a
// later edit of the theme's font object does not reach a kit already built. A null font becomes no
// value.
std::optional<foundation::FontSpec> specOf(const ChatTheme::Font& font)
{
    return font ? std::optional<foundation::FontSpec>(*font) : std::nullopt;
}

} // namespace

bool chatWindowThemed(const QString& windowName, const ChatTheme& theme)
{
    return nameIs(windowName, "frmTheme") || nameIs(windowName, "frmSplash") || (theme.UseThemes && theme.ThemeLoaded);
}

// An unthemed window gets no value instead of some default colour, so the caller can tell "leave
// it" from a real background.
std::optional<OleColor> chatWindowBackground(const QString& windowName, const ChatTheme& theme)
{
    if (!chatWindowThemed(windowName, theme))
        return std::nullopt;
    return roleOf(theme, nameIs(windowName, "frmMDIMain") ? ChatRole::TextBG : ChatRole::BG);
}

lookfeel::ThemeSettings kitThemeOf(const ChatTheme& theme, std::optional<QImage> buttonPicture,
                                   std::optional<QImage> rollOverPicture)
{
    lookfeel::ThemeSettings kit;
    // Roles are copied by position, so ChatRole and the kit's role list must keep the same order
    // for the first kChatRoles entries. A role inserted in one of them alone would shift the
    // colours after it.
    for (int i = 0; i < kChatRoles; ++i) {
        const ChatRgb& c = theme.roles[size_t(i)];
        kit.roles[size_t(i)] = {qint16(c.red), qint16(c.green), qint16(c.blue)};
    }
    kit.CustomText = theme.CustomText;
    kit.UseThemes = theme.UseThemes;
    kit.ThemeLoaded = theme.ThemeLoaded;
    kit.ButtonStyle = theme.ButtonStyle;
    kit.ButtonRollOver = theme.ButtonRollOver;
    kit.ButtonPicture = std::move(buttonPicture);
    kit.RollOverPicture = std::move(rollOverPicture);
    kit.ButtonFont = specOf(theme.ButtonFont);
    kit.GridFont = specOf(theme.GridFont);
    kit.TextFont = specOf(theme.TextFont);
    return kit;
}

std::optional<QImage> chatButtonPicture(const QString& style, const platform::DataFolder& data)
{
    if (style.isEmpty() || style.compare(kNoImage, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // An unusable style name gives an empty file name, which skips the folder lookup and ends in
    // the empty picture below.
    const QString name = chatButtonFileName(style);
    const QString file = name.isEmpty() ? QString() : data.resolve(platform::Folder::Buttons + QLatin1Char('\\') + name);
    // A null QImage inside the optional still counts as a picture. For a missing roll-over file
    // chatThemeAssignments therefore sees RollOverPicture as set; it is unset just for an empty
    // style or kNoImage.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QImage();
    return lookfeel::LoadPicture(file);
}

std::vector<ThemeAssignment> chatThemeAssignments(const ChatControlFacts& facts, const QString& windowName,
                                                  const ChatTheme& theme, const lookfeel::ThemeSettings& kit,
                                                  const IrcColorTable& colors)
{
    std::vector<ThemeAssignment> out;
    if (!chatWindowThemed(windowName, theme))
        return out;
    // Appends to out, so calls made after out = kitRules() add to the kit's list and are applied
    // after it.
    auto set = [&out](P property, lookfeel::ThemeValue value) { out.push_back({property, std::move(value)}); };
    auto font = [](const ChatTheme::Font& f) { return f ? lookfeel::ThemeValue(*f) : lookfeel::ThemeValue(); };
    // With CustomText off the theme's own text roles are ignored: list and box text is white,
    // button and label text black. The backgrounds still come from the theme.
    const OleColor text = theme.CustomText ? roleOf(theme, ChatRole::Text) : kThemeWhite;
    const OleColor buttonText = theme.CustomText ? roleOf(theme, ChatRole::ButtonText) : kThemeBlack;
    const OleColor label = theme.CustomText ? roleOf(theme, ChatRole::LabelText) : kThemeBlack;
    const OleColor textBG = roleOf(theme, ChatRole::TextBG);
    const OleColor labelBG = roleOf(theme, ChatRole::LabelBG);
    const QString& name = facts.control.name;
    auto kitRules = [&] { return lookfeel::themeAssignments(facts.control, lookfeel::WindowFacts{windowName}, kit); };

    switch (facts.control.kind) {
    case ControlKind::PictureBox:
        // A card picture takes the window's BG, with no text colour, if the window's name holds
        // "Main" or its own holds "Left". "LeftCard" gets BG in any themed window, while "Card1"
        // in "frmOther" gets the label colours.
        if (nameHolds(name, "Card") && (nameHolds(windowName, "Main") || nameHolds(name, "Left"))) {
            set(P::BackColor, roleOf(theme, ChatRole::BG));
        } else {
            set(P::BackColor, labelBG);
            set(P::ForeColor, label);
        }
        break;
    case ControlKind::ListBox:
        // A list box in a main window changes its font alone and keeps its colours. In other
        // windows it falls through to the rules of the list view and combo box.
        if (nameHolds(windowName, "Main")) {
            set(P::Font, font(theme.TextFont));
            break;
        }
        [[fallthrough]];
    case ControlKind::ListView:
    case ControlKind::ComboBox:
        set(P::BackColor, textBG);
        set(P::ForeColor, text);
        set(P::Font, font(theme.TextFont));
        break;
    case ControlKind::CommandButton:
        set(P::BackColor, roleOf(theme, ChatRole::Button));
        set(P::FitCaption, true);
        break;
    case ControlKind::Label:
        set(P::BackColor, labelBG);
        set(P::ForeColor, label);
        set(P::Font, font(theme.ButtonFont));
        break;
    case ControlKind::Grid:
        // Takes over the kit's grid rules in their order and replaces the value of ForeColor
        // alone.
        for (ThemeAssignment a : kitRules()) {
            if (a.property == P::ForeColor)
                a.value = buttonText; // the chat theme has no grid text colour
            out.push_back(std::move(a));
        }
        break;
    case ControlKind::GButton:
    case ControlKind::CheckBox:
        // Plain assignment loses nothing, as out is still empty here. The roll-over mode has to be
        // added afterwards, or this line would wipe it.
        out = kitRules();
        if (facts.control.kind == ControlKind::GButton && !nameHolds(name, "Color") && !kit.RollOverPicture)
            set(P::RollOverMode, 1);
        break;
    case ControlKind::OptionButton:
        out = kitRules();
        break;
    case ControlKind::Frame:
        set(P::BackColor, roleOf(theme, ChatRole::Frame));
        set(P::ForeColor, label);
        set(P::FitCaption, true);
        break;
    case ControlKind::Shape:
        set(P::BackColor, labelBG);
        set(P::BorderColor, label);
        break;
    case ControlKind::TextBox:
        // The order of the tests matters: a name holding "lbl" is settled by the kit's rules
        // before the exact names are compared, and the last branch takes what is left.
        if (nameHolds(name, "lbl")) {
            out = kitRules();
        } else if (nameIs(name, "txtColor")) {
            // the editor's colour boxes keep their colours
        } else if (nameIs(name, "ChatText")) {
            // An index outside the text types counts as type 0, so both -1 (no index property) and
            // kChatTextTypes itself give 0, and the lookups below stay in range.
            const int type = facts.index >= 0 && facts.index < kChatTextTypes ? facts.index : 0;
            const int number = theme.typeColor(type);
            set(P::BackColor, textBG);
            set(P::Tag, QString::number(number));
            set(P::ForeColor, colorOf(colors[size_t(std::clamp(number, 0, 15))]));
            set(P::Font, theme.typeFont(type));
        } else {
            set(P::BackColor, textBG);
            set(P::ForeColor, text);
            set(P::Font, font(theme.TextFont));
        }
        break;
    case ControlKind::RichTextBox:
        // The runs already shown keep their colours.
        set(P::BackColor, textBG);
        break;
    case ControlKind::Other:
        break;
    }
    return out;
}

void ApplyChatTheme(QWidget* window, const ChatTheme& theme, const platform::DataFolder& data,
                    const IrcColorTable& colors)
{
    if (!window)
        return;
    const QString windowName = window->objectName();
    const bool themed = chatWindowThemed(windowName, theme);
    std::optional<lookfeel::ThemeSettings> kit;
    QFont buttonFont;
    if (themed) {
        // Built once before the walk, so the two button pictures are read from disk once per
        // window and not once per control.
        kit = kitThemeOf(theme, chatButtonPicture(theme.ButtonStyle, data), chatButtonPicture(theme.ButtonRollOver, data));
        buttonFont = theme.ButtonFont ? lookfeel::toQFont(*theme.ButtonFont) : QFont();
    }
    lookfeel::walkTheme(
        window, themed,
        [&](QWidget* control) {
            ChatControlFacts facts{lookfeel::controlFacts(control), -1};
            bool ok = false;
            // toInt sets ok to false when the property is missing or not a number, and the index
            // then stays -1.
            const int index = control->property("index").toInt(&ok);
            if (ok)
                facts.index = index;
            // FitCaption is a request and not a plain property: it is handled by FitChatCaption
            // with the button font, while the other properties go to the kit.
            for (const ThemeAssignment& a : chatThemeAssignments(facts, windowName, theme, *kit, colors)) {
                if (a.property == P::FitCaption)
                    FitChatCaption(control, buttonFont);
                else
                    lookfeel::applyAssignment(control, facts.control, a, *kit, data);
            }
        },
        chatWindowBackground(windowName, theme),
        {theme.ButtonFont.get(), theme.GridFont.get(), theme.TextFont.get()});
}

ChatThemeHooks chatThemeHooks(const ChatTheme& theme, const platform::DataFolder& data, const IrcColorTable& colors)
{
    ChatThemeHooks hooks;
    // The hooks hold references, so theme, data and colors must outlive them. In return they read
    // the theme at each call, and later edits show without making new hooks.
    hooks.applyChatTheme = [&theme, &data, &colors](QWidget* window) { ApplyChatTheme(window, theme, data, colors); };
    hooks.buttonFont = [&theme] { return theme.ButtonFont ? lookfeel::toQFont(*theme.ButtonFont) : QFont(); };
    return hooks;
}

} // namespace tavik::chat
