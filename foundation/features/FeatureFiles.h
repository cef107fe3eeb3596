#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavik::foundation::features {

// One feature of db\Feature.dat: "id True|description".
struct Feature {
    int ID = 0;
    bool Available = false; // read from the file; nothing depends on it
    QString Description;
};

// One client version of db\Version.dat: "major minor revision code|description", newest first.
struct Version {
    QString Name; // major, minor and revision joined by "."
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    QString FeatureCode; // upper-case hexadecimal digits
    QString Description;
};

// The lines of an 8-bit list file: split at CR LF (LF alone taken as well); empty lines stay, so
// a line's position counts them.
QStringList fileLines(const QString& content);

// nullopt: the line has no "|", or its space-separated fields are missing or not 16-bit numbers.
std::optional<Feature> parseFeatureLine(const QString& line);
// The feature code is kept as written; nullopt as for features.
std::optional<Version> parseVersionLine(const QString& line);

} // namespace tavik::foundation::features
