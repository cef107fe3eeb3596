#pragma once

#include "session/model/Zone.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace tavik::foundation {
struct ScreenScale;
}

namespace tavik::session::model {

// Connection index of a seat (tcpClient): on the host the peer socket index (1 up); 0 for the
// local user's own seat, every seat on a client and seats loaded from messages or saved games;
// -5 for the host's own user after a local seat switch; -1 while the connection is lost.
inline constexpr qint16 kConnectionLost = -1;

// The connection bindings and identity every seat has.
struct SeatIdentity {
    qint16 tcpClient = 0;
    QString IpAddress;
    QString CVersion;  // client version "major.minor.revision"
    QString Name;
    bool Male = true;
    QString ID;        // identity token by which a returning user is recognised
    qint32 Color = 0;  // RGB
};

// One player seat with its six zones. All lengths are virtual units.
class PlayerSeat : public SeatIdentity {
public:
    PlayerSeat();
    PlayerSeat(const PlayerSeat&) = delete;
    PlayerSeat& operator=(const PlayerSeat&) = delete;

    // The play-area size of the seat's machine, as it gave it when the seat was loaded.
    qint32 Width = 0;
    qint32 Height = 0;
    // Seat area: top-left and size, and whether the area is shown. Every machine agrees on these.
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 AreaWidth = 0;
    qint32 AreaHeight = 0;
    bool AreaVisible = true;

    QString Life = QStringLiteral("20"); // the life shown for the seat, as text
    const std::shared_ptr<Zone> Library;
    const std::shared_ptr<Zone> Hand;
    const std::shared_ptr<Zone> Graveyard;
    const std::shared_ptr<Zone> Removed;
    const std::shared_ptr<Zone> TempStack;
    const std::shared_ptr<Zone> Sideboard;
    QByteArray Picture;                  // avatar bytes as received; empty until one arrives
    QString Deckname;
    qint16 Controller = 0;               // a seat that may act on this seat's zones; -1 everyone
    bool AllowSaving = false;
    bool AcceptSealed = false;
    bool AcceptDraft = false;
    bool Targeted = false;
    qint32 KickCounter = 0;

    // Names the zones for this screen and gives them their initial visibility and control;
    // Controller becomes the seat itself, AllowSaving false.
    void Init(qint16 index, qint32 w, qint32 h, const foundation::ScreenScale& screen);
    qint16 GetIndex() const { return index_; }
    bool HasControl(qint16 seat) const { return seat == index_ || Controller == seat || Controller == kEveryone; }
    // Empties the six zones (the cards live on) and runs Init again with the same values.
    void Clear(const foundation::ScreenScale& screen);
    // The zone for a zone word (any case; GRAVE, SB, TEMP STACK and TEMP are aliases); PLAY gives
    // a new empty zone visible to everyone that belongs to nobody; any other word gives none.
    std::shared_ptr<Zone> GetDeck(const QString& zoneWord) const;

private:
    qint16 index_ = 0;
};

// One spectator seat.
class SpectatorSeat : public SeatIdentity {
public:
    qint32 Width = 0;
    qint32 Height = 0;

    void Init(qint16 index, qint32 w, qint32 h);
    qint16 GetIndex() const { return index_; }
    void Clear() { Init(index_, Width, Height); }

private:
    qint16 index_ = 0;
};

} // namespace tavik::session::model
