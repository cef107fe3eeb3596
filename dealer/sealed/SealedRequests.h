#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tavik::dealer {

class DealerTable;

// Sealed play as the table proposes it: the proposal and its marks on the proposing machine, the
// question to every other seated player, and the start on every machine at once. Its messages
// are plain table words (REQUESTSEALED, ACCEPTSEALED, DENYSEALED, STARTSEALED), applied by the
// session; this is what their appliers call. The two lists live in the dealer's state
// (starterDecks, BoosterPacks), where the sealed deck editor reads them.
class SealedRequests {
public:
    explicit SealedRequests(DealerTable& table)
        : t_(table)
    {
    }

    // The set chooser in sealed mode; its OK proposes with the chosen lists.
    void OpenSealedChooser();
    // Alone (no connection, or one seat present) the play starts at once; otherwise every other
    // present seat is asked, and this machine waits for all of their answers.
    void RequestSealed(const QString& starters, const QString& boosters);
    // The question to the local user; the answer goes to the callback (Yes: join).
    void AskAcceptSealed(qint16 requester, const QString& starters, const QString& boosters,
                         std::function<void(bool)> answer);
    // The proposing machine: the seat accepted; with the last present seat the play starts.
    void MarkSealedAccepted(qint16 seat);
    // Keeps the lists and opens the sealed deck editor once the running dispatch is done.
    void ExecuteStartSealed(const QString& starters, const QString& boosters);
    // The question as the local user reads it.
    QString question(qint16 requester, const QString& starters, const QString& boosters) const;
    // This machine proposed and waits for answers.
    bool proposalPending() const { return pending_; }

private:
    QString startMessage(const QString& starters, const QString& boosters) const;

    DealerTable& t_;
    bool pending_ = false;
    QObject timerContext_;
};

} // namespace tavik::dealer
