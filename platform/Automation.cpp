/*
 * Serves a local socket on which a client sends one JSON object per line and gets one compact JSON
 * line back. Bytes collect in a property of each socket until a newline arrives; each complete
 * line then goes through handle(), which checks its shape, finds the command by name and runs its
 * handler. Sockets share the command table and the quit flag, which a handler sets and the read
 * loop acts on after the reply is written. Handlers run inside the read loop, so the replies of
 * one connection keep the order of its requests.
 */
#include "platform/Automation.h"

#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <sys/stat.h>

namespace tavik::platform {

namespace {

const char* const kBufferProperty = "tavikAutomationBuffer";

bool hasLineBreakOrNul(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

} // namespace

Automation::Automation(QString program, QString version, QObject* parent)
    : QObject(parent)
    , m_program(std::move(program))
    , m_version(std::move(version))
{
    registerBuiltins();
}

Automation::~Automation() = default;

QString Automation::pathFromEnvironment()
{
    return qEnvironmentVariable("TAVIK_AUTOMATION");
}

bool Automation::listen(const QString& path)
{
    // Closing first means a failed call, even one with an empty path, leaves nothing listening.
    close();
    if (path.isEmpty())
        return false;
    // A socket left by a crashed run is replaced; anything else at the path is left alone.
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the path counts as a non-socket and makes
    // the call fail, even when it points to a socket.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            return false;
        QLocalServer::removeServer(path);
    }
    m_server = new QLocalServer(this);
    // Must be set before listen(), which creates the socket with these access rights: only the
    // user running the program may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &Automation::onNewConnection);
    return true;
}

void Automation::close()
{
    if (!m_server)
        return;
    m_server->close();
    // Accepted sockets are children of the server, so deleting it also ends the connections still
    // open.
    delete m_server;
    m_server = nullptr;
}

bool Automation::isListening() const
{
    return m_server && m_server->isListening();
}

QString Automation::path() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void Automation::registerCommand(const QString& name, Handler handler)
{
    // A later registration under the same name wins, so a program can replace a built-in command.
    m_commands.insert(name, std::move(handler));
}

QJsonObject Automation::error(const QString& text)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
}

QStringList Automation::args(const QJsonObject& request)
{
    QStringList out;
    // Arguments become text whatever their scalar type; 17 significant digits let a double survive
    // the round trip. Nulls, arrays and objects are dropped and later arguments move up: ["a",
    // null, 3] gives "a", "3".
    for (const QJsonValue& v : request.value(QStringLiteral("args")).toArray()) {
        if (v.isString())
            out << v.toString();
        else if (v.isDouble())
            out << QString::number(v.toDouble(), 'g', 17);
        else if (v.isBool())
            out << (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return out;
}

void Automation::registerBuiltins()
{
    registerCommand(QStringLiteral("ping"), [this](const QJsonObject&) {
        return QJsonObject{{QStringLiteral("ok"), true},
                           {QStringLiteral("program"), m_program},
                           {QStringLiteral("version"), m_version},
                           {QStringLiteral("pid"), QCoreApplication::applicationPid()}};
    });
    registerCommand(QStringLiteral("answer"), [this](const QJsonObject& request) {
        // The words are joined with single spaces, so ["save", "as"] answers "save as". "answered"
        // in the reply tells the client that a waiting question took it; without it the answer was
        // queued.
        const QString answer = args(request).join(QLatin1Char(' '));
        if (hasLineBreakOrNul(answer))
            return error(QStringLiteral("an answer is one line"));
        // A question already on screen takes it (the oldest first); else the next prompt does.
        if (m_prompts && m_prompts->answerOldest(answer))
            return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("answered"), true}};
        if (!m_prompts || !m_prompts->queueAnswer(answer))
            return error(QStringLiteral("no prompts take answers"));
        return QJsonObject{{QStringLiteral("ok"), true}};
    });
    registerCommand(QStringLiteral("quit"), [this](const QJsonObject&) {
        if (!m_quitHook)
            return error(QStringLiteral("quit is not available"));
        // Only a flag is set here: calling the hook directly could end the program before the
        // client has its reply.
        m_quitRequested = true;
        return QJsonObject{{QStringLiteral("ok"), true}};
    });
}

