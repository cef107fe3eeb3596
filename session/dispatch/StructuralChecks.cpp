/*
 * Tests a parsed message against its keyword's check list and answers with the reason of the first
 * failure. checkFields first runs the tests common to all messages, then walks the items that
 * checkItems made from the list text. Word kinds are settled by zone name and end their pass
 * early; number kinds are brought to one qint64 and compared with a range. Seat limits are read
 * from the table at each call, so the same message can pass or fail as the table grows. The parsed
 * lists are kept in unguarded statics, so calls must not overlap on several threads.
 */
#include "session/dispatch/StructuralChecks.h"

#include "session/model/TableState.h"
#include "session/proto/ZoneWords.h"

#include <QStringList>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavik::session::dispatch {

namespace {

// These keys are members of MessageFields and have a value even when the message lacks them, which
// is why checkFields does not skip them when absent.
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

std::optional<QString> checkMessage(const proto::MessageFields& f)
{
    if (f.commandFields > 1)
        return QStringLiteral("more than one command field");
    // The command is compared in any letter case. Only DATA is exempt in a picture message; a NUL
    // in another of its fields is still refused.
    const bool picture = f.Command.compare(u"IMAGE", Qt::CaseInsensitive) == 0;
    for (const auto& field : f.fields()) {
        if (field.value.contains(QChar(0)) && !(picture && field.key == u"DATA"))
            return field.key + QStringLiteral(" holds a NUL");
    }
    return std::nullopt;
}

// Source has no range of its own: checkFields turns it into C or P for each message.
enum class Kind { Deck, From, To, Zone, Source, P, D, W, S, C, N, T, I, H };

struct CheckItem {
    QString key;
    Kind kind;
    bool typed; // C, I, B or TI
};

// Kind words match exactly, in lower case. A new kind needs an entry here as well as in the enum,
// since checkItems leaves out an item whose kind is not found.
std::optional<Kind> kindOf(QStringView k)
{
    static const std::pair<const char16_t*, Kind> kinds[] = {
        {u"deck", Kind::Deck}, {u"from", Kind::From}, {u"to", Kind::To}, {u"zone", Kind::Zone},
        {u"source", Kind::Source}, {u"p", Kind::P}, {u"d", Kind::D}, {u"w", Kind::W}, {u"s", Kind::S},
        {u"c", Kind::C}, {u"n", Kind::N}, {u"t", Kind::T}, {u"i", Kind::I}, {u"h", Kind::H}};
    for (const auto& [word, kind] : kinds)
        if (k == QStringView(word))
            return kind;
    return std::nullopt;
}

// A check list, read once per list text.
const std::vector<CheckItem>& checkItems(const char* checks)
{
    // References to the elements of an unordered_map stay valid when it grows, so the returned
    // list and the remembered one can be used after later inserts.
    static std::unordered_map<std::string, std::vector<CheckItem>> lists;
    // The keyword table's lists are literals: the last one asked is most often asked again.
    static const char* lastText = nullptr;
    static const std::vector<CheckItem>* last = nullptr;
    if (last && std::strcmp(lastText, checks) == 0)
        return *last;
    auto it = lists.find(checks);
    if (it == lists.end()) {
        std::vector<CheckItem> items;
        for (const QString& item : QString::fromLatin1(checks).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // "S:p,N:n" becomes two items: key S with kind P, and key N with kind N, neither of
            // them typed.
            const qsizetype colon = item.indexOf(QLatin1Char(':'));
            if (const auto kind = kindOf(QStringView(item).mid(colon + 1)))
                items.push_back({item.left(colon), *kind, isTypedKey(QStringView(item).left(colon))});
        }
        it = lists.emplace(checks, std::move(items)).first;
    }
    // Points at the map's own copy of the text, so the shortcut above does not depend on how long
    // the caller's string lives.
    lastText = it->first.c_str();
    last = &it->second;
    return it->second;
}

// Builds the reason text: key N, value 40000 and "a count" give "N=40000 is not a count".
QString outside(QStringView key, qint64 value, const char* what)
{
    return key.toString() + QLatin1Char('=') + QString::number(value) + QStringLiteral(" is not ")
        + QString::fromLatin1(what);
}

} // namespace

