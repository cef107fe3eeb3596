/*
 * Unpacks the fields of the picture messages and passes them to the session's ImageExchange.
 * Without one the message has no effect, and the appliers return the same empty result either way.
 */
#include "session/exchange/ExchangeAppliers.h"

#include "session/apply/TableCore.h"
#include "session/exchange/ImageExchange.h"
#include "session/links/SessionLinks.h"
#include "session/proto/Numbers.h"

#include "foundation/features/FeatureFlags.h"
#include "platform/Cp1252.h"

namespace tavik::session::exchange {

namespace {

constexpr int kFeatureAvatars = 6;

// An absent or unreadable LARGE counts as false.
bool largeField(const proto::MessageFields& f)
{
    return proto::parseBool(f.value(QStringLiteral("LARGE"))).value_or(false);
}

} // namespace

apply::ApplyResult applySendImage(apply::ApplyCall& call)
{
    if (ImageExchange* x = call.links.imageExchange)
        x->ExecuteSendImage(call.f.I, call.f.value(QStringLiteral("ID")), largeField(call.f));
    return {};
}

apply::ApplyResult applyImage(apply::ApplyCall& call)
{
    if (ImageExchange* x = call.links.imageExchange) {
        // The parser unescaped the text; each character stands for one byte.
        const QByteArray data = platform::Cp1252::encode(call.f.value(QStringLiteral("DATA")));
        // ID stays text here because it can be the word AVATAR instead of a card id; routeImage
        // tells the two apart.
        x->routeImage(call.f.I, call.f.value(QStringLiteral("ID")), largeField(call.f), data, call.received(),
                      call.core.features.FeatureEnabled(kFeatureAvatars));
    }
    return {};
}

} // namespace tavik::session::exchange
