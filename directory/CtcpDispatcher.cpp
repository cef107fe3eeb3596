/*
 * Takes one CTCP message at a time, strips its markers, lets the reassembler join long ones, then
 * picks a branch by the first word in upper case. Requests are answered with NOTICE lines; replies
 * end as text in a window. The VERSION branch marks a nick as running this program and asks it for
 * its servers, whose answers come back through the verb table of the SERVER branch. The shared
 * state carries the continue buffers and the flag that shows one VERSION answer.
 */
#include "directory/CtcpDispatcher.h"

#include "directory/DccHandoff.h"
#include "directory/DirectoryLog.h"
#include "directory/DirectoryState.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/shell/ChatVersion.h"
#include "foundation/Check.h"

namespace tavik::directory {

namespace {

const QChar kMark(1);
// Compared exactly with the first field of a VERSION answer, so a change of case or spacing here
// stops the match.
const QString kPredecessorProduct = QStringLiteral("Corvath Chat");
// Holds its own command word, as each answer given to reply() does; reply() adds the markers and
// the NOTICE.
const QString kSourceAnswer = QStringLiteral("SOURCE www.tavik.example:Tavik Software:TavikSetup.exe");

// A line for the wire holds no line break: a shortcut's text may carry one.
QString oneLine(QString line)
{
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    // IRC allows no NUL inside a message either.
    line.remove(QChar(0));
    return line;
}

// The text after the n-th single space (empty when there are fewer).
QString afterSpace(const QString& text, int n)
{
    // Starting at -1 makes the first search begin at 0, and makes n = 0 return the whole text. For
    // "SERVER LIST a b" and n = 2 the spaces found are at 6 and 11, so "a b" comes back with its
    // inner space kept.
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = text.indexOf(QLatin1Char(' '), at + 1);
        if (at < 0)
            return QString();
    }
    return text.mid(at + 1);
}

} // namespace

// The three references are kept, not copied, so the core, the state and the handoff must outlive
// the dispatcher.
CtcpDispatcher::CtcpDispatcher(chat::ChatCore& core, DirectoryState& state, DccHandoff& dcc)
    : m_core(core)
    , m_state(state)
    , m_dcc(dcc)
{
}

// Three fields parted by colons. versionAnswered() splits the same form and reads the product from
// the first field and the version from the second, so their order must stay.
QString CtcpDispatcher::versionAnswer()
{
    return QStringLiteral("VERSION ") + chat::ChatConnect::kProduct + QLatin1Char(':') + chat::ChatAppVersion()
           + QStringLiteral(":WIN32");
}

void CtcpDispatcher::registerServerVerb(const QString& verb, ServerVerb handler)
{
    // Upper case here and in server() makes the verb match whatever case the peer writes.
    m_verbs.insert(verb.toUpper(), std::move(handler));
}

// The order matters: markers go first, since the reassembler expects text without them, and
// joining comes before the command is read, since a chunk's first word is CONTINUE and not the
// real command.
void CtcpDispatcher::process(int network, const QString& message, const QString& sourceNick, const QString& carrier)
{
    QString text = message;
    text.remove(kMark);

    // The feed below dereferences the buffers, so they are made here if the settings load has not
    // done it.
    TAVIK_CHECK(m_state.ContinueBuffers, m_state.createSharedTables());
    const Reassembler::Result joined = m_state.ContinueBuffers->feed(network, sourceNick, text);
    if (joined.outcome == Reassembler::Outcome::Consumed)
        return;
    // The same text for an ordinary message, the joined one after a DONE. It is empty for a DONE
    // whose chunks were dropped or never came, and then there is nothing to dispatch.
    text = joined.text;
    if (text.isEmpty())
        return;

    const bool request = carrier != QLatin1String("NOTICE");
    const QStringList words = text.split(QLatin1Char(' '));
    // The text is not empty here, so the split gives at least one word and first() is valid.
    const QString command = words.first().toUpper();
    const QString argument = afterSpace(text, 1);

    if (command == QLatin1String("PING")) {
        // The echo uses message, not text, because the asker needs its own argument back and
        // message still has the \x01 markers.
        if (request)
            m_core.SendData(network, oneLine(QStringLiteral("NOTICE ") + sourceNick + QStringLiteral(" :") + message));
        else if (!argument.isEmpty())
            showReply(network, command, argument, sourceNick);
    } else if (command == QLatin1String("VERSION")) {
        // The argument decides here, not the carrier: a bare VERSION is a question, one with text
        // after it is somebody's answer.
        if (argument.isEmpty())
            reply(network, sourceNick, versionAnswer());
        else
            versionAnswered(network, argument, sourceNick);
    } else if (command == QLatin1String("ACTION")) {
        action(network, argument, sourceNick);
    } else if (command == QLatin1String("DCC")) {
        // A file offer has five words at least: DCC, SEND, name, address and port. Shorter
        // messages are dropped, which keeps the promise made to the handoff.
        if (words.size() >= 5)
            m_dcc.dcc(network, sourceNick, text, carrier);
    } else if (command == QLatin1String("XDCC")) {
        if (words.size() >= 2)
            m_dcc.xdcc(network, sourceNick, text, carrier);
    } else if (command == QLatin1String("SERVER")) {
        server(network, text, sourceNick, carrier);
    } else if (request) {
        answerRequest(network, command, text, sourceNick);
    } else {
        showReply(network, command, argument, sourceNick);
    }
}

