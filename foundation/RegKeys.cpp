/*
 * Keeps settings as strings in a SettingsStore and passes those with protected names through
 * Protect on the way in and out. The bool and number overloads only turn their value into text and
 * end in the QString overloads, so the rules for protection, blanks and defaults stand in one
 * place for each direction. The store and the Protect object are held by reference and must
 * outlive this object.
 */
#include "foundation/RegKeys.h"

#include "foundation/text/TextHelpers.h"

#include "foundation/winhelpers/WinText.h"

namespace tavik::foundation {

namespace {
// Values that do not fit the 1,024-byte read buffer count as missing.
constexpr qsizetype kReadBuffer = 1024;

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
} // namespace

RegKeys::RegKeys(platform::SettingsStore& store, const platform::Protect& protect)
    : m_store(store)
    , m_protect(protect)
{
    addProtectedName(QStringLiteral("Password"));
    addProtectedName(QStringLiteral("ServerPass"));
}

void RegKeys::addProtectedName(const QString& name)
{
    // Folded to lower case here and in the look-up, so "PASSWORD" and "password" meet the same
    // entry.
    m_protectedNames.insert(name.toLower());
}

bool RegKeys::isProtectedName(const QString& name) const
{
    return m_protectedNames.contains(name.toLower());
}

QString RegKeys::GetRegValue(Hive hive, const QString& keyPath, const QString& name,
                             const QString& defaultValue) const
{
    std::optional<QString> value = m_store.read(hive, keyPath, name);
    if (!value)
        return defaultValue;
    if (isProtectedName(name)) {
        value = m_protect.unprotect(*value);
        if (!value)
            return defaultValue;
    }
    // Measured after unprotecting, so the limit counts clear characters: 1,023 pass, 1,024 give
    // the default.
    if (value->size() >= kReadBuffer)
        return defaultValue;
    return TrimBlanks(WinTools::CutAtNul(*value));
}

QString RegKeys::GetRegValue(Hive hive, const QString& keyPath, const QString& name, bool defaultValue) const
{
    return GetRegValue(hive, keyPath, name, boolText(defaultValue));
}

QString RegKeys::GetRegValue(Hive hive, const QString& keyPath, const QString& name, qint64 defaultValue) const
{
    return GetRegValue(hive, keyPath, name, QString::number(defaultValue));
}

bool RegKeys::SetRegValue(Hive hive, const QString& keyPath, const QString& name, const QString& value)
{
    // Only the current user's hive is written; other hives are refused before the store is
    // touched.
    if (hive != Hive::CurrentUser)
        return false;
    QString stored = value.isEmpty() ? QStringLiteral(" ") : value;
    if (isProtectedName(name)) {
        // The space put in for an empty text is protected like any other value. An empty result
        // counts as failure and nothing is written, so the text never reaches the store in clear.
        stored = m_protect.protect(stored);
        if (stored.isEmpty())
            return false;
    }
    return m_store.write(hive, keyPath, name, stored);
}

bool RegKeys::SetRegValue(Hive hive, const QString& keyPath, const QString& name, bool value)
{
    return SetRegValue(hive, keyPath, name, boolText(value));
}

bool RegKeys::SetRegValue(Hive hive, const QString& keyPath, const QString& name, qint64 value)
{
    return SetRegValue(hive, keyPath, name, QString::number(value));
}

} // namespace tavik::foundation
