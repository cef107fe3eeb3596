#pragma once

#include "session/links/Dealer.h"

#include <QList>
#include <QMap>
#include <QStringList>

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

    // Texts kept of each message, so that a long-running node (tavik-node) does not hold every
    // large message it was shown.
    static constexpr qsizetype kRawKept = 64 * 1024;

    void DealerExecute(const proto::MessageFields* fields, proto::Origin origin) override
    {
        calls.append({fields ? fields->Command : QString(), fields ? fields->Raw.left(kRawKept) : QString(), origin});
    }
    qint16 InitialCardState() const override { return initialCardState; }
    QString GameInfo(const QString& key) const override { return gameInfo.value(key); }
    void DealerReset() override { ++resets; }
    bool runsGame = false;
    bool RunsGame() const override { return runsGame; }
    qint16 ownerSeat = -1;
    qint16 OwnerSeat() const override { return ownerSeat; }

    // Sealed play and dealer panel: recorded; the sealed question is answered as told.
    bool acceptSealed = false;
    QStringList hooks;
    int deckCount = 0;
    void AskAcceptSealed(qint16 requester, const QString& starters, const QString& boosters,
                         std::function<void(bool)> answer) override
    {
        hooks.append(QStringLiteral("ask %1 %2 %3").arg(requester).arg(starters, boosters));
        if (answer)
            answer(acceptSealed);
    }
    void MarkSealedAccepted(qint16 seat) override { hooks.append(QStringLiteral("accepted %1").arg(seat)); }
    void ExecuteStartSealed(const QString& starters, const QString& boosters) override
    {
        hooks.append(QStringLiteral("start %1 %2").arg(starters, boosters));
    }
    void ExecuteMoveDealer(qint32 x, qint32 y) override { hooks.append(QStringLiteral("move %1 %2").arg(x).arg(y)); }
    int DealerDeckCount() const override { return deckCount; }
    void SetDealerDeckVisible(int deck, qint16 who) override
    {
        hooks.append(QStringLiteral("visible %1 %2").arg(deck).arg(who));
    }
};

} // namespace tavik::session::links
