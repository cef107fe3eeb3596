#pragma once
// The surroundings of the language texts and the feature table in tests: a data folder and
// settings in a temporary folder, recording prompts, a recording table and the log as a list.

#include "RecordingTableServices.h"
#include "foundation/RegKeys.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/lang/LanguageTexts.h"
#include "platform/Cp1252.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tavik::foundation::testing {

// Records every prompt; chooseItem answers from a queue (0-based), else keeps the preselection.
class RecordingPrompts final : public platform::Prompts {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
    };
    struct Choice {
        QString text;
        QStringList items;
        int preselected;
        QString title;
    };
    QList<Shown> messages;
    QList<Choice> choices;
    std::deque<int> chosen;

    Answer message(const QString& text, Buttons, Icon icon, const QString& title) override
    {
        messages.append({text, title, icon});
        return Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    int question(const QString&, const QString&, const QString&) override { return -1; }
    int chooseItem(const QString& text, const QStringList& items, int preselected, const QString& title) override
    {
        choices.append({text, items, preselected, title});
        if (chosen.empty())
            return preselected;
        const int answer = chosen.front();
        chosen.pop_front();
        return answer;
    }
    QString openFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

// Text as UTF-16LE bytes, with a byte-order mark when asked.
inline QByteArray Utf16Le(const QString& text, bool bom = true)
{
    QByteArray bytes = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

struct LanguageTestEnv {
    QTemporaryDir tmp;
    platform::DataFolder folder{tmp.path() + QStringLiteral("/home")};
    platform::SettingsStore store{tmp.path() + QStringLiteral("/cfg/registry.ini"),
                                  tmp.path() + QStringLiteral("/machine/registry.ini")};
    platform::Protect protect{tmp.path() + QStringLiteral("/cfg/protect.key")};
    RegKeys reg{store, protect};
    RecordingPrompts prompts;
    RecordingTableServices table;
    FeatureFlags flags;
    QStringList logLines;
    LanguageTexts texts{folder, reg, prompts, table, flags, [this](const QString& line) { logLines << line; }};

    LanguageTestEnv() { QDir().mkpath(folder.root() + QStringLiteral("/db")); }

    QString dbFile(const QString& name) const { return folder.root() + QStringLiteral("/db/") + name; }
    bool writeDb(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dbFile(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    // Lines joined with CR LF (and one after the last), as UTF-16LE with a byte-order mark.
    bool writeLanguage(const QStringList& lines) const
    {
        return writeDb(QStringLiteral("Language.dat"), Utf16Le(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    bool installLanguage() const
    {
        QFile::remove(dbFile(QStringLiteral("Language.dat")));
        return QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/Language.dat"), dbFile(QStringLiteral("Language.dat")));
    }
    void setFeature(int id, bool on)
    {
        flags.extendTo(id + 1);
        flags.set(id, on);
    }
};

} // namespace tavik::foundation::testing
