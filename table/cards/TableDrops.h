#pragma once

// Drags on the table window: a source records its DragSession here and starts a QDrag that
// carries only the session's id (MIME type application/x-tavik-drag); a drop target reads the id
// back, turns the point into window twips (DropPoint) and the drop into messages (DropRules), and
// hands each message to the dispatcher as a local action. An unknown or stale id, and anything
// dropped from outside the program, is ignored.
//
// Sources: a card in play's picture, caption, hover text and "Tapped" label; a seat's piles and
// hand list; a seat's area with its background and name labels. Targets: the background, a
// card's picture, caption, "Tapped" label and borders, the piles and hand lists, a seat's area,
// background label and name label.

#include "table/cards/PlayCards.h"
#include "table/core/DragSession.h"
#include "table/core/DropPoint.h"

#include "foundation/HookList.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::table {
class SeatArea;
}

namespace tavik::table::core {
struct DropOutcome;
}

namespace tavik::table::cards {

inline constexpr char kDragMime[] = "application/x-tavik-drag";

struct TableDropsParts {
    QWidget* area = nullptr;       // the client area: window twips are counted from its corner
    QWidget* background = nullptr; // the play area background
    session::apply::TableCore& core;
    std::function<bool()> snap;                       // the "SnapToGrid" option
    std::function<void(const QString& message)> execute; // a local action for the dispatcher
    std::function<void()> closeHover;                 // the hover text closes after every drop
};

class TableDrops final : public QObject {
    Q_OBJECT
public:
    explicit TableDrops(const TableDropsParts& parts, QObject* parent = nullptr);

    // Records a session; its id goes into the drag's MIME data. Only the latest session is live.
    quint64 record(const core::DragSession& s);
    static QMimeData* mimeData(quint64 id);
    // The session a drag carries; none for foreign data or an id that is not the live one.
    std::optional<core::DragSession> session(const QMimeData* data) const;
    // Records the session and runs the drag from the source with the dragged picture, held at
    // `hotSpot` (pixels of the picture).
    void startDrag(QWidget* source, const core::DragSession& s, const QPixmap& picture, QPoint hotSpot);

    // A part of a card in play becomes a drag source and (but for the hover text) a drop target.
    void watchCardPart(QWidget* part, qint32 number, CardPart kind);
    // A seat's piles and area become drag sources and, with its hand list, drop targets.
    void watchSeat(SeatArea* area);
    // Replaces running the QDrag (tests and the automation, where no real drag can run).
    std::function<void(QWidget* source, const core::DragSession& s)> dragHook;

    // The zone viewer's side of a drop (filled by the viewer): its DeckCount counted down before
    // the messages (hidden at 0), and its unload after them.
    struct ViewerHooks {
        std::function<void(int deckCount, bool hide)> counted;
        std::function<void()> unload;
        void listHooks(foundation::HookList& list) const
        {
            list.required("viewer.counted", counted);
            list.required("viewer.unload", unload);
        }
    };
    ViewerHooks viewer;

    // Carries out a drop's outcome in its order: cards deselected, the viewer counted down,
    // LastPlayedCard set, each message to the dispatcher, the viewer unloaded, the hover text
    // closed. Whether a message was sent.
    bool apply(const core::DropOutcome& o);
    // The messages the last drop dispatched (the automation's reply and tests).
    const QStringList& lastMessages() const { return m_last; }

    // The automation's `drop SOURCE TARGET X,Y [--grab GX,GY] [--mods N]`: the source pressed and
    // moved past the drag distance as a user would (refused like that press), the drop sent to the
    // target at its point X,Y; the reply lists the dispatched messages.
    QJsonObject command(const QStringList& args);
    // Another source or target for the command ("viewer" ...): the widget for the text after
    // "KIND:" and, for a source, the point and button of its press; for a target the drop point
    // X,Y counts from `press`.
    struct Endpoint {
        QPointer<QWidget> widget;
        QPoint press;
        Qt::MouseButton button = Qt::LeftButton;
    };
    void registerEndpoint(const QString& kind, std::function<std::optional<Endpoint>(const QString& arg)> find);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sources (TableDragSources.cpp): press, move past the drag distance, release.
    bool sourceEvent(QWidget* w, QEvent* event);
    // The session the start rules give for the press on `w`, with the dragged widget, its
    // picture and the hot spot.
    struct Start {
        core::DragSession session;
        QWidget* dragged = nullptr;
        QPixmap picture;
        QPoint hotSpot;
    };
    std::optional<Start> startFor(QWidget* w);
    std::optional<Start> cardStart(QWidget* w);
    // The watched part of a card in play (the first of its kind).
    QWidget* cardWidget(qint32 number, CardPart part) const;

    // Targets: drag enter, move and drop; only the live session is taken.
    bool dropEvent(QWidget* w, QEvent* event);
    bool dropOn(QWidget* w, const core::DragSession& s, QPoint pointerPx);

    // The command's widgets by name ("library:1", "card:5", ...).
    std::optional<Endpoint> endpoint(const QString& name, bool source);

    TableDropsParts m_p;
    QPoint m_pressAt;
    Qt::KeyboardModifiers m_pressMods;
    QWidget* m_pressed = nullptr;
    quint64 m_nextId = 0;
    std::optional<std::pair<quint64, core::DragSession>> m_live;
    QStringList m_last;
    QHash<qint16, QPointer<SeatArea>> m_seats;
    QMap<QString, std::function<std::optional<Endpoint>(const QString&)>> m_endpoints;
};

} // namespace tavik::table::cards
