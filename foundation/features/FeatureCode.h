#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace tavik::foundation::features {

// Whether bit n (0 = the 8 bit ... 3 = the 1 bit) of a hexadecimal digit is set. Only the
// upper-case digits "0" to "9" and "A" to "F" count; any other character has no bits.
bool TestHexBit(QChar digit, int n);

// Pads a feature code on the left with "0" until 4 x its length is at least featureCount, so a
// short code lines up by its last digit ("8" with 18 features: "00008").
QString padCode(const QString& code, int featureCount);

// Whether feature f is on in a code that is already padded: digit f / 4 (from the left), bit f % 4.
bool codeHasFeature(const QString& paddedCode, int feature);

// A client version: major, minor and revision, each 0 to 32767.
struct VersionNumber {
    int major = 0;
    int minor = 0;
    int revision = 0;

    QString text() const; // "1.3.533"
    friend bool operator==(const VersionNumber&, const VersionNumber&) = default;
};

// Reads "major.minor.revision": exactly three dot-separated whole numbers of decimal digits,
// each 0 to 32767; nullopt for anything else ("1.3", "a.b.c", "1.3.99999", " 1.3.5").
std::optional<VersionNumber> parseVersion(const QString& text);

// The lowest of two versions, taken per component (1.3.533 and 1.2.600 give 1.2.533).
VersionNumber lowestPerComponent(const VersionNumber& a, const VersionNumber& b);

} // namespace tavik::foundation::features
