/*
 * Gives scripts their commands for the program's windows and its table. The constructor first
 * hands m_ui its callbacks into ProgramWindows, then lets the shared openers and window commands
 * register, and adds the table's own commands last. Handlers that need the table or the session
 * ask ProgramWindows for it at each call, so a command registered before a table exists works once
 * there is one and answers an error until then. They hold ProgramWindows by reference, so it must
 * outlive them.
 */
#include "apps/Tavik/ProgramAutomation.h"

#include "apps/Tavik/ProgramDealerTable.h"
#include "apps/Tavik/ProgramWindows.h"
#include "lookfeel/automation/ThemeOpeners.h"
#include "platform/Automation.h"
#include "session/assembly/SessionAssembly.h"
#include "session/dump/TableDump.h"
#include "dealer/ui/SelectSetWindow.h"
#include "dealer/ui/SetChooserWindow.h"
#include "table/TableWindow.h"
#include "table/cards/TableDrops.h"

#include "lookfeel/automation/UiParse.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace tavik::app {

ProgramAutomation::ProgramAutomation(platform::Automation& automation, ProgramWindows& windows)
{
    // The front window is looked up at each call and not stored, because windows open and close
    // after this constructor has run.
    m_ui.setFrontWindow([&windows] { return windows.frontWindow(); });
    m_ui.setThemeHooks([&windows](const QString& path) { return windows.loadThemeFile(path); },
                       [&windows] { return windows.themeJson(); });
    lookfeel::registerKitOpeners(m_ui, windows.kit());
    lookfeel::registerThemeOpeners(m_ui, windows.themeWindows());
    lookfeel::registerWindowCommands(automation, m_ui);
    registerTableCommands(automation, windows);
}

