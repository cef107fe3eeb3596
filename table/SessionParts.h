#pragma once

// The parts of the table window made when a session is bound, in the order they need each
// other: the zone menu (whose boxes the others ask), the cards in play with their pictures, drops,
// card menu and pile events, the player controls, the player menu and the zone viewer. Binding
// again makes them all again. The hooks they leave to each other are wired here and named by
// unsetHooks().

#include <QStringList>

#include <memory>

class QLabel;
class QMainWindow;
class QWidget;

namespace tavik::table {
namespace cards {
class BigCardView;
class CardBacks;
class CardFaces;
class CardImageCache;
class CardMenu;
class PlayCards;
class TableDrops;
}

class GameMenu;
class LeftPanel;
class MenuKinds;
class PileEvents;
class PlayerControls;
class PlayerMenu;
class SeatViews;
class TableShared;
class WindowLayout;
class ZoneMenu;
class ZoneViewer;

class SessionParts {
public:
    struct Parts {
        TableShared& shared;
        QMainWindow& window;
        QWidget* area;
        LeftPanel& panel;
        QLabel* background;
        SeatViews& seats;
        GameMenu& gameMenu;
        const cards::CardBacks& backs;
        const cards::CardFaces& faces;
        const WindowLayout& layout;
        MenuKinds& menus;
    };
    explicit SessionParts(const Parts& parts);
    ~SessionParts();

    // Every part made (again) for the session bound now.
    void bind();

    // None before a session is bound.
    ZoneMenu* zoneMenu() const { return m_zoneMenu; }
    cards::PlayCards* playCards() const { return m_cards.get(); }
    cards::TableDrops* tableDrops() const { return m_drops.get(); }
    cards::BigCardView* bigCardView() const { return m_bigCardView.get(); }
    cards::CardImageCache* cardImages() const { return m_cardImages.get(); }
    cards::CardMenu* cardMenu() const { return m_cardMenu; }
    PileEvents* pileEvents() const { return m_pileEvents.get(); }
    PlayerControls* playerControls() const { return m_controls; }
    PlayerMenu* playerMenu() const { return m_playerMenu; }
    ZoneViewer* zoneViewer() const { return m_viewer; }

    // The token menus filled from the program's token cards.
    void fillTokenMenus();
    // A card picture was stored: the cards of its id and the big card view draw it.
    void pictureStored(qint32 cardId);
    // The hooks between the parts that are empty, as "Owner.hook"; none once bound.
    QStringList unsetHooks() const;

private:
    void bindZoneMenu();
    void bindCards();
    void bindCardMenu();
    void bindPileEvents();
    void bindControls();
    void bindPlayerMenu();
    void bindViewer();
    qint32 newCardNumber() const;

    Parts m_p;
    ZoneMenu* m_zoneMenu = nullptr;
    std::unique_ptr<cards::CardImageCache> m_cardImages;
    std::unique_ptr<cards::BigCardView> m_bigCardView;
    std::unique_ptr<cards::PlayCards> m_cards;
    std::unique_ptr<cards::TableDrops> m_drops;
    cards::CardMenu* m_cardMenu = nullptr;
    std::unique_ptr<PileEvents> m_pileEvents;
    PlayerControls* m_controls = nullptr;
    PlayerMenu* m_playerMenu = nullptr;
    ZoneViewer* m_viewer = nullptr;
};

} // namespace tavik::table
