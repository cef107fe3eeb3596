#pragma once

#include "session/links/Dealer.h"

#include <QList>
#include <QMap>

namespace tavik::session::links {

// A dealer for tests: records what it is shown, answers game values as set.
class RecordingDealer final : public Dealer {
public:
    struct Call {
        QString command; // empty for a tick
        QString raw;
        proto::Origin origin;
    };
    QList<Call> calls;
    qint16 initialCardState = 0;
    QMap<QString, QString> gameInfo;
    int resets = 0;

    void DealerExecute(const proto::MessageFields* fields, proto::Origin origin) override
    {
        calls.append({fields ? fields->Command : QString(), fields ? fields->Raw : QString(), origin});
    }
    qint16 InitialCardState() const override { return initialCardState; }
    QString GameInfo(const QString& key) const override { return gameInfo.value(key); }
    void DealerReset() override { ++resets; }
};

} // namespace tavik::session::links
