/*
 * Builds the deck editor's window and joins it to the editor core, which holds the decks, the
 * cards and the shown values. Buttons, menus, keys and grid events call the core or its helpers;
 * the core answers through the view interface that the window implements, and refreshShownValues()
 * copies its values into the controls. The window is built once, then told whether it opens alone
 * or from the table, and only then loaded, since load() depends on that choice. One flag separates
 * values written by the program from the user's edits, and object names tie the controls to the
 * code that looks them up.
 */
#include "deckeditor/ui/DeckEditorWindow.h"

#include "deckeditor/db/Columns.h"
#include "deckeditor/editor/DeckFileCommands.h"
#include "deckeditor/editor/DeckRules.h"
#include "deckeditor/editor/EditorPlacement.h"
#include "deckeditor/spoiler/SpoilerCommand.h"
#include "deckeditor/ui/CardEditing.h"
#include "deckeditor/tools/CardToolsHost.h"
#include "deckeditor/ui/EditorLayout.h"
#include "deckeditor/ui/GridColumns.h"
#include "deckeditor/ui/LayoutEditorUi.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "deckeditor/ui/search/SearchWindow.h"
#include "foundation/RegKeys.h"
#include "foundation/ScreenScale.h"
#include "foundation/lang/ReportText.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/WidgetPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QJsonArray>
#include <QMenu>
#include <QMouseEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>

namespace tavik::deckeditor {

using db::col;
using db::DeckCol;
using editor::DeckEditorCore;
using foundation::TextId;

// The order of construction matters: the core comes first because the grids show its data, the
// controls and panels follow, and the layout objects come after the controls they are handed.
// AllCardsQuery is read in the initialiser list because the body then moves queries into the
// core's services.
DeckEditorWindow::DeckEditorWindow(tools::CardToolsHost& host, foundation::db::QueryTemplates queries,
                                   DeckEditorParts parts, QWidget* parent)
    : QMainWindow(parent), m_host(host), m_parts(std::move(parts)), m_allCardsQuery(queries.AllCardsQuery)
{
    setObjectName(QStringLiteral("frmDataEnv"));
    setWindowTitle(QStringLiteral("Tavik - Deck Editor"));
    // The entries are matched by position, so their order must follow the struct. The lambdas hold
    // host by reference, which means the host has to outlive this window. OwnedDeckID is read as
    // text, with "1" as the default, and written back as text.
    editor::DeckEditorServices services{
        host.database,
        std::move(queries),
        [&host](TextId id, const QStringList& args) { return host.context.texts.text(id, args); },
        [&host] { return host.context.regKeys.get(QStringLiteral("OwnedDeckID"), QStringLiteral("1")).toLongLong(); },
        [&host](qint64 id) { host.context.regKeys.set(QStringLiteral("OwnedDeckID"), QString::number(id)); },
        host.selection,
        [&host](int seat) { host.table().playerLoadDeck(seat); },
        m_parts.cards,
        &host.grids,
        [&host](const QString& title, const QString& message) {
            host.context.prompts.message(message, platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Information, title);
        },
    };
    // The core and the file commands take the window as their view while it has no controls yet,
    // so neither may call the view from its constructor.
    editor::DeckEditorView& view = *this;
    m_core = std::make_unique<DeckEditorCore>(std::move(services), view);
    m_deckFiles = std::make_unique<editor::DeckFileCommands>(
        *m_core, view,
        editor::DeckFileServices{
            host.database, [&host](TextId id, const QStringList& args) { return host.context.texts.text(id, args); },
            host.context.prompts, m_parts.progress, host.context.dataFolder,
            [&host](const QString& name) { return host.context.regKeys.get(name); },
            [](const QString& report) { QGuiApplication::clipboard()->setText(report); }});

    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("central"));
    setCentralWidget(m_central);

