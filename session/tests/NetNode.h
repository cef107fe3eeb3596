#pragma once

// One machine of a loopback test: a whole table over real sockets (host or client).

#include "session/apply/TableTexts.h"
#include "session/dispatch/TableStack.h"
#include "session/testing/RecordingDealer.h"
#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/testing/ScriptedRng.h"
#include "session/model/TableState.h"
#include "session/net/MaskRules.h"
#include "session/net/SessionNet.h"
#include "session/testing/RecordingView.h"

#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/crypto/Security.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/log/SecretMask.h"
#include "platform/Clock.h"

#include <QStringList>

namespace tavik::session::tests {

class NetNode {
public:
    explicit NetNode(const QString& name, const QString& key = foundation::Security::defaultSharedKey())
        : security(key)
    {
        flags.extendTo(32);
        net::addSessionMaskRules(mask);
        net.own.name = name;
        net.own.id = foundation::Security::NewChallenge();
        net.bind(stack.dispatcher, stack.core, nullptr, flags);
    }

    foundation::ScreenScale screen;
    model::MemoryCardInfoProvider traits;
    model::ScriptedRng rng;
    model::TableState table{screen, traits, rng};
    view::RecordingView view;
    links::RecordingDealer dealer;
    foundation::PlainTexts plain;
    apply::PlainTableTexts texts{plain, [](foundation::TextId, int, const QStringList&) {}};
    foundation::FeatureFlags flags;
    platform::Clock clock;
    QStringList log;
    foundation::SecretMask mask;
    foundation::Security security;
    net::SessionNet net{security, mask, clock, [this](const QString& l) { log.append(l); }};
    foundation::NullTableServices nullServices{foundation::LogLine()};
    foundation::CardInfoCache records{nullServices};
    dispatch::TableStack stack{{table, view, view, net.links(), dealer, texts, plain, flags, clock,
                                [this](const QString& l) { log.append(l); }, &records, nullptr}};

    // The table-log lines the view saw, as text.
    QStringList tableLines() const
    {
        QStringList out;
        for (const auto& l : view.lines)
            out.append(l.text);
        return out;
    }
};

} // namespace tavik::session::tests
