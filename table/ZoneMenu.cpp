/*
 * Builds the context menu of the seats' piles once and reshapes the same actions at each opening.
 * A right click caught by eventFilter, or an automation request, leads to open, which takes a
 * snapshot of the table, computes a new m_state, has apply write it to the actions and stores the
 * register under "deck". Entries run later and read that register, so it must be stored before the
 * popup. The class also asks the questions its actions raise, using a waiting answer where there
 * is one and a box otherwise.
 */
#include "table/ZoneMenu.h"

#include "foundation/Check.h"
#include "foundation/HookList.h"

#include "table/MenuEntries.h"
#include "table/SeatArea.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"

#include "foundation/AppContext.h"

#include <QAction>
#include <QInputDialog>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>

namespace tavik::table {

using core::ZoneItem;
using session::view::ZoneKind;

namespace {

// The order is fixed: index f picks the name here, the submenu at FrmGrave + f and the source
// passed to moveFrom.
constexpr std::array<const char*, 6> kMoveFromMenus = {"mnuDeckFromGrave", "mnuDeckFromLib", "mnuDeckFromHand",
                                                       "mnuDeckFromRem",   "mnuDeckFromTemp", "mnuDeckFromSide"};

bool isSubmenu(ZoneItem i)
{
    // The range test needs the entries from FrmGrave to FrmSide to stay next to each other in the
    // enumeration.
    return i == ZoneItem::MoveLast || i == ZoneItem::Visible || i == ZoneItem::RevealTo || i == ZoneItem::ControlTo
        || (i >= ZoneItem::FrmGrave && i <= ZoneItem::FrmSide) || i == ZoneItem::Return;
}

bool isSeparator(ZoneItem i)
{
    return i == ZoneItem::Sep1 || i == ZoneItem::Sep2 || i == ZoneItem::Sep3 || i == ZoneItem::Sep4;
}

// Which menu an entry sits in: the last-played entries in Move last, Hidden in Visible.
ZoneItem parentOf(ZoneItem i)
{
    if (i == ZoneItem::LastTop || i == ZoneItem::LastBottom)
        return ZoneItem::MoveLast;
    if (i == ZoneItem::Hidden)
        return ZoneItem::Visible;
    // An entry that is its own parent sits at the top level.
    return i;
}

} // namespace

ZoneMenu::ZoneMenu(const Parts& parts, QWidget* window)
    : QObject(window)
    , m_p(parts)
    , m_window(window)
    , m_actions({parts.core,
                 [this](const QString& m) {
                     // The hook runs before the message is executed, so it sees the table as it
                     // was before the change.
                     if (m_sentHook)
                         m_sentHook(m);
                     m_p.execute(m);
                 },
                 *this, m_random,
                 [ui = &parts.ui] {
                     // The display settings are read each time this function is called, so a
                     // changed shuffle option counts without building the menu again.
                     const auto& d = ui->display;
                     return session::model::ShuffleOptions{d.RandomShuffle != 0, d.SeparateLands != 0,
                                                           d.SplitShuffle != 0, d.CutDeck != 0};
                 }},
                parts.ui.menus[QStringLiteral("deck")])
{
    // apply needs both earlier steps: the state it reads and the actions it writes to.
    m_state = core::initialZoneMenu(parts.core.texts);
    createEntries();
    apply();
}

ZoneMenu::~ZoneMenu() = default;

QAction* ZoneMenu::makeAction(QMenu* in, const QString& name, int index)
{
    QAction* a = in->addAction(QString());
    a->setObjectName(name);
    // A negative index marks an entry that stands alone, and it gets no index property.
    if (index >= 0)
        a->setProperty("index", index);
    return a;
}

void ZoneMenu::createEntries()
{
    m_menu = new QMenu(m_window);
    m_menu->setObjectName(QStringLiteral("mnuDeck"));
    for (int i = 0; i < core::kZoneItemCount; ++i) {
        const auto item = ZoneItem(i);
        const QString name = core::zoneItemName(item);
        QMenu* in = m_menu;
        // The parent's submenu is looked up in what this loop has already made, so MoveLast must
        // come before LastTop and LastBottom in the enumeration, and Visible before Hidden. In
        // another order there would be no menu to add to.
        if (parentOf(item) != item)
            in = m_submenus[size_t(parentOf(item))];
        QAction* a = nullptr;
        if (isSeparator(item)) {
            a = in->addSeparator();
            a->setObjectName(name);
        } else if (isSubmenu(item)) {
            auto* sub = new QMenu(in);
            sub->setObjectName(name + QStringLiteral("Menu"));
            // addMenu returns the action that stands for the submenu. That action goes into
            // m_items, so apply can treat it like any other entry, while the menu itself goes into
            // m_submenus under the same index.
            a = in->addMenu(sub);
            a->setObjectName(name);
            m_submenus[size_t(i)] = sub;
        } else {
            a = makeAction(in, name);
        }
        m_items[size_t(i)] = a;
    }
    m_items[size_t(ZoneItem::Hidden)]->setCheckable(true);
    for (size_t f = 0; f < 6; ++f) {
        QMenu* sub = m_submenus[size_t(ZoneItem::FrmGrave) + f];
        for (int k = 0; k < core::kMoveFromEntries; ++k) {
            QAction* a = makeAction(sub, QLatin1String(kMoveFromMenus[f]), k);
            // f and k are fixed when the entry is made, because these entries never change their
            // place; the seat entries read a property instead.
            QObject::connect(a, &QAction::triggered, this, [this, f, k] { m_actions.moveFrom(int(f), k); });
            m_moveFrom[f][size_t(k)] = a;
        }
        // All six return entries share one submenu and one object name, so the index tells them
        // apart.
        QAction* r = makeAction(m_submenus[size_t(ZoneItem::Return)], QStringLiteral("mnuDeckReturnto"), int(f));
        QObject::connect(r, &QAction::triggered, this, [this, f] { m_actions.returnTo(int(f)); });
        m_returnTo[f] = r;
    }

    const auto on = [this](ZoneItem i, auto&& run) { QObject::connect(m_items[size_t(i)], &QAction::triggered, this, run); };
    // The handlers capture this by reference. It names the member m_actions, so it stays valid
    // after this method returns.
    auto& A = m_actions;
    // The deck is worked out from the register's tag at the click, so one entry serves whichever
    // dealer deck the menu was opened for. A tag that names none has no effect.
    on(ZoneItem::DealerDeckDraw, [this] {
        if (const auto d = core::dealerDeckOfTag(reg().tag); d && m_dealerDraw)
            m_dealerDraw(*d);
    });
    on(ZoneItem::Draw, [&A] { A.draw(); });
    on(ZoneItem::DrawN, [&A] { A.drawSeveral(); });
    on(ZoneItem::DrawBottom, [&A] { A.drawBottom(); });
    on(ZoneItem::DiscardRandom, [&A] { A.discardRandom(); });
    on(ZoneItem::Mull, [&A] { A.mulligan(); });
    on(ZoneItem::LastTop, [&A] { A.lastPlayed(false); });
    on(ZoneItem::LastBottom, [&A] { A.lastPlayed(true); });
    on(ZoneItem::Shuffle, [&A] { A.shuffle(); });
    on(ZoneItem::Randomize, [&A] { A.shuffleKind(0); });
    on(ZoneItem::SeperateLands, [&A] { A.shuffleKind(1); });
    on(ZoneItem::SplitShuffle, [&A] { A.shuffleKind(2); });
    on(ZoneItem::CutDeck, [&A] { A.shuffleKind(3); });
    on(ZoneItem::Hidden, [&A] { A.hidden(); });
    on(ZoneItem::Vanish, [&A] { A.vanish(); });
    on(ZoneItem::ShowCard, [this] {
        // Without the hook the handler stops here instead of calling an empty function.
        TAVIK_CHECK(m_showCard, return);
        m_showCard(reg());
    });
    on(ZoneItem::Show, [this] { runShowEntry(); });
}

void ZoneMenu::listHooks(foundation::HookList& list) const
{
    // The required hooks are those checked with TAVIK_CHECK where they are used; a missing
    // optional one is passed over without a report.
    list.required("showEntry", m_show);
    list.required("showCardEntry", m_showCard);
    list.required("viewerOpen", m_viewerOpen);
    // Without a dealer panel the dealer deck's Draw entry does nothing.
    list.optional("dealerDraw", m_dealerDraw);
    list.optional("popupHook", m_popupHook);
    list.optional("sentHook", m_sentHook);
}

void ZoneMenu::runShowEntry()
{
    TAVIK_CHECK(m_show, return);
    m_show(reg());
}

core::MenuRegister ZoneMenu::reg() const
{
    // Handlers get a copy, so changing it does not alter the stored register.
    return m_p.ui.menus.value(QStringLiteral("deck"));
}

void ZoneMenu::ensureSeatEntries(qsizetype count)
{
    // Entries are made on first use and kept; the everyone entry is always the last one.
    struct List {
        QList<QAction*>* actions;
        ZoneItem menu;
        const char* name;
        void (core::ZoneActions::*run)(int);
    };
    // The three lists differ only in submenu, object name and the action they run, so one loop
    // extends them all.
    const std::array<List, 3> lists = {List{&m_visibleTo, ZoneItem::Visible, "mnuDeckVisibleTo", &core::ZoneActions::visibleTo},
                                       List{&m_revealTo, ZoneItem::RevealTo, "mnuDeckRevealToN", &core::ZoneActions::revealTo},
                                       List{&m_controlTo, ZoneItem::ControlTo, "mnuDeckControlToN", &core::ZoneActions::controlTo}};
    for (const List& l : lists) {
        QMenu* sub = m_submenus[size_t(l.menu)];
        // With 3 entries present and a count of 5, indexes 3 and 4 are added. A later count of 4
        // adds none and hides index 4.
        while (l.actions->size() < count) {
            const int index = int(l.actions->size());
            QAction* a = makeAction(sub, QLatin1String(l.name), index);
            a->setCheckable(true);
            const auto run = l.run;
            // The index is read from the property at the click, so the entry follows what apply
            // last wrote there.
            QObject::connect(a, &QAction::triggered, this, [this, a, run] { (m_actions.*run)(a->property("index").toInt()); });
            l.actions->append(a);
        }
        // The table may have shrunk: entries past the table stay hidden.
        for (qsizetype i = count; i < l.actions->size(); ++i)
            l.actions->at(i)->setVisible(false);
    }
}

void ZoneMenu::apply()
{
    for (int i = 0; i < core::kZoneItemCount; ++i)
        applyEntry(m_items[size_t(i)], m_state.items[size_t(i)]);
    for (size_t f = 0; f < 6; ++f) {
        for (int k = 0; k < core::kMoveFromEntries; ++k)
            applyEntry(m_moveFrom[f][size_t(k)], m_state.moveFrom[f][size_t(k)]);
        applyEntry(m_returnTo[f], m_state.returnTo[f]);
    }
    // The length of visibleTo sizes all three action lists. revealTo and controlTo must not be
    // longer, or the lookup by index below would run past the end.
    const qsizetype seats = m_state.visibleTo.size();
    ensureSeatEntries(seats);
    // The index property of an entry is the item its handler reads: the seat, or the last
    // index for everyone.
    for (const auto& [actions, entries] : {std::pair{&m_visibleTo, &m_state.visibleTo},
                                           std::pair{&m_revealTo, &m_state.revealTo},
                                           std::pair{&m_controlTo, &m_state.controlTo}}) {
        for (qsizetype i = 0; i < entries->size(); ++i) {
            QAction* a = actions->at(i);
            a->setProperty("index", int(i));
            // The last argument is false for the final entry alone: of 4 entries, indexes 0 to 2
            // pass true and index 3 passes false.
            applyEntry(a, entries->at(i), i + 1 < entries->size());
        }
    }
    // A null action clears the default that an earlier opening left.
    m_menu->setDefaultAction(m_state.defaultItem ? m_items[size_t(*m_state.defaultItem)] : nullptr);
}

// The returned reference is to m_state, which the next opening overwrites.
const core::ZoneMenuState& ZoneMenu::open(qint16 seatOrDeck, const QString& zoneWord, QPoint globalPos)
{
    // Without the viewer's hook the viewer counts as closed.
    TAVIK_CHECK(m_viewerOpen, );
    const bool viewerOpen = m_viewerOpen && m_viewerOpen();
    const auto snapshot = core::zoneMenuSnapshot(m_p.core, seatOrDeck, zoneWord, viewerOpen);
    m_state = core::buildZoneMenu(snapshot, m_state, m_p.core.texts);
    apply();
    // When the menu is not to be shown, the stored register stays that of the last menu that was,
    // although m_state and the actions have already changed. The caller learns of it from shown.
    if (!m_state.shown)
        return m_state;
    m_p.ui.menus[QStringLiteral("deck")] = m_state.reg;
    // One menu at a time: a submenu the automation opened goes with the menu it belonged to.
    for (QMenu* sub : m_submenus) {
        if (sub)
            sub->hide();
    }
    popupAt(m_menu, globalPos, m_popupHook);
    return m_state;
}

// Finds the widget to open the menu over. A seat that is not watched, or a word that names no
// zone, gives null, and the caller then uses the middle of the window.
QWidget* ZoneMenu::pileOf(qint16 seat, const QString& zoneWord) const
{
    for (SeatArea* a : m_watched) {
        if (a->seat() != seat)
            continue;
        if (zoneWord == u"HAND")
            return a->hand();
        if (const auto kind = session::apply::TableCore::exactKindOfWord(zoneWord))
            return a->pile(*kind);
    }
    return nullptr;
}

QJsonObject ZoneMenu::openForAutomation(const QStringList& args)
{
    const QString first = args.value(0);
    qint16 seatOrDeck = 0;
    QString word;
    QString submenu;
    bool ok = false;
    // The two forms shift the arguments. "DEALER:2" gives deck 2 with the submenu as second
    // argument; "3", "library" gives seat 3 and the word LIBRARY with the submenu as third.
    if (first.startsWith(QLatin1String("DEALER:"))) {
        seatOrDeck = static_cast<qint16>(first.mid(7).toInt(&ok));
        word = QStringLiteral("DEALER");
        submenu = args.value(1);
    } else {
        seatOrDeck = static_cast<qint16>(first.toInt(&ok));
        word = args.value(1).toUpper();
        submenu = args.value(2);
        // toInt has already cleared ok for text that is no number, a missing argument included;
        // the zone word must be known as well.
        ok = ok && session::apply::TableCore::exactKindOfWord(word).has_value();
    }
    // Refused before open is called, so the state of the last menu stays as it was.
    if (!ok)
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("menu deck SEAT ZONE or menu deck DEALER:D")}};
    const QWidget* pile = word == u"DEALER" ? nullptr : pileOf(seatOrDeck, word);
    const QPoint at = pile ? pile->mapToGlobal(pile->rect().center()) : m_window->mapToGlobal(m_window->rect().center());
    open(seatOrDeck, word, at);
    if (m_state.shown && !submenu.isEmpty()) {
        for (int i = 0; i < core::kZoneItemCount; ++i) {
            QMenu* sub = m_submenus[size_t(i)];
            // The name asked for is the entry's own, without the "Menu" that the submenu's object
            // name ends in. With a popup hook set, no submenu is opened.
            if (sub && core::zoneItemName(ZoneItem(i)) == submenu && !m_popupHook) {
                // actionGeometry is relative to the menu, so the point is mapped to the screen;
                // the submenu opens at the entry's right edge, level with its top.
                const QRect r = m_menu->actionGeometry(m_items[size_t(i)]);
                m_menu->setActiveAction(m_items[size_t(i)]);
                sub->popup(m_menu->mapToGlobal(QPoint(r.right(), r.top())));
            }
        }
    }
    QJsonObject o = stateJson();
    // This says only that the request was understood; whether a menu opened is in "shown".
    o.insert(QStringLiteral("ok"), true);
    return o;
}