// Builds the answer as "<command> <value>". A command that matches no branch leaves it empty, and
// then no line is sent, so unknown requests get silence.
void CtcpDispatcher::answerRequest(int network, const QString& command, const QString& text, const QString& nick)
{
    chat::ChatState& chat = m_core.state();
    QString answer;
    if (command == QLatin1String("SOURCE"))
        answer = kSourceAnswer;
    else if (command == QLatin1String("USERINFO"))
        answer = QStringLiteral("USERINFO ") + chat.currentNick(network);
    else if (command == QLatin1String("CLIENTINFO"))
        answer = QStringLiteral("CLIENTINFO TavikChat Version: ") + chat::ChatAppVersion()
                 + QStringLiteral(" Tavik Version: ") + chat::MainProgramVersion(chat.ctx.reg);
    else if (command == QLatin1String("ERRMSG"))
        answer = QStringLiteral("ERRMSG ") + text;
    else if (command == QLatin1String("TIME"))
        answer = QStringLiteral("TIME ") + chat.UnixTimeToDate(chat.now());
    else if (command == QLatin1String("FINGER"))
        answer = QStringLiteral("FINGER Not Supported");
    if (!answer.isEmpty())
        reply(network, nick, answer);
}

void CtcpDispatcher::showReply(int network, const QString& command, const QString& argument, const QString& nick)
{
    // The replies that are shown, with the label for each. A command not in this table ends
    // without output, PING excepted, which is handled before the lookup.
    static const QHash<QString, QString> labels{
        {QStringLiteral("SOURCE"), QStringLiteral("Source")},
        {QStringLiteral("USERINFO"), QStringLiteral("Userinfo")},
        {QStringLiteral("CLIENTINFO"), QStringLiteral("ClientInfo")},
        {QStringLiteral("ERRMSG"), QStringLiteral("Errmsg")},
        {QStringLiteral("TIME"), QStringLiteral("Localtime")},
        {QStringLiteral("FINGER"), QStringLiteral("Finger")},
    };
    chat::ChatState& chat = m_core.state();
    bool numeric = false;
    // PING and TIME read the argument as seconds. With "1000" and a clock at 1003 the ping line
    // shows 3; a PING argument that is no number shows nothing.
    const qint64 seconds = argument.toLongLong(&numeric);
    if (command == QLatin1String("PING")) {
        if (numeric)
            m_core.windows().showServer(network, QStringLiteral("Ping to ") + nick
                                                     + QStringLiteral("\x03"
                                                                      "09 ")
                                                     + QString::number(chat.now() - seconds)
                                                     + QStringLiteral("\x03 Second/s"));
        return;
    }
    const auto label = labels.constFind(command);
    if (label == labels.cend())
        return;
    // Other programs may answer TIME with a date already written out; that text is shown as it
    // came.
    const QString shown = command == QLatin1String("TIME") && numeric ? chat.UnixTimeToDate(seconds) : argument;
    m_core.windows().showServer(network, QStringLiteral("*** User: ") + nick + QLatin1Char(' ') + *label
                                             + QStringLiteral(": ") + shown);
}