    m_gridDecks = new FlexGridView(m_core->decks(), host.grids, m_central);
    m_gridDecks->setObjectName(QStringLiteral("gridDecks"));
    m_gridDecks->setTypeAhead(col(DeckCol::DeckTitle), true);
    m_gridDeckCards = new FlexGridView(m_core->deckCards(), host.grids, m_central);
    m_gridDeckCards->setObjectName(QStringLiteral("gridDeckCards"));
    m_gridDeckCards->setTypeAhead(1, false);
    m_gridCards = new FlexGridView(m_core->cards(), host.grids, m_central);
    m_gridCards->setObjectName(QStringLiteral("gridCards"));
    m_gridCards->setTypeAhead(1, false);
    // Row 0 of a grid holds the captions, so the count is rows minus one: 61 rows show 60, and a
    // grid without rows shows 0 rather than -1. The label is made further down, so the grid must
    // not change its selection before then.
    connect(m_gridCards, &FlexGridView::selChanged, this, [this] {
        m_core->showSearchCardInfo();
        m_cardsInSearch->setText(QString::number(std::max(0, m_core->cards().rows() - 1)));
    });
    connect(m_gridDeckCards, &FlexGridView::selChanged, this, [this] { m_core->showDeckCardInfo(); });
    // A click counts as well as a selection change, so clicking the card that is already selected
    // shows its details again.
    connect(m_gridDeckCards, &QAbstractItemView::clicked, this, [this] { m_core->showDeckCardInfo(); });
    m_columns = std::make_unique<GridColumns>(host.context.regKeys, m_parts.screen, m_core->decks(), m_core->cards(),
                                              m_core->deckCards(), *this);
    m_cardEditing = new CardEditing(*m_core, host.grids, *m_gridCards, *m_gridDeckCards,
                                    [this](TextId id) { return text(id); }, *this);
    // The Select button's state decides what a double click does: with a seat to load into it
    // loads the deck, otherwise it shows the deck in the search grid.
    connect(m_gridDecks, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_cmdSelect->isEnabled())
            m_core->cmdSelect();
        else
            m_core->showInSearchGrid();
    });

    m_picture = new QLabel(m_central);
    m_picture->setObjectName(QStringLiteral("imgCardB"));
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    // Opaque as a picture box: a card without a picture shows its id, not the Deck Info panel
    // behind it.
    m_picture->setAutoFillBackground(true);
    m_cardText = new QPlainTextEdit(m_central);
    m_cardText->setObjectName(QStringLiteral("lblCard3"));
    m_cardText->setReadOnly(true);
    m_count = new QLabel(QStringLiteral("0/0"), m_central);
    m_count->setObjectName(QStringLiteral("lblCount"));
    auto* inSearch = new QLabel(text(TextId(5075)), m_central);
    inSearch->setObjectName(QStringLiteral("lblCardsInSearch"));
    m_cardsInSearch = new QLabel(m_central);
    m_cardsInSearch->setObjectName(QStringLiteral("lblCardsInSearchText"));
    auto* cardCount = new QLabel(m_central);
    cardCount->setObjectName(QStringLiteral("lblCardCount"));
    cardCount->setToolTip(QStringLiteral("Individual Card Total/Owned/Owned of Version"));
    auto* ownedLabel = new QLabel(text(TextId(5077)), m_central);
    ownedLabel->setObjectName(QStringLiteral("lblNumberOwnedLabel"));
    auto* owned = new QLabel(m_central);
    owned->setObjectName(QStringLiteral("lblNumberOwned"));

    m_cmdSelect = addButton("cmdSelect", TextId(2064), [this] { m_core->cmdSelect(); });
    addButton("cmdClose", TextId(2043), [this] { close(); });
    addButton("cmdSave", TextId(2038), [this] { m_core->cmdSave(); });
    addButton("cmdNew", TextId(2047), [this] { m_core->newDeck(); });
    addButton("cmdDelete", TextId(2046), [this] { m_core->deleteDecks(); });
    addButton("cmdInfo", TextId(2060), [this] { m_core->cmdInfo(); });
    addButton("cmdSearch", TextId(2061), [this] { m_core->cmdSearch(); });
    addButton("cmdDeck", TextId(2048), [this] { m_core->gridDecksSelChange(); });
    addButton("cmdColumnDefault", TextId(7009), [this] { m_columns->defaults(); });
    // Without a theme editor the button stays in place but disabled, so the layout still finds it;
    // the test inside the handler guards the call as well.
    addButton("cmdTheme", TextId(2040), [this] {
        if (m_parts.themeEditor)
            m_parts.themeEditor(this);
    })->setEnabled(bool(m_parts.themeEditor));
    LayoutEditorUi::addUnlockButton(*m_central);
    addButton("cmdImport", TextId(2045), [this] { m_deckFiles->cmdImport(); });
    addButton("cmdExport", TextId(2044), [this] { m_deckFiles->cmdExport(); });
    addButton("cmdAddAll", TextId(2039), [this] { m_core->editing().addAll(); });
    addButton("cmdOwned", TextId(2049), [this] { m_core->editing().showOwned(); });
    addButton("cmdCreateSpoiler", TextId(2037), [this] { createSpoiler(); });

    buildDeckInfo();
    buildMenus();
    buildDeckMenu();
    // The layouts: the controls' made places and order, the mode as stored, the custom layout.
    m_layout = std::make_unique<EditorLayout>(EditorLayoutParts{
        *this, *m_central, *m_deckInfo, *m_core, m_host, m_parts.screen, m_parts.gridFontSize, [this] {
            // Shows the current card's picture again. Column 0 holds the card id; the caption row,
            // or a cell that is not a number, leaves the picture as it is. The present tool tip is
            // handed back because showCardPicture() sets it every time.
            const auto& cards = m_core->cards();
            bool ok = false;
            const qint32 id = cards.textMatrix(cards.row(), 0).toInt(&ok);
            if (cards.row() > 0 && ok)
                showCardPicture(id, m_picture->toolTip());
        }});
    m_layout->build();
    // The layout editor works on the layout made just above and switches the core's state through
    // the callback, which turns its plain int into the core's enum.
    m_layoutEditor = std::make_unique<LayoutEditorUi>(LayoutEditorUiParts{
        *this, *m_central, *m_layout, m_host.context.prompts, [this](int s) { m_core->EditorState = editor::EditorStates(s); }});
    // Installed on the application, the filter also sees events that go to child controls. It uses
    // the grids, the core and the layout editor, so it goes in once all of them exist.
    qApp->installEventFilter(this);
    // The menu bar takes its height from the window, so that height is added to the minimum size;
    // otherwise the area below it could shrink too far.
    setMinimumSize(editor::MinimumEditorSize() + QSize(0, menuBar()->sizeHint().height()));
    resize(1152, 840);
}

