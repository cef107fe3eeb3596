#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace tavik::platform {

class Prompts;

// The test interface of a program: a local socket, readable by the user alone, that exists only
// when TAVIK_AUTOMATION names it. Each request is one JSON object on one line,
// {"cmd":"ping","args":[...]}; each reply is one line, {"ok":true,...} or
// {"ok":false,"error":"..."}, with the request's "id" copied when it has one. Lines are capped
// at kMaxLine bytes: a longer one gets an error reply and the connection is closed.
// Built-in commands: ping (program, version, pid), answer <text> (answers the oldest question
// open on screen, else is kept for the next prompt), quit (calls the quit hook after the reply is
// sent). Later code adds its own with registerCommand (window commands: lookfeel/automation).
class Automation : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QJsonObject(const QJsonObject& request)>;
    static constexpr qsizetype kMaxLine = 1024 * 1024;

    Automation(QString program, QString version, QObject* parent = nullptr);
    ~Automation() override;

    static QString pathFromEnvironment();   // TAVIK_AUTOMATION, empty when unset

    // Listens on the path; a socket file left there is replaced, any other file there makes it
    // fail (nothing is deleted). False on failure.
    bool listen(const QString& path);
    void close();
    bool isListening() const;
    QString path() const;

    // The prompts object that "answer" feeds; none: "answer" replies with an error.
    void setPrompts(Prompts* prompts) { m_prompts = prompts; }
    // Called by "quit" once the reply is on its way (the program passes QCoreApplication::quit).
    void setQuitHook(std::function<void()> hook) { m_quitHook = std::move(hook); }

    // Adds or replaces a command. A reply without "ok" gets "ok":true.
    void registerCommand(const QString& name, Handler handler);
    bool hasCommand(const QString& name) const { return m_commands.contains(name); }

    // The reply to one request line (what a client would get back).
    QJsonObject handle(const QByteArray& line);

    static QJsonObject error(const QString& text);
    // The request's "args" as texts (numbers and booleans converted; other values skipped).
    static QStringList args(const QJsonObject& request);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void registerBuiltins();

    QString m_program;
    QString m_version;
    QLocalServer* m_server = nullptr;
    Prompts* m_prompts = nullptr;
    std::function<void()> m_quitHook;
    bool m_quitRequested = false;
    QHash<QString, Handler> m_commands;
};

} // namespace tavik::platform
