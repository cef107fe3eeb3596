#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavik::platform::Process {

// Starts a program on its own, without a shell: arguments reach it exactly as given.
// False when it could not be started; pid receives its process id when given. Without an
// environment it inherits this process's.
bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingDirectory = QString(), qint64* pid = nullptr,
                   const std::optional<QProcessEnvironment>& environment = std::nullopt);

} // namespace tavik::platform::Process
