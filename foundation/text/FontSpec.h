#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace tavik::foundation {

// How the user's locale writes decimal numbers, found by writing 9.25: when that text holds ","
// a font size read from a file has its "." replaced by ",", otherwise its "," by ".", before the
// locale reads it.
struct DecimalProbe {
    QString probe;    // 9.25 as the locale writes it
    QString find;     // the separator to replace in sizes read from files
    QString replace;  // and its replacement

    static DecimalProbe of(const QLocale& locale);
};

// A font as theme files, the settings and the font boxes of the editors write it: six parts
// joined by "|": name, size (a decimal number as the locale writes it), bold, italic,
// strikethrough and underline ("True"/"False"). Only window code turns it into a QFont.
struct FontSpec {
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;

    // The text form, the size written by the locale ("Tahoma|9|False|False|False|False").
    QString text(const QLocale& locale) const;

    // Reads the text form. Fewer than four parts give nothing. The size has every probe.find
    // replaced by probe.replace and is then read by the locale (taken to the nearest whole number,
    // halves to even, when wholeSize); a size that does not read gives nothing. A flag is True
    // for "true" (any case) or a number other than 0; anything else, and a missing fifth or sixth
    // part, is False.
    static std::optional<FontSpec> parse(const QString& text, const QLocale& locale, const DecimalProbe& probe,
                                         bool wholeSize = false);

    // A flag of the text form as parse() reads it.
    static bool flag(const QString& text);

    bool operator==(const FontSpec&) const = default;
};

} // namespace tavik::foundation
