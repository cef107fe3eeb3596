#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavik::session::proto {

// A field whose meaning reaches past the message: the target text of B and TI, the seat-table
// sizes of MAXPLAYER and MAXSPECTATOR, the client version of VER. The parser only records them,
// in field order; applyParseEffects (MessageParser.h) runs them once the message is accepted.
struct ParseEffect {
    enum class Kind { Bottom, Position, MaxPlayer, MaxSpectator, Version };
    Kind kind;
    qint32 number = 0;      // B or TI as converted at this field
    QString text;           // MAXPLAYER and MAXSPECTATOR as sent, VER unescaped
    bool ownsEntry = false; // VER: this field's value is the map's
};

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
    QString TIN;       // target-position text for log lines (set by the effects)

    // The fields with effects, in order, and whether the map's TIN is the parser's own (no
    // literal TIN field came first).
    std::vector<ParseEffect> effects;
    bool ownsTin = false;

    // What the checks need of the text as sent, read once by the parser: the number of command
    // fields, and the keys with an occurrence that is no 32-bit (or no 16-bit) whole number as
    // written (C, I, B and TI included, whose map entries hold the converted values).
    int commandFields = 0;
    QStringList notInt32;
    QStringList notInt16;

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
