#pragma once

#include "platform/SettingsStore.h"

#include <QString>

namespace tavik::foundation::WinTools {

// Result codes of ReadRegText, as the registry gives them.
inline constexpr int kRegOk = 0;
inline constexpr int kRegNotFound = 2;
inline constexpr int kRegMoreData = 234;

// Read-only access to one value (used for the machine-wide hive): 0 and the text up to its first
// NUL on success; kRegNotFound when the key or value is missing; kRegMoreData when the value is
// longer than 256 characters. On failure text is left unchanged.
int ReadRegText(const platform::SettingsStore& store, platform::SettingsStore::Hive hive,
                const QString& keyPath, const QString& name, QString& text);

} // namespace tavik::foundation::WinTools
