/*
 * Shows a SetChooserModel in widgets and passes the user's row changes, clicks and double-clicks
 * back to it. Control runs in a circle: a widget signal calls the model, and when an add or remove
 * reports a change, refresh() writes the lists, rows, enabled states and caption from the model
 * into the widgets. The m_refreshing flag breaks that circle, because filling a list emits the
 * same row signals as a user does. The constructor needs its order: widgets, model, connections,
 * first refresh, then placement, layout, theme and texts.
 */
#include "dealer/ui/SetChooserWindow.h"

#include "dealer/chooser/CardSetLists.h"

#include "foundation/RegKeys.h"
#include "foundation/startup/Placement.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/WidgetPlacement.h"
#include "lookfeel/widgets/GButton.h"
#include "platform/Prompts.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>

namespace tavik::dealer::ui {

using chooser::SetChooserModel;

namespace {

// The constructor takes an empty value under this key as "never placed" and centres the window;
// closeEvent() writes the key.
const QString kPlacement = QStringLiteral("Sealed");

// The lists a set list is filled from; a failed query lists no set.
QStringList sets(foundation::Expected<QStringList> read)
{
    return read ? read.value() : QStringList();
}

// The values come from the model and not from the widgets, and both sides give the same keys, so a
// reader can treat starter and booster alike.
QJsonObject sideJson(const chooser::ChooserSide& side)
{
    return {{QStringLiteral("sets"), QJsonArray::fromStringList(side.sets)},
            {QStringLiteral("setRow"), side.setRow},
            {QStringLiteral("chosen"), QJsonArray::fromStringList(side.chosen)},
            {QStringLiteral("chosenRow"), side.chosenRow},
            {QStringLiteral("buttons"), side.buttons},
            {QStringLiteral("lists"), side.lists}};
}

// Rebuilds the list only when a line differs, so an unchanged list keeps its items and scroll
// position. Two lines against three rebuild at once; three against three are compared text by
// text. Row signals are emitted on the way, so the caller must hold m_refreshing.
void fill(QListWidget* list, const QStringList& lines, int row)
{
    // The count is compared first, which guarantees that item(i) exists for each index the loop
    // visits.
    if (list->count() != lines.size() || [&] {
            for (int i = 0; i < lines.size(); ++i)
                if (list->item(i)->text() != lines.at(i))
                    return true;
            return false;
        }()) {
        list->clear();
        list->addItems(lines);
    }
    // Set even when the lines stayed the same, since a step in the model may move only the row,
    // and clear() has dropped the row of a rebuilt list.
    list->setCurrentRow(row);
}

} // namespace

// The object names and text numbers that tell one side from the other. The constructor fills it by
// position, so a member moved or inserted here must be moved or inserted in both brace lists too.
struct SetChooserWindow::SideNames {
    const char* setFrame;
    const char* setLabel;
    const char* sets;
    const char* chosenFrame;
    const char* chosenLabel;
    const char* add;
    const char* remove;
    const char* chosen;
    // Text numbers, not texts: build() writes them into the labels as digits, and the localize
    // step at the end of the constructor replaces them.
    int setText;
    int chosenText;
};

SetChooserWindow::SetChooserWindow(const ChooserServices& services, chooser::ChooserMode mode,
                                   SetChooserModel::Call call, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("frmSealed"));
    // Closing also destroys the window, through deleteLater(). Whoever keeps a pointer to it needs
    // one that notices, as the QPointer in SetChoosers does.
    setAttribute(Qt::WA_DeleteOnClose);
    // The window is still hidden, so Qt holds the resize event back until it is shown. Sent now,
    // it would reach layoutControls() before the widgets exist.
    resize(600, 420);

