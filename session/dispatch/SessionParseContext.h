#pragma once

#include "session/proto/ParseContext.h"

namespace tavik::foundation {
class Features;
}

namespace tavik::session::links {
class SessionLinks;
}

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::dispatch {

// The parse context of a table: the seat tables, the texts, hosting and the seat code's banned-host
// state from the links, and version negotiation through the program's feature table (none:
// versions are stored only).
class SessionParseContext final : public proto::ParseContext {
public:
    SessionParseContext(model::TableState& table, const foundation::Texts& texts, links::SessionLinks& links,
                        foundation::Features* features = nullptr)
        : table_(table)
        , texts_(texts)
        , links_(links)
        , features_(features)
    {
    }

    bool isHosting() const override;
    void setMaxPlayerIndex(qint32 index) override;
    void setMaxSpectatorIndex(qint32 index) override;
    const foundation::Texts& texts() const override { return texts_; }
    void applyLowestVersion(const QString& version, bool sendNow, std::optional<int> connection) override;
    bool isBannedVersion(const QString& version) override;
    QString activeVersionName() const override;
    bool alertedServer() const override;
    void giveUpSeatForBannedServer() override;

private:
    model::TableState& table_;
    const foundation::Texts& texts_;
    links::SessionLinks& links_;
    foundation::Features* features_;
};

} // namespace tavik::session::dispatch
