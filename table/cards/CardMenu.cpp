/*
 * Keeps one menu for the cards in play and refits it to a card before it opens. build() takes a
 * snapshot of card n, turns it into m_state, copies the register that names the card and lets
 * apply() write the state to the actions. A chosen entry goes through run() by its name, and its
 * card comes from that register, not from the entry. The automation takes the same path without
 * the pop-up.
 */
#include "table/cards/CardMenu.h"

#include "foundation/Check.h"

#include "table/MenuEntries.h"

#include "session/apply/TableCore.h"

#include <QAction>
#include <QJsonArray>
#include <QKeySequence>
#include <QMenu>

namespace tavik::table::cards {

using core::CardItem;

namespace {

bool isSeparator(CardItem i)
{
    return i == CardItem::Sep1 || i == CardItem::Sep2 || i == CardItem::Sep3 || i == CardItem::Sep4;
}

} // namespace

CardMenu::CardMenu(const Parts& parts, QWidget* window)
    : QObject(window)
    , m_p(parts)
    , m_window(window)
    , m_state(core::initialCardMenu(parts.core.texts))
    , m_actions(parts.actions, parts.ui.menus[QStringLiteral("card")])
{
    // The window owns the menu, while the connections below end with this object, which is their
    // context.
    m_menu = new QMenu(m_window);
    m_menu->setObjectName(QStringLiteral("mnuCard"));
    for (int i = 0; i < core::kCardItemCount; ++i) {
        const auto item = CardItem(i);
        const QString name = core::cardItemName(item);
        QAction* a = nullptr;
        if (isSeparator(item)) {
            a = m_menu->addSeparator();
        } else if (item == CardItem::GiveControlTo || item == CardItem::GiveTo) {
            auto* sub = new QMenu(m_menu);
            sub->setObjectName(name + QStringLiteral("Menu"));
            a = m_menu->addMenu(sub);
            (item == CardItem::GiveTo ? m_giveTo : m_giveControlTo) = sub;
        } else {
            a = m_menu->addAction(QString());
            if (const QString keys = core::cardItemShortcut(item); !keys.isEmpty()) {
                // Shown beside the entry; the keys themselves reach the entries through the window.
                a->setShortcut(QKeySequence(keys));
                a->setShortcutContext(Qt::WidgetShortcut);
            }
            // Multiple is left unconnected, so choosing it does not reach run().
            if (item != CardItem::Multiple)
                QObject::connect(a, &QAction::triggered, this, [this, name] { run(name); });
        }
        a->setObjectName(name);
        m_items[size_t(i)] = a;
    }
    m_items[size_t(CardItem::Flip)]->setCheckable(true);
    apply();
}

CardMenu::~CardMenu() = default;

core::MenuRegister& CardMenu::reg()
{
    return m_p.ui.menus[QStringLiteral("card")];
}

void CardMenu::run(const QString& name)
{
    if (name == core::cardItemName(CardItem::Info)) {
        TAVIK_CHECK(m_p.showInfo, return);
        // The tag is read when the entry is chosen, so until then it must hold the number of the
        // card that is meant.
        m_p.showInfo(reg().tag.toInt());
        return;
    }
    m_actions.trigger(name);
}

void CardMenu::ensureSeatEntries(qsizetype count)
{
    // One item per seat, made on first use and kept; the item's name carries its seat.
    for (const auto& [sub, items, prefix] :
         {std::tuple{m_giveControlTo, &m_giveControlToItems, QStringLiteral("mnuCardGiveControlTo")},
          std::tuple{m_giveTo, &m_giveToItems, QStringLiteral("mnuCardGiveTo")}}) {
        // The current size is the next seat number: with two items kept and a count of four, the
        // items ending in 2 and 3 are added.
        while (items->size() < count) {
            const QString name = prefix + QString::number(items->size());
            QAction* a = sub->addAction(QString());
            a->setObjectName(name);
            QObject::connect(a, &QAction::triggered, this, [this, name] { run(name); });
            items->append(a);
        }
    }
}

void CardMenu::apply()
{
    for (int i = 0; i < core::kCardItemCount; ++i)
        applyEntry(m_items[size_t(i)], m_state.items[size_t(i)]);
    // Must run before the two applyList calls, so that each seat in the state has an action to be
    // written to. Lists of 3 and 2 seats make at least 3 items in both submenus.
    ensureSeatEntries(std::max(m_state.giveControlTo.size(), m_state.giveTo.size()));
    // Player names are shown as written: "&" is no mnemonic here.
    applyList(m_giveControlToItems, m_state.giveControlTo);
    applyList(m_giveToItems, m_state.giveTo);
}

bool CardMenu::build(qint32 n)
{
    const auto snapshot = core::cardMenuSnapshot(m_p.core, n);
    // Without a snapshot the old state, register and entries stay untouched.
    if (!snapshot)
        return false;
    // The previous state is an input too; for the first card it is the one set in the constructor.
    m_state = core::buildCardMenu(*snapshot, m_state);
    reg() = m_state.reg;
    apply();
    return true;
}

bool CardMenu::open(qint32 n, QPoint globalPos)
{
    if (!build(n))
        return false;
    popupAt(m_menu, globalPos, m_popupHook);
    return true;
}

QJsonObject CardMenu::openForAutomation(const QStringList& args)
{
    bool ok = false;
    // A missing argument reads as an empty string, which is no number, and gets the same reply as
    // an unknown card.
    const qint32 n = args.value(0).toInt(&ok);
    if (!ok || !build(n))
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("menu card N: no card N in play")}};
    QJsonObject o = stateJson();
    o.insert(QStringLiteral("ok"), true);
    return o;
}

QJsonObject CardMenu::stateJson() const
{
    // Read from m_state rather than from the actions, so it describes the last build, or the
    // initial menu before one.
    QJsonArray items;
    for (int i = 0; i < core::kCardItemCount; ++i)
        items.append(entryJson(core::cardItemName(CardItem(i)), m_state.items[size_t(i)]));
    return {{QStringLiteral("tag"), m_state.reg.tag},
            {QStringLiteral("items"), items},
            {QStringLiteral("giveControlTo"), listJson(QStringLiteral("mnuCardGiveControlTo"), m_state.giveControlTo)},
            {QStringLiteral("giveTo"), listJson(QStringLiteral("mnuCardGiveTo"), m_state.giveTo)}};
}

} // namespace tavik::table::cards
