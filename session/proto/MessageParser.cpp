#include "session/proto/MessageParser.h"

#include "session/model/TableState.h"
#include "session/proto/Numbers.h"
#include "session/proto/ParseContext.h"

#include "foundation/Texts.h"
#include "foundation/text/Escape.h"

#include <QStringList>

#include <vector>

namespace tavik::session::proto {

std::vector<RawField> splitFields(const QString& text)
{
    std::vector<RawField> fields;
    const QStringView all(text);
    qsizetype start = 0;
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

// The requests whose VER a host negotiates when they arrive on a connection. A new seat
// request's version counts only once the request is accepted: the seat code negotiates it then.
bool negotiatesPeerVersion(const QString& command)
{
    return command == u"GETPLAYERINDEXSWITCH" || command == u"GETSPECTATORINDEXSWITCH" || command == u"SRVCOMMAND";
}

QString lowerWord(const foundation::Texts& texts, foundation::TextId id)
{
    return texts.text(id.value).toLower() + QLatin1Char(' ');
}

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
        return texts.text(kTextTargetPosition.value, {QString::number(qint64(ti) + 1)}) + QLatin1Char(' ');
    }
}

class Parser {
public:
    Parser(const QString& text, Origin origin, ParseContext& context)
        : origin_(origin)
        , context_(context)
    {
        fields_.Raw = text;
    }

    MessageFields run()
    {
        const std::vector<RawField> raw = splitFields(fields_.Raw);
        // The command word is known before any field takes effect.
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
                if (&f == commandField)
                    fields_.insertFirst(QStringLiteral("CMD"), fields_.Command);
                continue;
            }
            apply(f.key.toString(), f.value);
        }
        return std::move(fields_);
    }

private:
    void apply(const QString& key, QStringView value)
    {
        if (key == u"C" || key == u"I") {
            qint32& typed = key == u"C" ? fields_.C : fields_.I;
            if (const auto v = parseInt32(value))
                typed = *v;
            fields_.insertFirst(key, QString::number(typed));
        } else if (key == u"TI") {
            if (const auto v = parseInt32(value))
                fields_.TI = *v;
            fields_.TIN = positionText(context_.texts(), fields_.TI);
            fields_.insertFirst(key, QString::number(fields_.TI));
            fields_.insertFirst(QStringLiteral("TIN"), fields_.TIN);
        } else if (key == u"B") {
            if (const auto v = parseInt16(value))
                fields_.B = *v;
            if (fields_.B != 0)
                fields_.TIN = lowerWord(context_.texts(), kTextTargetBottom);
            fields_.insertFirst(key, QString::number(fields_.B));
            fields_.insertFirst(QStringLiteral("TIN"), fields_.TIN);
        } else if (key == u"MALE") {
            if (const auto v = parseBool(value))
                fields_.MALE = *v;
            fields_.insertFirst(key, fields_.MALE ? QStringLiteral("True") : QStringLiteral("False"));
        } else if (key == u"MAXPLAYER" || key == u"MAXSPECTATOR") {
            fields_.insertFirst(key, value.toString());
            if (origin_ == kFromServer) {
                // A value that is no whole number resizes nothing.
                if (const auto v = parseInt32(value)) {
                    if (key == u"MAXPLAYER")
                        context_.table().SetMaxPlayerIndex(*v);
                    else
                        context_.table().SetMaxSpectatorIndex(*v);
                }
            }
        } else if (key == u"VER") {
            const QString version = foundation::UnescapeField(value.toString());
            const bool ownsEntry = fields_.insertFirst(key, version);
            negotiateVersion(version, ownsEntry);
        } else {
            fields_.insertFirst(key, foundation::UnescapeField(value.toString()));
        }
    }

    void negotiateVersion(const QString& version, bool ownsEntry)
    {
        if (isFromConnection(origin_)) {
            // Only a host negotiates what a peer says about itself, and only with the requests
            // that take a seat or an administration link; anything else is stored only.
            if (!context_.isHosting() || !negotiatesPeerVersion(fields_.Command))
                return;
        }
        if (!origin_) {
            context_.applyLowestVersion(version, true, std::nullopt);
        } else if (!version.isEmpty()) {
            const bool sendNow = *origin_ == kFromServer
                && (fields_.Command == u"H" || context_.activeVersionName().isEmpty());
            context_.applyLowestVersion(version, sendNow, origin_);
        } else {
            const QString active = context_.activeVersionName();
            if (!active.isEmpty()) {
                if (ownsEntry)
                    fields_.replace(QStringLiteral("VER"), active);
                const bool sendNow = *origin_ == kFromServer && fields_.Command == u"H";
                context_.applyLowestVersion(active, sendNow, origin_);
            }
        }
        if (origin_ == kFromServer && !gaveUpSeat_ && context_.alertedServer()
            && context_.isBannedVersion(fields_.value(QStringLiteral("VER")))) {
            gaveUpSeat_ = true;
            context_.giveUpSeatForBannedServer();
        }
    }

    MessageFields fields_;
    Origin origin_;
    ParseContext& context_;
    bool gaveUpSeat_ = false;
};

} // namespace

std::optional<MessageFields> parseMessage(const QString& text, Origin origin, ParseContext& context)
{
    if (text.isEmpty())
        return std::nullopt;
    return Parser(text, origin, context).run();
}

} // namespace tavik::session::proto
