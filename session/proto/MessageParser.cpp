/*
 * Turns a message text into MessageFields in two stages, so that a caller can check the fields
 * before anything in the program changes. Parser splits the text, settles the command word, fills
 * the typed values and the key map, and queues the fields that reach further as effects. Effects
 * then works through that queue in order against a ParseContext and may write TIN and VER back
 * into the same MessageFields. The stages share the effects list and ownsTin, so applyParseEffects
 * needs the object that parseFields filled. parseMessage runs both without a check in between.
 */
#include "session/proto/MessageParser.h"

#include "session/proto/Numbers.h"
#include "session/proto/ParseContext.h"

#include "foundation/Texts.h"
#include "foundation/text/Escape.h"

#include <QStringList>

#include <vector>

namespace tavik::session::proto {

// Cuts at each ";" and, inside a piece, at the first two "=": "A=1=2;x;=HAND" gives A with "1" and
// an empty key with "HAND", while "x" is dropped. Nothing is copied or unescaped here.
std::vector<RawField> splitFields(const QString& text)
{
    std::vector<RawField> fields;
    const QStringView all(text);
    qsizetype start = 0;
    // The "<=" admits one empty piece after a closing ";", which holds no "=" and is dropped. Once
    // end is the text's size, start passes it and the loop stops.
    while (start <= all.size()) {
        qsizetype end = all.indexOf(u';', start);
        if (end < 0)
            end = all.size();
        const QStringView piece = all.mid(start, end - start);
        const qsizetype eq = piece.indexOf(u'=');
        if (eq >= 0) {
            QStringView value = piece.mid(eq + 1);
            const qsizetype eq2 = value.indexOf(u'=');
            if (eq2 >= 0)
                value = value.left(eq2);
            fields.push_back({piece.left(eq), value});
        }
        start = end + 1;
    }
    return fields;
}

bool isCommandKey(QStringView key)
{
    return key.isEmpty() || key == u"CMD";
}

namespace {

// The requests whose VER a host negotiates when they arrive on a connection. A seat or switch
// request's version counts only once the request is granted: the seat code negotiates it then.
bool negotiatesPeerVersion(const QString& command)
{
    return command == u"SRVCOMMAND";
}

QString lowerWord(const foundation::Texts& texts, foundation::TextId id)
{
    return texts.text(id).toLower() + QLatin1Char(' ');
}

// TI 0 gives an empty text, so nothing is put before the zone name. The default branch also takes
// negative numbers; a TI of 4 passes "5" as the argument. Each non-empty result ends in a space
// because the zone name follows directly.
QString positionText(const foundation::Texts& texts, qint32 ti)
{
    switch (ti) {
    case 0:
        return QString();
    case 1:
        return lowerWord(texts, kTextTargetSecond);
    case 2:
        return lowerWord(texts, kTextTargetThird);
    default:
        // Computed wide: TI + 1 must not overflow for the largest TI.
        return texts.text(kTextTargetPosition, {QString::number(qint64(ti) + 1)}) + QLatin1Char(' ');
    }
}

// Serves one message: run() moves fields_ out at the end, so an object can't be run twice. The raw
// fields are views into fields_.Raw, which therefore must stay unchanged until the last field is
// read.
class Parser {
public:
    explicit Parser(const QString& text) { fields_.Raw = text; }