DeckEditorWindow::~DeckEditorWindow()
{
    // The filter goes first, so that no event reaches a window that is half taken down. The search
    // window is a child and would otherwise be deleted by the base class, which runs after the
    // members, the core among them, are gone.
    qApp->removeEventFilter(this);
    // The search window works on the editor's core: it goes first.
    delete m_search.data();
}

QString DeckEditorWindow::text(TextId id) const
{
    return m_host.context.texts.text(id);
}

// Makes a button in the central area without a position, which is the layout's work. The object
// name is more than a label: load() looks buttons up by it for scaling, and automationState()
// reports them under it. A missing text id gives an empty caption, and an empty action connects
// nothing.
QPushButton* DeckEditorWindow::addButton(const char* name, std::optional<TextId> textId,
                                          const std::function<void()>& action)
{
    auto* button = new QPushButton(textId ? text(*textId) : QString(), m_central);
    button->setObjectName(QString::fromLatin1(name));
    if (action)
        connect(button, &QPushButton::clicked, this, action);
    return button;
}

void DeckEditorWindow::buildMenus()
{
    const auto menu = [this](const char* name, const QString& title) {
        QMenu* m = menuBar()->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // An empty action makes a disabled entry that only shows text. The deck card count uses this:
    // refreshShownValues() finds the entry by its name and rewrites its caption.
    const auto item = [this](QMenu* m, const char* name, const QString& title, const std::function<void()>& action) {
        QAction* a = m->addAction(title);
        a->setObjectName(QString::fromLatin1(name));
        if (action)
            connect(a, &QAction::triggered, this, action);
        else
            a->setEnabled(false);
        return a;
    };
    QMenu* file = menu("mnuMainFile", QStringLiteral("File"));
    item(file, "mnuMainFileLoad", text(TextId(2064)), [this] { m_core->cmdSelect(); });
    item(file, "mnuMainFileClose", text(TextId(2043)), [this] { close(); });
    QMenu* deck = menu("mnuMainDeck", text(TextId(1223)));
    item(deck, "mnuMainDeckNew", text(TextId(2047)), [this] { m_core->newDeck(); });
    item(deck, "mnuMainDeckDelete", text(TextId(2046)), [this] { m_core->deleteDecks(); });
    item(deck, "mnuMainDeckSave", text(TextId(2038)), [this] { m_core->cmdSave(); });
    item(deck, "mnuMainDeckInfo", text(TextId(2060)), [this] { m_core->cmdInfo(); });
    item(deck, "mnuMainDeckImport", text(TextId(2045)), [this] { m_deckFiles->cmdImport(); });
    item(deck, "mnuMainDeckExport", text(TextId(2044)), [this] { m_deckFiles->cmdExport(); });
    QMenu* deckCards = menu("mnuMainDeckCards", QStringLiteral("Deck Card Grid"));
    item(deckCards, "mnuMainDeckCardCount", QStringLiteral("0/0"), {});
    item(deckCards, "mnuMainDeckCardsInDeck", text(TextId(2048)), [this] { m_core->gridDecksSelChange(); });
    item(deckCards, "mnuMainDeckCardsOwned", text(TextId(2049)), [this] { m_core->editing().showOwned(); });
    QMenu* card = menu("mnuMainCard", QStringLiteral("Card Grid"));
    item(card, "mnuMainCardAddAll", text(TextId(2039)), [this] { m_core->editing().addAll(); });
    item(card, "mnuMainCardCreateSpoiler", text(TextId(2037)), [this] { createSpoiler(); });
    QMenu* search = menu("mnuMainSearch", text(TextId(2057)));
    item(search, "mnuMainSearchOpen", text(TextId(2061)), [this] { m_core->cmdSearch(); });
    QMenu* utilities = menu("mnuMainUtilities", QStringLiteral("Utilities"));
    // The choice is made here and not inside the lambda, because a lambda that does nothing would
    // still count as an action and leave the entry enabled.
    item(utilities, "mnuMainUtilitiesTheme", text(TextId(2040)),
         m_parts.themeEditor ? std::function<void()>([this] { m_parts.themeEditor(this); }) : std::function<void()>());
    item(utilities, "mnuMainUtilitiesGridSizeDefault", text(TextId(7009)), [this] { m_columns->defaults(); });
    item(utilities, "mnuMainUtilitiesLayout", QStringLiteral("Edit Layout"), {});
    // Checked becomes unchecked; unchecked and grey become checked.
    item(utilities, "mnuMainUtilitiesLayoutStatus", QString(), [this] { m_layout->statusMenuClicked(); });
}

// Builds the context menu of the deck list once; eventFilter() opens it at the pointer on a right
// click. Its commands act on the core's current state, so nothing is passed in when it opens.
void DeckEditorWindow::buildDeckMenu()
{
    m_deckMenu = new QMenu(this);
    m_deckMenu->setObjectName(QStringLiteral("mnuDeck"));
    const auto item = [this](const char* name, TextId textId, const std::function<void()>& action) {
        QAction* a = m_deckMenu->addAction(text(textId));
        a->setObjectName(QString::fromLatin1(name));
        if (action)
            connect(a, &QAction::triggered, this, action);
        else
            a->setEnabled(false);
    };
    item("mnuDeckNew", TextId(1224), [this] { m_core->newDeck(); });
    item("mnuDeckClone", TextId(1225), [this] { m_core->cloneDeck(); });
    item("mnuDeckDelete", TextId(1226), [this] { m_core->deleteDecks(); });
    item("mnuDeckAddOwned", TextId(1227), [this] { m_core->editing().addDecksToOwned(); });
    item("mnuDeckShowInSearch", TextId(1228), [this] { m_core->showInSearchGrid(); });
}

// Makes one caption and one input for each info box of the core. The boxes share the names
// lblDeck, txtDeck and cmbDeck, and the index property tells them apart. The same index runs
// through the core's info array, the label array and infoEdited(), so the numbering must stay the
// same in all of them.
void DeckEditorWindow::buildDeckInfo()
{
    m_deckInfo = new QGroupBox(QStringLiteral("Deck Information"), m_central);
    m_deckInfo->setObjectName(QStringLiteral("fraDeckInfo"));
    for (int i = 0; i < DeckEditorCore::kInfoBoxes; ++i) {
        auto* label = new QLabel(m_deckInfo);
        label->setObjectName(QStringLiteral("lblDeck"));
        label->setProperty("index", i);
        m_infoLabels[size_t(i)] = label;
        if (i == col(DeckCol::DeckTypeName)) {
            m_type = new QComboBox(m_deckInfo);
            m_type->setObjectName(QStringLiteral("cmbDeck"));
            m_type->setProperty("index", i);
            m_type->setEditable(true);
            // The signal also fires when the program changes the text. m_showingValues is set
            // during such writes, so that only the user's own changes reach the core as edits.
            connect(m_type, &QComboBox::currentTextChanged, this, [this, i](const QString& value) {
                if (!m_showingValues)
                    m_core->infoEdited(i, value);
            });
            // The deck type lives in m_type, so its place in m_infoBoxes gets no widget here. Code
            // that walks the boxes has to step around this index, as refreshShownValues() does.
            continue;
        }
        // The description and the comments take several lines.
        QWidget* box = nullptr;
        // The three tests together mean index 9 and up: box 8 can be edited, box 9 and box 12
        // cannot.
        const bool readOnly = i == 9 || i == 10 || i > 10;
        // InfoBoxRows() is asked only for indexes up to 10; the boxes above that are single lines
        // without asking.
        if (i <= 10 && editor::InfoBoxRows(i) > 1) {
            auto* edit = new QPlainTextEdit(m_deckInfo);
            edit->setReadOnly(readOnly);
            connect(edit, &QPlainTextEdit::textChanged, this, [this, i, edit] {
                if (!m_showingValues)
                    m_core->infoEdited(i, edit->toPlainText());
            });
            box = edit;
        } else {
            auto* edit = new QLineEdit(m_deckInfo);
            edit->setReadOnly(readOnly);
            connect(edit, &QLineEdit::textChanged, this, [this, i](const QString& value) {
                if (!m_showingValues)
                    m_core->infoEdited(i, value);
            });
            box = edit;
        }
        box->setObjectName(QStringLiteral("txtDeck"));
        box->setProperty("index", i);
        m_infoBoxes[size_t(i)] = box;
    }
    // Box 0 is made and filled like the others but kept hidden, so the indexes need no offset.
    m_infoLabels[0]->hide();
    m_infoBoxes[0]->hide();
}

// Expects a box with a widget of its own, so not the deck type's index. Whatever is not a
// multi-line edit is taken to be a QLineEdit without a check, so a third kind of box needs a
// branch here and in setInfoText().
QString DeckEditorWindow::infoText(int box) const
{
    QWidget* w = m_infoBoxes[size_t(box)];
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    return static_cast<QLineEdit*>(w)->text();
}

void DeckEditorWindow::setInfoText(int box, const QString& value)
{
    // Writing an equal text would still replace the contents, which moves the cursor and drops the
    // undo history while the user is typing.
    if (infoText(box) == value)
        return;
    QWidget* w = m_infoBoxes[size_t(box)];
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(value);
    else
        static_cast<QLineEdit*>(w)->setText(value);
}

int DeckEditorWindow::layoutMode() const
{
    return m_layout->mode();
}

void DeckEditorWindow::applyActiveLayout()
{
    m_layout->applyActiveLayout();
}

// Brings a shown window to its starting state, and runs again each time the editor is opened. It
// settles sizes and place first, then reads the layout mode, lets the core load, fills captions
// and types from what the core loaded, and copies the values last. It needs openAlone() or
// openFromTable() to have run, because the place of the window depends on m_fromTable.
void DeckEditorWindow::load()
{
    // Small screens: the buttons and labels take the screen's scale (once; the placement sets
    // their places again, the fonts stay).
    if (!m_fontsScaled && m_parts.screen && m_parts.screen->scaled) {
        m_fontsScaled = true;
        for (const char* name : {"cmdAddAll", "cmdSelect", "cmdNew", "cmdDelete", "cmdImport", "cmdExport", "cmdInfo",
                                 "cmdTheme", "cmdClose", "cmdSave", "cmdSearch", "cmdCreateSpoiler", "cmdOwned", "cmdDeck",
                                 "lblCount", "lblCardCount", "lblNumberOwned", "lblNumberOwnedLabel", "lblCardsInSearch",
                                 "lblCardsInSearchText"}) {
            if (auto* w = m_central->findChild<QWidget*>(QString::fromLatin1(name)))
                lookfeel::ScaleControl(w, m_parts.screen->scale, m_parts.screen->scale);
        }
    }
    // The label gets its size before the card back is requested further down, because that image
    // is made for the label's size at that moment.
    if (m_parts.screen)
        m_picture->resize(m_parts.screen->virtualToScreen(312), m_parts.screen->virtualToScreen(445));
    foundation::Startup::ApplyWindowMode(m_host.context.regKeys, *this);
    // From the table the table window's place and size, its empty caption too; alone the screen.
    QWidget* table = m_fromTable && m_parts.tableWindow ? m_parts.tableWindow() : nullptr;
    // There are three cases: with a table window its geometry is taken over; alone, the window
    // fills the available screen area from the top left corner; from the table but with no table
    // window to ask, the geometry stays as it is.
    if (table) {
        setGeometry(table->geometry());
        if (table->windowTitle().isEmpty())
            setWindowTitle(QString());
    } else if (!m_fromTable && screen()) {
        setGeometry(QRect(QPoint(0, 0), screen()->availableSize()));
    }
    // Modes 0 and 2 open maximised. The flag is added to the present state so that other state
    // bits survive.
    if (m_windowMode == 0 || m_windowMode == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_host.selection.SelectedDeckID = 0;
    if (m_parts.cardBack) {
        const QImage back = m_parts.cardBack(m_picture->size());
        if (!back.isNull())
            m_picture->setPixmap(QPixmap::fromImage(back));
    }
    m_layout->readMode();
    // Clearing and filling the type box changes its text, which would otherwise reach the core as
    // an edit of the deck. The core loads between the two steps because deckTypes and the deck
    // grid's captions are read straight after it.
    m_showingValues = true;
    m_type->clear();
    m_core->load();
    m_type->addItems(m_core->deckTypes);
    // Boxes 1 to 10 share their index with the deck grid's columns and take the captions from its
    // row 0. Box 0 is left out because it is hidden.
    for (int i = 1; i <= 10; ++i)
        m_infoLabels[size_t(i)]->setText(m_core->decks().textMatrix(0, i));
    constexpr foundation::TextIdRange kInfoCaptions(13012, 13016);
    // Boxes 11 to 15 have no grid column and take their captions from a text range: box 11 uses
    // entry 0, box 15 entry 4.
    for (int i = 11; i <= 15; ++i)
        m_infoLabels[size_t(i)]->setText(text(kInfoCaptions.at(i - 11)));
    m_infoLabels[16]->setText(text(TextId(5094)));
    m_showingValues = false;
    m_columns->load();
    m_core->decks().setMergeCells(true);
    refreshShownValues();
}

// Only stores the mode. It takes effect at the next load() or when the window next becomes active.
void DeckEditorWindow::setWindowMode(int mode)
{
    m_windowMode = mode;
}

// Pindex -1 stands for no seat. The button and the menu entry are switched off together, and the
// disabled button is also what sends a double click in the deck list to the search grid.
void DeckEditorWindow::openAlone()
{
    m_core->Pindex = -1;
    m_fromTable = false;
    m_cmdSelect->setEnabled(false);
    if (auto* load = findChild<QAction*>(QStringLiteral("mnuMainFileLoad")))
        load->setEnabled(false);
}

// Seat 0 is a real seat, so the load commands are enabled from 0 up and disabled for -1. The
// stored origin is used later as well: load() takes the table window's place, and closeEvent()
// announces the end of the viewing that is announced here.
void DeckEditorWindow::openFromTable(int localSeat)
{
    m_core->Pindex = localSeat;
    m_fromTable = true;
    tools::AnnounceViewingDecks(m_host);
    m_cmdSelect->setEnabled(localSeat >= 0);
    if (auto* load = findChild<QAction*>(QStringLiteral("mnuMainFileLoad")))
        load->setEnabled(localSeat >= 0);
    show();
}

// Handles the window's shortcuts on release and returns true when the key was used, which stops
// the event. Only Shift, Ctrl and Alt count as modifiers, so the keypad flag does not get in the
// way.
bool DeckEditorWindow::keyReleased(int key, Qt::KeyboardModifiers modifiers)
{
    bool handled = false;
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier && key == Qt::Key_F3) {
        m_core->cmdSearch();
        handled = true;
    } else if (mods == Qt::NoModifier && key == Qt::Key_Escape) {
        // The layout editor has the first claim on Escape. When it uses the key, that Escape is
        // remembered, so that another one straight after it does not close the whole window too.
        if (m_layoutEditor->escape()) {
            handled = true;
        } else if (m_lastKey != Qt::Key_Escape) {
            m_lastKey = 0;
            m_keyUps = 0;
            close();
            return true;
        }
    } else if (mods == Qt::ControlModifier && key == Qt::Key_S) {
        m_core->cmdSave();
        handled = true;
    }
    // The last key is forgotten at every third counted release. Starting from zero, releases one
    // and two are remembered and the third clears both fields; closing by Escape and activating
    // the window clear them as well.
    m_lastKey = key;
    if (++m_keyUps > 2) {
        m_lastKey = 0;
        m_keyUps = 0;
    }
    return handled;
}

// Sees the events of the whole application, so anything that is not a widget of this window is
// passed on untouched. Returning true keeps the event from its target; returning false lets the
// control handle it as usual.
bool DeckEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    switch (event->type()) {
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A release a child left goes on to its parents: it counts once.
        if (key->isAutoRepeat() || event == m_seenRelease)
            return false;
        m_seenRelease = event;
        return keyReleased(key->key(), key->modifiers());
    }
    case QEvent::KeyPress: {
        // Releases are told apart by the event's address alone, and a later event can be given the
        // same address. A new press therefore clears the remembered one, or the next release could
        // be taken for a repeat.
        m_seenRelease = nullptr;
        auto* key = static_cast<QKeyEvent*>(event);
        // These keys belong to the deck list alone and only without modifiers; the card grids have
        // their own handling in CardEditing.
        if (widget != m_gridDecks || key->modifiers() != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_Insert) {
            m_core->newDeck();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            m_core->deleteDecks();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_core->cmdSelect();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        // A card grid with the focus shows the card: its text (and for the card list its
        // picture) comes in front of the Deck Info panel.
        if (widget == m_gridCards || widget == m_gridDeckCards) {
            m_cardText->raise();
            if (widget == m_gridCards)
                m_picture->raise();
        }
        return false;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // An item view receives its mouse events on the viewport, so that is the widget to compare
        // with. The press is consumed, which means the grid does not react to the right click
        // itself.
        if (widget != m_gridDecks->viewport() || mouse->button() != Qt::RightButton || mouse->modifiers() != Qt::NoModifier)
            return false;
        m_deckMenu->popup(mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The position is brought into window coordinates and tested against each grid's
        // rectangle, so the grid under the pointer scrolls whichever control has the focus. Over
        // none of them the wheel event goes on as usual.
        const QPoint at = widget->mapTo(this, wheel->position().toPoint());
        const int rotation = wheel->angleDelta().y() / 120;
        bool used = false;
        for (FlexGridView* view : {m_gridDecks, m_gridDeckCards, m_gridCards}) {
            const QRect area(view->mapTo(this, QPoint(0, 0)), view->size());
            if (!area.contains(at))
                continue;
            used = true;
            if (view->isVisible() && view->isEnabled())
                view->setFocus();
            foundation::grids::FlexGrid& grid = view->grid();
            // The header's height stands for the height of a row, and one step is a quarter of the
            // rows that fit: 400 pixels with a 20 pixel header give 400 / 20 / 4 = 5 rows. The
            // lower bound of 1 prevents a division by zero while the header has no height.
            const int rowPixels = std::max(1, view->horizontalHeader()->height());
            const int step = view->height() / rowPixels / 4;
            const int last = grid.rows() - 1;
            // Scrolling down stops at the last row and scrolling up at row 1, the first below the
            // captions. With a step of 5, top row 3 goes up to 1, not to -2.
            const int top = rotation <= 0 ? std::min(grid.topRow() + step, last) : std::max(grid.topRow() - step, 1);
            grid.setTopRow(top);
        }
        return used;
    }
    default:
        return false;
    }
}

// Acts when the window becomes active, not when it loses activation, and leaves everything alone
// while a layout is being edited. Modes 0 and 2 bring the window back to maximised, after which 0
// has become 2. The key memory is reset, so Escape starts afresh after a visit to another window.
void DeckEditorWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_layoutEditor->on()) {
        if (m_windowMode == 0 || m_windowMode == 2) {
            m_windowMode = 2;
            if (!isMaximized())
                setWindowState(windowState() | Qt::WindowMaximized);
        }
        m_layout->activated();
        m_lastKey = 0;
        m_keyUps = 0;
    }
    QMainWindow::changeEvent(event);
}

