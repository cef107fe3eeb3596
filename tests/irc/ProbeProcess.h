#pragma once

// tavikchat-probe processes and a loopback ngircd for the IRC scenario tests.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"

namespace tavik::irctest {

constexpr int kStepMs = 8000;

inline void pumpEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// A probe on its own data and settings folders. files: extra files of the data folder (path
// relative to it, with "/"), written before the start; "Networks/Local" always has Servers.txt
// and a Settings.QCS for the port unless files give their own.
class Probe {
public:
    Probe(const QString& name, quint16 port, const QMap<QString, QByteArray>& files = {})
        : m_name(name)
    {
        const QString home = m_dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/Networks/Local"));
        write(home + QStringLiteral("/Networks/Local/Servers.txt"), "127.0.0.1");
        write(home + QStringLiteral("/Networks/Local/Settings.QCS"), "Name\tLocal\r\nPorts\t" + QByteArray::number(port) + "\r\n");
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString path = m_dir.filePath(it.key());
            QDir().mkpath(QFileInfo(path).absolutePath());
            write(path, it.value());
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVIK_HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("cfg")));
        m_proc.setProcessEnvironment(env);
        QObject::connect(&m_proc, &QProcess::readyReadStandardOutput, [this] {
            m_buffer += m_proc.readAllStandardOutput();
            qsizetype end;
            while ((end = m_buffer.indexOf('\n')) >= 0) {
                m_lines.append(QString::fromUtf8(m_buffer.left(end)));
                m_times.append(m_clock.elapsed());
                m_buffer.remove(0, end + 1);
            }
        });
        m_proc.start(TAVIK_BIN_DIR + QStringLiteral("/tavikchat-probe"), {});
    }
    ~Probe()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
        }
    }
    void cmd(const QString& line) { m_proc.write(line.toUtf8() + '\n'); }
    // The first line from the cursor on that matches; the cursor moves past it.
    QString expect(const std::function<bool(const QString&)>& match, const char* what, int ms = kStepMs)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            for (int i = m_cursor; i < m_lines.size(); ++i) {
                if (match(m_lines.at(i))) {
                    m_cursor = i + 1;
                    return m_lines.at(i);
                }
            }
            if (t.elapsed() > ms) {
                ADD_FAILURE() << m_name.toStdString() << ": no " << what << " in:\n"
                              << m_lines.mid(m_cursor).join(QLatin1Char('\n')).toStdString();
                return {};
            }
            pumpEvents(20);
        }
    }
    QString expectLine(const QString& line) { return expect([&](const QString& l) { return l == line; }, qPrintable(line)); }
    QString expectPrefix(const QString& prefix)
    {
        return expect([&](const QString& l) { return l.startsWith(prefix); }, qPrintable(prefix));
    }
    bool finished(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (m_proc.state() != QProcess::NotRunning && t.elapsed() < ms)
            pumpEvents(20);
        return m_proc.state() == QProcess::NotRunning && m_proc.exitStatus() == QProcess::NormalExit && m_proc.exitCode() == 0;
    }
    const QStringList& lines() const { return m_lines; }
    // When the line last matched by expect() arrived (ms on the shared clock).
    qint64 lastTime() const { return m_cursor > 0 ? m_times.at(m_cursor - 1) : -1; }
    // The clock every probe's arrival times are read on.
    static qint64 now() { return sharedClock().elapsed(); }

private:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString m_name;
    QTemporaryDir m_dir;
    QProcess m_proc;
    QByteArray m_buffer;
    QStringList m_lines;
    QList<qint64> m_times;
    int m_cursor = 0;
    QElapsedTimer& m_clock = sharedClock();
    static QElapsedTimer& sharedClock()
    {
        static QElapsedTimer c;
        if (!c.isValid())
            c.start();
        return c;
    }
};


inline QString t(std::initializer_list<const char*> fields)
{
    QStringList f;
    for (const char* s : fields)
        f.append(QString::fromUtf8(s));
    return f.join(QLatin1Char('\t'));
}

// Starts ngircd on a free loopback port, or on the one given (a restart); the port, or 0 (with a
// test failure) when it did not come up.
inline quint16 startNgircd(QProcess& server, quint16 port = 0)
{
    if (port == 0) {
        QTcpServer s;
        if (!s.listen(QHostAddress::LocalHost))
            return 0;
        port = s.serverPort();
    }
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(QStringLiteral("/bin/sh"), {TAVIK_SOURCE_DIR + QStringLiteral("/tests/tools/ngircd-loopback"), QString::number(port)});
    if (!server.waitForStarted(5000))
        return 0;
    for (int i = 0; i < 100; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (s.waitForConnected(100))
            return port;
        QThread::msleep(50);
    }
    ADD_FAILURE() << server.readAll().toStdString();
    return 0;
}

inline bool ngircdInstalled()
{
    return QFile::exists(QStringLiteral("/usr/sbin/ngircd"));
}

// The application and a running ngircd for one scenario test.
struct Scenario {
    int argc = 1;
    char name[9] = "scenario";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QProcess server;
    quint16 port = startNgircd(server);
    ~Scenario()
    {
        server.terminate();
        if (!server.waitForFinished(3000)) {
            server.kill();
            server.waitForFinished(2000);
        }
    }
};

} // namespace tavik::irctest
