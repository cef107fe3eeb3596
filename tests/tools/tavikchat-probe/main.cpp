// tavikchat-probe: the IRC core of TavikChat without windows.
//
// Every sink call is printed as one TAB-separated line (see TraceSink). Standard input takes:
//   /click N            connect, disconnect or cancel network N
//   /send N TEXT        send TEXT on network N ("\r\n" in TEXT separates lines, "\001" is the
//                       CTCP marker)
//   /active NET CHANNEL make that window the active one ("-" for none)
//   /answer ID TEXT     answer question ID (yes/no, or the text)
//   /dump NET CHANNEL   print the window's state ("dump" lines)
//   /wait MS            let MS milliseconds pass before the next command
//   /minimised 0|1      the main window is minimised (notifications) or not
//   /type NET CHANNEL LINE  LINE typed into that window (through the typed-line runner)
//   /directory          from now on CTCP messages are also answered and dispatched by the
//                       game-server directory (before: only printed as "ctcp" lines)
//   /quit               shut down (also at the end of input)
//   anything else       sent on network 0
// Uses TAVIK_HOME and XDG_CONFIG_HOME like the program, and holds the single instance: a second
// start in the same folders hands its command line over and ends.
#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/core/SingleInstance.h"
#include "chat/core/TraceSink.h"
#include "chat/settings/LoadChatSettings.h"
#include "directory/DirectoryCore.h"
#include "foundation/RegKeys.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace tavik;
using namespace tavik::chat;

namespace {

void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Probe : public QObject {
public:
    Probe(ChatCore& core, TraceSink& sink, directory::DirectoryState& directoryState)
        : m_core(core)
        , m_sink(sink)
        , m_directoryState(directoryState)
        , m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readInput(); });
    }

