#pragma once

// The dealer panel on the table window's play area (CDealer): a header with the time and the
// dealer's name and up to ten deck pictures with a label each. It only shows what it is given and
// reports the mouse: presses, moves, releases and double clicks on its parts become the panel's
// events (PanelMouse), a drag it was armed for starts once the pointer moved far enough, and a
// drop on it is handed on with the point in design twips.

#include "dealer/panel/PanelMouse.h"

#include "table/core/DragSession.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
#include <QMimeData>

namespace tavik::table::cards {
class TableDrops;
}

namespace tavik::dealer::ui {

class DealerPanel final : public QWidget {
    Q_OBJECT
public:
    explicit DealerPanel(QWidget* parent);

    QLabel* timeLabel() const { return m_time; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* deckImage(int index) const;
    QLabel* deckLabel(int index) const;
    // The deck pictures shown.
    panel::DeckFlags visibleDecks() const;
    // The point of the last mouse action in design twips (the panel's grab offset).
    QPoint lastTwips() const { return m_mouse.last(); }
    double scale() const { return m_scale; }

    // Rendering: the place (pixels of the parent), the design scale, the colour (0xBBGGRR), the
    // header's texts and the decks shown.
    void place(const QRect& px, double scale);
    void setColor(qint32 bgr);
    void setHeader(const QString& time, const QString& name);
    void setDecksShown(const panel::DeckFlags& shown, int changes);
    void setDeck(int index, const QString& caption, qint32 labelBgr, const QPixmap& picture, const QString& shows);

    // The drag the next move past the drag distance starts through the table's drags.
    struct Armed {
        table::core::DragSession session;
        QWidget* source = nullptr;
        QPixmap picture;
        QPoint hotSpot;
    };
    void arm(const Armed& drag) { m_armed = drag; }
    // The table's drags (made again whenever the window binds a session).
    void setDrops(std::function<table::cards::TableDrops*()> drops) { m_drops = std::move(drops); }

Q_SIGNALS:
    // The panel's events, the point in design twips of the panel.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at);
    void deckMouseDown(int deck, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at);
    void deckDoubleClick(int deck);
    void deckMouseMove(int deck);
    // Something was dropped on the panel at `at` (design twips).
    void dropped(const QMimeData* data, QPoint at, bool* taken);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The mouse on a part (the panel itself for the surface): routed and raised.
    bool mouse(panel::PanelPart part, int index, QWidget* w, QMouseEvent* e);
    void raiseEvents(const panel::Routed& r, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void fitCaption(QLabel* label, double designPt);

    QLabel* m_time;
    QLabel* m_name;
    std::array<QLabel*, panel::kMaxDecks> m_decks{};
    std::array<QLabel*, panel::kMaxDecks> m_labels{};
    panel::PanelMouse m_mouse;
    double m_scale = 1.0;
    qint32 m_color = 0x404040;
    std::optional<Armed> m_armed;
    QPoint m_pressPx;
    std::function<table::cards::TableDrops*()> m_drops;
};

} // namespace tavik::dealer::ui
