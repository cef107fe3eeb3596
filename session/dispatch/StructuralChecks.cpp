#include "session/dispatch/StructuralChecks.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"
#include "session/proto/MessageParser.h"
#include "session/proto/Numbers.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace tavik::session::dispatch {

namespace {

bool isTypedKey(QStringView key)
{
    return key == u"C" || key == u"I" || key == u"B" || key == u"TI";
}

qint64 typedValue(const proto::MessageFields& f, QStringView key)
{
    if (key == u"C")
        return f.C;
    if (key == u"I")
        return f.I;
    if (key == u"B")
        return f.B;
    return f.TI;
}

bool isZoneWord(QStringView w)
{
    return apply::TableCore::kindOfWord(w).has_value();
}

// Every occurrence of the key in the message text converts to a whole number.
bool allOccurrencesNumeric(const std::vector<proto::RawField>& fields, QStringView key, bool sixteenBit)
{
    for (const proto::RawField& field : fields) {
        if (field.key != key)
            continue;
        const bool ok = sixteenBit ? proto::parseInt16(field.value).has_value()
                                   : proto::parseInt32(field.value).has_value();
        if (!ok)
            return false;
    }
    return true;
}

// The number of command fields ("=" or "CMD=" at the start of a field) in the text.
int commandFields(const std::vector<proto::RawField>& fields)
{
    return static_cast<int>(std::count_if(fields.cbegin(), fields.cend(),
                                          [](const proto::RawField& field) { return proto::isCommandKey(field.key); }));
}

std::optional<QString> checkMessage(const proto::MessageFields& f, const std::vector<proto::RawField>& fields)
{
    if (commandFields(fields) > 1)
        return QStringLiteral("more than one command field");
    const bool picture = f.Command.compare(u"IMAGE", Qt::CaseInsensitive) == 0;
    for (auto it = f.map().cbegin(); it != f.map().cend(); ++it) {
        if (it.value().contains(QChar(0)) && !(picture && it.key() == u"DATA"))
            return it.key() + QStringLiteral(" holds a NUL");
    }
    return std::nullopt;
}

QString outside(QStringView key, qint64 value, const char* what)
{
    return key.toString() + QLatin1Char('=') + QString::number(value) + QStringLiteral(" is not ")
        + QString::fromLatin1(what);
}

} // namespace

std::optional<QString> checkFields(const proto::MessageFields& f, const char* checks, const model::TableState& table,
                                   qint32 dealerDecks)
{
    const std::vector<proto::RawField> fields = proto::splitFields(f.Raw);
    if (auto why = checkMessage(f, fields))
        return why;
    if (!checks || !*checks)
        return std::nullopt;
    const QStringList items = QString::fromLatin1(checks).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        const QString key = item.left(colon);
        const QString kind = item.mid(colon + 1);

        if (kind == u"deck") {
            // The exact words of a seat's zone controls, or the number of a dealer deck.
            const QString word = f.value(key);
            const auto deck = proto::parseInt32(word);
            const bool known = apply::TableCore::exactKindOfWord(word).has_value()
                || (deck && *deck >= 0 && *deck < dealerDecks);
            if (!known)
                return key + QStringLiteral("=") + word + QStringLiteral(" is not a zone word or dealer deck");
            continue;
        }
        if (kind == u"from" || kind == u"to" || kind == u"zone") {
            const QString word = f.value(key);
            if (kind == u"zone") {
                if (f.contains(key) && !isZoneWord(word.toUpper()))
                    return key + QStringLiteral("=") + word + QStringLiteral(" is not a zone word");
                continue;
            }
            const bool known = isZoneWord(word) || word == u"PLAY" || (kind == u"to" && word == u"VOID");
            if (!known)
                return key + QStringLiteral("=") + word + QStringLiteral(" is not a zone word");
            continue;
        }

        const bool typed = isTypedKey(key);
        if (!typed && !f.contains(key))
            continue;
        if (!allOccurrencesNumeric(fields, key, kind == u"h" || key == u"B"))
            return key + QStringLiteral(" is not a whole number");
        qint64 v = 0;
        if (typed) {
            v = typedValue(f, key);
        } else {
            const auto parsed = proto::parseInt32(f.value(key));
            if (!parsed)
                return key + QStringLiteral(" is not a whole number");
            v = *parsed;
        }

        QString k = kind;
        if (k == u"source")
            k = f.value(QStringLiteral("F")) == u"PLAY" ? QStringLiteral("c") : QStringLiteral("p");
        if (k == u"p" && (v < 0 || v > table.MaxPlayerIndex()))
            return outside(key, v, "a player seat of the table");
        if (k == u"d" && (v < -1 || v > table.MaxPlayerIndex()))
            return outside(key, v, "a player seat of the table or the dealer");
        if (k == u"w" && (v < -2 || v > table.MaxPlayerIndex()))
            return outside(key, v, "a seat, everyone or nobody");
        if (k == u"s" && (v < 0 || v > table.MaxSpectatorIndex()))
            return outside(key, v, "a spectator seat of the table");
        if (k == u"c" && (v < 1 || v > 32767))
            return outside(key, v, "a card number");
        if ((k == u"n" || k == u"t") && (v < 0 || v > 32767))
            return outside(key, v, k == u"n" ? "a count" : "a position");
        if (k == u"h" && (v < -32768 || v > 32767))
            return outside(key, v, "a 16-bit number");
    }
    return std::nullopt;
}

} // namespace tavik::session::dispatch
