#pragma once

#include <QString>
#include <QStringList>

namespace tavik::platform::Process {

// Starts a program on its own, without a shell: arguments reach it exactly as given.
// False when it could not be started; pid receives its process id when given.
bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingDirectory = QString(), qint64* pid = nullptr);

} // namespace tavik::platform::Process
