#pragma once

#include <QHash>
#include <QString>

namespace tavik::session::proto {

// One parsed protocol message: the text as it came, the command word as sent, a map from key to
// value that keeps the first occurrence of a key (keys compared case-sensitively), and the typed
// values with their defaults for absent keys.
class MessageFields {
public:
    QString Raw;       // the text as given to the parser, forwarded unchanged
    QString Command;   // the command word exactly as sent (not unescaped, not case-converted)
    bool HasCommand = false;

    // Typed values; the last occurrence of a key that converts wins.
    qint32 C = 1;      // count
    qint32 I = 1;      // index
    qint16 B = 0;      // bottom
    qint32 TI = 0;     // target position
    bool MALE = true;
    QString TIN;       // target-position text for log lines

    // The map value of a key; empty when absent.
    QString value(const QString& key) const { return map_.value(key); }
    bool contains(const QString& key) const { return map_.contains(key); }
    const QHash<QString, QString>& map() const { return map_; }

    // Adds a key unless present; returns whether it was added.
    bool insertFirst(const QString& key, const QString& value);
    // Replaces a value (used where a parse-time effect rewrites an entry).
    void replace(const QString& key, const QString& value) { map_.insert(key, value); }

private:
    QHash<QString, QString> map_;
};

} // namespace tavik::session::proto