// Saves the deck, the columns and the window's place while the core and the controls still exist.
// The hook runs last because its owner may end the program or replace the window. The closing is
// announced only for an editor opened from the table, which is where its start was announced.
void DeckEditorWindow::closeEvent(QCloseEvent* event)
{
    m_core->saveDeck(false);
    m_columns->save();
    const lookfeel::WidgetPlacement placement(*this);
    foundation::Startup::SaveFormPlacement(m_host.context.regKeys, QStringLiteral("DeckPosition"), placement);
    if (m_fromTable)
        tools::Announce(m_host, TextId(9098), QStringLiteral(" stopped viewing decks"));
    event->accept();
    if (m_closed)
        m_closed();
}

SearchWindow* DeckEditorWindow::searchWindow() const
{
    return m_search;
}

// The search window is made at the first search and kept as a child, so later searches show the
// same one. If it has been destroyed meanwhile, the pointer is null and a new one is made.
void DeckEditorWindow::showSearchWindow()
{
    if (!m_search) {
        SearchWindowParts parts{m_allCardsQuery, m_parts.screen, m_parts.theme, m_parts.searchFolder};
        editor::DeckEditorView& view = *this;
        m_search = new SearchWindow(m_host, *m_core, view, std::move(parts), this);
    }
    m_search->showForSearch();
}