std::optional<QString> checkFields(const proto::MessageFields& f, const char* checks, const model::TableState& table,
                                   qint32 dealerDecks)
{
    if (auto why = checkMessage(f))
        return why;
    // A keyword without a list still had to pass checkMessage.
    if (!checks || !*checks)
        return std::nullopt;
    for (const CheckItem& item : checkItems(checks)) {
        const QString& key = item.key;
        const Kind kind = item.kind;

        if (kind == Kind::Deck) {
            // The exact words of a seat's zone controls, or the number of a dealer deck.
            const proto::ZoneName zone = f.zone(key);
            // With three dealer decks the numbers 0 to 2 pass. An alias of a zone word is refused
            // here, though the zone kind takes it.
            const auto deck = f.number(key);
            const bool known = (zone.isSeatZone() && !zone.alias) || (deck && *deck >= 0 && *deck < dealerDecks);
            if (!known)
                return key + QStringLiteral("=") + f.value(key) + QStringLiteral(" is not a zone word or dealer deck");
            continue;
        }
        if (kind == Kind::From || kind == Kind::To || kind == Kind::Zone) {
            const proto::ZoneName zone = f.zone(key);
            // An absent zone field passes, while from and to below are judged even when absent.
            if (kind == Kind::Zone) {
                // Any letter case.
                if (f.contains(key) && !zone.isSeatZone()
                    && !proto::zoneNameOf(f.value(key).toUpper()).isSeatZone())
                    return key + QStringLiteral("=") + f.value(key) + QStringLiteral(" is not a zone word");
                continue;
            }
            const bool known = zone.isSeatZone() || zone.word == proto::ZoneWord::Play
                || (kind == Kind::To && zone.word == proto::ZoneWord::Void);
            if (!known)
                return key + QStringLiteral("=") + f.value(key) + QStringLiteral(" is not a zone word");
            continue;
        }

        // From here on the value is a number. Key B is held to 16 bits whatever its kind, and kind
        // h whatever its key.
        const bool typed = item.typed;
        if (!typed && !f.contains(key))
            continue;
        // Every occurrence as written, as the parser read it.
        if ((kind == Kind::H || key == u"B" ? f.notInt16 : f.notInt32).contains(key))
            return key + QStringLiteral(" is not a whole number");
        qint64 v = 0;
        if (typed) {
            v = typedValue(f, key);
        } else {
            const auto parsed = f.number(key);
            if (!parsed)
                return key + QStringLiteral(" is not a whole number");
            v = *parsed;
        }

        // With F=PLAY, S=120 is judged as a card number and passes; with F naming a seat's zone,
        // the same 120 must be a player seat.
        Kind k = kind;
        if (k == Kind::Source)
            k = f.zone(u"F").word == proto::ZoneWord::Play ? Kind::C : Kind::P;
        // If MaxPlayerIndex is 3, p takes 0 to 3, d takes -1 to 3 and w takes -2 to 3.
        if (k == Kind::P && (v < 0 || v > table.MaxPlayerIndex()))
            return outside(key, v, "a player seat of the table");
        if (k == Kind::D && (v < -1 || v > table.MaxPlayerIndex()))
            return outside(key, v, "a player seat of the table or the dealer");
        if (k == Kind::W && (v < -2 || v > table.MaxPlayerIndex()))
            return outside(key, v, "a seat, everyone or nobody");
        if (k == Kind::S && (v < 0 || v > table.MaxSpectatorIndex()))
            return outside(key, v, "a spectator seat of the table");
        // Zero is no card number, but it is a valid count and position below.
        if (k == Kind::C && (v < 1 || v > 32767))
            return outside(key, v, "a card number");
        if ((k == Kind::N || k == Kind::T) && (v < 0 || v > 32767))
            return outside(key, v, k == Kind::N ? "a count" : "a position");
        // Kind i has no range test in this chain; the whole-number test above is its only check.
        if (k == Kind::H && (v < -32768 || v > 32767))
            return outside(key, v, "a 16-bit number");
    }
    return std::nullopt;
}

} // namespace tavik::session::dispatch
