#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavik::session::view {

// The five piles and the hand of a seat, in the order they stand in a seat area.
enum class ZoneKind { Graveyard, Library, Hand, Removed, TempStack, Sideboard };

// How a zone changed: one card put in, one card taken out, the whole zone replaced, or who may
// see, look through or control it.
enum class ZoneChange { Push, Pop, Rebuild, Rights };

// Sound-set entries the table core asks for.
enum class Sound { HandToGrave, Reset, Shuffle, Active, Slap, Phase, Combat, Defence };

// One table-log line. textId is the language text it was rendered from (0 for a line that came
// as text), args its arguments; text is the rendered line.
struct TableLogLine {
    QString text;
    bool playSound = false;
    std::optional<int> origin;
    int textId = 0;
    QStringList args;
};

struct ZoneEvent {
    qint16 seat = 0;
    ZoneKind zone = ZoneKind::Library;
    ZoneChange change = ZoneChange::Rebuild;
    qint32 position = 0;       // 1-based position of a pushed or popped card
    bool drawingCards = false; // more cards of the same message follow into the local hand
};

// Notifications of the table core to whatever shows the table. Every member has an empty
// default, so a view overrides what it draws.
class TableObserver {
public:
    virtual ~TableObserver() = default;
    virtual void tableLog(const TableLogLine& line) { (void)line; }
    virtual void sound(Sound sound) { (void)sound; }
    virtual void zoneChanged(const ZoneEvent& event) { (void)event; }
    virtual void cardEntered(qint32 cardNumber) { (void)cardNumber; }
    virtual void cardLeft(qint32 cardNumber) { (void)cardNumber; }
    virtual void cardMoved(qint32 cardNumber) { (void)cardNumber; }
    virtual void cardRefreshed(qint32 cardNumber) { (void)cardNumber; }
    virtual void seatAreaChanged(qint16 seat) { (void)seat; }
    virtual void seatLoaded(qint16 seat) { (void)seat; }
    virtual void seatUnloaded(qint16 seat) { (void)seat; }
    virtual void seatRenamed(qint16 seat) { (void)seat; }
    virtual void activeSeat(qint16 seat) { (void)seat; }
    virtual void phase(qint16 index) { (void)index; }
    virtual void combat(qint16 index) { (void)index; }
    // A card's state bits changed (pictures, action border, labels, hover text follow them).
    virtual void cardStateChanged(qint32 cardNumber, qint16 oldState, qint16 newState)
    {
        (void)cardNumber;
        (void)oldState;
        (void)newState;
    }
    // Controllers or seat colours changed: every card's controller border is drawn again.
    virtual void markAll() {}
    // A seat's name bar changed colour or its targeted mark.
    virtual void seatBarChanged(qint16 seat) { (void)seat; }
    virtual void status(const QString& text) { (void)text; }
    // The life shown for a seat changed on this machine only (a seat reset).
    virtual void lifeShown(qint16 seat, const QString& life)
    {
        (void)seat;
        (void)life;
    }
};

} // namespace tavik::session::view
