/*
 * Builds the parse context, core and dispatcher of one table from a single set of services and
 * owns all three, so that a caller runs messages through one object.
 */
#pragma once

#include "session/apply/TableCore.h"
#include "session/dispatch/Dispatcher.h"
#include "session/dispatch/SessionParseContext.h"

namespace tavik::session::dispatch {

// The services a table's core and dispatcher are built on; all outlive the stack.
struct TableStackServices {
    model::TableState& table;
    view::TableObserver& observer;
    const view::TableMetrics& metrics;
    links::SessionLinks& links;
    links::Dealer& dealer;
    apply::TableTexts& texts;
    const foundation::Texts& parseTexts;
    const foundation::FeatureFlags& featureFlags;
    const platform::Clock& clock;
    foundation::LogLine log;
    // The two pointers may stay null and are passed on as they are.
    foundation::CardInfoCache* records = nullptr;
    foundation::Features* features = nullptr;
};

// A table's core with its dispatcher, wired together.
class TableStack {
public:
    explicit TableStack(const TableStackServices& s)
        : parse(s.table, s.parseTexts, s.links, s.features)
        , core(s.table, s.observer, s.metrics, s.dealer, s.texts, s.featureFlags, s.records)
        , dispatcher(core, s.links, s.dealer, parse, s.clock, s.log)
    {
    }
    // Not copyable, because the dispatcher is built on this object's own core and parse context.
    TableStack(const TableStack&) = delete;
    TableStack& operator=(const TableStack&) = delete;

    bool execute(const QString& text, proto::Origin origin = std::nullopt) { return dispatcher.execute(text, origin); }

    // Keep this order: members are constructed as declared, and the dispatcher's constructor is
    // handed parse and core. They are destroyed in reverse, the dispatcher first.
    SessionParseContext parse;
    apply::TableCore core;
    Dispatcher dispatcher;
};

} // namespace tavik::session::dispatch
