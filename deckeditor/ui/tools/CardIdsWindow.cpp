/*
 * Compares the card ids of the local database with a reference list and shows the differences, and
 * exports the local sets and cards to two text files. start() reads both sides and keeps the
 * comparison in m_result; the four list grids show its groups with their counts, and choosing a
 * group makes showGroup() fill the card grid from the same result. Grid rows are turned into group
 * positions by number alone, so the rows must stay in the order of m_result. Both start() and
 * saveLists() disable the buttons while they work, and closeEvent() takes the disabled Start
 * button as the sign that the window is busy.
 */
#include "deckeditor/ui/tools/CardIdsWindow.h"

#include "deckeditor/db/DeckStatements.h"
#include "deckeditor/tools/CardToolsHost.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "foundation/TextId.h"
#include "foundation/grids/FlexGrid.h"
#include "foundation/grids/GridOps.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/widgets/GButton.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>

namespace tavik::deckeditor {

using foundation::TextId;
using lookfeel::twips;
using tools::CardIdCheck::Lists;
namespace CardIdCheck = tools::CardIdCheck;

namespace {

// Positions are in twips and give the label's corner; the grid sits 270 twips below it. An entry's
// index is also its List value, so the order of kLists must match the tables arrays in start() and
// showGroup().
struct ListSpec {
    const char* grid;
    const char* label;
    TextId textId;
    int left;
    int top;
};
// Numeric captions are language texts (LocalizeForm).
const ListSpec kLists[] = {{"gridExtra", "lblExtra", TextId(5160), 120, 120},
                           {"gridMissing", "lblMissing", TextId(5161), 3360, 120},
                           {"gridInvalidTitle", "lblInvalidTitle", TextId(5162), 120, 2400},
                           {"gridInvalidSet", "lblInvalidSet", TextId(5163), 3360, 2400}};
// Sized for the two by two arrangement: a grid from 120 ends at 3255, before the next column at
// 3360, and one whose label is at 120 ends at 2190, before the next row at 2400.
constexpr int kGridWidth = 3135;
constexpr int kGridHeight = 1800;

void groupColumns(foundation::grids::FlexGrid& grid)
{
    grid.fill({QStringLiteral("Card Set"), QStringLiteral("Count")}, {});
    grid.setColWidth(0, 2000);
    grid.setColWidth(1, 900);
}

} // namespace

// Host and kit are held by reference and must outlive the window. The reference function may be
// empty; start() then compares with empty lists.
CardIdsWindow::CardIdsWindow(tools::CardToolsHost& host, lookfeel::KitServices& kit,
                             std::function<Lists()> reference, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
    , m_host(host)
    , m_kit(kit)
    , m_reference(std::move(reference))
{
    setObjectName(QStringLiteral("frmCardIDs"));
    // An accepted close deletes the window, so a plain pointer kept by an owner is no longer valid
    // after it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("5164"));
    setFixedSize(twips(12300), twips(5040));

    for (int i = 0; i < 4; ++i) {
        const ListSpec& spec = kLists[i];
        auto* label = new QLabel(QString::number(spec.textId.value), this);
        label->setObjectName(QString::fromLatin1(spec.label));
        label->setGeometry(twips(spec.left), twips(spec.top), twips(kGridWidth), twips(255));
        m_grids[size_t(i)] = new foundation::grids::FlexGrid(QString::fromLatin1(spec.grid), this);
        m_grids[size_t(i)]->setSelectionMode(foundation::grids::GridView::SelectionMode::ByRow);
        groupColumns(*m_grids[size_t(i)]);
        m_views[size_t(i)] = new FlexGridView(*m_grids[size_t(i)], host.grids, this);
        // Sorting by the header would reorder the rows, and showGroup() would then open the wrong
        // group.
        m_views[size_t(i)]->setHeaderSorts(false);
        m_views[size_t(i)]->setGeometry(twips(spec.left), twips(spec.top + 270), twips(kGridWidth), twips(kGridHeight));
        m_views[size_t(i)]->installEventFilter(this);
        // A copy for the lambdas, which run long after i has moved on.
        const auto list = List(i);
        connect(m_views[size_t(i)], &FlexGridView::selChanged, this,
                [this, list] { showGroup(list, m_grids[size_t(list)]->row()); });
        // A click on the row already selected shows its group again (as its focus would).
        connect(m_views[size_t(i)], &QAbstractItemView::clicked, this,
                [this, list](const QModelIndex& index) { showGroup(list, index.row() + 1); });
    }
    auto* cardsLabel = new QLabel(QStringLiteral("5165"), this);
    cardsLabel->setObjectName(QStringLiteral("lblCards"));
    cardsLabel->setGeometry(twips(6600), twips(120), twips(5580), twips(255));
    m_cards = new foundation::grids::FlexGrid(QStringLiteral("gridCards"), this);
    m_cards->setSelectionMode(foundation::grids::GridView::SelectionMode::ByRow);
    m_cardsView = new FlexGridView(*m_cards, host.grids, this);
    m_cardsView->setHeaderSorts(false);
    m_cardsView->setGeometry(twips(6600), twips(390), twips(5580), twips(3690));
    setCardsColumns(false);

    // The buttons share one line and are 1500 wide, so lefts of 120, 1740 and 3360 leave gaps of
    // 120.
    auto button = [this](const char* name, TextId textId, int left) {
        auto* b = new lookfeel::GButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(QString::number(textId.value));
        b->setGeometry(twips(left), twips(4560), twips(1500), twips(375));
        return b;
    };
    m_start = button("cmdStart", TextId(5166), 120);
    m_save = button("cmdSaveList", TextId(5167), 1740);
    m_close = button("cmdClose", TextId(5168), 3360);
    connect(m_start, &QAbstractButton::clicked, this, &CardIdsWindow::start);
    connect(m_save, &QAbstractButton::clicked, this, &CardIdsWindow::saveLists);
    connect(m_close, &QAbstractButton::clicked, this, &QWidget::close);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setGeometry(twips(5040), twips(4620), twips(1400), twips(255));

    // Both hooks are optional and run last, when all child widgets exist; localizing earlier would
    // leave the numeric captions of later ones in place.
    if (m_kit.applyTheme)
        m_kit.applyTheme(this);
    if (m_kit.localize)
        m_kit.localize(this);
}

CardIdsWindow::~CardIdsWindow() = default;

// Filling with a header and no rows also empties the grid. The widths follow the fill because the
// third column exists only when withReal asked for it.
void CardIdsWindow::setCardsColumns(bool withReal)
{
    QStringList header{QStringLiteral("Card ID"), QStringLiteral("Card Title")};
    if (withReal)
        header << QStringLiteral("Real");
    m_cards->fill(header, {});
    // Wide enough for seven-digit ids.
    m_cards->setColWidth(0, 1300);
    m_cards->setColWidth(1, 2000);
    if (withReal)
        m_cards->setColWidth(2, 2000);
}

void CardIdsWindow::enableButtons(bool on)
{
    m_start->setEnabled(on);
    m_save->setEnabled(on);
    m_close->setEnabled(on);
}

void CardIdsWindow::setStatus(const QString& text)
{
    m_status->setText(text);
    Q_EMIT statusShown(text);
}

// Both queries run before either is checked. If both fail, the error of the sets is the one
// returned.
foundation::Expected<Lists> CardIdsWindow::localLists() const
{
    Lists local;
    const auto sets = db::DeckStatements::LocalSets(m_host.database());
    const auto cards = db::DeckStatements::LocalCards(m_host.database());
    if (!sets.ok() || !cards.ok())
        return foundation::fail(sets.ok() ? cards.error : sets.error);
    for (const auto& s : sets.value)
        local.sets.insert(s.id, s.name);
    for (const auto& c : cards.value)
        local.cards.push_back({c.id, c.setId, c.title});
    return local;
}

void CardIdsWindow::start()
{
    enableButtons(false);
    const auto local = localLists();
    // After a failed read the error is reported and the comparison still runs, with empty local
    // lists.
    m_localLists = local.value_or(Lists{});
    if (!local) {
        foundation::ErrInfo info;
        info.description = local.error().text;
        QString message = QStringLiteral("Card ID check");
        m_host.context.errors.ReportError(message, false, info);
    }
    m_referenceLists = m_reference ? m_reference() : Lists{};
    m_result = CardIdCheck::Compare(m_referenceLists, m_localLists);
    const CardIdCheck::ResultTable* tables[] = {&m_result.extra, &m_result.missing, &m_result.invalidTitle,
                                                &m_result.invalidSet};
    for (int i = 0; i < 4; ++i) {
        // Missing cards are listed under the reference's sets, which the local database may not
        // have, so their names come from there. The other three lists use the local names.
        const auto& names = i == Missing ? m_referenceLists.sets : m_localLists.sets;
        m_grids[size_t(i)]->fill({QStringLiteral("Card Set"), QStringLiteral("Count")},
                                 CardIdCheck::GroupRows(*tables[i], names));
    }
    enableButtons(true);
}

void CardIdsWindow::showGroup(List list, int row)
{
    const CardIdCheck::ResultTable* tables[] = {&m_result.extra, &m_result.missing, &m_result.invalidTitle,
                                                &m_result.invalidSet};
    const CardIdCheck::ResultTable& table = *tables[list];
    // Row 1 is group 0. The header, no selection and any row before the first start() fall outside
    // the groups and leave the card grid as it is.
    const int position = row - 1;
    if (position < 0 || size_t(position) >= table.groups().size())
        return;
    const bool withReal = list == InvalidTitle || list == InvalidSet;
    // Sets the columns and their widths first; the fill below repeats the same header with the
    // rows. withReal must agree in all three places, so that each row has as many cells as the
    // header.
    setCardsColumns(withReal);
    QStringList header{QStringLiteral("Card ID"), QStringLiteral("Card Title")};
    if (withReal)
        header << QStringLiteral("Real");
    m_cards->fill(header, CardIdCheck::CardRows(table, position, withReal));
}

void CardIdsWindow::saveLists()
{
    const platform::DataFolder& folder = m_host.context.dataFolder;
    const QString setsPath = folder.resolve(QStringLiteral("db\\MySets.txt"));
    const QString cardsPath = folder.resolve(QStringLiteral("db\\MyCards.txt"));
    platform::Prompts& prompts = m_host.context.prompts;
    const foundation::Texts& texts = m_host.context.texts;
    if (prompts.message(texts.text(foundation::TextId(8003), {setsPath, cardsPath}), platform::Prompts::Buttons::OkCancel,
                        platform::Prompts::Icon::Question, windowTitle())
        != platform::Prompts::Answer::Ok)
        return;
    enableButtons(false);
    // Read afresh rather than taken from m_localLists, so saving does not need an earlier start().
    const Lists local = localLists().value_or(Lists{});
    auto cannotWrite = [this, &texts](const QString& path) {
        QString message = texts.text(foundation::TextId(8028), {path});
        m_host.context.errors.ReportError(message, false);
    };
    // The two files are written independently: a failure is reported for its own path, and the
    // closing message names only those that succeeded.
    QStringList written;
    if (platform::TextFile::write(setsPath, CardIdCheck::SetsText(local.sets), platform::TextFile::Encoding::Cp1252))
        written << texts.text(foundation::TextId(8105), {QFileInfo(setsPath).fileName()});
    else
        cannotWrite(setsPath);
    // Handling events here lets the percentage repaint during the loop. It also lets clicks
    // through, which is why the buttons are off and closing is refused; choosing a group stays
    // harmless, as m_result is not changed here.
    const QString cardsText = CardIdCheck::CardsText(local.cards, [this](int, int percent) {
        setStatus(QString::number(percent) + QStringLiteral(" %"));
        QCoreApplication::processEvents();
    });
    if (platform::TextFile::write(cardsPath, cardsText, platform::TextFile::Encoding::Cp1252))
        written << texts.text(foundation::TextId(8106), {QFileInfo(cardsPath).fileName()});
    else
        cannotWrite(cardsPath);
    setStatus(QString());
    if (!written.isEmpty())
        prompts.message(written.join(QStringLiteral("\r\n")), platform::Prompts::Buttons::Ok,
                        platform::Prompts::Icon::Information, windowTitle());
    // Comes after the closing message, so the window cannot be closed while that message is still
    // open.
    enableButtons(true);
}

// Moving to a list by keyboard need not change its selected row, so no selection signal would
// replace the cards of the list left behind. The event is passed on, and the view still handles
// its focus.
bool CardIdsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 4; ++i)
            if (watched == m_views[size_t(i)])
                showGroup(List(i), m_grids[size_t(i)]->row());
    }
    return QWidget::eventFilter(watched, event);
}

void CardIdsWindow::closeEvent(QCloseEvent* event)
{
    // Covers the title bar and the system's close as well, which the disabled Close button does
    // not stop.
    if (!m_start->isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tavik::deckeditor
