/*
 * Works out which executable is the main program and starts it detached. installed() and start()
 * both ask program(), which reads the environment anew on each call, so they agree as long as the
 * variable stays the same.
 */
#include "chat/launch/MainProgramLauncher.h"

#include "platform/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace tavik::chat {

MainProgramLauncher::MainProgramLauncher(QString folder)
    : m_folder(std::move(folder))
{
}

QString MainProgramLauncher::program() const
{
    const QString chosen = qEnvironmentVariable("TAVIK_MAIN_PROGRAM");
    // Made absolute against the current folder of this process, because start() may give the
    // program a different one.
    if (!chosen.isEmpty())
        return QFileInfo(chosen).absoluteFilePath();
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    return QDir(folder).filePath(QStringLiteral("Tavik"));
}

bool MainProgramLauncher::installed() const
{
    const QFileInfo file(program());
    return file.isFile() && file.isExecutable();
}

bool MainProgramLauncher::start(const QStringList& arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the copy for the new process loses the variable.
    environment.remove(QStringLiteral("TAVIK_AUTOMATION"));
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    return platform::Process::startDetached(program(), arguments, folder, nullptr, environment);
}

} // namespace tavik::chat