    MessageFields run()
    {
        const std::vector<RawField> raw = splitFields(fields_.Raw);
        // The command word is known before any field is read.
        const RawField* commandField = nullptr;
        for (const RawField& f : raw) {
            if (isCommandKey(f.key)) {
                commandField = &f;
                break;
            }
        }
        if (commandField) {
            fields_.HasCommand = true;
            fields_.Command = commandField->value.toString();
        }
        for (const RawField& f : raw) {
            if (isCommandKey(f.key)) {
                ++fields_.commandFields;
                // Compared by address, so just the field that gave the command word fills the CMD
                // entry. "CMD=A;=B" keeps A but leaves commandFields at 2, which lets a check
                // notice the second one.
                if (&f == commandField)
                    fields_.insertFirst(QStringLiteral("CMD"), fields_.Command);
                continue;
            }
            const QString key = f.key.toString();
            // Numbers are read here once; the checks ask these lists.
            if (!parseInt32(f.value)) {
                // A text that fails as 32 bits fails as 16 bits too, so its key goes on both
                // lists: "abc" or an empty value lands here, while "70000" reaches only the branch
                // below. A repeated key is listed once.
                if (!fields_.notInt32.contains(key))
                    fields_.notInt32.append(key);
                if (!fields_.notInt16.contains(key))
                    fields_.notInt16.append(key);
            } else if (!parseInt16(f.value) && !fields_.notInt16.contains(key)) {
                fields_.notInt16.append(key);
            }
            read(key, f.value);
        }
        return std::move(fields_);
    }

private:
    // Queues one effect for each B or TI, with the typed value as it stands after that field. In
    // "TI=2;TI=x" the second field does not convert, so both effects carry 2.
    void targetText(ParseEffect::Kind kind, qint32 number)
    {
        fields_.effects.push_back({kind, number, QString(), false});
        // The map's TIN is that of the first B or TI; its text comes with the effects.
        if (!tinReserved_) {
            tinReserved_ = true;
            // Reserves the key with an empty text until the effects run. A literal TIN that came
            // earlier makes insertFirst return false, and its value is then left alone; one that
            // comes later finds the key taken and is ignored.
            fields_.ownsTin = fields_.insertFirst(QStringLiteral("TIN"), QString());
        }
    }

    // The typed values and the map follow different rules for a repeated key: "C=3;C=5" leaves C
    // at 5 while the map keeps "3". A value that does not convert leaves the typed value as it
    // was, so a lone "C=x" puts the default "1" in the map.
    void read(const QString& key, QStringView value)
    {
        if (key == u"C" || key == u"I") {
            qint32& typed = key == u"C" ? fields_.C : fields_.I;
            if (const auto v = parseInt32(value))
                typed = *v;
            fields_.insertFirst(key, QString::number(typed));
        } else if (key == u"TI") {
            if (const auto v = parseInt32(value))
                fields_.TI = *v;
            fields_.insertFirst(key, QString::number(fields_.TI));
            targetText(ParseEffect::Kind::Position, fields_.TI);
        } else if (key == u"B") {
            // Read as 16 bits, unlike TI: "B=40000" does not convert and leaves B as it was.
            if (const auto v = parseInt16(value))
                fields_.B = *v;
            fields_.insertFirst(key, QString::number(fields_.B));
            targetText(ParseEffect::Kind::Bottom, fields_.B);
        } else if (key == u"MALE") {
            if (const auto v = parseBool(value))
                fields_.MALE = *v;
            // Stored in one spelling whatever was sent, so "MALE=1" and "MALE=true" both read
            // "True" in the map.
            fields_.insertFirst(key, fields_.MALE ? QStringLiteral("True") : QStringLiteral("False"));
        } else if (key == u"MAXPLAYER" || key == u"MAXSPECTATOR") {
            const QString text = value.toString();
            fields_.insertFirst(key, text);
            // Queued even when the key was already present, so a repeated field takes effect again
            // in its turn. The text stays unconverted until Effects parses it.
            fields_.effects.push_back({key == u"MAXPLAYER" ? ParseEffect::Kind::MaxPlayer : ParseEffect::Kind::MaxSpectator,
                                       0, text, false});
        } else if (key == u"VER") {
            const QString version = unescaped(value);
            // Only the first VER owns the map entry. Later ones are still queued for negotiation
            // but must not rewrite a value that isn't theirs.
            const bool ownsEntry = fields_.insertFirst(key, version);
            fields_.effects.push_back({ParseEffect::Kind::Version, 0, version, ownsEntry});
        } else if (!fields_.contains(key)) {
            fields_.insertFirst(key, unescaped(value));
        }
    }

    // Most values hold no escape.
    static QString unescaped(QStringView value)
    {
        return value.contains(u'%') ? foundation::UnescapeField(value.toString()) : value.toString();
    }

    MessageFields fields_;
    bool tinReserved_ = false;
};

// Runs the queued effects of one message. The two flags hold per message, so a new object is
// needed for each; it keeps references to the fields and the context, which must outlive it.
class Effects {
public:
    Effects(MessageFields& fields, Origin origin, ParseContext& context)
        : fields_(fields)
        , origin_(origin)
        , context_(context)
    {
    }

