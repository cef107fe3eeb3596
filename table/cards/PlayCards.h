#pragma once

// The cards in play as the table window shows them: per card number its picture (upright or
// tapped), caption and counter labels inside it and the action and controller borders behind it;
// their stacking and selection marks, taps and targets. The pointer over them is CardPointer's.
// Everything a user does here becomes messages for the dispatcher; the rules are table/core's.

#include "table/core/CardAttack.h"
#include "table/core/CardSelection.h"

#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QMouseEvent;
class QTextEdit;
class QWidget;

namespace tavik::foundation {
struct ScreenScale;
}
namespace tavik::session::model {
class TableState;
class Card;
}
namespace tavik::session::apply {
class TableCore;
}
namespace tavik::table::core {
struct TableUiState;
}

namespace tavik::table::cards {

class BigCardView;

// The parts of a card in play that take the pointer.
enum class CardPart { Picture, Caption, TappedLabel, HoverText, Border };
class CardImageCache;
class CardRing;

// What the cards in play need of their window.
struct PlayCardsParts {
    QWidget* area = nullptr;       // the client area: the cards' parent
    QWidget* background = nullptr; // imgBackground
    session::model::TableState& table;
    session::apply::TableCore& core;
    core::TableUiState& ui;
    const foundation::ScreenScale& screen;
    CardImageCache& images;
    BigCardView& bigCard;
    // A local action for the dispatcher.
    std::function<void(const QString& message)> execute;
    // The small card backs: upright, tapped, flipped, tapped and flipped.
    std::function<const std::array<QPixmap, 4>&()> backs;
    // The left panel's width in pixels.
    std::function<int()> panelWidth;
};

class CardPointer;

class PlayCards final : public QObject {
    Q_OBJECT
public:
    // The parts of a card that take the pointer, as the pointer tells them apart.
    enum Kind { kPicture, kCaption, kCounter, kHover };

    explicit PlayCards(const PlayCardsParts& parts, QObject* parent = nullptr);
    ~PlayCards() override;

    // The observer's card notifications.
    void entered(qint32 n);
    void left(qint32 n);
    void moved(qint32 n);
    void refreshed(qint32 n);
    void stateChanged(qint32 n, qint16 oldState, qint16 newState);
    void markAll();
    // The text labels of every card again (display options of the text labels changed).
    void refreshTextLabels();
    // A picture of this card id was stored: its cards are drawn again.
    void pictureStored(qint32 cardId);
    // Every card is placed again (after the scale changed).
    void relayout();

    // The state operation of menus, keys, the mouse and the dealer.
    void cardAttack(qint32 n, qint32 bit, bool tap = true);
    // The card menu's Tap entry for the card (the selection rule applies).
    void tapEntry(qint32 n);
    // The card-information entry: announce, show the window modally, announce the end.
    void showCardInfo(qint32 n, const std::function<void(qint32 cardId)>& showModal);
    // A card's selection flag, its border marked.
    void setSelected(qint32 n, bool selected);
    // The cards in play for the selection rules, in the pictures' order; visibleOnly: a hidden
    // picture has no place.
    QList<core::SelectCard> selectCards(bool visibleOnly) const;

    // The pointer over the cards and the background (presses, hover texts, the rubber band).
    CardPointer& pointer() { return *m_pointer; }
    QMenu* backgroundMenu() const { return m_menu; }
    QMenu* tokenMenu() const { return m_tokens; }

    // The card in play of a number; none when it is not in play.
    std::shared_ptr<session::model::Card> card(qint32 n) const;
    // The numbers of the cards that have a picture, in the pictures' order (the order an entry
    // acting on every selected card follows), and a picture's top-left in the table's pixels
    // (null point: no picture).
    QList<qint32> pictureOrder() const;
    QPoint pictureTopLeft(qint32 n) const;

    // For the automation's view and tests.
    QWidget* picture(qint32 n) const;
    QLabel* caption(qint32 n) const;
    QLabel* counter(qint32 n) const;
    CardRing* actionBorder(qint32 n) const;
    CardRing* controlBorder(qint32 n) const;
    QJsonArray viewJson() const;
    int cardsSelected() const;

private:
    struct Widgets {
        QLabel* picture = nullptr;
        QLabel* caption = nullptr;
        QLabel* counter = nullptr;
        CardRing* action = nullptr;
        CardRing* control = nullptr;
    };

    // A card in play with its widgets; both null when either is missing.
    struct Entry {
        std::shared_ptr<session::model::Card> card;
        Widgets* widgets;
    };
    Entry entry(qint32 n);
    QRect pictureRect(const session::model::Card& c) const;
    QPixmap pixmapFor(const session::model::Card& c) const;
    void refresh(qint32 n);
    void mark(qint32 n);
    void placeBorders(qint32 n);
    void bringToFront(qint32 n);
    // Whether the caption sits on the visible picture: not on a tapped card without power and toughness.
    bool captionShowsOnPicture(const session::model::Card& c) const;

    PlayCardsParts m_p;
    QHash<qint32, Widgets> m_cards;
    QMenu* m_menu;
    QMenu* m_tokens;
    std::unique_ptr<CardPointer> m_pointer;
};

} // namespace tavik::table::cards
