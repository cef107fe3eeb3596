#pragma once

#include "foundation/text/FontSpec.h"
#include "lookfeel/picture/PicRotate.h"

#include <QLocale>

#include <optional>

class QFontDialog;
class QLineEdit;

namespace tavik::chat {

// The font chooser of the chat theme editor. The dialog's title is the box's tag ("tag"
// property); it starts from the box's font text when the box holds "|" after its first character
// (the size as a whole number), else from the font object. Afterwards the font object (made when
// missing) takes the dialog's font (a cancelled dialog keeps the starting font), and a box with a
// font text is rewritten in the text form with the locale's size.
void ChooseThemeFont(QFontDialog& dialog, QLineEdit& box, std::optional<foundation::FontSpec>& font,
                     const QLocale& locale = QLocale());

// The starting font of the chooser (above), without the dialog.
foundation::FontSpec themeFontStart(const QString& boxText, const std::optional<foundation::FontSpec>& font,
                                    const QLocale& locale);

// The chat program's picture stretch-copy is the kit's.
inline void StretchCopy(const QImage& source, QImage& target, bool smooth)
{
    lookfeel::PicRotate::stretchPicture(source, target, smooth);
}

} // namespace tavik::chat
