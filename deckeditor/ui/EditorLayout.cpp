/*
 * Places a window's controls either by one of two built-in layouts or by a custom layout table,
 * chosen by a stored mode of 0, 1 or 2. build() wraps widgets, menu items and row sources as
 * layout controls, and the engine and the built-in path both work on that one list. From then on
 * each Resize of the central widget runs resized(), which hands mode 2 to the engine and computes
 * modes 0 and 1 here. Pixels from Qt are multiplied into twips before layout code sees them. Mode
 * changes are stored at once, but the editor is rebuilt only through the restart hook.
 */
#include "deckeditor/ui/EditorLayout.h"

#include "deckeditor/db/Columns.h"
#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/EditorPlacement.h"
#include "deckeditor/layout/BuiltInLayouts.h"
#include "deckeditor/layout/LayoutRecord.h"
#include "deckeditor/tools/CardToolsHost.h"
#include "deckeditor/ui/LayoutControls.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "foundation/Check.h"
#include "foundation/ScreenScale.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <cmath>

namespace tavik::deckeditor {

using db::col;
using db::DeckCol;
using layout::LayoutControl;

namespace {
const QString kCustom = QStringLiteral("Custom.del");
// Object names by which the three grids are looked up in the central widget; a grid that is not
// found is skipped.
const char* const kGrids[] = {"gridDecks", "gridCards", "gridDeckCards"};
} // namespace

// Members are initialised in the header's order, so m_parts must stay ahead of m_files, which
// reads its host. The engine's lambda reaches m_files, which is constructed after the engine, so
// it may be called only once construction is over.
EditorLayout::EditorLayout(EditorLayoutParts parts)
    : m_parts(std::move(parts))
    , m_twipsPerPixel(FlexGridView::twipsPerPixel())
    , m_engine(*this, m_active, [this] { return readCustom(); })
    , m_files(m_parts.host.context.prompts, m_parts.host.context.dataFolder,
              {[this] {
                   // The stored DeckEditorMode stays as it is, so this flag is what makes a later
                   // readMode() come back to 0 even though the setting still says 2.
                   m_upgradeDeclined = true;
                   m_mode = 0;
               },
               [this] {
                   // The corrupt file is not replaced by the factory copy behind the user's back:
                   // until a file is chosen the window keeps an empty layout.
                   m_customSetAside = true;
                   loadLayoutFile();
               }})
{
    m_modeBox = new ModeCheckBox(&m_parts.central);
    m_modeBox->setObjectName(QStringLiteral("cmdDEMode"));
    m_modeBox->setTristate(true);
    // clicked comes from the user only, while setCheckState() does not emit it. showMode() can
    // therefore set the box without entering modeClicked() again.
    connect(m_modeBox, &QCheckBox::clicked, this, [this] { modeClicked(); });
    m_modeLabel = new QLabel(&m_parts.central);
    m_modeLabel->setObjectName(QStringLiteral("lblDEMode"));

    m_parts.central.installEventFilter(this);
}

EditorLayout::~EditorLayout() = default;

QString EditorLayout::text(int id) const
{
    return m_parts.host.context.texts.text(foundation::TextId(id));
}

// Meant to run once, after the controls and menus exist: it appends to m_controls and m_order
// without clearing them, and a control added later is in neither list.
void EditorLayout::build()
{
    for (const editor::ControlPlace& p : editor::DesignPlaces()) {
        if (auto* w = m_parts.central.findChild<QWidget*>(p.name, Qt::FindDirectChildrenOnly))
            w->setGeometry(p.rect);
    }
    // The window's controls in the order they were made, the Deck Info rows after their panel,
    // then the main menus' items and the grids' row sources.
    const auto named = [](const QObject* o) {
        // Qt gives its internal helper objects names starting with "qt_"; these and unnamed
        // objects stay out of the layout.
        return !o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"));
    };
    for (QObject* o : m_parts.central.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !named(w))
            continue;
        m_controls.push_back(std::make_unique<WidgetControl>(w, layout::kWindowName, m_twipsPerPixel));
        if (w != &m_parts.deckInfo)
            continue;
        for (QObject* row : w->children()) {
            if (auto* r = qobject_cast<QWidget*>(row); r && named(r))
                m_controls.push_back(std::make_unique<WidgetControl>(r, layout::kDeckInfoName, m_twipsPerPixel));
        }
    }
    for (QAction* menuAction : m_parts.window.menuBar()->actions()) {
        QMenu* menu = menuAction->menu();
        if (!menu)
            continue;
        // The menu's own entry goes by the menu's object name, whereas the items below go by their
        // action's name. Only the first level is walked, so the items inside a submenu are not
        // listed.
        m_controls.push_back(std::make_unique<ItemControl>(menuAction, menu->objectName()));
        for (QAction* a : menu->actions()) {
            if (named(a))
                m_controls.push_back(std::make_unique<ItemControl>(a, a->objectName()));
        }
    }
    for (const char* source : {"adodcDecks", "adodcCards", "adodcDeckCards"})
        m_controls.push_back(std::make_unique<ItemControl>(nullptr, QString::fromLatin1(source)));
    // m_order holds plain pointers to objects m_controls owns. It keeps the order for everything
    // that walks the controls.
    for (const auto& c : m_controls)
        m_order.push_back(c.get());
    readMode();
}

