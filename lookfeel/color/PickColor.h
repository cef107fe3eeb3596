#pragma once

#include "lookfeel/color/OleColor.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace tavik::lookfeel {

// How a program stores the colour chooser's 16 custom colours in its setting "CustomColors":
// 64 characters, four per colour (red, green, blue, an unused NUL), one Windows-1252 byte each.
//   Escaped: field-escaped (NUL as "%00"); a value that does not unescape to exactly 64
//            characters gives 64 x code 160.
//   Raw:     the characters as they are; a shorter value is padded with NULs, a longer one cut.
enum class CustomColorsForm { Escaped, Raw };

// What the colour chooser needs of its program: the window that owns it (a window's load sets
// it; a window closed meanwhile leaves no owner) and the setting that keeps the custom colours.
struct ColorChooserContext {
    QPointer<QWidget> OwnerWindow;
    std::function<QString()> readCustomColors;
    std::function<void(const QString&)> writeCustomColors;
};

using CustomColors = std::array<OleColor, 16>;

CustomColors customColorsFrom(const QString& stored, CustomColorsForm form);
QString customColorsText(const CustomColors& colors, CustomColorsForm form);

// The colour chooser of both programs: Qt's own colour dialog (never the platform's), modal on
// the owner window, starting at the colour, with the stored custom colours. The custom colours
// are stored back after OK and after Cancel alike. Returns the chosen colour (0x00BBGGRR) after
// OK, the start colour otherwise.
OleColor PickColor(OleColor start, ColorChooserContext& context, CustomColorsForm form = CustomColorsForm::Escaped);

} // namespace tavik::lookfeel
