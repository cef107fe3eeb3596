#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tavik::deckeditor::layout {

// The value of a text as a number (blanks around it allowed, C locale), none when it is none.
std::optional<double> NumberOf(const QString& text);
inline bool IsNumeric(const QString& text)
{
    return NumberOf(text).has_value();
}
// "True" or "False" in any case, or a number (0 is False); none for anything else.
std::optional<bool> BooleanOf(const QString& text);

// One control's placement for one editor state: 16 fields joined by ";".
//   0-3 Top, Left, Width, Height (twips)   4, 5 Visible, Enabled
//   6 flags                                 7 horizontal ":" vertical target
//   8, 9 match width, its source            10, 11 match height, its source
//   12, 13 stretch to bottom, to right      14, 15 the stop controls of the stretches
struct LayoutRecord {
    static constexpr int kFields = 16;
    enum Flag {
        AttachLeft = 1,
        AttachRight = 2,
        AttachTop = 4,
        AttachBottom = 8,
        ScaleWithResolution = 16,
        AlignRightEdges = 32,
        AlignLeftEdges = 64,
        AlignBottomEdges = 128,
        AlignTopEdges = 256,
    };

    std::array<QString, kFields> fields;

    // Split at ";"; missing fields are empty, fields beyond the 16th are dropped.
    static LayoutRecord parse(const QString& value);
    QString toText() const;

    std::optional<double> number(int field) const { return NumberOf(fields[size_t(field)]); }
    // Field i as True or False; none when it is neither.
    std::optional<bool> boolean(int field) const { return BooleanOf(fields[size_t(field)]); }
    bool isTrue(int field) const { return boolean(field).value_or(false); }
    // The flags of field 6; 0 when it holds no number.
    int flags() const;

    // Field 7 without ":" stands for the same target on both axes, an empty one for the window:
    // the field is made "H:V". True when it changed.
    bool spellOutTargets();
    QString horizontalTarget() const { return fields[7].section(QLatin1Char(':'), 0, 0); }
    QString verticalTarget() const { return fields[7].section(QLatin1Char(':'), 1); }

    // The record of a control that has none: its place and states, no flags, no targets.
    static QString defaultRecord(int top, int left, int width, int height, bool visible, bool enabled);
};

} // namespace tavik::deckeditor::layout
