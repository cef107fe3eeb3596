/*
 * Reads one text value from the settings store and turns the outcome into a registry result code.
 */
#include "foundation/winhelpers/RegText.h"

#include "foundation/winhelpers/WinText.h"

namespace tavik::foundation::WinTools {

int ReadRegText(const platform::SettingsStore& store, platform::SettingsStore::Hive hive,
                const QString& keyPath, const QString& name, QString& text)
{
    const std::optional<QString> value = store.read(hive, keyPath, name);
    if (!value)
        return kRegNotFound;
    // The length counts before the cut, so 257 characters fail even with an early NUL.
    if (value->size() > 256)
        return kRegMoreData;
    text = CutAtNul(*value);
    return kRegOk;
}

} // namespace tavik::foundation::WinTools