    build(m_starter, {"fraStarter", "Label4", "lstStarterSet", "fraStarterDecks", "Label1", "cmdAddStarter",
                      "cmdRemoveStarter", "lstStarter", 4201, 4195});
    build(m_booster, {"fraBooster", "Label3", "lstBoosterSet", "fraBoosterPacks", "Label2", "cmdAddBooster",
                      "cmdRemoveBooster", "lstBooster", 4198, 4192});
    m_okay = new lookfeel::GButton(this);
    m_okay->setObjectName(QStringLiteral("cmdOkay"));
    m_okay->setCaption(QStringLiteral("2028"));
    m_okay->resize(m_design.okay);
    m_cancel = new lookfeel::GButton(this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setCaption(QStringLiteral("2027"));
    m_cancel->resize(m_design.cancel);
    connect(m_okay, &QAbstractButton::clicked, this, &SetChooserWindow::okay);
    // Cancel goes past the model, so nothing is proposed, yet closeEvent() still keeps the
    // placement.
    connect(m_cancel, &QAbstractButton::clicked, this, &QWidget::close);

    // Without a database function both queries get an invalid connection. A failed read becomes an
    // empty list in sets(), so the model is built in any case.
    const QSqlDatabase db = m_services.database ? m_services.database() : QSqlDatabase();
    // The model is optional only because its lists have to be read first; from here on the other
    // methods dereference it unchecked. The call is moved into it and is empty afterwards.
    m_model.emplace(mode, sets(chooser::starterSets(db)), sets(chooser::boosterSets(db)),
                    m_services.kit.text(foundation::TextId(6015)), std::move(call));
    connectSide(Side::Starter);
    connectSide(Side::Booster);
    refresh();

    // The first time over the middle of its owner, later where the user left it.
    if (owner && m_services.regKeys.get(kPlacement).isEmpty()) {
        QRect centred = frameGeometry();
        // The owner's top-level window counts, even if the owner is a widget inside it. A 600 by
        // 420 frame over an owner frame of 1024 by 768 at 0,0 has its centre put on 511,383 and so
        // starts at 212,174.
        centred.moveCenter(owner->window()->frameGeometry().center());
        move(centred.topLeft());
    }
    lookfeel::WidgetPlacement placement(*this);
    // Runs after the centring, so that a stored placement has the last word.
    foundation::Startup::RestoreFormPlacement(m_services.regKeys, kPlacement, placement);
    // No resize event has come yet, so the first layout is called by hand.
    layoutControls();
    // Both functions may be empty and are then skipped; without localize the labels and captions
    // keep their digits, such as 4201.
    if (m_services.kit.applyTheme)
        m_services.kit.applyTheme(this);
    if (m_services.kit.localize)
        m_services.kit.localize(this);
}

// Creates the widgets of one side and stores plain pointers to them; their Qt parents own them.
// Both frames are children of the window, and the buttons sit in the frame of the chosen list. The
// lists get no geometry here, as it depends on the window's size.
void SetChooserWindow::build(SideWidgets& w, const SideNames& n)
{
    const auto frame = [this](const char* name) {
        auto* f = new QGroupBox(this);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };
    const auto label = [](QWidget* parent, const char* name, int text) {
        auto* l = new QLabel(QString::number(text), parent);
        l->setObjectName(QString::fromLatin1(name));
        l->move(8, 12);
        return l;
    };
    const auto list = [](QWidget* parent, const char* name) {
        auto* l = new QListWidget(parent);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto button = [](QWidget* parent, const char* name, const char* caption, int left) {
        auto* b = new lookfeel::GButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(QString::fromLatin1(caption));
        // The callers pass 4 and 68 for left: the first button ends at 64, which leaves a gap of 4
        // pixels before the second.
        b->setGeometry(left, 32, 60, 23);
        return b;
    };
    w.setFrame = frame(n.setFrame);
    w.setLabel = label(w.setFrame, n.setLabel, n.setText);
    w.sets = list(w.setFrame, n.sets);
    w.chosenFrame = frame(n.chosenFrame);
    w.chosenLabel = label(w.chosenFrame, n.chosenLabel, n.chosenText);
    w.add = button(w.chosenFrame, n.add, "2068", 4);
    w.remove = button(w.chosenFrame, n.remove, "2067", 68);
    w.chosen = list(w.chosenFrame, n.chosen);
}

void SetChooserWindow::connectSide(Side side)
{
    SideWidgets& w = widgets(side);
    // Wraps a row handler so that it stays silent while refresh() fills the lists. Otherwise the
    // passing rows of a rebuild would overwrite the selection in the model that is just being
    // shown.
    const auto changed = [this](auto apply) {
        return [this, apply](int row) {
            if (m_refreshing)
                return;
            apply(row);
        };
    };
    // No refresh() follows a row change: the list has already moved its own row, and the model
    // only has to learn of it.
    connect(w.sets, &QListWidget::currentRowChanged, this,
            changed([this, side](int row) { m_model->selectSet(side, row); }));
    connect(w.chosen, &QListWidget::currentRowChanged, this,
            changed([this, side](int row) { m_model->selectChosen(side, row); }));
    // A false result means the model took no step, so the widgets still match it. The lambdas
    // below copy act, because this local is gone when they run.
    const auto act = [this](bool done) {
        if (done)
            refresh();
    };
    connect(w.add, &QAbstractButton::clicked, this, [this, side, act] { act(m_model->add(side, Via::Button)); });
    connect(w.remove, &QAbstractButton::clicked, this, [this, side, act] { act(m_model->remove(side, Via::Button)); });
    // The double-clicked item is not passed on. The first press has already made it the current
    // row, so selectSet() has told the model which line is meant. Via lets the model tell the
    // gesture from the button.
    connect(w.sets, &QListWidget::itemDoubleClicked, this,
            [this, side, act] { act(m_model->add(side, Via::DoubleClick)); });
    connect(w.chosen, &QListWidget::itemDoubleClicked, this,
            [this, side, act] { act(m_model->remove(side, Via::DoubleClick)); });
}

void SetChooserWindow::refresh()
{
    m_refreshing = true;
    for (Side side : {Side::Starter, Side::Booster}) {
        // A reference into the model. It stays valid through the loop because m_refreshing keeps
        // the row signals from changing the model meanwhile.
        const chooser::ChooserSide& s = m_model->side(side);
        SideWidgets& w = widgets(side);
        fill(w.sets, s.sets, s.setRow);
        fill(w.chosen, s.chosen, s.chosenRow);
        // Lists and buttons have separate states: without booster sets the add button is off,
        // while in draft mode the starter side's lists are off as well.
        w.sets->setEnabled(s.lists);
        w.chosen->setEnabled(s.lists);
        w.add->setEnabled(s.buttons);
        w.remove->setEnabled(s.buttons);
    }
    m_okay->setEnabled(m_model->okEnabled());
    setWindowTitle(m_model->caption());
    m_refreshing = false;
}

void SetChooserWindow::layoutControls()
{
    const chooser::ChooserLayout l = chooser::layoutChooser(size(), m_design);
    m_starter.setFrame->setGeometry(l.starter);
    m_booster.setFrame->setGeometry(l.booster);
    m_starter.chosenFrame->setGeometry(l.starterDecks);
    m_booster.chosenFrame->setGeometry(l.boosterPacks);
    for (SideWidgets* w : {&m_starter, &m_booster}) {
        w->setLabel->resize(l.listWidth, w->setLabel->sizeHint().height());
        w->chosenLabel->resize(l.listWidth, w->chosenLabel->sizeHint().height());
        w->sets->setGeometry(4, m_design.setListTop, l.listWidth, l.setListHeight);
        // The chosen frame has a row of buttons above its list, so that list starts 28 pixels
        // lower than the set list.
        const int top = m_design.setListTop + 28;
        // Uses the frame height set a few lines above, so the frames must be placed first. With
        // top at 58, a frame of 200 leaves 200 - 58 - 4 = 138 pixels; one of 50 would give -12 and
        // is held at 0.
        w->chosen->setGeometry(4, top, l.listWidth, std::max(0, w->chosenFrame->height() - top - 4));
    }
    m_okay->setGeometry(l.okay);
    m_cancel->setGeometry(l.cancel);
}

void SetChooserWindow::okay()
{
    // The call may run inside ok() and close this window. The deletion is deferred, so the object
    // still exists when ok() returns and isVisible() can be asked.
    switch (m_model->ok()) {
    // Reached when okay() is called directly, since a disabled button emits no click.
    case SetChooserModel::OkResult::Disabled:
        return;
    case SetChooserModel::OkResult::NothingChosen:
        m_services.kit.prompts.message(m_services.kit.text(foundation::TextId(8040)), platform::Prompts::Buttons::Ok,
                                       platform::Prompts::Icon::Information, windowTitle());
        return;
    case SetChooserModel::OkResult::Proposed:
        // The proposal may have closed the chooser already (a draft that starts at once).
        if (isVisible())
            close();
        return;
    }
}

QJsonObject SetChooserWindow::stateJson() const
{
    return {{QStringLiteral("mode"),
             m_model->mode() == chooser::ChooserMode::Draft ? QStringLiteral("draft") : QStringLiteral("sealed")},
            {QStringLiteral("caption"), m_model->caption()},
            {QStringLiteral("okEnabled"), m_model->okEnabled()},
            {QStringLiteral("starter"), sideJson(m_model->side(Side::Starter))},
            {QStringLiteral("booster"), sideJson(m_model->side(Side::Booster))},
            {QStringLiteral("starterList"), m_model->starterList()},
            {QStringLiteral("boosterList"), m_model->boosterList()}};
}

// OK, Cancel, the title bar and SetChoosers::close() on a visible window all pass here. A window
// that is deleted without being closed does not, and its placement is not written.
void SetChooserWindow::closeEvent(QCloseEvent* event)
{
    lookfeel::WidgetPlacement placement(*this);
    foundation::Startup::SaveFormPlacement(m_services.regKeys, kPlacement, placement);
    event->accept();
}

void SetChooserWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

} // namespace tavik::dealer::ui
