#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tavik::platform::IniText {

// The text form of the settings store, UTF-8:
//   [Software\Velmar\Tavik\Settings]
//   Name=value
// Key paths are "\"-separated components. Components and names escape "%", "=", "[", "]", "\",
// ";", "#", control characters and outer spaces as %HH (lone surrogates as %uHHHH); values keep
// every character except "\", CR, LF and other control characters, which become \\, \r, \n and
// \uHHHH (any other backslash, as a hand-written file
// may hold, stays as it is). Lines starting with ";" or "#" are comments. Readers accept CR LF and LF.

// "Software\\Velmar\\\\Tavik\\" -> "Software\Velmar\Tavik" (empty components dropped; "/" is
// an ordinary character).
QString normaliseKeyPath(const QString& keyPath);

class Document {
public:
    std::optional<QString> value(const QString& keyPath, const QString& name) const;
    void setValue(const QString& keyPath, const QString& name, const QString& value);
    bool removeValue(const QString& keyPath, const QString& name); // false when absent

    QByteArray serialise() const;
    // No section was read.
    bool isEmpty() const { return m_sections.isEmpty(); }

private:
    struct Entry {
        QString name;
        QString folded;
        QString value;
    };
    struct Section {
        QString path;   // normalised, spelling of the first write
        QString folded;
        QList<Entry> entries;
    };
    Section* findSection(const QString& folded);
    const Section* findSection(const QString& folded) const;

    QList<Section> m_sections;

    friend Document parse(const QByteArray& bytes);
};

Document parse(const QByteArray& bytes);

// Exposed for tests of the escaping.
QString escapeName(const QString& name);
QString escapeValue(const QString& value);
std::optional<QString> unescapeName(QStringView text);
std::optional<QString> unescapeValue(QStringView text);

} // namespace tavik::platform::IniText
