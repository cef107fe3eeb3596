/*
 * Keeps one pop-up menu alive for all seats and refills it from a freshly built model whenever a
 * seat's strip, name or bare area is right-clicked. open() builds the model, copies its register
 * into the shared table state, updates the actions and shows the menu; a chosen entry later reads
 * the seat back from that register. Entries run a handler set through setEntry if there is one,
 * and the player menu actions otherwise. The personal options live in another menu but use the
 * same actions object, and their check marks are refreshed from it.
 */
#include "table/PlayerMenu.h"

#include "table/MenuEntries.h"
#include "table/SeatArea.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"

#include "foundation/RegKeys.h"
#include "foundation/Texts.h"

#include <QAction>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace tavik::table {

using core::PlayerItem;

namespace {

// The constructor passes the register under this key to the actions and reg() looks up the same
// key, so both work on the same entry.
const QString kRegister = QStringLiteral("player");

// The order of mnuMoreOptions; entries of other names stay after these.
constexpr std::array<const char*, 7> kMoreOptionsOrder = {"mnuChangeName",   "mnuDisableAvatars", "mnuOptionsMale",
                                                          "mnuChangeColor",  "mnuChatShowColors", "mnuOptionsAllowSaving",
                                                          "mnuMoreOptionsTheme"};

} // namespace

// Without a record from outside, the actions work on m_ownFallback, which the class declares
// before m_actions so that it exists by then. The lambda captures the address of the registry
// object itself, not of the parts structure, which may be gone after construction.
PlayerMenu::PlayerMenu(const Parts& parts, QWidget* window)
    : QObject(window)
    , m_p(parts)
    , m_window(window)
    , m_state(core::initialPlayerMenu(parts.core.texts))
    , m_actions({parts.core, parts.execute, parts.prompts, parts.ui.display, parts.own ? *parts.own : m_ownFallback,
                 [reg = &parts.regKeys](const QString& name, const QString& value) { reg->set(name, value); },
                 parts.shuffleLibrary, parts.kick, parts.becomeSpectator, parts.pickColor, parts.spectatorMode},
                parts.ui.menus[kRegister])
{
    m_menu = new QMenu(m_window);
    m_menu->setObjectName(QStringLiteral("mnuPlayer"));
    // The loop index is the PlayerItem value, and m_items keeps that order so an item can be
    // looked up by its enum value. Captions stay empty here; apply() at the end fills them from
    // the initial state.
    for (int i = 0; i < core::kPlayerItemCount; ++i) {
        const auto item = PlayerItem(i);
        const QString name = core::playerItemName(item);
        QAction* a = nullptr;
        if (core::isPlayerSeparator(item)) {
            a = m_menu->addSeparator();
        } else if (item == PlayerItem::GiveControlTo || item == PlayerItem::AllowControl) {
            // The submenus are children of m_menu and are deleted with it. Their entries come
            // later, from ensureSeatEntries, once the number of seats is known.
            auto* sub = new QMenu(m_menu);
            sub->setObjectName(name + QStringLiteral("Menu"));
            a = m_menu->addMenu(sub);
            (item == PlayerItem::GiveControlTo ? m_giveMenu : m_allowMenu) = sub;
        } else {
            a = m_menu->addAction(QString());
            QObject::connect(a, &QAction::triggered, this, [this, name] { runEntry(name); });
        }
        a->setObjectName(name);
        m_items[size_t(i)] = a;
    }
    apply();
}

PlayerMenu::~PlayerMenu()
{
    // The menu belongs to the window (for its placement); it goes with this object.
    delete m_menu;
}

core::MenuRegister& PlayerMenu::reg()
{
    return m_p.ui.menus[kRegister];
}

// A handler from setEntry wins over the built-in action of the same name and receives the seat
// from the register's tag: tag 3 calls run(3). An item without a handler yields an empty function
// here and falls through to the actions, which also judge unknown names.
bool PlayerMenu::runEntry(const QString& name)
{
    const auto item = core::playerItemOfName(name);
    if (item) {
        if (const auto run = m_entries.value(*item)) {
            run(static_cast<qint16>(reg().tag.toInt()));
            return true;
        }
    }
    return m_actions.trigger(name);
}

// Setting an item again replaces its handler, and an empty function gives the entry back to the
// built-in actions.
void PlayerMenu::setEntry(PlayerItem item, std::function<void(qint16)> run)
{
    m_entries.insert(item, std::move(run));
}