void EditorLayout::readMode()
{
    // Text that is no number converts to 0 and a number outside 0 to 2 is reset to 0, so both
    // "abc" and "7" give the first built-in layout.
    m_mode = m_parts.host.context.regKeys.get(QStringLiteral("DeckEditorMode"), QStringLiteral("0")).toInt();
    if (m_mode < 0 || m_mode > 2)
        m_mode = 0;
    // Emptied first, so modes 0 and 1, and a custom file that yields no table, leave no entries of
    // an earlier layout behind.
    m_active = layout::LayoutTable{};
    if (m_mode == 2) {
        if (auto table = readCustom())
            m_active = std::move(*table);
    }
    // Checked after readCustom(), because that call is what can set the flag.
    if (m_upgradeDeclined)
        m_mode = 0;
    showMode();
    const layout::LayoutValue* showMain = m_active.find(QStringLiteral("SHOWMAIN"));
    // The menus need a table of more than two entries and a SHOWMAIN that reads as true; a value
    // that is no boolean counts as false. The built-in modes have an empty table here, so their
    // main menus are hidden.
    showMainMenus(m_active.size() > 2 && showMain && layout::BooleanOf(showMain->toText()).value_or(false));
}

std::optional<layout::LayoutTable> EditorLayout::readCustom()
{
    // The engine reads the custom layout through this method too. Without the guard, each such
    // read would go back to the file after the user cancelled choosing another.
    if (m_customSetAside)
        return std::nullopt;
    return m_files.LoadLayoutFile(kCustom);
}

void EditorLayout::showMainMenus(bool show)
{
    for (const char* name : layout::LayoutEngine::kMainMenus) {
        if (auto* menu = m_parts.window.menuBar()->findChild<QMenu*>(QString::fromLatin1(name)))
            menu->menuAction()->setVisible(show);
    }
    m_parts.window.menuBar()->setVisible(show);
}

void EditorLayout::showMode()
{
    // Text 2088 names mode 0 and 2087 mode 1; the custom layout is the grey state.
    m_modeBox->setCheckState(m_mode == 2 ? Qt::PartiallyChecked : m_mode == 1 ? Qt::Checked : Qt::Unchecked);
    const QString caption = m_mode == 2 ? QStringLiteral("Custom") : text(m_mode == 1 ? 2087 : 2088);
    m_modeLabel->setText(caption);
    if (auto* status = m_parts.window.findChild<QAction*>(QStringLiteral("mnuMainUtilitiesLayoutStatus")))
        status->setText(caption);
}

// Takes the new mode from the box's state instead of toggling it, so code that calls this directly
// must set the box first.
void EditorLayout::modeClicked()
{
    const int before = m_mode;
    const Qt::CheckState state = m_modeBox->checkState();
    m_mode = state == Qt::Checked ? 1 : state == Qt::Unchecked ? 0 : 2;
    showMode();
    // Clicking into the mode already in force stores nothing and asks nothing.
    if (m_mode == before)
        return;
    // Stored before the question, so the mode also holds for the next start when the answer is No.
    m_parts.host.context.regKeys.set(QStringLiteral("DeckEditorMode"), QString::number(m_mode));
    // Yes restarts the editor in the new mode; No keeps it, and the next resize takes the mode.
    if (m_parts.host.context.prompts.message(text(8113), platform::Prompts::Buttons::YesNo,
                                             platform::Prompts::Icon::Question, QStringLiteral("Tavik"))
        != platform::Prompts::Answer::Yes)
        return;
    TAVIK_CHECK(m_restart, m_parts.window.close(); return );
    m_restart();
}