// Reads m_state and not the actions, so it reports the last computed menu even if that one was not
// shown. A menu without a default entry gives an empty string for it.
QJsonObject ZoneMenu::stateJson() const
{
    QJsonArray items;
    for (int i = 0; i < core::kZoneItemCount; ++i)
        items.append(entryJson(core::zoneItemName(ZoneItem(i)), m_state.items[size_t(i)]));
    QJsonObject moveFrom;
    for (size_t f = 0; f < 6; ++f) {
        QJsonArray entries;
        for (int k = 0; k < core::kMoveFromEntries; ++k)
            entries.append(entryJson(QString::number(k), m_state.moveFrom[f][size_t(k)]));
        moveFrom.insert(QLatin1String(kMoveFromMenus[f]), entries);
    }
    QJsonArray returns;
    for (size_t t = 0; t < 6; ++t)
        returns.append(entryJson(QString::number(t), m_state.returnTo[t]));
    return {{QStringLiteral("shown"), m_state.shown},
            {QStringLiteral("tag"), m_state.reg.tag},
            {QStringLiteral("caption"), m_state.reg.caption},
            {QStringLiteral("default"), m_state.defaultItem ? core::zoneItemName(*m_state.defaultItem) : QString()},
            {QStringLiteral("items"), items},
            {QStringLiteral("visibleTo"), listJson(QStringLiteral("mnuDeckVisibleTo:"), m_state.visibleTo)},
            {QStringLiteral("revealTo"), listJson(QStringLiteral("mnuDeckRevealToN:"), m_state.revealTo)},
            {QStringLiteral("controlTo"), listJson(QStringLiteral("mnuDeckControlToN:"), m_state.controlTo)},
            {QStringLiteral("moveFrom"), moveFrom},
            {QStringLiteral("returnTo"), returns}};
}

