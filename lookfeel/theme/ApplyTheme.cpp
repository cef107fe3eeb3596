/*
 * Puts a theme on the live widgets of a window. ApplyTheme hands walkTheme a step that reads each
 * control's facts, asks the theme rules for its assignments and carries them out one by one as
 * palette, font, style sheet or property changes. The window's own background comes after all
 * controls. The walk knows nothing of the rules, so another caller can run it with a step of its
 * own.
 */
#include "lookfeel/theme/ApplyTheme.h"
#include "lookfeel/theme/ThemeFile.h"

#include "lookfeel/Localize.h"
#include "lookfeel/PictureLoader.h"
#include "lookfeel/theme/ThemeRules.h"
#include "lookfeel/theme/ThemeSettings.h"
#include "lookfeel/widgets/GButton.h"
#include "lookfeel/widgets/Shape.h"
#include "platform/DataFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include <QFileInfo>

namespace tavik::lookfeel {

namespace {

// Turns a "vbType" text into a kind, in any letter case. A name that is not in the table gives
// Other.
ControlKind kindByName(const QString& type)
{
    static const std::pair<const char*, ControlKind> names[] = {
        {"PictureBox", ControlKind::PictureBox}, {"ListBox", ControlKind::ListBox},
        {"ListView", ControlKind::ListView},     {"CommandButton", ControlKind::CommandButton},
        {"Label", ControlKind::Label},           {"MSHFlexGrid", ControlKind::Grid},
        {"GButton", ControlKind::GButton},       {"CheckBox", ControlKind::CheckBox},
        {"OptionButton", ControlKind::OptionButton}, {"Frame", ControlKind::Frame},
        {"Shape", ControlKind::Shape},           {"TextBox", ControlKind::TextBox},
        {"RichTextBox", ControlKind::RichTextBox}, {"ComboBox", ControlKind::ComboBox},
    };
    for (const auto& [name, kind] : names)
        if (type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return kind;
    return ControlKind::Other;
}

ControlKind kindOf(const QWidget* w)
{
    // A set "vbType" decides alone: an unknown name gives Other and does not fall back to the
    // widget's class.
    const QVariant type = w->property("vbType");
    if (type.isValid())
        return kindByName(type.toString());
    if (qobject_cast<const GButton*>(w))
        return ControlKind::GButton;
    if (qobject_cast<const Shape*>(w))
        return ControlKind::Shape;
    if (qobject_cast<const QTableView*>(w))
        return ControlKind::Grid;
    if (qobject_cast<const QTreeView*>(w))
        return ControlKind::ListView;
    if (qobject_cast<const QListView*>(w))
        return ControlKind::ListBox;
    if (qobject_cast<const QTextEdit*>(w))
        return ControlKind::RichTextBox;
    // The line edit inside an editable combo box is Other, so it is not themed as a text box of
    // its own. An edit without a parent is a text box.
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QLineEdit*>(w))
        return qobject_cast<const QComboBox*>(w->parentWidget()) ? ControlKind::Other : ControlKind::TextBox;
    if (qobject_cast<const QComboBox*>(w))
        return ControlKind::ComboBox;
    if (qobject_cast<const QCheckBox*>(w))
        return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton*>(w))
        return ControlKind::OptionButton;
    if (qobject_cast<const QPushButton*>(w))
        return ControlKind::CommandButton;
    if (qobject_cast<const QLabel*>(w))
        return ControlKind::Label;
    // Frames are matched by exact class, because labels, lists and text edits derive from QFrame
    // too and a cast would accept any further subclass.
    if (qobject_cast<const QGroupBox*>(w) || (w->metaObject() == &QFrame::staticMetaObject))
        return ControlKind::Frame;
    return ControlKind::Other;
}

// The widget's current palette takes part in the conversion, so the same colour value can come out
// differently on two widgets.
QColor color(OleColor c, const QWidget* w)
{
    return toQColor(c, w->palette());
}

// Changes one role in a copy of the palette and leaves the others as they are. autoFill can only
// switch filling on; false keeps the widget's present setting.
void setRole(QWidget* w, QPalette::ColorRole role, OleColor c, bool autoFill)
{
    QPalette p = w->palette();
    p.setColor(role, color(c, w));
    w->setPalette(p);
    if (autoFill)
        w->setAutoFillBackground(true);
}

// The palette roles of a control's back and fore colours, and whether the back needs filling:
// lists, text and combo boxes and grids use Base and Text; every other control the roles it
// paints with (Window and WindowText for labels and frames, Button and ButtonText for buttons
// and check boxes), plain labels, frames, picture boxes and check boxes filling their back.
struct Roles {
    QPalette::ColorRole back;
    QPalette::ColorRole fore;
    bool fill;
};

Roles rolesOf(const QWidget* w, ControlKind kind)
{
    switch (kind) {
    case ControlKind::ListBox:
    case ControlKind::ListView:
    case ControlKind::TextBox:
    case ControlKind::RichTextBox:
    case ControlKind::ComboBox:
    case ControlKind::Grid:
        return {QPalette::Base, QPalette::Text, false};
    case ControlKind::CommandButton:
        return {QPalette::Button, QPalette::ButtonText, false};
    default:
        // Takes the roles the widget itself reports, so a control that was given another
        // background role is coloured in the role it really paints with.
        return {w->backgroundRole(), w->foregroundRole(), true};
    }
}

// Builds the style sheet for a grid's header cells. Each channel is written as two hex digits
// padded with zero, so red 255, green 128, blue 0 becomes #ff8000. Without a font only the
// background is set and the header keeps its own font.
QString gridHeaderSheet(OleColor back, const foundation::FontSpec* font)
{
    QString sheet = QStringLiteral("QHeaderView::section { background-color: #%1%2%3;")
                        .arg(redOf(back), 2, 16, QLatin1Char('0'))
                        .arg(greenOf(back), 2, 16, QLatin1Char('0'))
                        .arg(blueOf(back), 2, 16, QLatin1Char('0'));
    if (font) {
        sheet += QStringLiteral(" font-family: \"%1\"; font-size: %2pt;").arg(font->name).arg(font->size);
        if (font->bold)
            sheet += QStringLiteral(" font-weight: bold;");
        if (font->italic)
            sheet += QStringLiteral(" font-style: italic;");
        // Both decorations go into one declaration, because a second text-decoration would replace
        // the first.
        sheet += font->strikethrough ? QStringLiteral(" text-decoration: underline line-through;")
                                     : QStringLiteral(" text-decoration: underline;");
    }
    return sheet + QStringLiteral(" }");
}

// Carries out one assignment. std::get throws when the value is of another kind than the property
// takes, and applyAssignment relies on that to skip the step. Properties that only a GButton,
// Shape, table or text edit has do nothing on other widgets.
void assign(QWidget* w, const ControlFacts& facts, const ThemeAssignment& a, const ThemeSettings& theme,
            const platform::DataFolder& data)
{
    using P = ThemeProperty;
    // Found by class and not by facts.kind, since a widget can be called a GButton by its "vbType"
    // without having the setters.
    auto* button = qobject_cast<GButton*>(w);
    const Roles roles = rolesOf(w, facts.kind);
    // A function rather than a value, so that the variant is read as a colour only in the colour
    // cases; reading it up front would throw for pictures, texts and numbers.
    auto colourValue = [&a] { return std::get<OleColor>(a.value); };
    // The theme holds bare file names. They are placed under the Buttons folder with a backslash
    // and resolved by the data folder before loading.
    auto buttonFile = [&data](const ThemeValue& v) {
        const QString file = data.resolve(platform::Folder::Buttons + QLatin1Char('\\') + std::get<QString>(v));
        return loadThemePicture(file);
    };
    switch (a.property) {
    case P::BackColor:
        if (button)
            button->setBackColor(colourValue());
        else if (auto* shape = qobject_cast<Shape*>(w)) {
            shape->setBackColor(colourValue());
            shape->setFillBack(true);
        } else {
            setRole(w, roles.back, colourValue(), roles.fill);
            if (facts.kind == ControlKind::ComboBox) // a closed list draws with the button colours
                setRole(w, QPalette::Button, colourValue(), false);
        }
        break;
    case P::ForeColor:
        if (button)
            button->setForeColor(colourValue());
        else {
            setRole(w, roles.fore, colourValue(), false);
            if (facts.kind == ControlKind::ComboBox)
                setRole(w, QPalette::ButtonText, colourValue(), false);
        }
        break;
    case P::Picture:
        if (button) {
            const auto& picture = std::get<std::optional<QImage>>(a.value);
            // An assignment without a picture hands over a null image, so it is not the same as
            // having no assignment at all.
            button->setPicture(picture.value_or(QImage()));
        }
        break;
    case P::RollOverPic:
        if (button) {
            const auto& picture = std::get<std::optional<QImage>>(a.value);
            button->setRollOverPic(picture.value_or(QImage()));
        }
        break;
    case P::PictureFile:
        if (button)
            button->setPicture(buttonFile(a.value));
        break;
    case P::RollOverFile:
        if (button)
            button->setRollOverPic(buttonFile(a.value));
        break;
    case P::RollOverMode:
        if (button)
            button->setRollOverMode(std::get<int>(a.value));
        break;
    case P::BorderStyle:
        if (button)
            button->setBorderStyle(std::get<int>(a.value));
        break;
    case P::Stretch:
        if (button)
            button->setStretch(std::get<bool>(a.value));
        break;
    case P::Font:
        // Here another kind of value is passed over without an exception.
        if (const auto* wanted = std::get_if<foundation::FontSpec>(&a.value))
            w->setFont(toQFont(*wanted));
        break;
    // Uses the theme's button font and not the assignment's value; without such a font the caption
    // is left alone.
    case P::FitCaption:
        if (theme.ButtonFont)
            FitCaption(w, toQFont(*theme.ButtonFont));
        break;
    case P::BackColorFixed:
        if (auto* table = qobject_cast<QTableView*>(w)) {
            // Both headers get the same sheet. It carries the grid font as well, which is why
            // FixedFont has nothing left to do.
            table->horizontalHeader()->setStyleSheet(gridHeaderSheet(colourValue(), theme.GridFont ? &*theme.GridFont : nullptr));
            table->verticalHeader()->setStyleSheet(gridHeaderSheet(colourValue(), theme.GridFont ? &*theme.GridFont : nullptr));
        }
        break;
    case P::BackColorUnpopulated:
        // The same role that BackColor uses on a grid, so when a grid gets both, the later
        // assignment wins.
        setRole(w, QPalette::Base, colourValue(), false);
        break;
    case P::BackColorBkg:
        setRole(w, QPalette::Window, colourValue(), false);
        break;
    case P::FixedFont:
        // Carried by the header's style sheet (underlined).
        break;
    case P::BorderColor:
        if (auto* shape = qobject_cast<Shape*>(w))
            shape->setBorderColor(colourValue());
        break;
    case P::Tag:
        w->setProperty("tag", std::get<QString>(a.value));
        break;
    case P::Recolor:
        if (auto* edit = qobject_cast<QTextEdit*>(w)) {
            // Text already in the box can carry its own colours, which the palette does not
            // change. Merging a format that holds only a foreground recolours all of it and keeps
            // bold, size and the rest. The cursor then moves to the end, so the box is not left
            // with everything selected.
            QTextCursor cursor(edit->document());
            cursor.select(QTextCursor::Document);
            QTextCharFormat format;
            format.setForeground(color(colourValue(), w));
            cursor.mergeCharFormat(format);
            cursor.movePosition(QTextCursor::End);
            edit->setTextCursor(cursor);
        }
        break;
    }
}

bool isThemeEditor(const QWidget* window)
{
    return window->objectName().compare(QLatin1String("frmTheme"), Qt::CaseInsensitive) == 0;
}

} // namespace

