#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace tavik::chat {

// One running TavikChat per user, program folder and settings folder. The first start listens
// on a local socket readable by the user alone; a later start hands its command line over as
// one line and ends. A socket left behind by a copy that died is removed.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxLine = 4096;
    static constexpr int kWaitMs = 2000;

    enum class Result {
        First,          // this process holds the instance
        Forwarded,      // another copy runs and took the command line
        AlreadyRunning, // another copy runs; there was no command line to give it
        Failed          // neither listening nor handing over worked
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket name for a user and the two folders.
    static QString serverName(const QString& user, const QString& dataRoot, const QString& configDir);
    static QString alreadyRunningText() { return QStringLiteral("Tavik Chat is already running"); }
    static QString alreadyRunningTitle() { return QStringLiteral("Already Running!"); }

    Result start(const QString& name, const QString& commandLine);
    // Only the hand-over half of start(): First when no copy answers (nothing listens yet). A
    // program checks this before it needs a display.
    static Result handOver(const QString& name, const QString& commandLine);

Q_SIGNALS:
    // A command line handed over by a later start.
    void received(const QString& commandLine);

private:
    void onNewConnection();
    QLocalServer* m_server = nullptr;
};

} // namespace tavik::chat