    void run()
    {
        for (const ParseEffect& e : fields_.effects) {
            switch (e.kind) {
            case ParseEffect::Kind::Bottom:
                // B 0 adds no words and leaves the TIN of an earlier field standing, yet it still
                // counts as the first target below.
                if (e.number != 0)
                    fields_.TIN = lowerWord(context_.texts(), kTextTargetBottom);
                firstTargetText();
                break;
            case ParseEffect::Kind::Position:
                fields_.TIN = positionText(context_.texts(), e.number);
                firstTargetText();
                break;
            case ParseEffect::Kind::MaxPlayer:
            case ParseEffect::Kind::MaxSpectator:
                // A local message has no origin, which compares unequal here, so it resizes
                // nothing either.
                if (origin_ == foundation::Origin::FromHost) {
                    // A value that is no whole number resizes nothing.
                    if (const auto v = parseInt32(e.text)) {
                        if (e.kind == ParseEffect::Kind::MaxPlayer)
                            context_.setMaxPlayerIndex(*v);
                        else
                            context_.setMaxSpectatorIndex(*v);
                    }
                }
                break;
            case ParseEffect::Kind::Version:
                negotiateVersion(e.text, e.ownsEntry);
                break;
            }
        }
    }

private:
    // Copies TIN into the map for the first B or TI only, while the TIN member goes on to the last
    // text. With "TI=1;B=1" the map keeps the words for TI 1 and the member ends with those for B.
    void firstTargetText()
    {
        if (tinSet_)
            return;
        tinSet_ = true;
        if (fields_.ownsTin)
            fields_.replace(QStringLiteral("TIN"), fields_.TIN);
    }

    void negotiateVersion(const QString& version, bool ownsEntry)
    {
        if (isFromConnection(origin_)) {
            // Only a host negotiates what a peer says about itself, and only with an
            // administration request; anything else is stored only.
            if (!context_.isHosting() || !negotiatesPeerVersion(fields_.Command))
                return;
        }
        // A local message passes its version on even when it is empty, with no connection. Testing
        // this first also makes it valid to dereference origin_ in the branches below.
        if (!origin_) {
            context_.applyLowestVersion(version, true, std::nullopt);
        } else if (!version.isEmpty()) {
            // Sending at once needs a message from the host, and then either the command H or no
            // version in force yet.
            const bool sendNow = *origin_ == foundation::Origin::FromHost
                && (fields_.Command == u"H" || context_.activeVersionName().isEmpty());
            context_.applyLowestVersion(version, sendNow, origin_);
        } else {
            // An empty VER stands for the version already in force; with none in force nothing is
            // negotiated. The map entry is filled in so that later readers, including the ban test
            // below, see the actual name.
            const QString active = context_.activeVersionName();
            if (!active.isEmpty()) {
                if (ownsEntry)
                    fields_.replace(QStringLiteral("VER"), active);
                const bool sendNow = *origin_ == foundation::Origin::FromHost && fields_.Command == u"H";
                context_.applyLowestVersion(active, sendNow, origin_);
            }
        }
        // Must follow the negotiation, because the entry may just have been replaced. The flag
        // keeps a message with several VER fields from giving the seat up twice.
        if (origin_ == foundation::Origin::FromHost && !gaveUpSeat_ && context_.alertedServer()
            && context_.isBannedVersion(fields_.value(QStringLiteral("VER")))) {
            gaveUpSeat_ = true;
            context_.giveUpSeatForBannedServer();
        }
    }

    MessageFields& fields_;
    Origin origin_;
    ParseContext& context_;
    bool tinSet_ = false;
    bool gaveUpSeat_ = false;
};

} // namespace

std::optional<MessageFields> parseFields(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return Parser(text).run();
}

void applyParseEffects(MessageFields& fields, Origin origin, ParseContext& context)
{
    Effects(fields, origin, context).run();
}

std::optional<MessageFields> parseMessage(const QString& text, Origin origin, ParseContext& context)
{
    auto fields = parseFields(text);
    if (fields)
        applyParseEffects(*fields, origin, context);
    return fields;
}

} // namespace tavik::session::proto
