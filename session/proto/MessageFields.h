#pragma once

#include "session/proto/ZoneWords.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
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

// One parsed protocol message: the text as it came, the command word as sent, the fields that
// keep the first occurrence of a key (keys compared case-sensitively) with each value read once
// (as a 32-bit number and as a zone word), and the typed values with their defaults for absent
// keys.
class MessageFields {
public:
    // One kept field: its value (unescaped, or as converted for C, I, B, TI and MALE), the value
    // as a 32-bit whole number when it is one, and the zone word it names (exact case).
    struct Field {
        QString key;
        QString value;
        std::optional<qint32> number;
        ZoneName zone;
    };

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

    // The value of a key; empty when absent.
    QString value(QStringView key) const
    {
        const Field* f = find(key);
        return f ? f->value : QString();
    }
    bool contains(QStringView key) const { return find(key) != nullptr; }
    // The value as a 32-bit whole number; none when absent or not one.
    std::optional<qint32> number(QStringView key) const
    {
        const Field* f = find(key);
        return f ? f->number : std::nullopt;
    }
    // The value as a 16-bit whole number; none when absent, not one or out of range.
    std::optional<qint16> number16(QStringView key) const
    {
        const auto v = number(key);
        if (!v || *v < -32768 || *v > 32767)
            return std::nullopt;
        return static_cast<qint16>(*v);
    }
    // The zone word a value names; ZoneWord::None when absent or not one.
    ZoneName zone(QStringView key) const
    {
        const Field* f = find(key);
        return f ? f->zone : ZoneName{};
    }
    const std::vector<Field>& fields() const { return fields_; }
    // The fields as a map from key to value.
    QHash<QString, QString> map() const;

    // Adds a key unless present; returns whether it was added.
    bool insertFirst(const QString& key, const QString& value);
    // Replaces a value (used where a parse-time effect rewrites an entry).
    void replace(const QString& key, const QString& value);

private:
    const Field* find(QStringView key) const
    {
        for (const Field& f : fields_)
            if (f.key == key)
                return &f;
        return nullptr;
    }
    static Field make(const QString& key, const QString& value);

    std::vector<Field> fields_;
};

} // namespace tavik::session::proto
