#pragma once

#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QSet>
#include <QString>

namespace tavik::foundation {

using Hive = platform::SettingsStore::Hive;

// Key paths of the two programs.
inline const QString kTavikSettingsKey = QStringLiteral("Software\\Velmar\\Tavik\\Settings\\");
inline const QString kTavikSizesKey = QStringLiteral("Software\\Velmar\\Tavik\\Sizes\\");
inline const QString kChatSettingsKey = QStringLiteral("Software\\Velmar\\Tavik\\Chat\\Settings\\");

// Reading and writing one settings value, as text. Reads never fail: every failure gives the
// default. An empty text is stored as one space and reads back empty; reads trim outer spaces;
// stored texts of 1,024 characters or more read as the default. Values whose names are protected
// ("Password", "ServerPass", and what a program adds) are stored protected for the user and read
// back in clear; a protected name found stored in clear is read as it is.
class RegKeys {
public:
    RegKeys(platform::SettingsStore& store, const platform::Protect& protect);

    QString GetRegValue(Hive hive, const QString& keyPath, const QString& name,
                        const QString& defaultValue = QString()) const;
    QString GetRegValue(Hive hive, const QString& keyPath, const QString& name, bool defaultValue) const;
    QString GetRegValue(Hive hive, const QString& keyPath, const QString& name, qint64 defaultValue) const;
    // Without these a string literal would pick the bool overload and an int would be ambiguous.
    QString GetRegValue(Hive hive, const QString& keyPath, const QString& name, const char* defaultValue) const
    {
        return GetRegValue(hive, keyPath, name, QString::fromUtf8(defaultValue));
    }
    QString GetRegValue(Hive hive, const QString& keyPath, const QString& name, int defaultValue) const
    {
        return GetRegValue(hive, keyPath, name, static_cast<qint64>(defaultValue));
    }

    bool SetRegValue(Hive hive, const QString& keyPath, const QString& name, const QString& value);
    bool SetRegValue(Hive hive, const QString& keyPath, const QString& name, bool value);
    bool SetRegValue(Hive hive, const QString& keyPath, const QString& name, qint64 value);
    bool SetRegValue(Hive hive, const QString& keyPath, const QString& name, const char* value)
    {
        return SetRegValue(hive, keyPath, name, QString::fromUtf8(value));
    }
    bool SetRegValue(Hive hive, const QString& keyPath, const QString& name, int value)
    {
        return SetRegValue(hive, keyPath, name, static_cast<qint64>(value));
    }

    // Shorthands for the current user's hive under Tavik's settings key.
    QString get(const QString& name, const QString& defaultValue = QString()) const
    {
        return GetRegValue(Hive::CurrentUser, kTavikSettingsKey, name, defaultValue);
    }
    bool set(const QString& name, const QString& value)
    {
        return SetRegValue(Hive::CurrentUser, kTavikSettingsKey, name, value);
    }

    void addProtectedName(const QString& name);
    bool isProtectedName(const QString& name) const;

    platform::SettingsStore& store() { return m_store; }
    const platform::SettingsStore& store() const { return m_store; }

private:
    platform::SettingsStore& m_store;
    const platform::Protect& m_protect;
    QSet<QString> m_protectedNames; // lower case
};

} // namespace tavik::foundation