void ZoneMenu::watch(SeatArea* area)
{
    // A second call for the same area would list it twice and connect it again.
    if (m_watched.contains(area))
        return;
    m_watched.append(area);
    // The click filter and pileOf call into each listed area, so one that is destroyed has to
    // leave the list. Only its address is compared here, which is allowed during destruction.
    QObject::connect(area, &QObject::destroyed, this, [this, area] { m_watched.removeAll(area); });
    for (ZoneKind k : {ZoneKind::Graveyard, ZoneKind::Library, ZoneKind::Removed, ZoneKind::TempStack, ZoneKind::Sideboard})
        area->pile(k)->installEventFilter(this);
    // Mouse presses on a list widget arrive at its viewport, so a filter on the list itself would
    // miss them.
    area->hand()->viewport()->installEventFilter(this);
}

bool ZoneMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QObject::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::RightButton)
        return QObject::eventFilter(watched, event);
    // One filter serves all areas, so the widget that was pressed is looked up among them to find
    // its seat and zone.
    for (SeatArea* a : m_watched) {
        const qint16 seat = a->seat();
        if (watched == a->hand()->viewport()) {
            // The hand list: without a modifier, and only when the seat or its hand is ours.
            if (me->modifiers() != Qt::NoModifier)
                return false;
            const auto hand = m_p.core.zone(seat, ZoneKind::Hand);
            const qint16 L = m_p.core.table.LocalSeat;
            // Control of the seat is enough. Otherwise the hand must exist and its ControlTo be
            // the local seat or -1: with local seat 2, the values 2 and -1 pass and 0 does not.
            // Returning false lets the list handle the press itself.
            if (!m_p.core.HasControl(seat) && !(hand && (hand->ControlTo == L || hand->ControlTo == -1)))
                return false;
            open(seat, QStringLiteral("HAND"), me->globalPosition().toPoint());
            // Returning true keeps the press from also reaching the widget below.
            return true;
        }
        // The piles have no test for modifiers or control here; whether a menu shows is left to
        // the state that open builds.
        for (ZoneKind k : {ZoneKind::Graveyard, ZoneKind::Library, ZoneKind::Removed, ZoneKind::TempStack, ZoneKind::Sideboard}) {
            if (watched != a->pile(k))
                continue;
            static const QMap<ZoneKind, QString> words = {
                {ZoneKind::Graveyard, QStringLiteral("GRAVEYARD")}, {ZoneKind::Library, QStringLiteral("LIBRARY")},
                {ZoneKind::Removed, QStringLiteral("REMOVED")},     {ZoneKind::TempStack, QStringLiteral("TEMPSTACK")},
                {ZoneKind::Sideboard, QStringLiteral("SIDEBOARD")}};
            open(seat, words.value(k), me->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Prompts -------------------------------------------------------------------------------------------

void ZoneMenu::askYesNo(const QString& title, const QString& text, std::function<void(bool)> answer)
{
    askQuestion(title, text, false, std::move(answer));
}

void ZoneMenu::askOkCancel(const QString& title, const QString& text, std::function<void(bool)> answer)
{
    askQuestion(title, text, true, std::move(answer));
}

void ZoneMenu::askQuestion(const QString& title, const QString& text, bool okCancel, std::function<void(bool)> answer)
{
    platform::Prompts& prompts = m_p.context.prompts;
    const QLatin1String word = okCancel ? QLatin1String("OK") : QLatin1String("Yes");
    const auto yesButton = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    // A waiting answer is used up and the callback runs before this method returns, while with a
    // box it runs later. A caller must cope with both orders.
    if (const auto given = prompts.takeAnswer()) {
        prompts.logAnswer(QStringLiteral("message"), text, *given);
        // Only the one word counts, in any case: for an OK question "ok" is true and "yes" is
        // false.
        answer(given->compare(word, Qt::CaseInsensitive) == 0);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, title.isEmpty() ? QStringLiteral("Tavik") : title, text,
                                okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Yes | QMessageBox::No,
                                m_window);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Registered before the connection below, whose handler needs the id. An answer given this way
    // closes the box and so reaches that same handler.
    const int id = prompts.addOpenQuestion(text, [box, word, yesButton, okCancel](const QString& given) {
        box->done(given.compare(word, Qt::CaseInsensitive) == 0 ? yesButton
                                                                 : (okCancel ? QMessageBox::Cancel : QMessageBox::No));
    });
    // The handler keeps a reference to the context's prompts, so these must live as long as the
    // box can be open.
    QObject::connect(box, &QMessageBox::finished, this, [&prompts, id, answer, yesButton](int result) {
        prompts.withdrawQuestion(id);
        // Anything but the confirming button, closing the box included, counts as false.
        answer(result == yesButton);
    });
    box->show();
}

void ZoneMenu::askText(const QString& title, const QString& prompt, const QString& defaultText,
                       std::function<void(std::optional<QString>)> answer)
{
    platform::Prompts& prompts = m_p.context.prompts;
    if (const auto given = prompts.takeAnswer()) {
        prompts.logAnswer(QStringLiteral("input"), prompt, *given);
        // The text is passed on unchanged; an empty one is still an answer, as only nullopt stands
        // for cancelled.
        answer(*given);
        return;
    }
    auto* box = new QInputDialog(m_window);
    box->setWindowTitle(title.isEmpty() ? QStringLiteral("Tavik") : title);
    box->setLabelText(prompt);
    box->setTextValue(defaultText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    const int id = prompts.addOpenQuestion(prompt, [box](const QString& given) {
        // The text goes in before accept, because the finished handler reads the answer back from
        // the box.
        box->setTextValue(given);
        box->accept();
    });
    QObject::connect(box, &QInputDialog::finished, this, [&prompts, id, box, answer](int result) {
        prompts.withdrawQuestion(id);
        // The box can still be read here: deletion on close is left to the event loop and happens
        // after this handler.
        answer(result == QDialog::Accepted ? std::optional<QString>(box->textValue()) : std::nullopt);
    });
    box->show();
}

} // namespace tavik::table
