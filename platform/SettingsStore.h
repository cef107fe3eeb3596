#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tavik::platform {

namespace IniText {
class Document;
}

// The registry: text values under key paths ("Software\\Velmar\\Tavik\\Settings\\"), kept in an
// INI-like file of our own. Key paths and value names match without regard to case. Any text
// (outer spaces, "=", ";", "\", CR, LF, non-ASCII) reads back exactly as written.
// Per-user values: $XDG_CONFIG_HOME/Velmar/registry.ini (read and written).
// Machine-wide values: <first of $XDG_CONFIG_DIRS>/Velmar/registry.ini (read only).
// Two processes may write the same file: a write takes a lock, re-reads, changes one value and
// replaces the file; a read re-reads the file when it changed on disk.
class SettingsStore {
public:
    enum class Hive { CurrentUser, LocalMachine };

    SettingsStore(QString userFile, QString machineFile);
    static QString defaultUserFile();
    static QString defaultMachineFile();

    // The stored text as written, or nullopt when the key or value is missing.
    std::optional<QString> read(Hive hive, const QString& keyPath, const QString& name) const;
    // Stores a value; false on failure and always false for the machine-wide hive.
    bool write(Hive hive, const QString& keyPath, const QString& name, const QString& value);
    bool remove(Hive hive, const QString& keyPath, const QString& name);

    const QString& userFile() const { return m_userFile; }
    // The copy of a user file of which nothing could be read ("registry.ini.bad"), made before
    // it is written again; empty when there was none. The program logs it.
    QString keptBadFile() const;
    const QString& machineFile() const { return m_machineFile; }

private:
    // Under the lock: re-reads the user file, applies change (false: nothing changed) and
    // replaces the file.
    bool update(const std::function<bool(IniText::Document&)>& change);

    QString m_userFile;
    QString m_machineFile;
    struct Cache;
    mutable std::shared_ptr<Cache> m_user;
    mutable std::shared_ptr<Cache> m_machine;
};

} // namespace tavik::platform