void PlayerMenu::placeSentences()
{
    QAction* before = m_items[size_t(PlayerItem::Slap)];
    // Each action goes directly before Slap, so inserting 2 and then 1 gives the order 2, 1, Slap.
    // One that the window has not made yet is skipped and looked for again at the next open; one
    // already in the menu is left alone.
    for (const QString& name : {QStringLiteral("mnuSentence2"), QStringLiteral("mnuSentence1")}) {
        auto* a = m_window->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
        if (a && !m_menu->actions().contains(a))
            m_menu->insertAction(before, a);
    }
}

void PlayerMenu::ensureSeatEntries(qsizetype seats)
{
    // One item per seat, made on first use and kept (the allow submenu's last one stands for
    // everyone); the item's index property is the item number its handler reads.
    for (const auto& [sub, items, name, count] :
         {std::tuple{m_giveMenu, &m_giveItems, QStringLiteral("mnuPlayerGiveControlToN"), seats},
          std::tuple{m_allowMenu, &m_allowItems, QStringLiteral("mnuPlayerAllowControlN"), seats + 1}}) {
        const bool give = sub == m_giveMenu;
        // Lists only grow. With 4 seats there are 4 give items and 5 allow items, index 4 being
        // everyone; with 6 seats later, index 4 becomes a seat and index 6 everyone. The handler
        // therefore passes on just the index, and the captions are set anew by apply().
        while (items->size() < count) {
            QAction* a = sub->addAction(QString());
            a->setObjectName(name);
            a->setProperty("index", int(items->size()));
            a->setCheckable(!give);
            QObject::connect(a, &QAction::triggered, this, [this, a, give] {
                const int j = a->property("index").toInt();
                if (give)
                    m_actions.giveControlTo(j);
                else
                    m_actions.allowControl(j);
            });
            items->append(a);
        }
    }
}

void PlayerMenu::apply()
{
    for (int i = 0; i < core::kPlayerItemCount; ++i)
        applyEntry(m_items[size_t(i)], m_state.items[size_t(i)]);
    // The seat entries must exist before applyList writes the two lists into them.
    ensureSeatEntries(m_state.giveControlTo.size());
    applyList(m_giveItems, m_state.giveControlTo);
    applyList(m_allowItems, m_state.allowControl, true);
}

bool PlayerMenu::open(qint16 seat, QPoint globalPos)
{
    // An unset hosting function counts as not hosting. A host without a seat of its own, with
    // LocalSeat at -1, can still open the menu, but no one can for a seat that has no player.
    const bool hosting = m_p.hosting && m_p.hosting();
    if (m_p.core.table.LocalSeat < 0 && !hosting)
        return false;
    if (!m_p.core.table.Player(seat))
        return false;
    // The current state goes in as the starting point and is replaced by the result. The register
    // is set before the menu shows, since runEntry takes the seat from it.
    m_state = core::buildPlayerMenu(core::playerMenuSnapshot(m_p.core, seat, hosting), m_state, m_p.core.texts);
    reg() = m_state.reg;
    apply();
    placeSentences();
    // One menu at a time: a submenu the automation opened goes with the menu it belonged to.
    m_giveMenu->hide();
    m_allowMenu->hide();
    popupAt(m_menu, globalPos, m_popupHook);
    return true;
}

QJsonObject PlayerMenu::openForAutomation(const QStringList& args)
{
    // A missing argument reads as an empty string, which fails the number test and returns the
    // usage text.
    bool ok = false;
    const auto seat = static_cast<qint16>(args.value(0).toInt(&ok));
    if (!ok)
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("menu player SEAT [SUBMENU]")}};
    // The window's centre is the fallback when no watched area has this seat.
    QPoint at = m_window->mapToGlobal(m_window->rect().center());
    for (SeatArea* a : std::as_const(m_watched)) {
        if (a->seat() == seat)
            at = a->name()->mapToGlobal(a->name()->rect().center());
    }
    const bool shown = open(seat, at);
    const QString submenu = args.value(1);
    // With a popup hook set the main menu is not really on screen, so there is nothing to attach a
    // submenu to. A disabled submenu or an unknown name is passed over without an error.
    if (shown && !submenu.isEmpty() && !m_popupHook) {
        for (PlayerItem item : {PlayerItem::GiveControlTo, PlayerItem::AllowControl}) {
            QAction* a = m_items[size_t(item)];
            if (core::playerItemName(item) != submenu || !a->isEnabled())
                continue;
            m_menu->setActiveAction(a);
            const QRect r = m_menu->actionGeometry(a);
            a->menu()->popup(m_menu->mapToGlobal(QPoint(r.right(), r.top())));
        }
    }
    QJsonObject o = stateJson();
    // "ok" says the command was understood, "shown" whether the menu opened: a seat without a
    // player gives ok true and shown false, with the model of the last menu built.
    o.insert(QStringLiteral("ok"), true);
    o.insert(QStringLiteral("shown"), shown);
    return o;
}