private:
    void readInput()
    {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            m_notifier.setEnabled(false);
            m_eof = true;
        } else {
            m_input.append(buf, n);
            qsizetype end;
            while ((end = m_input.indexOf('\n')) >= 0) {
                QString line = QString::fromUtf8(m_input.left(end));
                m_input.remove(0, end + 1);
                if (line.endsWith(QLatin1Char('\r')))
                    line.chop(1);
                m_queue.append(line);
            }
        }
        pump();
    }

    void pump()
    {
        while (!m_waiting && !m_quitting && !m_queue.isEmpty())
            run(m_queue.takeFirst());
        if (!m_waiting && m_queue.isEmpty() && m_eof)
            quit();
    }

    static int number(const QString& s) { return s.trimmed().toInt(); }

    void run(const QString& line)
    {
        const QString cmd = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (cmd == QLatin1String("/click")) {
            m_core.fileConnectNetwork_Click(number(rest));
        } else if (cmd == QLatin1String("/send")) {
            QString text = rest.section(QLatin1Char(' '), 1);
            text.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
            text.replace(QStringLiteral("\\001"), QString(QChar(1)));
            m_core.SendData(number(rest.section(QLatin1Char(' '), 0, 0)), text);
        } else if (cmd == QLatin1String("/active")) {
            const QString channel = rest.section(QLatin1Char(' '), 1);
            m_sink.setActiveWindow(channel == QLatin1String("-")
                                       ? nullptr
                                       : m_core.findWindow(number(rest.section(QLatin1Char(' '), 0, 0)), channel));
        } else if (cmd == QLatin1String("/answer")) {
            if (!m_sink.answer(number(rest.section(QLatin1Char(' '), 0, 0)), rest.section(QLatin1Char(' '), 1)))
                printLine(QStringLiteral("error\tno question ") + rest.section(QLatin1Char(' '), 0, 0));
        } else if (cmd == QLatin1String("/dump")) {
            const int net = number(rest.section(QLatin1Char(' '), 0, 0));
            const QString channel = rest.section(QLatin1Char(' '), 1);
            const ChatWindowModel* w = m_core.findWindow(net, channel);
            if (!w) {
                printLine(QStringLiteral("dump\t%1\t%2\t<none>").arg(net).arg(channel));
                return;
            }
            for (const QString& d : w->dump().split(QLatin1Char('\n')))
                printLine(QStringLiteral("dump\t%1\t%2\t%3").arg(net).arg(channel, d));
        } else if (cmd == QLatin1String("/wait")) {
            m_waiting = true;
            QTimer::singleShot(qBound(0, number(rest), 600000), this, [this] {
                m_waiting = false;
                pump();
            });
        } else if (cmd == QLatin1String("/minimised")) {
            m_core.state().mainMinimised = number(rest) != 0;
        } else if (cmd == QLatin1String("/type")) {
            m_core.lineRunner().run(number(rest.section(QLatin1Char(' '), 0, 0)), rest.section(QLatin1Char(' '), 1, 1),
                                    rest.section(QLatin1Char(' '), 2));
        } else if (cmd == QLatin1String("/directory")) {
            attachDirectory();
        } else if (cmd == QLatin1String("/quit")) {
            quit();
        } else if (!line.isEmpty()) {
            m_core.SendData(0, line);
        }
    }

    // The directory takes the CTCP hook; every CTCP is still printed first.
    void attachDirectory()
    {
        if (m_directory)
            return;
        m_directory = std::make_unique<directory::DirectoryCore>(m_core, m_directoryState);
        ChatHooks hooks = m_core.hooks();
        hooks.ctcpProcess = [this, dispatch = hooks.ctcpProcess](int index, const QString& text, const QString& nick,
                                                                 const QString& extra) {
            m_sink.ctcp(index, text, nick, extra);
            dispatch(index, text, nick, extra);
        };
        m_core.setHooks(hooks);
    }

    void quit()
    {
        if (m_quitting)
            return;
        m_quitting = true;
        m_notifier.setEnabled(false);
        m_core.shutdown([] { QCoreApplication::exit(0); });
    }

    ChatCore& m_core;
    TraceSink& m_sink;
    directory::DirectoryState& m_directoryState;
    std::unique_ptr<directory::DirectoryCore> m_directory;
    QSocketNotifier m_notifier;
    QByteArray m_input;
    QStringList m_queue;
    bool m_waiting = false;
    bool m_eof = false;
    bool m_quitting = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString commandLine = app.arguments().mid(1).join(QLatin1Char(' ')).trimmed();

    platform::DataFolder data(platform::DataFolder::defaultRoot());
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QString::number(::getuid());

    SingleInstance instance;
    switch (instance.start(SingleInstance::serverName(user, data.root(), config), commandLine)) {
    case SingleInstance::Result::Forwarded:
        return 0;
    case SingleInstance::Result::AlreadyRunning:
        printLine(QStringLiteral("message\t") + SingleInstance::alreadyRunningTitle() + QLatin1Char('\t') +
                  SingleInstance::alreadyRunningText());
        return 0;
    case SingleInstance::Result::Failed:
        printLine(QStringLiteral("error\tsingle instance failed"));
        return 1;
    case SingleInstance::Result::First:
        break;
    }

    QDir().mkpath(data.root());
    platform::SettingsStore store(platform::SettingsStore::defaultUserFile(), platform::SettingsStore::defaultMachineFile());
    platform::Protect protect(platform::Protect::defaultKeyFile());
    foundation::RegKeys reg(store, protect);
    platform::NullPrompts prompts;
    ChatContext context(data, reg, prompts);
    directory::DirectoryState directoryState;
    ChatLoadHooks loadHooks;
    loadHooks.createSharedTables = [&directoryState] { directoryState.createSharedTables(); };
    loadHooks.loadCommandShortcuts = [&context] {
        LoadCommandShortcuts(context.data, context.commandShortcuts);
        SaveCommandShortcuts(context.data, context.commandShortcuts);
    };
    LoadChatSettings(context, commandLine, loadHooks);

    TraceSink sink(printLine);
    ChatHooks hooks;
    hooks.ctcpProcess = [&sink](int index, const QString& text, const QString& nick, const QString& extra) {
        sink.ctcp(index, text, nick, extra);
    };
    ChatCore core(context, sink, hooks);
    // As the main window's load does: the networks marked to connect on start connect at the
    // first tick.
    core.timer().StartConnectPending = context.settings.ConnectOnStart;
    QObject::connect(&instance, &SingleInstance::received, &core, [&core](const QString& line) { core.handOverLink(line); });
    if (!commandLine.isEmpty())
        core.handOverLink(commandLine);

    Probe probe(core, sink, directoryState);
    return app.exec();
}