void DeckEditorWindow::createSpoiler()
{
    // The search state, as the search command sets it; the card grid is the grid acted on.
    m_core->cmdSearch();
    foundation::grids::GridOps::RememberGrid(m_host.grids, m_core->cards(), m_gridCards);
    // Stands in when the window was given no progress display. It is declared before the services
    // so that it outlives them for the whole run.
    platform::NullProgress noProgress;
    spoiler::SpoilerServices services{
        m_host.context.texts,
        m_host.context.prompts,
        m_host.context.errors,
        m_parts.progress ? *m_parts.progress : noProgress,
        m_host.context.dataFolder.root(),
        m_parts.pictureFolder ? m_parts.pictureFolder() : QString(),
        [this](qint64 cardId) { return spoiler::ArtistOf(m_host.database(), cardId); },
        m_host.context.clock.now().date(),
    };
    (void)spoiler::CreateSpoiler(spoiler::CardsOfGrid(m_core->cards()), services);
}

void DeckEditorWindow::setCardText(const QString& value)
{
    m_cardText->setPlainText(value);
}

// The picture is requested at the label's present size. With no picture source, or none for this
// card, the id is shown instead; a QLabel holds either text or a pixmap, so each replaces what the
// other left.
void DeckEditorWindow::showCardPicture(qint32 cardId, const QString& toolTip)
{
    m_picture->setToolTip(toolTip);
    const QImage picture = m_parts.cardPicture ? m_parts.cardPicture(cardId, m_picture->size()) : QImage();
    if (picture.isNull())
        m_picture->setText(QString::number(cardId));
    else
        m_picture->setPixmap(QPixmap::fromImage(picture));
}

