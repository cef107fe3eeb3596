#pragma once

#include "foundation/text/FontSpec.h"

#include <QLocale>

#include <optional>

class QLineEdit;
class QWidget;

namespace tavik::lookfeel {

// The font chooser of the theme windows: Qt's font dialog, titled with the box's "tag" property
// and started from the box's text form (name, the size as a whole number, the four flags). OK
// gives the field the chosen font and the box its text form (the size with up to four
// decimals, the locale's separator); Cancel changes neither. True after OK.
bool ChooseFont(QLineEdit* box, std::optional<foundation::FontSpec>& field, const QLocale& locale,
                QWidget* parent = nullptr);

} // namespace tavik::lookfeel
