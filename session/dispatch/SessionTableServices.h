#pragma once

#include "foundation/TableServices.h"

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::links {
class SessionLinks;
}

namespace tavik::session::view {
class TableActions;
class TableObserver;
}

namespace tavik::session::dispatch {

class Dispatcher;

// The table services of a session: the dispatcher, the send paths, hosting and connection state,
// seat information and versions, with or without a table window. What only the window does (a
// card state on a card in play, a deck loaded into a seat, joining a host, the picture options)
// goes to its actions while one is bound; without one a card state is logged and dropped, and
// nothing else happens.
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
    // The table window's actions from now on; null: none (the window went).
    void bindActions(view::TableActions* actions) { actions_ = actions; }
    void cardAttack(qint32 cardNumber, qint32 kind) override;
    void playerLoadDeck(int seat) override;
    void connect(const QString& host, const QString& port, const QString& password, bool spectator) override;
    // Missing pictures are asked from the other players: the table window's option, without a
    // window downloadMissing.
    bool optionsDownloadMissing() const override;
    bool optionsDownloadPicturesFromInternet() const override;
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
    view::TableActions* actions_ = nullptr;
};

} // namespace tavik::session::dispatch
