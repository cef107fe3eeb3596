/*
 * Passes a font between a text box, a caller's optional FontSpec and Qt's modal font dialog. The
 * box's text gives the starting font, and an accepted choice is written to the field and the box
 * together, so the two agree.
 */
#include "lookfeel/windows/ChooseFont.h"

#include "lookfeel/theme/ApplyTheme.h"

#include <QFontDialog>
#include <QLineEdit>

#include <cmath>

namespace tavik::lookfeel {

bool ChooseFont(QLineEdit* box, std::optional<foundation::FontSpec>& field, const QLocale& locale, QWidget* parent)
{
    if (!box)
        return false;
    QFontDialog dialog(parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(box->property("tag").toString());
    if (!box->text().isEmpty()) {
        // Text that does not parse is no error: the dialog then opens on its own default font.
        if (const auto start = foundation::FontSpec::parse(box->text(), locale, foundation::DecimalProbe::of(locale), true))
            dialog.setCurrentFont(toQFont(*start));
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    foundation::FontSpec font;
    font.name = chosen.family();
    // Keeps four decimals: 9.33333 becomes 93333.3, is rounded to 93333 and ends as 9.3333.
    font.size = std::round(chosen.pointSizeF() * 10000.0) / 10000.0;
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    font.strikethrough = chosen.strikeOut();
    font.underline = chosen.underline();
    field = font;
    box->setText(font.text(locale));
    return true;
}

} // namespace tavik::lookfeel
