#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tavik::deckeditor::layout {

// A value of the active layout: a 16-bit whole number (RESOLUTION) or text (a record, SHOWMAIN).
class LayoutValue {
public:
    static LayoutValue text(QString text) { return LayoutValue(std::move(text), std::nullopt); }
    static LayoutValue number(qint16 n) { return LayoutValue(QString(), n); }

    bool isNumber() const { return m_number.has_value(); }
    std::optional<qint16> number() const { return m_number; }
    // As a file holds it: the number in decimals, else the text.
    QString toText() const { return m_number ? QString::number(*m_number) : m_text; }
    bool operator==(const LayoutValue&) const = default;

private:
    LayoutValue(QString text, std::optional<qint16> n)
        : m_text(std::move(text))
        , m_number(n)
    {
    }
    QString m_text;
    std::optional<qint16> m_number;
};

// The active layout: keys to values in insertion order, keys compared exactly.
class LayoutTable {
public:
    using Entry = std::pair<QString, LayoutValue>;

    // False (and nothing added) when the key is there already.
    bool add(const QString& key, LayoutValue value);
    // Replaces the value of a key in its place, or adds it at the end.
    void set(const QString& key, LayoutValue value);
    const LayoutValue* find(const QString& key) const;
    bool contains(const QString& key) const { return m_index.contains(key); }
    int size() const { return int(m_entries.size()); }
    const std::vector<Entry>& entries() const { return m_entries; }
    bool operator==(const LayoutTable& other) const { return m_entries == other.m_entries; }

private:
    std::vector<Entry> m_entries;
    QHash<QString, int> m_index;
};

// The key of a control's record for an editor state: "2.txtDeck.3".
QString LayoutKey(int editorState, const QString& reference);

} // namespace tavik::deckeditor::layout