void DeckEditorWindow::setDeckSelectionColour(quint32 argb)
{
    QPalette palette = m_gridDecks->palette();
    palette.setColor(QPalette::Highlight, QColor::fromRgba(argb));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    m_gridDecks->setPalette(palette);
}

// This and the three methods below find a control by its object name, among nested children too.
// An unknown name does nothing, so renaming a control silently breaks the calls that use its old
// name.
void DeckEditorWindow::bringToFront(const QString& control)
{
    if (auto* w = findChild<QWidget*>(control))
        w->raise();
}

void DeckEditorWindow::sendToBack(const QString& control)
{
    if (auto* w = findChild<QWidget*>(control))
        w->lower();
}

void DeckEditorWindow::setControlVisible(const QString& control, bool visible)
{
    if (auto* w = findChild<QWidget*>(control))
        w->setVisible(visible);
}

void DeckEditorWindow::setFocusTo(const QString& control)
{
    if (auto* w = findChild<QWidget*>(control))
        w->setFocus();
}

// Copies the core's values into the controls, never the other way. The guard is up only while the
// info boxes are written, since they are the controls that report edits; the labels and the menu
// entry below can be set without it.
void DeckEditorWindow::refreshShownValues()
{
    m_showingValues = true;
    for (int i = 0; i < DeckEditorCore::kInfoBoxes; ++i) {
        if (i == col(DeckCol::DeckTypeName))
            m_type->setCurrentText(m_core->info[size_t(i)]);
        else
            setInfoText(i, m_core->info[size_t(i)]);
    }
    m_showingValues = false;
    m_count->setText(m_core->countLabel());
    if (auto* count = findChild<QAction*>(QStringLiteral("mnuMainDeckCardCount")))
        count->setText(m_core->countLabel());
    m_cardsInSearch->setText(QString::number(std::max(0, m_core->cards().rows() - 1)));
    if (auto* owned = m_central->findChild<QLabel*>(QStringLiteral("lblNumberOwned")))
        owned->setText(m_core->NumberOwned);
    if (auto* counts = m_central->findChild<QLabel*>(QStringLiteral("lblCardCount")))
        counts->setText(m_core->CardCount);
}

