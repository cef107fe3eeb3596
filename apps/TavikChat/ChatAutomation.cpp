/*
 * Turns automation requests into calls on the running chat program and answers them as JSON. The
 * constructor does the wiring: it first gives the shared window-command helper its front window,
 * window finder and paste action, then registers the chat commands on the socket object. Handlers
 * that name a network parse its index from the first argument and return an error object when it
 * does not resolve. The handlers keep references to the core, the main window and the dump
 * subjects, so those must outlive the handlers' use.
 */
#include "apps/TavikChat/ChatAutomation.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/ui/ChannelWindow.h"
#include "chat/ui/ChatInputLine.h"
#include "chat/ui/main/MainWindow.h"
#include "directory/DumpSubjects.h"
#include "lookfeel/widgets/TrayIcon.h"
#include "platform/Automation.h"

#include <QApplication>
#include <QJsonArray>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>

namespace tavik::chat {

namespace {

// Minimized is tested first because Qt keeps window states as flags that can be combined: a window
// minimized from maximized carries both and is reported as "min".
QString stateText(const QWidget* w)
{
    if (w->isMinimized())
        return QStringLiteral("min");
    if (w->isMaximized())
        return QStringLiteral("max");
    return QStringLiteral("normal");
}

// The server test has to precede the switch, since Kind has no value for server windows and one
// would otherwise be reported under its plain kind. Query leaves the switch and shares the final
// return.
QString kindText(const ChatWindowModel& m)
{
    if (m.isServerMessages())
        return QStringLiteral("server");
    switch (m.kind) {
    case ChatWindowModel::Kind::Channel:
        return QStringLiteral("channel");
    case ChatWindowModel::Kind::DccChat:
        return QStringLiteral("dcc");
    case ChatWindowModel::Kind::Query:
        break;
    }
    return QStringLiteral("query");
}

// Walks the document block by block and emits one entry per fragment, that is, per stretch of
// equal formatting. A bare "\n" entry follows each block, the last one included, so two blocks "a"
// and "b" give a, "\n", b, "\n". That entry has no colour or style keys, so a reader must not
// expect them everywhere.
QJsonArray runsOf(const QTextDocument* doc)
{
    QJsonArray out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QTextCharFormat fmt = f.charFormat();
            // A fragment without a foreground of its own yields the default brush's colour, [0, 0,
            // 0], not the text colour of the widget's palette.
            const QColor c = fmt.foreground().color();
            out.append(QJsonObject{{QStringLiteral("text"), f.text()},
                                   {QStringLiteral("color"), QJsonArray{c.red(), c.green(), c.blue()}},
                                   {QStringLiteral("bold"), fmt.fontWeight() >= QFont::Bold},
                                   {QStringLiteral("italic"), fmt.fontItalic()},
                                   {QStringLiteral("underline"), fmt.fontUnderline()}});
        }
        out.append(QJsonObject{{QStringLiteral("text"), QStringLiteral("\n")}});
    }
    return out;
}

} // namespace

