#pragma once

// The table window (frmMain): the left panel with the big card view, the buttons, the phase and
// combat lists, the chat box and the status line; the play area with one area per seat. It is
// the session's observer, prompts and metrics, and the program's table services, which it hands
// on to the session's own. Everything a user does becomes a message for the dispatcher.

#include "table/core/Closing.h"
#include "table/core/DisplayOptions.h"
#include "table/core/TableLayout.h"
#include "table/core/TableUiState.h"

#include "session/view/NullView.h"
#include "session/view/TableMetrics.h"
#include "session/view/TableObserver.h"
#include "session/view/TablePrompts.h"

#include "foundation/AppContext.h"
#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "lookfeel/windows/ThemeWindows.h"

#include <QImage>
#include <QJsonObject>
#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QKeyEvent;
class QMenu;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavik::foundation {
struct AppSettings;
struct DeckSelection;
}
namespace tavik::foundation::db {
class Database;
}
namespace tavik::session::model {
class TableState;
}
namespace tavik::session::apply {
class TableCore;
struct SeatSpace;
}
namespace tavik::session::net {
class SessionControl;
class SessionTicker;
struct OwnRecord;
}

namespace tavik::lookfeel {
enum class SoundKind;
class GButton;
class Tray;
}
namespace tavik::table::cards {
class BigCardView;
class CardImageCache;
class CardMenu;
class PlayCards;
class TableDrops;
}

