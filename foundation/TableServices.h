#pragma once

#include "foundation/Origin.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavik::foundation {

// One line for the program's log. Services that log take one of these; the program context binds
// it to the log file, tests to a list.
using LogLine = std::function<void(const QString&)>;

// The foundation's view of the table window and the session: the dispatcher, the send paths, the
// table log and the connection state. One object of the program context implements it (the
// table window, delegating the session's members to the session); headless runs use
// NullTableServices and tests a recording fake. Members are added as the code that needs them
// arrives.
class TableServices {
public:
    virtual ~TableServices() = default;

    // Hands one protocol message to the dispatcher. std::nullopt: a local action.
    virtual void execute(const QString& message, std::optional<int> origin = std::nullopt) = 0;
    // Sends one message to one server connection only (the host's side).
    virtual void serverSend(int connection, const QString& message) = 0;
    // Sends one message to the host only (a client's side).
    virtual void clientSend(const QString& message) = 0;
    // Adds one line to the table log; sender is the seat or connection the line came from.
    virtual void addText(const QString& text, bool playSound, std::optional<int> sender = std::nullopt) = 0;

    // One player seat as the picture and avatar code sees it.
    struct SeatInfo {
        bool occupied = false;
        QString name;
        // The seat's connection: on the host the peer socket index (1 up), 0 for local seats and
        // seats on a client, negative when the connection was lost or after a local switch.
        int connection = 0;
    };
    // The player seat of an index (0 .. maxPlayerIndex()); an empty seat when there is none.
    virtual SeatInfo playerSeat(int seat) const
    {
        Q_UNUSED(seat);
        return {};
    }
    // The seat the local user holds (LocalSeat).
    virtual int localSeat() const { return 0; }
    // The highest player seat index; -1 while there are no seats.
    virtual int maxPlayerIndex() const { return -1; }
    // Sends one message to a seat: to its connection when hosting, else to the host.
    virtual void send(int seat, const QString& message)
    {
        Q_UNUSED(seat);
        Q_UNUSED(message);
    }
    // Stores a received or downloaded card picture (the bytes of the file) and forgets its
    // missing-picture entry; empty bytes hand the entry back to the download. No-op until the
    // session stores pictures.
    virtual void executeImage2(qint32 cardId, bool large, const QByteArray& bytes)
    {
        Q_UNUSED(cardId);
        Q_UNUSED(large);
        Q_UNUSED(bytes);
    }
    // The options of the table window: ask other players for missing pictures, and download them
    // from the web.
    virtual bool optionsDownloadMissing() const { return false; }
    virtual bool optionsDownloadPicturesFromInternet() const { return false; }
    // Whether missing pictures are fetched at all.
    virtual bool downloadMissingEnabled() const
    {
        return optionsDownloadMissing() || optionsDownloadPicturesFromInternet();
    }

    virtual bool isHosting() const = 0;
    // Connected to a host as a client.
    virtual bool isConnectedClient() const = 0;
    // Whether a server connection of this index is open (the host's side).
    virtual bool isLiveConnection(int index) const = 0;
    // The client versions of the player seats that have one and of the spectator seats that have
    // one and a live connection.
    virtual QStringList seatVersions() const = 0;
    // A command-only administration connection is being set up.
    virtual bool adminConnectPending() const = 0;
    // Loads the card record of a card id (as text) into the card cache, reading the database or
    // asking the other players, on behalf of the seat. Does nothing until the table window does.
    virtual void loadCardInfo(const QString& idText, int seat)
    {
        Q_UNUSED(idText);
        Q_UNUSED(seat);
    }
    // Loads the deck the program's DeckSelection names into a seat (PlayerLoadDeck): nothing when
    // its id is 0. Does nothing until the table loads decks.
    virtual void playerLoadDeck(int seat) { Q_UNUSED(seat); }
    // The local user's name: the own player seat's, or the own spectator name.
    virtual QString localName() const { return {}; }
    // Writes the numbers of cards and decks of the card database into the table log (after a
    // card-set import). Does nothing until the big card view exists.
    virtual void showCardsDecks() {}
    // Joins the table of a host (frmMain.Connect): start-up's connect request from the command
    // line. Does nothing until the session connects.
    virtual void connect(const QString& host, const QString& port, const QString& password, bool spectator)
    {
        Q_UNUSED(host);
        Q_UNUSED(port);
        Q_UNUSED(password);
        Q_UNUSED(spectator);
    }
    // Runs a card state of the dealer's SETCARDSTATE on a card in play (the table window's
    // CardAttack, which sends the card's state messages). Without a table window: one log line,
    // nothing sent.
    virtual void cardAttack(qint32 cardNumber, qint32 kind)
    {
        programLog(QStringLiteral("Card state %1 for card %2: no table window").arg(kind).arg(cardNumber));
    }

protected:
    // A line for the program log from the members' defaults; none unless the services log.
    virtual void programLog(const QString& line) { Q_UNUSED(line); }
};

// Used until the session and the table window exist: logs what it is asked and declines
// (not hosting, not connected, no seats, no local seat).
class NullTableServices final : public TableServices {
public:
    explicit NullTableServices(LogLine log);

    void execute(const QString& message, std::optional<int> origin = std::nullopt) override;
    void serverSend(int connection, const QString& message) override;
    void clientSend(const QString& message) override;
    void addText(const QString& text, bool playSound, std::optional<int> sender = std::nullopt) override;
    int localSeat() const override { return -1; }
    bool isHosting() const override { return false; }
    bool isConnectedClient() const override { return false; }
    bool isLiveConnection(int) const override { return false; }
    QStringList seatVersions() const override { return {}; }
    bool adminConnectPending() const override { return false; }
    void loadCardInfo(const QString& idText, int seat) override;

protected:
    void programLog(const QString& line) override;

private:
    LogLine m_log;
};

} // namespace tavik::foundation