ChatAutomation::ChatAutomation(platform::Automation& automation, MainWindow& main, ChatCore& core,
                               lookfeel::KitServices& kit, const directory::DumpSubjects& dumps)
{
    // activeWindow() is null while no window of the program has the focus, as in an unattended
    // run; the main window then stands in.
    m_ui.setFrontWindow([&main]() -> QWidget* {
        QWidget* active = QApplication::activeWindow();
        return active ? active : &main;
    });
    // "chat:<net>:<Channel>": the chat window's frame in the main window.
    m_ui.setWindowFinder([this, &main, &core](const QString& name) -> QWidget* {
        // m_moreWindows is looked up at call time, so a finder set after construction still takes
        // effect. Until one is set, names without the prefix find nothing.
        if (!name.startsWith(QLatin1String("chat:"), Qt::CaseInsensitive))
            return m_moreWindows ? m_moreWindows(name) : nullptr;
        const QString net = name.section(QLatin1Char(':'), 1, 1);
        // Takes everything after the second colon, so a name that contains colons stays whole:
        // "chat:0:#a:b" gives network 0 and channel "#a:b".
        const QString channel = name.section(QLatin1Char(':'), 2);
        bool ok = false;
        const int index = net.toInt(&ok);
        if (!ok)
            return nullptr;
        ChatWindow* w = main.area().chatWindow(core.findWindow(index, channel));
        if (!w)
            return nullptr;
        // The frame is returned rather than its content, so that commands act on the whole window
        // with its title bar. A chat window without an MDI frame is returned itself.
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        return sub ? static_cast<QWidget*>(sub) : w;
    });
    // paste TEXT: a chat input line takes TEXT as a paste ("\n" stands for a line break).
    m_ui.registerUiAction(QStringLiteral("paste"), [](QObject* target, const QStringList& a) {
        auto* line = qobject_cast<ChatInputLine*>(target);
        if (!line)
            return platform::Automation::error(QStringLiteral("paste needs an input line"));
        QString text = a.join(QLatin1Char(' '));
        // Replaces the two typed characters, backslash and n, with a real line break. There is no
        // escape for them, so a pasted text cannot contain that pair literally.
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        QMimeData data;
        data.setText(text);
        // Handing the data straight to the line runs its own paste handling and leaves the system
        // clipboard untouched. The data lives on the stack, so it is valid only during this call.
        line->insertFromMimeData(&data);
        return QJsonObject{};
    });
    lookfeel::registerKitOpeners(m_ui, kit);
    lookfeel::registerWindowCommands(automation, m_ui);

    using platform::Automation;
    automation.registerCommand(QStringLiteral("connect"), [&core](const QJsonObject& r) {
        const QStringList a = Automation::args(r);
        bool ok = false;
        const int index = a.value(0).toInt(&ok);
        // A missing argument reads as an empty string, which fails to parse, so it ends in the
        // same error as a word or an unused slot. The order matters: the slot is looked up only
        // with a parsed index.
        if (!ok || !core.context().networks.at(index))
            return Automation::error(QStringLiteral("no network ") + a.value(0));
        core.fileConnectNetwork_Click(index);
        // The empty object says only that the call returned; the "connected" field of the state
        // command tells whether the network is connected.
        return QJsonObject{};
    });
    automation.registerCommand(QStringLiteral("send"), [&core](const QJsonObject& r) {
        const QStringList a = Automation::args(r);
        bool ok = false;
        const int index = a.value(0).toInt(&ok);
        if (!ok || !core.context().networks.at(index) || a.size() < 2)
            return Automation::error(QStringLiteral("usage: send NET TEXT"));
        QString text = a.mid(1).join(QLatin1Char(' '));
        // Both replacements look for the typed escape sequences, not for the control characters.
        // "\r\n" is converted only as a pair, so a lone "\n" goes out as typed, and no line end is
        // added here when TEXT has none.
        text.replace(QStringLiteral("\\001"), QString(QChar(1)));
        text.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
        core.SendData(index, text);
        return QJsonObject{};
    });
    automation.registerCommand(QStringLiteral("text"), [&core, &main](const QJsonObject& r) {
        QStringList a = Automation::args(r);
        // The flag is taken out before the arguments are read by position, so "--runs 0 #a" and "0
        // #a --runs" both mean network 0 and window "#a".
        const bool runs = a.removeAll(QStringLiteral("--runs")) > 0;
        bool ok = false;
        const int index = a.value(0).toInt(&ok);
        ChatWindow* w = ok ? main.area().chatWindow(core.findWindow(index, a.value(1))) : nullptr;
        if (!w)
            return Automation::error(QStringLiteral("no window ") + a.join(QLatin1Char(' ')));
        // Must come before either read of txtIncoming, so that text the window area still holds
        // back is part of the answer.
        main.area().flushText();
        QJsonObject out;
        if (runs) {
            out.insert(QStringLiteral("runs"), runsOf(w->txtIncoming->document()));
        } else {
            QJsonArray lines;
            // The split keeps empty parts: blank lines survive, and an empty window answers with
            // one empty line, not with an empty list.
            for (const QString& line : w->txtIncoming->toPlainText().split(QLatin1Char('\n')))
                lines.append(line);
            out.insert(QStringLiteral("lines"), lines);
        }
        return out;
    });
    automation.registerCommand(QStringLiteral("nicks"), [&core, &main](const QJsonObject& r) {
        const QStringList a = Automation::args(r);
        bool ok = false;
        const int index = a.value(0).toInt(&ok);
        // The cast also turns away chat windows that are not channel windows, such as a query, so
        // these get the same error as an unknown name.
        auto* w = ok ? qobject_cast<ChannelWindow*>(main.area().chatWindow(core.findWindow(index, a.value(1)))) : nullptr;
        if (!w)
            return Automation::error(QStringLiteral("no channel window ") + a.join(QLatin1Char(' ')));
        // The rows as the nick list shows them.
        QJsonArray rows;
        // Reads the view's own model instead of the core's participant list, so the order and
        // texts are those on screen. The "windows" command counts the participants in the core,
        // which makes the two comparable.
        const QAbstractItemModel* m = w->lstNameList->model();
        for (int row = 0; row < m->rowCount(); ++row) {
            const QModelIndex i = m->index(row, 0);
            rows.append(QJsonObject{{QStringLiteral("text"), i.data().toString()},
                                    {QStringLiteral("rank"), i.data(ChannelWindow::kRankRole).toInt()}});
        }
        return QJsonObject{{QStringLiteral("nicks"), rows}};
    });
    automation.registerCommand(QStringLiteral("asks"), [&main](const QJsonObject&) {
        QJsonArray asks;
        for (const MainChatSink::OpenAsk& ask : main.sink().openAsks())
            asks.append(QJsonObject{{QStringLiteral("id"), ask.id},
                                    {QStringLiteral("title"), ask.title},
                                    {QStringLiteral("text"), ask.text}});
        return QJsonObject{{QStringLiteral("asks"), asks}};
    });
    automation.registerCommand(QStringLiteral("windows"), [&core, &main](const QJsonObject&) {
        QJsonArray windows;
        const ChatWindow* active = main.area().activeChatWindow();
        // Iterates over the core's models, not over the widgets, so a model without a window is
        // still listed, with its four basic fields only.
        for (const auto& m : core.windows().all()) {
            ChatWindow* w = main.area().chatWindow(m.get());
            QJsonObject o{{QStringLiteral("kind"), kindText(*m)},
                          {QStringLiteral("net"), m->Index},
                          {QStringLiteral("Channel"), m->Channel},
                          {QStringLiteral("nicks"), int(m->ChatParticipants.size())}};
            if (w) {
                // State and visibility belong to the MDI frame, while the caption and the
                // comparison with the active window use the chat window itself.
                const QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
                const int tab = main.area().tabOf(w);
                o.insert(QStringLiteral("caption"), w->windowTitle());
                // A window without a tab has a negative index and reports an empty tab text.
                o.insert(QStringLiteral("tab"), tab >= 0 ? main.area().tabs()->tabText(tab) : QString());
                o.insert(QStringLiteral("state"), stateText(frame));
                o.insert(QStringLiteral("visible"), frame->isVisible());
                o.insert(QStringLiteral("active"), w == active);
            }
            windows.append(o);
        }
        return QJsonObject{{QStringLiteral("windows"), windows}};
    });
    automation.registerCommand(QStringLiteral("dump"), [&dumps](const QJsonObject& r) {
        // The subject is the first argument, or an empty string without one; a failed dump is
        // passed on with its own error text.
        const auto dumped = dumps.dump(Automation::args(r).value(0));
        return dumped ? *dumped : Automation::error(dumped.error().text);
    });
    automation.registerCommand(QStringLiteral("state"), [&core, &main](const QJsonObject&) {
        const ChatContext& ctx = core.context();
        QJsonArray nets;
        for (int i = 0; i < ctx.networks.size(); ++i) {
            const IrcNetwork* n = ctx.networks.at(i);
            // Empty slots are skipped but the numbering is kept: with slots 0 and 2 in use the
            // answer holds indexes 0 and 2, the numbers the other commands take as NET.
            if (!n)
                continue;
            nets.append(QJsonObject{{QStringLiteral("index"), i},
                                    {QStringLiteral("name"), n->name()},
                                    {QStringLiteral("temp"), n->temp()},
                                    {QStringLiteral("connected"), n->connected()},
                                    {QStringLiteral("nick"), ctx.CurrentNicks.value(i)},
                                    {QStringLiteral("server"), ctx.AttemptServers.value(i)},
                                    {QStringLiteral("port"), ctx.AttemptPorts.value(i)}});
        }
        const lookfeel::ClsTrayIcon* tray = main.tray().icon();
        // "hidden" is decided here because stateText knows only the three states of a shown
        // window. A missing tray icon counts as not visible.
        return QJsonObject{{QStringLiteral("networks"), nets},
                           {QStringLiteral("StartConnectPending"), main.StartConnectPending()},
                           {QStringLiteral("Blink"), core.state().Blink},
                           {QStringLiteral("fileTag"), core.state().FileMenuTag},
                           {QStringLiteral("windowState"), main.isVisible() ? stateText(&main) : QStringLiteral("hidden")},
                           {QStringLiteral("tray"), tray && tray->Visible()},
                           {QStringLiteral("unsetHooks"), QJsonArray::fromStringList(core.unsetHooks() + main.unsetHooks())}};
    });
}

} // namespace tavik::chat
