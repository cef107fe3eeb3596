/*
 * Puts real stores and files under one temporary directory, so tests run the actual reading and
 * writing and then inspect the result on disk. ChatEnv makes the folders first and then the
 * objects that live in them; a fixture keeps it as its first member and hands its parts to the
 * code under test. The file helpers bypass those objects and deal in raw bytes.
 */
#pragma once

// A throw-away program folder and settings files for one test, and prompts that answer from a list.

#include "chat/ChatContext.h"
#include "foundation/RegKeys.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>
#include <gtest/gtest.h>

namespace tavik::chat::testing {

class ListPrompts final : public platform::Prompts {
public:
    struct Shown {
        QString text;
        Buttons buttons;
        QString title;
    };
    // Replies for message(), oldest first. Once they run out, a box with just an Ok button gets Ok
    // and others get No, so a forgotten reply does not confirm anything.
    std::deque<Answer> answers;
    QList<Shown> shown;
    // Typed answers for the chat's own input boxes, oldest first.
    std::deque<QString> typed;

    Answer message(const QString& text, Buttons buttons, Icon, const QString& title) override
    {
        shown.append({text, buttons, title});
        if (answers.empty())
            return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    int question(const QString&, const QString&, const QString&) override { return -1; }
    int chooseItem(const QString&, const QStringList&, int preselected, const QString&) override { return preselected; }
    QString openFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    // No value means nothing was typed, which differs from a queued empty text.
    std::optional<QString> takeAnswer() override
    {
        if (typed.empty())
            return std::nullopt;
        QString a = typed.front();
        typed.pop_front();
        return a;
    }
};

struct ChatEnv {
    // Declared first and so destroyed last: the directory goes away after the objects that use it.
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString config = dir.filePath(QStringLiteral("cfg"));
    QString machine = dir.filePath(QStringLiteral("etc"));
    // Being a member makes the folders appear at this point of the initialisation, after the paths
    // are known and before the stores below are built.
    bool made = QDir().mkpath(home) && QDir().mkpath(config + QStringLiteral("/Velmar")) &&
                QDir().mkpath(machine + QStringLiteral("/Velmar"));
    platform::DataFolder data{home};
    platform::SettingsStore store{config + QStringLiteral("/Velmar/registry.ini"),
                                  machine + QStringLiteral("/Velmar/registry.ini")};
    platform::Protect protect{config + QStringLiteral("/Velmar/protect.key")};
    foundation::RegKeys reg{store, protect};
    ListPrompts prompts;

    // Machine-wide values are never written by the program; tests write the file directly.
    void setMachineValue(const QString& key, const QString& name, const QString& value)
    {
        // Opens the machine file in the place of the user file, so a write to CurrentUser lands
        // there.
        platform::SettingsStore writer(store.machineFile(), QString());
        ASSERT_TRUE(writer.write(platform::SettingsStore::Hive::CurrentUser, key, name, value));
    }
    void setUserValue(const QString& key, const QString& name, const QString& value)
    {
        // A failed ASSERT_TRUE leaves this helper alone, not the calling test, and it needs a
        // function returning void.
        ASSERT_TRUE(store.write(platform::SettingsStore::Hive::CurrentUser, key, name, value));
    }
    std::optional<QString> stored(const QString& key, const QString& name) const
    {
        return store.read(platform::SettingsStore::Hive::CurrentUser, key, name);
    }
    QString path(const QString& relative) const { return QDir(home).filePath(relative); }
};

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A missing file and an empty one give the same result, so a test that must tell them apart
    // checks existence itself.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure. The file closes on return, which flushes it before the
    // caller goes on.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace tavik::chat::testing
