/*
 * Runs the colour dialog and carries its 16 custom colours between a program's stored text and the
 * dialog. PickColor reads the text through customColorsFrom, fills QColorDialog's table before the
 * dialog opens, then reads that table back and stores it through customColorsText. Both
 * conversions must use the same form, or the next read misreads the setting.
 */
#include "lookfeel/color/PickColor.h"

#include "foundation/text/Escape.h"
#include "platform/Cp1252.h"

#include <QApplication>
#include <QColorDialog>

namespace tavik::lookfeel {

namespace {

constexpr int kCustomChars = 64;

} // namespace

CustomColors customColorsFrom(const QString& stored, CustomColorsForm form)
{
    QString text;
    if (form == CustomColorsForm::Escaped) {
        text = foundation::UnescapeField(stored);
        // Code 160 in all the bytes makes each fallback colour the grey 0xA0A0A0.
        if (text.size() != kCustomChars)
            text = QString(kCustomChars, QChar(160));
    } else {
        text = stored.left(kCustomChars);
        text += QString(kCustomChars - text.size(), QChar(0));
    }
    // Needs one byte per character: the loop reads up to index 4 x 15 + 2 = 62 and skips each
    // colour's fourth byte.
    const QByteArray bytes = platform::Cp1252::encode(text);
    CustomColors colors{};
    for (size_t i = 0; i < colors.size(); ++i) {
        const auto byte = [&bytes, i](int k) { return int(quint8(bytes.at(qsizetype(4 * i) + k))); };
        colors[i] = rgbColor(byte(0), byte(1), byte(2));
    }
    return colors;
}

QString customColorsText(const CustomColors& colors, CustomColorsForm form)
{
    QByteArray bytes;
    for (const OleColor c : colors) {
        bytes += char(redOf(c));
        bytes += char(greenOf(c));
        bytes += char(blueOf(c));
        bytes += char(0);
    }
    const QString text = platform::Cp1252::decode(bytes);
    return form == CustomColorsForm::Escaped ? foundation::EscapeField(text) : text;
}

OleColor PickColor(OleColor start, ColorChooserContext& context, CustomColorsForm form)
{
    const CustomColors before =
        customColorsFrom(context.readCustomColors ? context.readCustomColors() : QString(), form);
    // The dialog's custom colours are shared by the whole process: all 16 are set every time.
    for (int i = 0; i < int(before.size()); ++i)
        QColorDialog::setCustomColor(i, QColor(redOf(before[size_t(i)]), greenOf(before[size_t(i)]), blueOf(before[size_t(i)])));

    QColorDialog dialog(context.OwnerWindow.data());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(toQColor(start, QApplication::palette()));
    const bool chosen = dialog.exec() == QDialog::Accepted;
    const QColor picked = dialog.selectedColor();

    CustomColors after{};
    for (int i = 0; i < int(after.size()); ++i)
        after[size_t(i)] = fromQColor(QColorDialog::customColor(i));
    if (context.writeCustomColors)
        context.writeCustomColors(customColorsText(after, form));
    // After Cancel the start colour goes back unresolved: a system colour keeps its high bit,
    // although the dialog showed its palette colour.
    return chosen && picked.isValid() ? fromQColor(picked) : start;
}

} // namespace tavik::lookfeel
