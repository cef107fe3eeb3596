#pragma once

// One machine of a loopback test: a whole table over real sockets (host or client), assembled as
// the programs assemble theirs (session/assembly), over recording doubles.

#include "session/apply/TableTexts.h"
#include "session/assembly/SessionAssembly.h"
#include "session/testing/RecordingDealer.h"
#include "session/testing/RecordingView.h"
#include "session/testing/ScriptedRng.h"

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
    // prompts: the local user's answers (none: the recording view's).
    explicit NetNode(const QString& name, const QString& key = foundation::Security::defaultSharedKey(),
                     view::TablePrompts* prompts = nullptr)
        : security(key)
        , session({screen, records, rng, view, prompts ? *prompts : view, view, program, dealer, texts, plain, flags,
                   clock, security, mask, [this](const QString& l) { log.append(l); }})
    {
        net.own.name = name;
        net.own.id = foundation::Security::NewChallenge();
    }

    foundation::ScreenScale screen;
    model::ScriptedRng rng;
    view::RecordingView view;
    links::RecordingDealer dealer;
    foundation::PlainTexts plain;
    apply::PlainTableTexts texts{plain, [](foundation::TextId, int, const QStringList&) {}};
    foundation::FeatureFlags flags = extendedFlags();
    platform::Clock clock;
    QStringList log;
    foundation::SecretMask mask;
    foundation::Security security;
    foundation::NullTableServices nullServices{foundation::LogLine()};
    foundation::CardInfoCache records{nullServices};
    assembly::HeadlessProgram program{[this](const QString& l) { log.append(l); }};
    assembly::SessionAssembly session;
    // The parts as the tests name them.
    model::TableState& table = session.table;
    net::SessionNet& net = session.net;
    dispatch::TableStack& stack = session.stack;

    // The table-log lines the view saw, as text.
    QStringList tableLines() const
    {
        QStringList out;
        for (const auto& l : view.lines)
            out.append(l.text);
        return out;
    }

private:
    static foundation::FeatureFlags extendedFlags()
    {
        foundation::FeatureFlags f;
        f.extendTo(32);
        return f;
    }
};

} // namespace tavik::session::tests