QJsonObject Automation::handle(const QByteArray& line)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return error(QStringLiteral("a request is one JSON object"));
    const QJsonObject request = doc.object();
    const QJsonValue cmd = request.value(QStringLiteral("cmd"));
    if (!cmd.isString())
        return error(QStringLiteral("missing \"cmd\""));
    const QJsonValue argsValue = request.value(QStringLiteral("args"));
    // Leaving "args" out is allowed, but an explicit null is not: it is neither undefined nor an
    // array.
    if (!argsValue.isUndefined() && !argsValue.isArray())
        return error(QStringLiteral("\"args\" must be an array"));
    const auto it = m_commands.constFind(cmd.toString());
    if (it == m_commands.constEnd())
        return error(QStringLiteral("unknown command: ") + cmd.toString());
    QJsonObject reply = (*it)(request);
    // A handler may leave out "ok" to mean success; a false it set itself is kept.
    if (!reply.contains(QStringLiteral("ok")))
        reply.insert(QStringLiteral("ok"), true);
    // Returned unchanged, whatever its JSON type, so a client that sends several requests at once
    // can match the replies.
    if (request.contains(QStringLiteral("id")))
        reply.insert(QStringLiteral("id"), request.value(QStringLiteral("id")));
    return reply;
}

void Automation::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setReadBufferSize(kMaxLine);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // Data that arrived before the connect above may raise no further readyRead, so it is read
        // from the event loop. The socket as context cancels the call if it is deleted first.
        if (socket->bytesAvailable() > 0)
            QTimer::singleShot(0, socket, [this, socket] { onReadyRead(socket); });
    }
}

void Automation::onReadyRead(QLocalSocket* socket)
{
    // A socket already closing after an overlong line takes no more requests.
    if (socket->state() != QLocalSocket::ConnectedState)
        return;
    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    buffer += socket->readAll();
    const auto send = [socket](const QJsonObject& reply) {
        socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
    };
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = buffer.indexOf('\n', start);
        if (end < 0)
            break;
        QByteArray line = buffer.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        // Measured without the line ending, so exactly kMaxLine bytes still pass. Requests behind
        // an overlong line are discarded with the connection.
        if (line.size() > kMaxLine) {
            buffer.clear();
            start = 0;
            send(error(QStringLiteral("request line too long")));
            socket->setProperty(kBufferProperty, QByteArray());
            socket->disconnectFromServer();
            return;
        }
        if (line.trimmed().isEmpty())
            continue;
        // A handler may run an event loop in which the client disconnects and the socket is
        // deleted.
        QPointer<QLocalSocket> alive(socket);
        const QJsonObject reply = handle(line);
        if (!alive)
            return; // the connection went away while the command ran
        send(reply);
        if (m_quitRequested) {
            m_quitRequested = false;
            // The reply is pushed out before the hook is due. The zero timer runs the hook after
            // this function returns, so further lines already in the buffer are still handled.
            socket->flush();
            QTimer::singleShot(0, this, [this] {
                if (m_quitHook)
                    m_quitHook();
            });
        }
    }
    // start is just past the last newline, so only the unfinished line stays: "a\nbc" leaves "bc"
    // for the next read.
    buffer.remove(0, start);
    // Without this limit, a client that never sends a newline could make the buffer grow without
    // end.
    if (buffer.size() > kMaxLine) {
        send(error(QStringLiteral("request line too long")));
        socket->setProperty(kBufferProperty, QByteArray());
        socket->disconnectFromServer();
        return;
    }
    socket->setProperty(kBufferProperty, buffer);
}

} // namespace tavik::platform
