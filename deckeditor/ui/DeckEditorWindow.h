#pragma once

#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/DeckEditorView.h"
#include "foundation/startup/Placement.h"

#include <QImage>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QMenu;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavik::foundation {
struct ScreenScale;
}
namespace tavik::platform {
class ProgressReporter;
}

namespace tavik::deckeditor {

namespace tools {
struct CardToolsHost;
}
namespace editor {
class DeckFileCommands;
}
class CardEditing;
class GridColumns;
class EditorLayout;
class LayoutEditorUi;
class FlexGridView;
class SearchWindow;

// What the editor uses of the program besides the card tools' host. Empty parts leave their
// feature out (tests).
struct DeckEditorParts {
    // The screen width in pixels ("-X" overrides it) and the scale of a small screen; none: the
    // window's screen at scale 1.
    const tavik::foundation::ScreenScale* screen = nullptr;
    // The program's card records.
    tavik::foundation::CardInfoCache* cards = nullptr;
    // A card's picture (its own or its colour frame) fitted to the size; a null image or none
    // shows a frame with the card id.
    std::function<QImage(qint32 cardId, QSize size)> cardPicture;
    // The theme's large card back fitted to the size.
    std::function<QImage(QSize size)> cardBack;
    // Runs the theme editor modally over the window and themes the window; none disables
    // cmdTheme.
    std::function<void(QWidget* window)> themeEditor;
    // The theme in force for a window the editor opens (the search window); none: unthemed.
    std::function<void(QWidget* window)> theme;
    // The card picture folder on this machine and the folder of search files; none: no picture
    // copies, and the data folder's "search".
    std::function<QString()> pictureFolder;
    std::function<QString()> searchFolder;
    // The progress window of long operations; none: no progress shown.
    platform::ProgressReporter* progress = nullptr;
    // The theme's grid font size, which the one-column layout gives the grids; none: unchanged.
    std::function<double()> gridFontSize;
    // The table window, whose place the editor takes when opened from it; none: none open.
    std::function<QWidget*()> tableWindow;
};

// The deck editor (frmDataEnv): the deck grid, the card grid and the deck-card grid, the card's
// picture and text, the Deck Info panel, the command buttons and the six main menus. EditorLayout
// lays them out in the layout mode in force; the Deck Info panel lies over the picture column and
// comes to the front in the Deck Info state.
// What happens to decks is DeckEditorCore's; the window shows its grids and values and passes
// clicks and keys on. Start-up shows it alone for "-DE"; when it closes, the closed hook runs.
class DeckEditorWindow final : public QMainWindow,
                               private editor::DeckEditorView,
                               public foundation::Startup::WindowModeTarget {
    Q_OBJECT
public:
    DeckEditorWindow(tools::CardToolsHost& host, foundation::db::QueryTemplates queries, DeckEditorParts parts = {},
                     QWidget* parent = nullptr);
    ~DeckEditorWindow() override;

    editor::DeckEditorCore& core() { return *m_core; }
    void setClosedHook(std::function<void()> hook) { m_closed = std::move(hook); }
    // Loads the decks and shows the first one.
    void load();
    // The table's deck editor button: Pindex, the announcement and cmdSelect.
    void openFromTable(int localSeat);
    // Start-up's "-DE": no seat, no announcement, cmdSelect disabled.
    void openAlone();
    // The layout mode (DeckEditorMode: 0 and 1 built-in layouts, 2 custom) and its wiring.
    int layoutMode() const;
    EditorLayout& editorLayout() { return *m_layout; }
    // What the automation socket's "view deckeditor" adds: the editor's state, labels, column
    // widths and every control's geometry in twips.
    QJsonObject automationState() const;
    // The card search window once the search command opened it; null before.
    SearchWindow* searchWindow() const;
    // Writes the card grid's cards as a card-set file (cmdCreateSpoiler).
    void createSpoiler();

    int windowMode() const override { return m_windowMode; }
    void setWindowMode(int mode) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // DeckEditorView
    void setCardText(const QString& text) override;
    void showCardPicture(qint32 cardId, const QString& toolTip) override;
    void setDeckSelectionColour(quint32 argb) override;
    void bringToFront(const QString& control) override;
    void sendToBack(const QString& control) override;
    void setControlVisible(const QString& control, bool visible) override;
    void setFocusTo(const QString& control) override;
    void applyActiveLayout() override;
    void showSearchWindow() override;
    void refreshShownValues() override;
    bool askOkCancel(const QString& text) override;
    bool askYesNo(const QString& text) override;
    void reportError(const QString& text, const QString& detail) override;
    void unload() override { close(); }

    QPushButton* addButton(const char* name, std::optional<foundation::TextId> textId, const std::function<void()>& action);
    void buildMenus();
    void buildDeckInfo();
    QString infoText(int box) const;
    void setInfoText(int box, const QString& value);
    void buildDeckMenu();
    QString text(foundation::TextId id) const;
    bool keyReleased(int key, Qt::KeyboardModifiers modifiers);

    tools::CardToolsHost& m_host;
    DeckEditorParts m_parts;
    std::unique_ptr<editor::DeckEditorCore> m_core;
    // The import and export commands.
    std::unique_ptr<editor::DeckFileCommands> m_deckFiles;
    QWidget* m_central = nullptr;
    FlexGridView* m_gridDecks = nullptr;
    FlexGridView* m_gridCards = nullptr;
    FlexGridView* m_gridDeckCards = nullptr;
    QLabel* m_picture = nullptr;
    QPlainTextEdit* m_cardText = nullptr;
    QGroupBox* m_deckInfo = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_cardsInSearch = nullptr;
    std::array<QLabel*, editor::DeckEditorCore::kInfoBoxes> m_infoLabels{};
    std::array<QWidget*, editor::DeckEditorCore::kInfoBoxes> m_infoBoxes{};
    QComboBox* m_type = nullptr;
    QPushButton* m_cmdSelect = nullptr;
    QMenu* m_deckMenu = nullptr;
    CardEditing* m_cardEditing = nullptr;
    std::unique_ptr<GridColumns> m_columns;
    int m_windowMode = 0;
    bool m_showingValues = false;
    bool m_fontsScaled = false;
    bool m_fromTable = false;
    const QEvent* m_seenRelease = nullptr;
    int m_lastKey = 0;
    int m_keyUps = 0;
    std::function<void()> m_closed;
    QString m_allCardsQuery;
    QPointer<SearchWindow> m_search;
    std::unique_ptr<EditorLayout> m_layout;
    std::unique_ptr<LayoutEditorUi> m_layoutEditor;
};

} // namespace tavik::deckeditor
