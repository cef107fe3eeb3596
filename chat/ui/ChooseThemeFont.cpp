/*
 * Picks a starting font from the box or the font object, runs the dialog on it and writes the
 * outcome back to both.
 */
#include "chat/ui/ChooseThemeFont.h"

#include "lookfeel/theme/ApplyTheme.h"

#include <QFontDialog>
#include <QLineEdit>

namespace tavik::chat {

namespace {

bool holdsFontText(const QString& text)
{
    // The search starts at index 1, so "A|" counts as font text while "|A" and an empty box do
    // not.
    return text.indexOf(QLatin1Char('|'), 1) > 0;
}

foundation::FontSpec toSpec(const QFont& f)
{
    foundation::FontSpec spec;
    spec.name = f.family();
    spec.size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pointSize();
    spec.bold = f.bold();
    spec.italic = f.italic();
    spec.strikethrough = f.strikeOut();
    spec.underline = f.underline();
    return spec;
}

} // namespace

foundation::FontSpec themeFontStart(const QString& boxText, const std::optional<foundation::FontSpec>& font,
                                    const QLocale& locale)
{
    if (holdsFontText(boxText)) {
        if (auto parsed = foundation::FontSpec::parse(boxText, locale, foundation::DecimalProbe::of(locale), true))
            return *parsed;
    }
    // Text that holds the mark but does not parse ends up here too, as if the box had no font
    // text.
    if (font)
        return *font;
    return toSpec(QFont());
}

void ChooseThemeFont(QFontDialog& dialog, QLineEdit& box, std::optional<foundation::FontSpec>& font, const QLocale& locale)
{
    dialog.setWindowTitle(box.property("tag").toString());
    const foundation::FontSpec start = themeFontStart(box.text(), font, locale);
    dialog.setCurrentFont(lookfeel::toQFont(start));
    font = dialog.exec() == QDialog::Accepted ? toSpec(dialog.selectedFont()) : start;
    // Both outcomes above have filled font, so it can be read here without a test.
    if (holdsFontText(box.text()))
        box.setText(font->text(locale));
}

} // namespace tavik::chat