namespace tavik::table {
namespace dialogs {
class ServerMenu;
}
namespace core {
class DeckActions;
}

class ChatBox;
class ChatLine;
class DeckBoxes;
class GameMenu;
class PlayerControls;
class OptionEntries;
class PlayerMenu;
class PileEvents;
class SeatArea;
class ZoneMenu;
class ZoneViewer;

// The session a table window shows, lent by its owner (the session assembly).
struct TableSession {
    session::model::TableState& table;
    session::apply::TableCore& core;
    // The dispatcher: a local action (no origin) or a message with its origin.
    std::function<bool(const QString&, std::optional<int>)> execute;
    // The session's own table services, to which the window hands its members on.
    foundation::TableServices& services;
    session::net::SessionControl* control = nullptr;
    session::apply::SeatSpace* space = nullptr;
    session::net::OwnRecord* own = nullptr;
    // A new card number from the host (bounded wait); 0 when none came. Empty: none.
    std::function<qint32()> newCardNumber = {};
    // The first of n consecutive new card numbers, the same way; 0 when none came.
    std::function<qint32(qint64)> newCardNumbers = {};
    // The table timer (its deferred deck load); none: no reload after joining.
    session::net::SessionTicker* ticker = nullptr;
};

// What the window needs of its program.
struct TableWindowParts {
    foundation::AppContext& context;
    foundation::ScreenScale& screen;
    // The screen from start-up ("-X", "-Y") and its height above the task bar, pixels.
    QSize screenPixels;
    int workHeight = 0;
    // The theme's large card back and background picture; empty: none.
    QString cardBackFile;
    QString backgroundFile;
    // The card database for the patch file and the card counts; none in tests.
    foundation::db::Database* database = nullptr;
    // Start-up's settings: the player's name, serving at start, its port and password, start
    // minimised or as a spectator; none: the stored player name, no serving.
    const foundation::AppSettings* settings = nullptr;
};

class TableWindow final : public QMainWindow,
                          public session::view::TableObserver,
                          public session::view::TablePrompts,
                          public session::view::DesignMetrics,
                          public foundation::TableServices,
                          public lookfeel::ThemeEditorHost {
    Q_OBJECT
public:
    explicit TableWindow(const TableWindowParts& parts, QWidget* parent = nullptr);
    ~TableWindow() override;

    // Binds the session; the window draws it from now on.
    void bindSession(const TableSession& session);
    // The window's load, shown, the first layout (the local seat is created) and the stored mode.
    void showAndFinishStartup();
    void setClosedHook(std::function<void()> hook) { m_closed = std::move(hook); }
    // Fills the token menus from the token cards (load step 20); set by the player controls.
    void setTokenMenuFill(std::function<void()> fill) { m_fillTokenMenus = std::move(fill); }
    // The deck editor button opens the deck editor for the local seat.
    void setDeckEditorOpener(std::function<void()> open) { m_openDeckEditor = std::move(open); }
    // Decks in a seat (TableWindowDecks.cpp): the program's chosen deck, the deck chooser opened for
    // a seat, and the legality check of a seat.
    struct DeckHooks {
        foundation::DeckSelection* selection = nullptr;
        std::function<void(int seat)> openChooser;
        std::function<void(qint16 seat)> checkLegality;
    };
    void setDeckHooks(DeckHooks hooks);
    // The table timer's deferred deck load; the automation's loaddeck (false: no such deck).
    void deferredDeckLoad();
    bool loadDeckById(qint64 deckId);
    core::DeckActions* deckActions() const { return m_deckActions.get(); }
    // The card information window (frmCardInfo) for a card id, shown modally; set by the program.
    // The card menu's info entry and a hand card's double click use it.
    using ShowCardInfo = std::function<void(qint32 cardId)>;
    void setCardInfoWindow(ShowCardInfo show);
    const ShowCardInfo& cardInfoWindow() const { return m_showCardInfo; }
    // A card's picture (card id, small or large); a null image: none, the card's title is drawn.
    // own: the card's own picture was found (not its colour frame).
    using CardPictures = std::function<QImage(qint32 cardId, bool large, bool* own)>;
    void setCardPictures(CardPictures pictures) { m_cardPictures = std::move(pictures); }
    // The cards in play and the big card view (none before a session is bound).
    cards::PlayCards* playCards() const { return m_cards.get(); }
    // Drags and drops on the table (none before a session is bound).
    cards::TableDrops* tableDrops() const { return m_drops.get(); }
    cards::BigCardView* bigCardView() const { return m_bigCardView.get(); }
    cards::CardMenu* cardMenu() const { return m_cardMenu; }
    cards::CardImageCache* cardImages() const { return m_cardImages.get(); }
    // The table timer's hover duty.
    void hoverTextDuty();

    // Table log, chat input and display options (TableWindowChat.cpp) --------------------------------
    struct ChatHooks {
        // A typed "/" line for the administration commands of the local user.
        std::function<void(const QString&)> adminCommand;
        // A numbered text of a middle-dot segment (the language texts' ShowReceivedText).
        std::function<void(const QString& text, bool playSound, std::optional<int> origin)> receivedText;
        // Plays a sound of the sound set.
        std::function<void(lookfeel::SoundKind)> sound;
    };
    void setChatHooks(ChatHooks hooks) { m_chatHooks = std::move(hooks); }
    core::DisplayOptions& displayOptions() { return m_options; }
    ChatLine* chatInput() const { return m_chatInput; }
    // The chat input has the focus: the window's shortcuts see no key.
    bool chatTyping() const;

    // Window modes --------------------------------------------------------------------------------
    int windowMode() const { return m_ui.modes.mode; }
    void setWindowMode(int mode);
    // The host's virtual width: every size is computed again and the window laid out.
    void SetRes(const QString& width);
    // The shared play area changed: seats and cards kept inside, lines, background, mode entries.
    void playAreaChanged();

    core::TableUiState& ui() { return m_ui; }
    // Set by the options dialog's restart: the program starts again once the window has closed.
    bool RestartRequested = false;
    // Minimising and closing (TableWindowClose.cpp) ------------------------------------------------
    // The minimise entry: minimised, and hidden into the tray with "MinimizeToTray" on.
    void minimiseWindow();
    // An administrator's DOWN or RESTART: the window closes as the user would close it.
    void closeProgram(bool restart);
    // Whether a tray can show the icon; by default the system's answer.
    void setTrayAvailable(std::function<bool()> available) { m_trayAvailable = std::move(available); }
    // Starts the program again (kept command line, working folder); by default this program's
    // executable without a shell.
    void setProgramStarter(std::function<bool(const QString&, const QString&)> start)
    {
        m_startProgram = std::move(start);
    }
    // The tray icon; none before the window was first hidden into the tray.
    lookfeel::Tray* trayIcon() const { return m_tray; }
    // The sentence entries take the sentences in force again (after the options dialog's Save).
    void refreshSentences() { makeSentences(); }
    GameMenu& gameMenu() const { return *m_gameMenu; }
    // The GAME menu's states as opening it sets them, and its pop-up (the GAME button, Alt+G).
    void refreshGameMenu() const;
    void popupGameMenu(QPoint globalPos);
    // Instead of popping the GAME menu up (tests): receives the menu and the point.
    void setGameMenuPopupHook(std::function<void(QMenu*, QPoint)> hook) { m_gameMenuPopup = std::move(hook); }
    // A key released anywhere in the window: true when a shortcut took it.
    bool keyReleased(const QKeyEvent& event);
    bool debugTrace() const { return m_debug; }

    // ThemeEditorHost: the theme's background picture again (its path from the source when set),
    // and the buttons (nothing to reload).
    void loadBackground() override;
    void loadButtons() override {}
    void setBackgroundSource(std::function<QString()> path) { m_backgroundSource = std::move(path); }
    // The hosting and connection entries of the GAME menu and their dialogs.
    dialogs::ServerMenu& serverMenu() const { return *m_serverMenu; }
    // The zone menu (mnuDeck); made when the session is bound.
    ZoneMenu* zoneMenu() const { return m_zoneMenu; }
    // The turn, life, dice and token controls; made when the session is bound.
    PlayerControls* playerControls() const { return m_controls; }
    // The player menu (mnuPlayer) and the personal options; made when the session is bound.
    PlayerMenu* playerMenu() const { return m_playerMenu; }
    // The colour chooser of the personal options: the chosen colour (0x00BBGGRR), or the given one
    // when cancelled.
    void setColorPicker(std::function<qint32(qint32)> pick) { m_pickColor = std::move(pick); }
    // The zone viewer (dlgLibrary); made when the session is bound.
    ZoneViewer* zoneViewer() const { return m_viewer; }
    SeatArea* seatArea(qint16 seat) const { return m_seats.value(seat); }
    QString chatText() const;
    QRect windowRect() const { return outerGeometry(); }
    // A label of the big card view by name (lblCardName ...); null for another name.
    QLabel* cardLabel(const QString& name) const;
    // The small card backs: upright, tapped, flipped, tapped and flipped.
    const std::array<QPixmap, 4>& smallBacks() const { return m_smallBacks; }
    // The table as the automation's view shows it.
    QJsonObject viewJson() const;
    // Pop-up menus the automation opens by kind ("card", "deck", "player", added by the parts of
    // the table that own them); an error for a kind nobody added.
    using MenuOpener = std::function<QJsonObject(const QStringList& args)>;
    void registerMenuKind(const QString& kind, MenuOpener open) { m_menuKinds.insert(kind, std::move(open)); }
    QJsonObject openMenu(const QString& kind, const QStringList& args) const;

    // TableObserver ---------------------------------------------------------------------------------
    void tableLog(const session::view::TableLogLine& line) override;
    void zoneChanged(const session::view::ZoneEvent& event) override;
    void seatAreaChanged(qint16 seat) override;
    void seatLoaded(qint16 seat) override;
    void seatUnloaded(qint16 seat) override;
    void seatRenamed(qint16 seat) override;
    void activeSeat(qint16 seat) override;
    void phase(qint16 index) override;
    void combat(qint16 index) override;
    void seatBarChanged(qint16 seat) override;
    void status(const QString& text) override;
    void lifeShown(qint16 seat, const QString& life) override;
    void sound(session::view::Sound sound) override;
    void cardEntered(qint32 cardNumber) override;
    void cardLeft(qint32 cardNumber) override;
    void cardMoved(qint32 cardNumber) override;
    void cardRefreshed(qint32 cardNumber) override;
    void cardStateChanged(qint32 cardNumber, qint16 oldState, qint16 newState) override;
    void markAll() override;

    // TablePrompts ----------------------------------------------------------------------------------
    void askGiveControl(const QString& seatName, Answer answer) override;
    void askAcceptSealed(const QString& requester, const QString& starters, const QString& boosters,
                         Answer answer) override;
    void chooseSaveFile(const QString& title, FileAnswer answer) override;
    void chooseLoadFile(const QString& title, FileAnswer answer) override;
    void askLeaveMode(std::function<void(LeaveMode)> answer) override;
    void notify(foundation::TextId textId, const QStringList& args) override;
    // A yes/no question with its title (game loading), answered through the callback.
    void askYesNo(const QString& title, const QString& text, Answer answer) override;

    // TableMetrics (the design's piles and card; the play area and window measured) ---------------
    qint32 playAreaLeft() const override;
    qint32 playAreaWidth() const override;
    qint32 playAreaHeight() const override;
    qint32 windowInnerHeight() const override;
    double screenScale() const override { return m_screen.scale; }

    // TableServices (handed on to the session's) ---------------------------------------------------
    void execute(const QString& message, std::optional<int> origin = std::nullopt) override;
    void serverSend(int connection, const QString& message) override;
    void clientSend(const QString& message) override;
    void addText(const QString& text, bool playSound, std::optional<int> sender = std::nullopt) override;
    SeatInfo playerSeat(int seat) const override;
    int localSeat() const override;
    int maxPlayerIndex() const override;
    void send(int seat, const QString& message) override;
    void executeImage2(qint32 cardId, bool large, const QByteArray& bytes) override;
    bool optionsDownloadMissing() const override;
    bool optionsDownloadPicturesFromInternet() const override;
    bool isHosting() const override;
    bool isConnectedClient() const override;
    bool isLiveConnection(int index) const override;
    QStringList seatVersions() const override;
    bool adminConnectPending() const override;
    void loadCardInfo(const QString& idText, int seat) override;
    void playerLoadDeck(int seat) override;
    QString localName() const override;
    void showCardsDecks() override;
    void connect(const QString& host, const QString& port, const QString& password, bool spectator) override;
    void cardAttack(qint32 cardNumber, qint32 kind) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void load();
    void bindKeysAndGameMenu();
    void windowKey(const QString& name);
    void loadStep(int step, const std::function<void()>& body);
    void buildLeftPanel();
    void setCardLabelFonts();
    void scaleTableWindow();
    void makeSmallBacks();
    void firstLayout();
    void startRequestedRoles();
    void relayout();
    void fitPlayArea();
    void placeBackground();
    void buildChatAndOptions();
    void optionToggled(const core::DisplayOptionRow& row);
    void pushOptionsToSession();
    void makeSentences();
    void updateStatusCaption();
    void applyModeGeometry(const QRect& frame);
    QSize frameExtra() const;
    // The window's place with its border (without one, the inner area's).
    QRect outerGeometry() const;
    QSize innerSize() const;

    SeatArea* ensureSeatArea(qint16 seat);
    void placeSeatArea(qint16 seat);
    void refreshSeatName(qint16 seat);
    void markActivePlayer();
    void refreshZone(qint16 seat, session::view::ZoneKind zone, bool followBigCard);
    void refreshHand(qint16 seat, int selectRow);
    void refreshSeat(qint16 seat);
    void showBigCard(qint32 cardNumber);
    QPixmap cardPixmap(qint32 cardNumber, QSize size) const;
    void schedulePlayAreaCheck();
    bool hosting() const;

    foundation::AppContext& m_context;
    foundation::ScreenScale& m_screen;
    QSize m_screenPixels;
    int m_workHeight;
    QString m_cardBackFile;
    QString m_backgroundFile;
    foundation::db::Database* m_database;
    const foundation::AppSettings* m_settings;
    std::optional<TableSession> m_session;
    core::TableUiState m_ui;

    QWidget* m_area = nullptr;      // the client area: left panel, background, seats
    QWidget* m_left = nullptr;      // picLeft
    QLabel* m_bigCard = nullptr;    // imgCard
    std::array<QLabel*, 9> m_cardLabels{}; // the big card view's texts, in cardLabelNames() order
    std::array<lookfeel::GButton*, 9> m_buttons{};
    QComboBox* m_phase = nullptr;
    QComboBox* m_combat = nullptr;
    ChatLine* m_chatInput = nullptr;
    ChatBox* m_chat = nullptr;
    QLineEdit* m_status = nullptr;
    QLabel* m_background = nullptr;
    QFrame* m_lineBottom = nullptr;
    QFrame* m_lineRight = nullptr;
    GameMenu* m_gameMenu = nullptr;
    dialogs::ServerMenu* m_serverMenu = nullptr;
    ZoneMenu* m_zoneMenu = nullptr;
    ZoneViewer* m_viewer = nullptr;
    void bindViewer(); // TableWindowViewer.cpp
    PlayerControls* m_controls = nullptr;
    QMap<qint16, SeatArea*> m_seats;

    core::LeftPanelLayout m_panel;
    QImage m_largeBack;
    QImage m_backgroundImage;
    std::array<QPixmap, 4> m_smallBacks;
    core::DisplayOptions m_options{m_ui.display, m_context.regKeys};
    OptionEntries* m_optionEntries = nullptr;
    ChatHooks m_chatHooks;
    qreal m_chatPointSize = 0; // the box's design size, before scaling
    QSize m_myArea;   // pixels
    QSize m_playArea; // pixels, the shared area's right and bottom edges
    bool m_firstLayoutDone = false;
    bool m_playAreaCheckPending = false;
    bool m_wasMinimized = false;
    bool m_debug = false;
    std::function<void(QMenu*, QPoint)> m_gameMenuPopup;
    std::function<QString()> m_backgroundSource;
    // Closing: open, waiting for the seat to be given up, or closed.
    enum class CloseStage { Open, Asking, GivingUp, Closed };
    CloseStage m_closeStage = CloseStage::Open;
    void askClosing(std::function<void(core::CloseAnswer)> answer);
    // Goes on closing with the seat's fate; true when the window has closed now.
    bool continueClosing(core::SeatOnClose seat);
    void finishClosing();
    bool trayAvailable() const;
    lookfeel::Tray& tray();
    void hideIntoTray();
    void restoreFromTray();
    void minimisedByOtherMeans();
    // Restored by any means: the tray icon goes.
    void leftTray();
    lookfeel::Tray* m_tray = nullptr;
    std::function<bool()> m_trayAvailable;
    std::function<bool(const QString&, const QString&)> m_startProgram;
    std::function<void()> m_closed;
    std::function<void()> m_fillTokenMenus;
    std::function<void()> m_openDeckEditor;
    QMap<QString, MenuOpener> m_menuKinds;
    CardPictures m_cardPictures;
    ShowCardInfo m_showCardInfo;
    // The cards in play (TableWindowCards.cpp).
    void bindCards();
    void bindCardMenu();
    void bindPileEvents();
    QImage cardImage(qint32 cardId, QSize size, bool* own) const;
    std::unique_ptr<cards::CardImageCache> m_cardImages;
    std::unique_ptr<cards::BigCardView> m_bigCardView;
    std::unique_ptr<cards::PlayCards> m_cards;
    std::unique_ptr<cards::TableDrops> m_drops;
    cards::CardMenu* m_cardMenu = nullptr;
    // The player menu (TableWindowPlayer.cpp).
    void bindPlayerMenu();
    PlayerMenu* m_playerMenu = nullptr;
    void bindDecks();
    DeckHooks m_deckHooks;
    std::unique_ptr<DeckBoxes> m_deckBoxes;
    std::unique_ptr<core::DeckActions> m_deckActions;
    std::function<qint32(qint32)> m_pickColor;
    std::unique_ptr<PileEvents> m_pileEvents;
};

} // namespace tavik::table
