#pragma once

#include <QString>
#include <QStringList>

namespace tavik::chat {

// Starts the main program Tavik from the folder of the running TavikChat executable, that folder
// as its working folder, without a shell. TAVIK_MAIN_PROGRAM names another executable (tests);
// the started program never inherits TAVIK_AUTOMATION, which names this program's socket.
class MainProgramLauncher {
public:
    // folder empty: the running executable's folder.
    explicit MainProgramLauncher(QString folder = QString());

    // The executable that start() would run.
    QString program() const;
    // Not installed: that executable does not exist.
    bool installed() const;
    // False when it could not be started (the caller reports nothing).
    bool start(const QStringList& arguments) const;

private:
    QString m_folder;
};

} // namespace tavik::chat
