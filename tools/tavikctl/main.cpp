// tavikctl: client of a program's automation socket.
//   tavikctl [--socket PATH] [--timeout SECONDS] CMD ARGS...
// Sends {"cmd":CMD,"args":[ARGS...]} and prints the reply line. Exit status: 0 when the reply
// says ok, 1 for an error reply, 2 when there is no connection or no reply in time. The file of
// "grab WINDOW FILE" is taken relative to the current folder.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QStringList>

#include <cstdio>

namespace {

constexpr qsizetype kMaxReply = 64 * 1024 * 1024;

int usage()
{
    std::fputs("usage: tavikctl [--socket PATH] [--timeout SECONDS] CMD ARGS...\n", stderr);
    return 2;
}

int fail(const QString& text)
{
    std::fprintf(stderr, "tavikctl: %s\n", text.toLocal8Bit().constData());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString socketPath = qEnvironmentVariable("TAVIK_AUTOMATION");
    double timeoutSeconds = 10.0;

    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--"))
            break;
        if (args.isEmpty())
            return usage();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--socket")) {
            socketPath = value;
        } else if (option == QLatin1String("--timeout")) {
            bool ok = false;
            timeoutSeconds = value.toDouble(&ok);
            if (!ok || timeoutSeconds <= 0 || timeoutSeconds > 24 * 3600)
                return usage();
        } else {
            return usage();
        }
    }
    if (args.isEmpty())
        return usage();
    if (socketPath.isEmpty())
        return fail(QStringLiteral("no socket (give --socket or set TAVIK_AUTOMATION)"));

    const QString command = args.takeFirst();
    // The program writes screenshots where this client runs: a relative file becomes absolute.
    if (command == QLatin1String("grab") && args.size() == 2)
        args[1] = QFileInfo(args.at(1)).absoluteFilePath();
    QJsonObject request{{QStringLiteral("cmd"), command}};
    request.insert(QStringLiteral("args"), QJsonArray::fromStringList(args));

    QDeadlineTimer deadline(qint64(timeoutSeconds * 1000));
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return fail(QStringLiteral("cannot connect to ") + socketPath);
    socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())) && socket.bytesToWrite() > 0)
        return fail(QStringLiteral("cannot send the request"));

    QByteArray reply;
    for (;;) {
        reply += socket.readAll();
        const qsizetype end = reply.indexOf('\n');
        if (end >= 0) {
            reply.truncate(end);
            break;
        }
        if (reply.size() > kMaxReply)
            return fail(QStringLiteral("reply too long"));
        if (deadline.hasExpired())
            return fail(QStringLiteral("no reply in time"));
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            return fail(QStringLiteral("connection closed without a reply"));
        socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }

    std::fwrite(reply.constData(), 1, size_t(reply.size()), stdout);
    std::fputc('\n', stdout);
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    return doc.isObject() && doc.object().value(QStringLiteral("ok")).toBool() ? 0 : 1;
}
