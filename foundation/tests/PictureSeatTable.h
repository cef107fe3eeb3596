/*
 * Answers the questions of the picture and avatar code from fields a test sets beforehand, and
 * keeps what that code does in lists the test compares afterwards. Messages to execute, serverSend
 * and clientSend share the list sent, so their order among each other can be checked, while
 * messages addressed to a seat go to requests. The fields are read at the time of the call, so a
 * test can change its role between two steps.
 */
#pragma once
// A table for the picture and avatar tests: player seats, the download options, and a record of
// what was sent, logged and stored.

#include "foundation/TableServices.h"
#include "foundation/cards/Missing.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavik::foundation::testing {

class PictureSeatTable final : public TableServices {
public:
    struct Sent {
        int target; // seat for send, connection for serverSend, -100 for the host, -200 executed
        QString message;
        bool operator==(const Sent&) const = default;
    };
    struct Stored {
        qint32 cardId;
        bool large;
        QByteArray bytes;
        bool operator==(const Stored&) const = default;
    };

    void execute(const QString& message, std::optional<int>) override { sent.append({-200, message}); }
    void serverSend(int connection, const QString& message) override { sent.append({connection, message}); }
    void clientSend(const QString& message) override { sent.append({-100, message}); }
    // The sound flag and the sender are dropped, so a test can check the text of a log line but
    // not these two.
    void addText(const QString& text, bool, std::optional<int>) override { lines << text; }
    bool isHosting() const override { return hosting; }
    bool isConnectedClient() const override { return client; }
    bool isLiveConnection(int) const override { return false; }
    QStringList seatVersions() const override { return {}; }
    bool adminConnectPending() const override { return false; }

    // For an index that was never set, value() returns a default-constructed SeatInfo and adds
    // nothing to the map.
    SeatInfo playerSeat(int seat) const override { return seats.value(seat); }
    int localSeat() const override { return local; }
    int maxPlayerIndex() const override { return maxSeat; }
    void send(int seat, const QString& message) override { requests.append({seat, message}); }
    // Calls with empty bytes are recorded too, but they leave the picture on the missing list.
    void executeImage2(qint32 cardId, bool large, const QByteArray& bytes) override
    {
        stored.append({cardId, large, bytes});
        // As the session does: a stored picture leaves the missing list.
        if (missing && !bytes.isEmpty())
            missing->ForgetMissingPicture(cardId, large);
    }
    bool optionsDownloadMissing() const override { return askPlayers; }
    bool optionsDownloadPicturesFromInternet() const override { return useWeb; }

    // Setting an index again replaces its former seat. maxSeat does not follow and has to be set
    // separately.
    void seat(int index, const QString& name, int connection) { seats.insert(index, {true, name, connection}); }

    QMap<int, SeatInfo> seats;
    int local = 0;
    int maxSeat = 5;
    bool hosting = false;
    bool client = false;
    bool askPlayers = false;
    bool useWeb = false;
    // Not owned. While it is null, executeImage2 just records; otherwise the object must stay
    // alive as long as pictures are stored.
    MissingPictures* missing = nullptr;

    QList<Sent> sent;
    QList<Sent> requests;
    QList<Stored> stored;
    QStringList lines;
};

} // namespace tavik::foundation::testing