QFont toQFont(const foundation::FontSpec& wanted)
{
    QFont font(wanted.name);
    // setPointSizeF accepts only positive sizes; with 0 or less the font keeps its default size.
    if (wanted.size > 0)
        font.setPointSizeF(wanted.size);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setStrikeOut(wanted.strikethrough);
    font.setUnderline(wanted.underline);
    return font;
}

// Collects what the rules need to know of one control. Properties that are not set have defaults:
// a control is opaque unless "backStyle" is 0, and its style is 0. Only the direct parent is
// checked for "imgCard", so a control nested deeper does not count as inside it.
ControlFacts controlFacts(const QWidget* control)
{
    ControlFacts facts;
    facts.kind = kindOf(control);
    facts.name = control->objectName();
    const QWidget* parent = control->parentWidget();
    facts.inImgCard = parent && parent->objectName().compare(QLatin1String("imgCard"), Qt::CaseInsensitive) == 0;
    const QVariant backStyle = control->property("backStyle");
    facts.opaque = !backStyle.isValid() || backStyle.toInt() != 0;
    facts.style = control->property("vbStyle").toInt();
    return facts;
}

void ApplyTheme(QWidget* window, const ThemeSettings& theme, const platform::DataFolder& dataFolder)
{
    if (!window)
        return;
    const WindowFacts facts{window->objectName()};
    // Takes the optional by reference, so the pointer leads to the font inside theme and stays
    // valid during the walk. A missing font gives null.
    const auto fontOf = [](const std::optional<foundation::FontSpec>& f) { return f ? &*f : nullptr; };
    walkTheme(
        window, true,
        [&](QWidget* control) {
            // Read once, before the first assignment changes the control, so all its assignments
            // rest on the same facts.
            const ControlFacts controlFactsOf = controlFacts(control);
            for (const ThemeAssignment& a : themeAssignments(controlFactsOf, facts, theme))
                applyAssignment(control, controlFactsOf, a, theme, dataFolder);
        },
        windowBackground(facts, theme), {fontOf(theme.ButtonFont), fontOf(theme.GridFont), fontOf(theme.TextFont)});
}

