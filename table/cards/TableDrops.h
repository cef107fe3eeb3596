#pragma once

// Drags on the table window: a source records its DragSession here and starts a QDrag that
// carries only the session's id (MIME type application/x-tavik-drag); a drop target reads the id
// back, turns the point into window twips (DropPoint) and the drop into messages (DropRules), and
// hands each message to the dispatcher as a local action. An unknown or stale id, and anything
// dropped from outside the program, is ignored.

#include "table/core/DragSession.h"
#include "table/core/DropPoint.h"

#include <QHash>
#include <QObject>
#include <QPixmap>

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
    // Records the session and runs the drag from the source with the dragged picture.
    void startDrag(QWidget* source, const core::DragSession& s, const QPixmap& picture);

    // A card in play's picture becomes a drag source: a left press records the grab, moving the
    // startDragDistance starts the drag (the start rules decide whether it may).
    void watchCardPicture(QWidget* picture, qint32 number);
    // A seat's piles become drag sources and, with its hand list, drop targets of that zone.
    void watchSeat(SeatArea* area);
    // Replaces running the QDrag (tests, where no real drag can run).
    std::function<void(QWidget* source, const core::DragSession& s)> dragHook;

    // The messages the last drop dispatched (the automation's reply and tests).
    const QStringList& lastMessages() const { return last_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dropOnBackground(const core::DragSession& s, QPoint pointerPx);

    bool cardPictureEvent(QWidget* w, QEvent* event);
    bool pileEvent(QWidget* w, QEvent* event);
    bool dropOnZone(QWidget* w, const core::DragSession& s, QPoint pointerPx);
    // Drag enter, move and drop on a target: only the live session is taken.
    bool dropEvent(QWidget* w, QEvent* event);
    // Deselects, hands each message to the dispatcher, closes the hover text; whether any was sent.
    bool dispatch(const core::DropOutcome& o);

    TableDropsParts p_;
    QPoint pressAt_;
    Qt::KeyboardModifiers pressMods_;
    QWidget* pressed_ = nullptr;
    quint64 nextId_ = 0;
    std::optional<std::pair<quint64, core::DragSession>> live_;
    QStringList last_;
};

} // namespace tavik::table::cards