bool DeckEditorWindow::askOkCancel(const QString& question)
{
    return m_host.context.prompts.message(question, platform::Prompts::Buttons::OkCancel, platform::Prompts::Icon::Question,
                                          QStringLiteral("Tavik"))
           == platform::Prompts::Answer::Ok;
}

bool DeckEditorWindow::askYesNo(const QString& question)
{
    return m_host.context.prompts.message(question, platform::Prompts::Buttons::YesNo, platform::Prompts::Icon::Question,
                                          QStringLiteral("Tavik"))
           == platform::Prompts::Answer::Yes;
}

void DeckEditorWindow::reportError(const QString& message, const QString& detail)
{
    QString composed = message + QStringLiteral("\n") + detail;
    m_host.context.errors.ReportError(composed, false);
}

} // namespace tavik::deckeditor

namespace tavik::deckeditor {

// Gives a snapshot of the editor for the automation socket: the core's state, the layout, the
// label texts, the column widths and the controls' places. It reads the controls as they stand and
// changes nothing.
QJsonObject DeckEditorWindow::automationState() const
{
    QJsonObject labels;
    // Only direct children are taken. The captions inside the Deck Info panel share one name and
    // would overwrite each other as keys.
    for (const QLabel* label : m_central->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        labels.insert(label->objectName(), label->text());
    QJsonObject widths;
    for (FlexGridView* view : {m_gridDecks, m_gridCards, m_gridDeckCards}) {
        QJsonArray list;
        for (int c = 0; c < view->grid().cols(); ++c)
            list.append(view->grid().colWidth(c));
        widths.insert(view->objectName(), list);
    }
    // Every named control of the window and of the Deck Info panel, relative to its parent.
    const int t = FlexGridView::twipsPerPixel();
    // Pixels are multiplied by the twips per pixel: at 15, a control at 10, 20 with a size of 100
    // by 30 becomes 150, 300, 1500, 450.
    QJsonObject twips;
    for (const QWidget* w : m_central->findChildren<QWidget*>()) {
        // Leaves out unnamed widgets, Qt's own inner ones with the qt_ prefix, and anything nested
        // deeper, such as the parts inside a grid.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))
            || (w->parentWidget() != m_central && w->parentWidget() != m_deckInfo))
            continue;
        // Boxes that share a name get their index added, so box 3 is listed as "txtDeck:3" and no
        // entry replaces another.
        QString key = w->objectName();
        if (w->property("index").isValid())
            key += u':' + QString::number(w->property("index").toInt());
        const QRect g = w->geometry();
        twips.insert(key, QJsonArray{g.x() * t, g.y() * t, g.width() * t, g.height() * t});
    }
    return QJsonObject{
        {QStringLiteral("EditorState"), int(m_core->EditorState)},
        {QStringLiteral("DeckView"), m_core->DeckView},
        {QStringLiteral("PendingDeckID"), m_core->PendingDeckID},
        {QStringLiteral("PendingDeckTitle"), m_core->PendingDeckTitle},
        {QStringLiteral("Pindex"), m_core->Pindex},
        {QStringLiteral("SearchMode"), m_core->SearchMode},
        {QStringLiteral("LayoutMode"), m_layout->mode()},
        {QStringLiteral("tags"), m_layout->tags()},
        {QStringLiteral("layout"), m_layoutEditor->automationState()},
        {QStringLiteral("WindowMode"), m_windowMode},
        {QStringLiteral("labels"), labels},
        {QStringLiteral("columnWidths"), widths},
        {QStringLiteral("twips"), twips},
        {QStringLiteral("cardMenu"), m_cardEditing->openMenuItems()},
    };
}

} // namespace tavik::deckeditor
