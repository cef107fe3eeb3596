#pragma once

// The pointer over the cards in play and the table's background: presses (the card menu,
// targets, Ctrl+click selection), double clicks (tap, the labels' own messages), the resting
// pointer's hover rules and the enlarged hover text it opens after 300 ms, and on the background
// the rubber band that selects cards and the right press that opens the token or form menu.

#include "table/cards/PlayCards.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTextEdit>

#include <functional>

class QMouseEvent;

namespace tavik::foundation {
class HookList;
}

namespace tavik::table::cards {

class AreaMask;

class CardPointer final : public QObject {
    Q_OBJECT
public:
    CardPointer(const PlayCardsParts& parts, PlayCards& cards);
    ~CardPointer() override;

    // A part of card n takes the pointer from now on (kind: PlayCards::Kind), and is handed to
    // partMade.
    void watch(QWidget* w, qint32 n, int kind);
    void madePart(QWidget* part, qint32 n, CardPart kind);
    // Each part of a card in play as it is made (the hover text twice: the text and its
    // viewport); the table's drags and drops watch them.
    std::function<void(QWidget* part, qint32 n, CardPart kind)> partMade;
    // A right press on a card (card number, global point); the card menu.
    std::function<void(qint32 n, QPoint global)> cardMenu;
    void listHooks(foundation::HookList& list) const;

    // The table timer's hover duty: opens the pending hover text after 300 ms.
    void hoverTextDuty();
    void hideHoverText();
    qint32 hoverTextCard() const { return m_hoverCard; }
    QTextEdit* hoverText(qint32 n) const { return m_texts.value(n); }
    // Card n left play: its hover text goes.
    void cardLeft(qint32 n);
    // The hover text in front of the cards; shown or hidden by the display options.
    void raiseHoverText();
    void showHoverText(qint32 n, bool shown);

    // The rubber band from one point to another (window pixels), as the pointer draws it.
    void band(QPoint from, QPoint to, bool ctrl);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hover(qint32 n, int kind);
    bool press(qint32 n, int kind, QMouseEvent* e);
    bool doubleClick(qint32 n, int kind);
    bool backgroundEvent(QEvent* event);

    PlayCardsParts m_p;
    PlayCards& m_cards;
    AreaMask* m_mask;
    QPoint m_bandStart;
    qint32 m_hoverCard = 0;
    bool m_hoverShown = false;
    QElapsedTimer m_hoverStart;
    QHash<qint32, QPointer<QTextEdit>> m_texts;
};

} // namespace tavik::table::cards