void ProgramAutomation::registerTableCommands(platform::Automation& automation, ProgramWindows& windows)
{
    using platform::Automation;
    // The widget passed in is ignored and the table comes from windows. Without a table the view
    // is an empty object, not an error, and the key "dealer" is present only while a dealer table
    // exists too.
    m_ui.registerViewState(QStringLiteral("frmMain"), [&windows](QWidget*) {
        table::TableWindow* table = windows.tableWindow();
        QJsonObject view = table ? table->viewJson() : QJsonObject();
        if (table && windows.dealerTable())
            view.insert(QStringLiteral("dealer"), windows.dealerTable()->viewJson());
        return view;
    });
    // The set choosers: their lists, selections, captions and enabled states.
    m_ui.registerViewState(QStringLiteral("frmSealed"), [](QWidget* w) {
        // The view is registered under a name, not a class, so the cast decides: a widget of
        // another class gives null and an empty object.
        const auto* chooser = qobject_cast<dealer::ui::SetChooserWindow*>(w);
        return chooser ? chooser->stateJson() : QJsonObject();
    });
    m_ui.registerViewState(QStringLiteral("frmSelectSet"), [](QWidget* w) {
        const auto* select = qobject_cast<dealer::ui::SelectSetWindow*>(w);
        return select ? select->stateJson() : QJsonObject();
    });
    // exec MESSAGE: the message as a local action of the table.
    automation.registerCommand(QStringLiteral("exec"), [&windows](const QJsonObject& request) {
        session::assembly::SessionAssembly* session = windows.session();
        // The arguments become one message again, joined by single spaces: "A", "B", "C" reach the
        // session as "A B C".
        const QString message = Automation::args(request).join(QLatin1Char(' '));
        // A session alone is not enough here, unlike for dump below: without a table window the
        // message is refused before it reaches the session.
        if (!session || !windows.tableWindow())
            return Automation::error(QStringLiteral("no table"));
        if (message.isEmpty())
            return Automation::error(QStringLiteral("exec MESSAGE"));
        // The empty reply says only that the message was handed over; no result of execute is
        // passed back.
        session->execute(message);
        return QJsonObject{};
    });
    // dump: the table's dump lines (shared, local, connections, the dealer's).
    automation.registerCommand(QStringLiteral("dump"), [&windows](const QJsonObject&) {
        session::assembly::SessionAssembly* session = windows.session();
        if (!session)
            return Automation::error(QStringLiteral("no table"));
        const QStringList lines = session::dump::dumpTable(session->table, &session->stack.core);
        return QJsonObject{{QStringLiteral("lines"), QJsonArray::fromStringList(lines)}};
    });
    // band X1,Y1 X2,Y2 [ctrl]: the rubber band on the table's background, pressed, dragged and
    // released (points inside the background).
    m_ui.registerUiAction(QStringLiteral("band"), [](QObject* target, const QStringList& a) {
        // The events are sent later, so the widget may be gone by then; the QPointer turns null in
        // that case instead of dangling.
        QPointer<QWidget> w = qobject_cast<QWidget*>(target);
        // The size is tested before at(), which must not be called beyond the end of the list. Too
        // few arguments and unreadable numbers both end as nullopt and give the usage error below.
        const auto from = a.size() >= 2 ? lookfeel::automation::parseNumbers(a.at(0), 2) : std::nullopt;
        const auto to = a.size() >= 2 ? lookfeel::automation::parseNumbers(a.at(1), 2) : std::nullopt;
        if (!w || !from || !to)
            return Automation::error(QStringLiteral("band X1,Y1 X2,Y2 [ctrl]"));
        // "ctrl" and "CTRL" both hold the Control key for all three events. Another third word is
        // ignored without an error.
        const Qt::KeyboardModifiers mods =
            a.size() > 2 && a.at(2).compare(u"ctrl", Qt::CaseInsensitive) == 0 ? Qt::ControlModifier : Qt::NoModifier;
        const QPoint p1(from->at(0), from->at(1));
        const QPoint p2(to->at(0), to->at(1));
        // Sending from the event loop lets the command reply first, so a handler that opens a menu
        // or dialog does not hold up the answer. The reply therefore means queued, not done. With
        // w as the context, the timer's call is dropped if the widget is destroyed before it runs.
        QTimer::singleShot(0, w, [w, p1, p2, mods] {
            const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
                // Tested before each event, since the handler of the one before may have deleted
                // the widget.
                if (!w)
                    return;
                QMouseEvent e(type, p, w->mapToGlobal(p), b, held, mods);
                QCoreApplication::sendEvent(w, &e);
            };
            // Qt wants the button that caused the event and then the buttons held after it: left
            // and left for the press, none and left for the move, left and none for the release.
            // "band 10,10 60,40" presses at 10,10, moves once to 60,40 and releases there.
            send(QEvent::MouseButtonPress, p1, Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseMove, p2, Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, p2, Qt::LeftButton, Qt::NoButton);
        });
        return QJsonObject{};
    });
    // menu KIND ARGS: a pop-up menu of the table.
    automation.registerCommand(QStringLiteral("menu"), [&windows](const QJsonObject& request) {
        const QStringList args = Automation::args(request);
        table::TableWindow* table = windows.tableWindow();
        if (!table)
            return Automation::error(QStringLiteral("no table"));
        if (args.isEmpty())
            return Automation::error(QStringLiteral("menu KIND ARGS"));
        // The first argument picks the menu and the rest go along as its arguments, so "menu K 3
        // 4" opens K with "3" and "4". The empty list is turned away above because first() needs
        // an element.
        return table->menus().open(args.first(), args.mid(1));
    });
    // loaddeck DECKID: what the deck chooser's OK does for that deck: selected, loaded into the
    // local seat.
    automation.registerCommand(QStringLiteral("loaddeck"), [&windows](const QJsonObject& request) {
        const QStringList args = Automation::args(request);
        table::TableWindow* table = windows.tableWindow();
        if (!table)
            return Automation::error(QStringLiteral("no table"));
        bool ok = false;
        // Only a single whole number passes: "12" gives 12, while "12x", no argument or two
        // arguments leave ok false. "0" and "-3" convert but are refused by the range test below.
        const qint64 id = args.size() == 1 ? args.first().toLongLong(&ok) : 0;
        if (!ok || id <= 0)
            return Automation::error(QStringLiteral("loaddeck DECKID"));
        if (!table->decks().loadDeckById(id))
            return Automation::error(QStringLiteral("no deck ") + args.first());
        return QJsonObject{};
    });
    // drop SOURCE TARGET X,Y [--grab GX,GY] [--mods N]: a drag on the table as the mouse makes it.
    automation.registerCommand(QStringLiteral("drop"), [&windows](const QJsonObject& request) {
        table::TableWindow* table = windows.tableWindow();
        // The drops can be null even with a table window, and both cases answer with the same
        // error.
        table::cards::TableDrops* drops = table ? table->parts().tableDrops() : nullptr;
        if (!drops)
            return Automation::error(QStringLiteral("no table"));
        return drops->command(Automation::args(request));
    });
}

} // namespace tavik::app
