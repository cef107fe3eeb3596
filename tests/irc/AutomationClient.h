#pragma once

// Requests on TavikChat's automation socket for the scenario tests.
#include "ProbeProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>

namespace tavik::irctest {

// The environment of a TavikChat on the folders chat-env made in home, offscreen.
inline QProcessEnvironment chatEnvironment(const QString& home)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TAVIK_HOME"), home);
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/cfg"));
    e.insert(QStringLiteral("XDG_CONFIG_DIRS"), home + QStringLiteral("/etc"));
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return e;
}

// One request on the automation socket; the reply, or an empty object.
inline QJsonObject request(const QString& socketPath, const QString& cmd, const QStringList& args = {})
{
    QLocalSocket s;
    s.connectToServer(socketPath);
    if (!s.waitForConnected(2000))
        return {};
    QJsonObject req{{QStringLiteral("cmd"), cmd}, {QStringLiteral("args"), QJsonArray::fromStringList(args)}};
    s.write(QJsonDocument(req).toJson(QJsonDocument::Compact) + '\n');
    QByteArray reply;
    QElapsedTimer t;
    t.start();
    while (!reply.contains('\n') && t.elapsed() < 5000) {
        if (s.waitForReadyRead(100))
            reply += s.readAll();
    }
    return QJsonDocument::fromJson(reply.left(reply.indexOf('\n'))).object();
}

// Polls until the condition on the reply holds or ms pass; the last reply.
inline QJsonObject waitFor(const QString& socketPath, const QString& cmd, const QStringList& args,
                           const std::function<bool(const QJsonObject&)>& ok, int ms = 8000)
{
    QElapsedTimer t;
    t.start();
    QJsonObject last;
    while (t.elapsed() < ms) {
        last = request(socketPath, cmd, args);
        if (ok(last))
            return last;
        pumpEvents(100);
    }
    return last;
}

// chat-env's data folder for alice on the port; "connect" as the extra word connects at start.
inline bool runChatEnv(const QString& home, quint16 port, const QStringList& extra = {})
{
    QProcess env;
    env.start(QStringLiteral("/bin/sh"),
              QStringList{TAVIK_SOURCE_DIR + QStringLiteral("/tests/tools/chat-env"), home, QString::number(port), QStringLiteral("alice")} + extra);
    return env.waitForFinished(5000) && env.exitCode() == 0;
}

} // namespace tavik::irctest