QJsonObject PlayerMenu::stateJson() const
{
    QJsonArray items;
    for (int i = 0; i < core::kPlayerItemCount; ++i)
        items.append(entryJson(core::playerItemName(PlayerItem(i)), m_state.items[size_t(i)]));
    return {{QStringLiteral("tag"), m_state.reg.tag},
            {QStringLiteral("caption"), m_state.reg.caption},
            {QStringLiteral("items"), items},
            {QStringLiteral("giveControlTo"), listJson(QStringLiteral("mnuPlayerGiveControlToN:"), m_state.giveControlTo)},
            {QStringLiteral("allowControl"), listJson(QStringLiteral("mnuPlayerAllowControlN:"), m_state.allowControl)}};
}

// Personal options ------------------------------------------------------------------------------------

void PlayerMenu::addPersonalOptions(QMenu& moreOptions, const foundation::Texts& texts)
{
    using foundation::TextId;
    const auto add = [&](const char* name, TextId textId, bool checkable, void (core::PlayerMenuActions::*run)()) {
        auto* a = new QAction(texts.text(textId), &moreOptions);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        // Qt flips a checkable action before it emits triggered, so the marks are set again from
        // the actions' own state after the run. The member pointer is copied, as the outer
        // lambda's references end with this function.
        QObject::connect(a, &QAction::triggered, this, [this, run] {
            (m_actions.*run)();
            refreshPersonal();
        });
        moreOptions.addAction(a);
        return a;
    };
    add("mnuChangeName", TextId(1011), false, &core::PlayerMenuActions::changeName);
    m_male = add("mnuOptionsMale", TextId(1012), true, &core::PlayerMenuActions::toggleMale);
    add("mnuChangeColor", TextId(1013), false, &core::PlayerMenuActions::changeColor);
    m_allowSaving = add("mnuOptionsAllowSaving", TextId(1015), true, &core::PlayerMenuActions::toggleAllowSaving);
    // The submenu's order: the entries named in it first, in that order, the others after them.
    QList<QAction*> ordered;
    // Names that the menu lacks are skipped. A menu holding X, mnuChatShowColors and mnuChangeName
    // ends up as mnuChangeName, mnuChatShowColors, X.
    for (const char* name : kMoreOptionsOrder) {
        for (QAction* a : moreOptions.actions()) {
            if (a->objectName() == QLatin1String(name))
                ordered.append(a);
        }
    }
    for (QAction* a : moreOptions.actions()) {
        if (!ordered.contains(a))
            ordered.append(a);
    }
    // removeAction takes an action out of the menu without deleting it, so the same objects can be
    // added back in the new order.
    for (QAction* a : ordered)
        moreOptions.removeAction(a);
    moreOptions.addActions(ordered);
    QObject::connect(&moreOptions, &QMenu::aboutToShow, this, &PlayerMenu::refreshPersonal);
    refreshPersonal();
}

// setChecked emits toggled but not triggered, so updating the marks does not run the options
// again.
void PlayerMenu::refreshPersonal()
{
    if (m_male)
        m_male->setChecked(m_actions.maleChecked());
    if (m_allowSaving)
        m_allowSaving->setChecked(m_actions.allowSavingChecked());
}

// Right presses ---------------------------------------------------------------------------------------

void PlayerMenu::watch(SeatArea* area)
{
    // A repeated call is harmless: the area stays listed once and gets no second destroyed
    // connection.
    if (m_watched.contains(area))
        return;
    m_watched.append(area);
    // A destroyed area leaves the list, so eventFilter and openForAutomation do not follow a
    // dangling pointer. The handler only compares the address.
    QObject::connect(area, &QObject::destroyed, this, [this, area] { m_watched.removeAll(area); });
    for (QObject* o : {static_cast<QObject*>(area), static_cast<QObject*>(area->nameBack()),
                       static_cast<QObject*>(area->name())})
        o->installEventFilter(this);
}

bool PlayerMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QObject::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::RightButton)
        return QObject::eventFilter(watched, event);
    for (SeatArea* a : std::as_const(m_watched)) {
        // The area itself only where none of its controls lies (their own presses are theirs).
        const bool onArea = watched == a && !a->childAt(me->position().toPoint());
        if (onArea || watched == a->nameBack() || watched == a->name()) {
            // The press is consumed even when open() declines, so a right press on the strip or
            // name has no other effect.
            open(a->seat(), me->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavik::table
