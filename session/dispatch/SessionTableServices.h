#pragma once

#include "foundation/TableServices.h"

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::links {
class SessionLinks;
}

namespace tavik::session::view {
class TableObserver;
}

namespace tavik::session::dispatch {

class Dispatcher;

// The session's members of the table services: the dispatcher, the send paths, hosting and
// connection state, seat information and versions. The table window delegates these to it, so
// SendText and the version negotiation run through the session also without a window.
class SessionTableServices : public foundation::TableServices {
public:
    SessionTableServices(Dispatcher& dispatcher, links::SessionLinks& links, model::TableState& table,
                         view::TableObserver& observer)
        : dispatcher_(dispatcher)
        , links_(links)
        , table_(table)
        , observer_(observer)
    {
    }

    void execute(const QString& message, std::optional<int> origin = std::nullopt) override;
    void serverSend(int connection, const QString& message) override;
    void clientSend(const QString& message) override;
    void addText(const QString& text, bool playSound, std::optional<int> sender = std::nullopt) override;
    SeatInfo playerSeat(int seat) const override;
    int localSeat() const override;
    int maxPlayerIndex() const override;
    void send(int seat, const QString& message) override;
    bool isHosting() const override;
    bool isConnectedClient() const override;
    bool isLiveConnection(int index) const override;
    QStringList seatVersions() const override;
    bool adminConnectPending() const override;
    // Through the session's card and picture exchange, when one is bound to the links.
    void loadCardInfo(const QString& idText, int seat) override;
    void executeImage2(qint32 cardId, bool large, const QByteArray& bytes) override;
    void showCardsDecks() override;
    QString localName() const override;
    // Missing pictures are asked from the other players (the table window's option).
    bool optionsDownloadMissing() const override { return downloadMissing; }
    bool downloadMissing = false;
    // The program log of the members' defaults (a card state without a table window).
    foundation::LogLine log;

protected:
    void programLog(const QString& line) override
    {
        if (log)
            log(line);
    }

private:
    Dispatcher& dispatcher_;
    links::SessionLinks& links_;
    model::TableState& table_;
    view::TableObserver& observer_;
};

} // namespace tavik::session::dispatch