void EditorLayout::statusMenuClicked()
{
    // Same step as a click on the box: 0 goes to 1, 1 to 0, and the grey state 2 to 1. Setting the
    // state emits no clicked signal, hence the direct call below.
    m_modeBox->setCheckState(m_modeBox->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    modeClicked();
}

void EditorLayout::activated()
{
    for (LayoutControl* c : m_order) {
        // Tags holding other text are kept.
        if (layout::IsNumeric(c->tag()))
            c->setTag(QString());
    }
    applyActiveLayout();
}

void EditorLayout::applyActiveLayout()
{
    // The client area has its size before the window first shows.
    if (QLayout* l = m_parts.window.layout())
        l->activate();
    m_engine.ApplyActiveLayout();
}

void EditorLayout::saveLayout()
{
    reportSaved(m_files.save(m_active));
}

void EditorLayout::saveLayoutAs()
{
    // An empty name or Cancel writes no named file, which is no failure; Custom.del is written
    // first either way.
    (void)m_files.saveAs(m_active);
}

void EditorLayout::reportSaved(bool ok)
{
    if (!ok)
        m_parts.host.context.prompts.message(QStringLiteral("The layout file could not be written."),
                                             platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Critical,
                                             QStringLiteral("Error"));
}

void EditorLayout::switchToCustom()
{
    // The user cannot reach the grey state by clicking, so it is set here. In mode 2 already,
    // modeClicked() returns before storing or asking.
    m_modeBox->setCheckState(Qt::PartiallyChecked);
    modeClicked();
}

// Also runs from inside m_files.LoadLayoutFile() through the corrupt-file callback, so
// readCustom() and readMode() may still be on the call stack.
void EditorLayout::loadLayoutFile()
{
    const layout::LayoutFiles::Loaded loaded = m_files.loadLayoutFileCommand(m_active.size());
    // Cleared before the restart hook runs, so custom reads are open again by then. Cancel keeps
    // the flag and with it the empty layout.
    if (loaded != layout::LayoutFiles::Loaded::Cancelled)
        m_customSetAside = false;
    switch (loaded) {
    case layout::LayoutFiles::Loaded::Cancelled:
        return;
    case layout::LayoutFiles::Loaded::Restart:
        TAVIK_CHECK(m_restart, m_parts.window.close(); return );
        m_restart();
        return;
    case layout::LayoutFiles::Loaded::ReadOnce:
        // The window stays open and comes to the front.
        m_parts.window.show();
        m_parts.window.raise();
        return;
    }
}

QJsonObject EditorLayout::tags() const
{
    QJsonObject out;
    for (const LayoutControl* c : m_order)
        out.insert(c->reference(), c->tag());
    return out;
}

bool EditorLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_parts.central && event->type() == QEvent::Resize)
        resized();
    // The resize is only observed; false lets the central widget handle the event as usual.
    return false;
}

QRect EditorLayout::client() const
{
    // At 15 twips per pixel, for example, a client area of 1000 by 600 pixels becomes 15000 by
    // 9000.
    return QRect(0, 0, m_parts.central.width() * m_twipsPerPixel, m_parts.central.height() * m_twipsPerPixel);
}

int EditorLayout::screenWidthTwips() const
{
    int pixels = m_parts.screen ? m_parts.screen->screenWidthPx : 0;
    // A missing or non-positive configured width falls back to the primary screen.
    if (pixels <= 0 && QGuiApplication::primaryScreen())
        pixels = QGuiApplication::primaryScreen()->size().width();
    return pixels * m_twipsPerPixel;
}

int EditorLayout::editorState() const
{
    return int(m_parts.core.EditorState);
}

void EditorLayout::showCurrentCard()
{
    if (m_parts.showCurrentCard)
        m_parts.showCurrentCard();
}

LayoutControl* EditorLayout::control(const QString& reference) const
{
    // Exact, case-sensitive match; the first control in order wins and an unknown reference gives
    // null.
    for (LayoutControl* c : m_order) {
        if (c->reference() == reference)
            return c;
    }
    return nullptr;
}

