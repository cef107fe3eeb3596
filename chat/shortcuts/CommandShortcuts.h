#pragma once

#include "platform/DataFolder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavik::chat {

// Shortcut name to definition, in the order the entries were added (the order the file is
// written in). Names compare with exact case.
class CommandShortcuts {
public:
    struct Entry {
        QString name;
        QString definition;
        bool operator==(const Entry&) const = default;
    };

    std::optional<QString> definition(const QString& name) const;
    bool contains(const QString& name) const { return definition(name).has_value(); }
    // False (nothing changes) when the name is already there.
    bool add(const QString& name, const QString& definition);
    bool remove(const QString& name);
    void clear() { m_entries.clear(); }
    const QList<Entry>& entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }

private:
    QList<Entry> m_entries;
};

// "commandsc.lst" (the user's shortcuts) and "dfltsccmds.lst" (an installation's defaults) in the
// program folder: "name TAB definition" lines ended by CR LF, Windows-1252.
//
// Loading starts a new table from commandsc.lst (created empty when missing), then appends the
// text of dfltsccmds.lst and deletes that file, so the defaults are merged once and the user's
// own shortcuts win over defaults of the same name. A piece after the last line end, an empty
// line, a line without TAB and a name already taken are skipped.
void LoadCommandShortcuts(const platform::DataFolder& data, CommandShortcuts& table);
// Rewrites commandsc.lst from the table, in table order.
bool SaveCommandShortcuts(const platform::DataFolder& data, const CommandShortcuts& table);

// One expansion of a typed shortcut, without asking anything: the answers to "$?" markers are
// given in order; when they run out, needsAnswer is set and the expansion is to be run again
// with one more answer.
struct ShortcutExpansion {
    QString result;       // IRC lines, each ended by CR LF
    bool needsAnswer = false;
    // The result of every expansion (the outer one and nested ones, inner ones first) whose
    // definition asked for an echo.
    QStringList echoes;
    QStringList logLines; // pieces that nested too deep
};

inline constexpr int kMaxShortcutNesting = 8;

// Expands word (the typed command word without "/", upper case) with the typed arguments and
// the window's channel. A word that is not a shortcut gives "word args" unchanged.
ShortcutExpansion expandShortcut(const CommandShortcuts& table, const QString& word, const QString& args,
                                 const QString& channel, const QStringList& answers);

// The text of a finished expansion to show as an echo: what follows the first ":" with line
// ends removed; empty when there is no ":".
std::optional<QString> shortcutEchoText(const QString& result);

} // namespace tavik::chat