// Themes the controls, then fills the theme editor's font boxes, then sets the background. With
// themed false the controls and the background are left alone, but the font boxes are still
// filled.
void walkTheme(QWidget* window, bool themed, const std::function<void(QWidget* control)>& themeControl,
               std::optional<OleColor> background, const ThemeEditorFonts& editorFonts)
{
    if (!window)
        return;
    const bool editor = isThemeEditor(window);
    if (editor) {
        // Setting a font box's text emits textChanged, and a slot that applies the theme in
        // response would come back here. The flag ends that inner walk at once.
        if (window->property("Applying").toBool())
            return;
        window->setProperty("Applying", true);
    }
    if (themed) {
        // The list is complete before the first call: controls added by themeControl are not
        // visited, and it must not delete any that are still to come.
        for (QWidget* control : window->findChildren<QWidget*>())
            themeControl(control);
    }
    if (editor) {
        const QLocale locale;
        const std::pair<const char*, const foundation::FontSpec*> boxes[] = {
            {"txtButtonFont", editorFonts.button}, {"txtGridFont", editorFonts.grid}, {"txtTextFont", editorFonts.text}};
        for (const auto& [name, font] : boxes) {
            // A box that is missing or has no font to show is passed over.
            if (auto* box = window->findChild<QLineEdit*>(QLatin1String(name)); box && font)
                box->setText(font->text(locale));
        }
        window->setProperty("Applying", false);
    }
    if (themed && background)
        setWindowBackground(window, *background);
}

void applyAssignment(QWidget* control, const ControlFacts& facts, const ThemeAssignment& assignment,
                     const ThemeSettings& theme, const platform::DataFolder& dataFolder)
{
    // Only a mismatched value is caught here; other exceptions reach the caller.
    try {
        assign(control, facts, assignment, theme, dataFolder);
    } catch (const std::bad_variant_access&) {
        // A value of another kind than the property takes: that step is skipped.
    }
}

// The palette passes on to child widgets that have not set this role themselves, while controls
// given their own colour in it keep that colour.
void setWindowBackground(QWidget* window, OleColor color)
{
    setRole(window, QPalette::Window, color, true);
}

} // namespace tavik::lookfeel