void EditorLayout::resized()
{
    // A minimized window has no useful client size, so the last layout is left alone.
    if (m_parts.window.windowState() & Qt::WindowMinimized)
        return;
    if (m_mode == 2) {
        // Outside search mode the card grid is hidden before the engine runs, so whatever the
        // engine then does to its visibility stands.
        if (!m_parts.core.SearchMode)
            m_parts.central.findChild<QWidget*>(QStringLiteral("gridCards"))->hide();
        m_engine.ApplyActiveLayout();
        return;
    }
    layOutBuiltIn();
}

void EditorLayout::layOutBuiltIn()
{
    const int t = m_twipsPerPixel;
    // The Deck Info rows for the panel's size (the panel covers the picture column's full height).
    auto* picture = m_parts.central.findChild<QWidget*>(QStringLiteral("imgCardB"));
    auto* type = m_parts.deckInfo.findChild<QWidget*>(QStringLiteral("cmbDeck"));
    // The width comes from the picture because the panel lies over that column; the panel's own
    // width serves only when there is no picture.
    const QSize panel(picture ? picture->width() : m_parts.deckInfo.width(), m_parts.central.height());
    const editor::DeckInfoPlaces rows = editor::PlaceDeckInfo(panel, type ? type->sizeHint().height() : 22);
    for (QObject* o : m_parts.deckInfo.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        const QVariant index = w ? w->property("index") : QVariant();
        // A label and its box share one index, which starts at 1. Children without the property,
        // index 0 and anything past the last box keep their place.
        if (!index.isValid() || index.toInt() < 1 || index.toInt() >= int(rows.boxes.size()))
            continue;
        const bool label = w->objectName() == QLatin1String("lblDeck");
        w->setGeometry(label ? rows.labels[size_t(index.toInt())] : rows.boxes[size_t(index.toInt())]);
    }

    layout::BuiltInInput in;
    in.W = m_parts.central.width() * t;
    in.H = m_parts.central.height() * t;
    in.k = m_parts.screen ? m_parts.screen->scale : 1.0;
    in.twipsPerPixel = t;
    in.searchMode = m_parts.core.SearchMode;
    in.commentsRow = col(DeckCol::Comments);
    // Taken from the rows just computed: a comments box 300 pixels down at 15 twips per pixel
    // gives 4500.
    in.infoTop = rows.boxes[size_t(in.commentsRow)].top() * t;
    in.rowsScaled = m_rowsScaled;
    for (const LayoutControl* c : m_order) {
        // Menu items and row sources have no geometry to report, so only widgets go in, with their
        // current places in twips.
        if (c->kind() == layout::ControlKind::Widget)
            in.controls[c->reference()] = {c->top(), c->left(), c->width(), c->height()};
    }
    const layout::BuiltInLayout result = m_mode == 1 ? layout::LayoutMode1(in) : layout::LayoutMode0(in);
    if (result.scaleRows) {
        // scaleRows() multiplies the height a row has now, so repeating it at every resize would
        // compound: at 0.8, 300 twips would become 240, then 192. The flag goes back in as
        // rowsScaled on the next pass.
        m_rowsScaled = true;
        scaleRows(in.k);
    }
    // Zero stands for leaving the fonts alone, whether the layout does not ask for them or no size
    // is supplied.
    const double fontSize = result.gridFonts && m_parts.gridFontSize ? m_parts.gridFontSize() : 0.0;
    if (fontSize > 0) {
        for (const char* name : kGrids) {
            if (auto* view = m_parts.central.findChild<QWidget*>(QString::fromLatin1(name))) {
                QFont font = view->font();
                font.setPointSizeF(fontSize);
                view->setFont(font);
            }
        }
    }
    layout::ApplyAssignments(result.assignments, [this](const QString& reference) { return control(reference); });
}

void EditorLayout::scaleRows(double k)
{
    for (const char* name : kGrids) {
        auto* view = m_parts.central.findChild<FlexGridView*>(QString::fromLatin1(name));
        if (!view)
            continue;
        foundation::grids::FlexGrid& grid = view->grid();
        int twips = grid.rowHeight(1);
        // A negative height means the row has none of its own, so it is derived from the view's
        // default. With a default of 24 pixels and 15 twips per pixel, that is 22 * 15 = 330, and
        // a scale of 0.8 then sets 264. The lower bound of 1 keeps the height positive for a tiny
        // default.
        if (twips < 0)
            twips = std::max(1, view->verticalHeader()->defaultSectionSize() - 2) * m_twipsPerPixel;
        grid.setRowHeight(1, int(std::lround(twips * k)));
    }
}

} // namespace tavik::deckeditor
