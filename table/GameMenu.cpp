/*
 * Builds the menu once from the language texts and then keeps it in order while other parts add
 * entries. The object name is the key: a triggered entry looks up its handler by it, entry() and
 * applyStates() find actions by it, and arrange() sorts by it. Window modes, minimise and exit go
 * another way, as signals instead of handlers. Since arrange() sees just what is in the menu when
 * it runs, it has to run again after an entry is added.
 */
#include "table/GameMenu.h"

#include "table/core/WindowModes.h"

#include "foundation/Texts.h"

#include <QActionGroup>
#include <QJsonArray>
#include <QJsonObject>

namespace tavik::table {

using foundation::TextId;

// The order of creation at the top level is not final: arrange() at the end sorts the entries and
// swaps the plain separator added before exit for named ones. Shortcuts are narrowed once the
// entries exist, so an action added later keeps its own context.
GameMenu::GameMenu(const foundation::Texts& texts, QWidget* parent) : QMenu(parent), m_modes(new QActionGroup(this)), m_links(new QObject(this))
{
    setObjectName(QStringLiteral("mnuMain"));
    setTitle(texts.text(TextId(1000)));
    const auto add = [this, &texts](QMenu* in, const char* name, TextId id, bool checkable = false) {
        return addOwn(in, {name, id}, texts.text(id), checkable);
    };
    add(this, "mnuMainSaveGame", TextId(1245));
    add(this, "mnuMainLoadGame", TextId(1244));
    // The dealer's submenu: its entries come with the dealer, which fills them when the menu opens.
    auto* dealer = addMenu(texts.text(TextId(1251)));
    dealer->setObjectName(QStringLiteral("mnuMainDealer"));
    dealer->menuAction()->setObjectName(QStringLiteral("mnuMainDealer"));
    // Dealer slots are read without a separator test, so each must carry a text.
    for (const core::GameMenuSlot& s : core::dealerMenuOrder())
        addOwn(dealer, s, texts.text(*s.text))->setVisible(false);
    auto* database = addMenu(texts.text(TextId(1022)));
    database->setObjectName(QStringLiteral("mnuDatabase"));
    database->menuAction()->setObjectName(QStringLiteral("mnuDatabase"));
    for (const core::GameMenuSlot& s : core::databaseMenuOrder()) {
        if (s.separator)
            database->addSeparator();
        else
            addOwn(database, s, texts.text(*s.text));
    }
    QAction* chat = add(this, "mnuMainChat", TextId(1029));
    chat->setShortcut(QKeySequence(Qt::Key_F2));
    m_modes->setExclusive(true);
    // Full screen, title bar, above the task bar, play area, windowed: captions 1031 to 1035.
    const std::array<std::pair<int, TextId>, 5> modes{{{core::kModeFullScreen, TextId(1031)},
                                                       {core::kModeTitleBar, TextId(1032)},
                                                       {core::kModeAboveTaskBar, TextId(1033)},
                                                       {core::kModePlayArea, TextId(1034)},
                                                       {core::kModeWindowed, TextId(1035)}}};
    for (const auto& [mode, textId] : modes) {
        QAction* a = addAction(texts.text(textId));
        a->setObjectName(core::modeEntryName(mode));
        a->setCheckable(true);
        a->setData(mode);
        m_modes->addAction(a);
        const int m = mode;
        QObject::connect(a, &QAction::triggered, m_links, [this, m] { Q_EMIT modeChosen(m); });
    }
    modeEntry(core::kModeFullScreen)->setChecked(true);
    modeEntry(core::kModePlayArea)->setVisible(false);
    m_minimise = addAction(texts.text(TextId(1036)));
    m_minimise->setObjectName(QStringLiteral("mnuMainMinimize"));
    m_minimise->setCheckable(true);
    QObject::connect(m_minimise, &QAction::triggered, m_links, [this] { Q_EMIT minimiseChosen(); });
    add(this, "mnuMainDebug", TextId(1038), true)->setVisible(false);
    add(this, "mnuMainAbout", TextId(1039))->setShortcut(QKeySequence(Qt::Key_F1));
    addSeparator();
    m_exit = addAction(texts.text(TextId(1041)));
    m_exit->setObjectName(QStringLiteral("mnuMainExit"));
    QObject::connect(m_exit, &QAction::triggered, m_links, [this] { Q_EMIT exitChosen(); });
    // The keys are the window's: the shortcuts only show in the menu.
    for (QAction* a : findChildren<QAction*>())
        a->setShortcutContext(Qt::WidgetShortcut);
    arrange();
}

QAction* GameMenu::addOwn(QMenu* in, const core::GameMenuSlot& slot, const QString& caption, bool checkable)
{
    QAction* a = in->addAction(caption);
    a->setObjectName(QString::fromLatin1(slot.name));
    a->setCheckable(checkable);
    // The caption's text number stays readable on the action; 0 means the slot has no text.
    a->setProperty("captionId", slot.text ? slot.text->value : 0);
    const QString name = a->objectName();
    // The name is captured rather than a handler, so setHandler() may come after the entry is made
    // or replace the handler later.
    QObject::connect(a, &QAction::triggered, m_links, [this, name] { run(name); });
    return a;
}

void GameMenu::run(const QString& name)
{
    // value() gives an empty function for an unknown name and a copy for a known one, so a handler
    // may replace itself while it runs.
    if (const auto h = m_handlers.value(name))
        h();
}

QAction* GameMenu::modeEntry(int mode) const
{
    for (QAction* a : m_modes->actions()) {
        if (a->data().toInt() == mode)
            return a;
    }
    return nullptr;
}

// The top level is searched first, so it wins over a submenu entry of the same name.
QAction* GameMenu::entry(const QString& name) const
{
    for (QAction* a : actions()) {
        if (a->objectName() == name)
            return a;
    }
    // Submenu entries (their actions are children of the submenus).
    for (QMenu* m : findChildren<QMenu*>()) {
        for (QAction* a : m->actions()) {
            if (a->objectName() == name)
                return a;
        }
    }
    return nullptr;
}

// setChecked() does not emit triggered(), so following a mode change here does not send
// modeChosen() again. The exclusive group unchecks the previous entry.
void GameMenu::checkMode(int mode)
{
    if (QAction* a = modeEntry(mode))
        a->setChecked(true);
}

// Builds the wanted list from the model's order, then swaps the actions in one go if it differs.
// Slots with no action yet are skipped, so this can run while parts are still adding theirs. The
// list must end with a separator and the exit entry for the insertion point below to hold.
void GameMenu::arrange()
{
    const QList<QAction*> present = actions();
    QList<QAction*> ordered;
    qsizetype separator = 0;
    for (const core::GameMenuSlot& slot : core::gameMenuOrder()) {
        if (slot.separator) {
            // Separators are made on first need and reused on later runs, so an unchanged menu
            // compares equal.
            if (separator == m_separators.size()) {
                auto* s = new QAction(this);
                s->setSeparator(true);
                s->setObjectName(QLatin1String(slot.name));
                m_separators.append(s);
            }
            ordered.append(m_separators[separator++]);
            continue;
        }
        for (QAction* a : present) {
            if (!a->isSeparator() && a->objectName() == QLatin1String(slot.name)) {
                ordered.append(a);
                break;
            }
        }
    }
    // Entries this menu does not name stay above the separator over the exit entry.
    qsizetype at = ordered.size() - 2;
    // With A, separator, B, separator, exit the size is 5 and the insertion index 3: X goes in at
    // 3 and Y at 4, giving A, separator, B, X, Y, separator, exit.
    for (QAction* a : present) {
        if (!a->isSeparator() && !ordered.contains(a))
            ordered.insert(at++, a);
    }
    if (ordered == present)
        return;
    for (QAction* a : present) {
        // removeAction() does not delete, so the entries live on and return below with their state
        // and connections.
        removeAction(a);
        if (a->isSeparator() && !m_separators.contains(a))
            a->deleteLater(); // a separator another part inserted
    }
    addActions(ordered);
}

void GameMenu::applyStates(const QMap<QString, core::MenuEntry>& states)
{
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        // A name with no action is passed over, so the states may cover entries that have not been
        // added.
        QAction* a = entry(it.key());
        if (!a)
            continue;
        a->setVisible(it->visible);
        a->setEnabled(it->enabled);
        if (a->isCheckable())
            a->setChecked(it->checked);
    }
}

namespace {

QJsonArray menuJson(const QMenu& menu)
{
    QJsonArray out;
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            out.append(QJsonObject{{QStringLiteral("separator"), true}, {QStringLiteral("visible"), a->isVisible()}});
            continue;
        }
        QJsonObject o{{QStringLiteral("name"), a->objectName()},       {QStringLiteral("caption"), a->text()},
                      {QStringLiteral("visible"), a->isVisible()},     {QStringLiteral("enabled"), a->isEnabled()},
                      {QStringLiteral("checked"), a->isChecked()}};
        if (a->menu())
            o.insert(QStringLiteral("entries"), menuJson(*a->menu()));
        out.append(o);
    }
    return out;
}

} // namespace

QJsonArray GameMenu::stateJson() const
{
    return menuJson(*this);
}

} // namespace tavik::table
