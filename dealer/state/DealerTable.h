#pragma once

#include "dealer/state/DealerSeams.h"
#include "dealer/state/DealerState.h"

#include "foundation/TableServices.h"

#include "platform/Clock.h"

#include <QList>
#include <QString>

#include <functional>

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::session::exchange {
class CardExchange;
}

namespace tavik::session::links {
class SessionLinks;
}

namespace tavik::dealer {

// The services of the program context the dealer is built with. Null observer and windows:
// nothing is shown and no window exists. The program itself (DealerProgram) is attached once it
// can answer.
struct DealerContext {
    DealerObserver* observer = nullptr;
    DealerWindows* windows = nullptr;
    foundation::LogLine log;
    // The program's clock (none: the system's time).
    const platform::Clock* clock = nullptr;
    // How long a load waits for a requested game file.
    int downloadWaitMs = 30000;
};

// What every duty of the dealer reaches: the one DealerState, the table core and links it is
// bound to, the program, the panel's observer and the windows, the clock and the log. The
// dealer's parts share one of these by reference; none keeps a copy of what it holds.
class DealerTable {
public:
    DealerTable(DealerState& state, DealerContext context);
    DealerTable(const DealerTable&) = delete;
    DealerTable& operator=(const DealerTable&) = delete;

    void bind(session::apply::TableCore& core, session::links::SessionLinks& links);
    void attach(DealerObserver* observer, DealerWindows* windows);
    // Null detaches: the duties of the program are logged by name and answered empty.
    void attachProgram(DealerProgram* program) { program_ = program; }
    bool programAttached() const { return program_ != nullptr; }

    DealerContext& context() { return context_; }
    DealerState& state() const { return state_; }
    // Unbound the dealer applies nothing; core() is only asked for once bound.
    bool bound() const { return core_ != nullptr; }
    session::apply::TableCore& core() const { return *core_; }
    session::links::SessionLinks* links() const { return links_; }
    // The card exchange of the links; none before one is attached.
    session::exchange::CardExchange* cardExchange() const;
    DealerObserver& observer() const { return *observer_; }
    DealerWindows& windows() const { return *windows_; }
    bool hasWindows() const { return windows_ != &nullWindows_; }
    DealerProgram& program() { return program_ ? *program_ : static_cast<DealerProgram&>(unwired_); }
    const DealerProgram& program() const
    {
        return program_ ? *program_ : static_cast<const DealerProgram&>(unwired_);
    }
    const platform::Clock& clock() const { return context_.clock ? *context_.clock : systemClock_; }
    qint64 unixTime() const;
    void log(const QString& line) const;

    // Seats ---------------------------------------------------------------------------------------
    // The per-seat arrays follow the table's MaxPlayerIndex.
    void syncSeats();
    qint16 ownSeat() const;
    // This machine's seat owns the dealer and runs the game's scripts.
    bool ownsDealer() const;
    bool isPresent(qint64 seat) const;
    // Present, and not a seat whose connection is lost (the host's own seat is live).
    bool isLive(qint64 seat) const;
    QString seatName(qint64 seat) const;
    // The present player seats in ascending order.
    QList<qint16> presentSeats() const;
    bool serving() const;

    // Acting ----------------------------------------------------------------------------------------
    // Hands a message to the dispatcher as a local action; false unbound or when it refuses it.
    bool execute(const QString& message);
    // The same with the dealer's own origin (what the owner's machine runs for itself).
    void executeAsDealer(const QString& message);
    // DEALER with SP the own seat and the word.
    QString dealerMessage(QStringView dc) const;
    // To the machine of a seat: the host sends to the seat's connection, a client to its host.
    void sendToMachineOf(qint16 seat, const QString& message);
    // A yes/no question to the local user; declined without one to ask.
    void ask(const QString& title, const QString& text, std::function<void(bool)> answer);
    // Pile `index` of the panel shows its dealer deck's name and count.
    void refreshPile(qint64 index);

private:
    // The program's duties before a program is attached: each one logged by name.
    class UnwiredProgram final : public DealerProgram {
    public:
        explicit UnwiredProgram(const DealerTable& table)
            : table_(table)
        {
        }
        void sendText(const QString& textId, const QStringList& args) override;
        void cardAttack(qint32 cardNumber, qint32 kind) override;
        void sleep(int rounds) override;
        QString version() const override;
        bool addGameText(const QString& key, const QString& text) override;
        void removeGameText(const QString& key) override;
        QString gamesFolder() const override;
        QString sharedKey() const override;

    private:
        void missing(const QString& duty) const;
        const DealerTable& table_;
    };

    DealerState& state_;
    DealerContext context_;
    DealerObserver nullObserver_;
    DealerWindows nullWindows_;
    DealerObserver* observer_ = nullptr;
    DealerWindows* windows_ = nullptr;
    DealerProgram* program_ = nullptr;
    UnwiredProgram unwired_{*this};
    session::apply::TableCore* core_ = nullptr;
    session::links::SessionLinks* links_ = nullptr;
    platform::Clock systemClock_;
};

} // namespace tavik::dealer