void CtcpDispatcher::versionAnswered(int network, const QString& argument, const QString& nick)
{
    chat::ChatState& chat = m_core.state();
    // The flag serves one answer: the first to arrive, from whichever nick, is shown and clears
    // it. The recognition below runs whether or not the line was shown.
    if (m_state.ShowVersionReply) {
        const QString line = QStringLiteral("*** User: ") + nick + QStringLiteral(" Version: ") + argument;
        chat::ChatWindowModel* active = chat.sink.activeWindow();
        if (active && active->isChannel())
            m_core.windows().show(active, line);
        else
            m_core.windows().showServer(network, line);
        m_state.ShowVersionReply = false;
    }
    // "Name:1.0.31:WIN32" gives "Name" and "1.0.31". value(1) returns an empty version when there
    // is no second field, where at(1) would be out of range.
    const QStringList parts = argument.split(QLatin1Char(':'));
    const bool own = parts.first() == chat::ChatConnect::kProduct;
    const bool predecessor = parts.first() == kPredecessorProduct;
    if (!own && !predecessor)
        return;
    for (const auto& window : m_core.windows().all()) {
        if (!window->isChannel())
            continue;
        if (const chat::UserInfoPtr info = window->participant(nick)) {
            info->IsTavikChat = true;
            info->Version = parts.value(1);
            if (predecessor)
                info->IsCorvChat = true;
        }
    }
    // Reached for a recognised program alone, so other clients never get this private verb.
    m_core.SendData(network,
                    QStringLiteral("PRIVMSG ") + nick + QStringLiteral(" :") + kMark + QStringLiteral("SERVER SERVERS")
                        + kMark,
                    chat::LineEncoding::Cp1252);
}

void CtcpDispatcher::action(int network, const QString& argument, const QString& nick)
{
    constexpr int kActionType = 6;
    chat::ChatWindowModel* target = m_core.state().targetWindow(network);
    if (target && target->isChannel()) {
        QString status;
        // Operator wins over voice when a nick has both; a nick not in the channel's list is shown
        // without a sign.
        if (const chat::UserInfoPtr info = target->participant(nick))
            status = info->Oped ? QStringLiteral("@") : info->Voiced ? QStringLiteral("+") : QString();
        m_core.windows().show(target, QStringLiteral("** ") + status + nick + QLatin1Char(' ') + argument, kActionType);
        return;
    }
    // Without a usable query window as target, the sender's own query is looked up. If there is
    // none the text is dropped; no window is opened for it.
    if (!target || target->kind != chat::ChatWindowModel::Kind::Query || target->isServerMessages())
        target = m_core.windows().findQuery(network, nick, Qt::CaseInsensitive);
    if (target)
        m_core.windows().show(target, QStringLiteral("** ") + nick + QLatin1Char(' ') + argument, kActionType);
}

void CtcpDispatcher::server(int network, const QString& text, const QString& nick, const QString& carrier)
{
    // Section 1 is the second word, empty when the message is a bare "SERVER", which then falls to
    // the not-handled log line unless an empty verb was registered.
    const QString verb = text.section(QLatin1Char(' '), 1, 1).toUpper();
    const auto handler = m_verbs.constFind(verb);
    if (handler == m_verbs.cend()) {
        qCDebug(lcDirectory).noquote()
            << QStringLiteral("network %1: SERVER verb from %2 not handled").arg(network).arg(nick);
        return;
    }
    (*handler)(network, nick, afterSpace(text, 2), carrier);
}

void CtcpDispatcher::reply(int network, const QString& nick, const QString& text)
{
    // Cleaning the finished line covers the nick and the text together. The markers survive, since
    // oneLine() removes CR, LF and NUL alone.
    m_core.SendData(network, oneLine(QStringLiteral("NOTICE ") + nick + QStringLiteral(" :") + kMark + text + kMark));
}

} // namespace tavik::directory
