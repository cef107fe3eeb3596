#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavik::chat {

// Which kind of chat window a line was typed into.
enum class TypedWindow { Channel, Query, Server };

// What the rules need to know about the window and its network.
struct TypedContext {
    QString channel;      // the window's Channel ("SERVERMESSAGES" for the server window)
    QString ownNick;      // the nick in use on the network
    QString ownPrefix;    // channel windows: "@", "%", "+" or empty
    bool hasNicks = false; // channel windows: the nick list holds at least one entry
    std::function<bool(const QString& word)> isShortcut; // a key of the command shortcuts
};

// A line shown in a window of the same network; query = the window is a query window made and
// shown when missing.
struct TypedEcho {
    QString windowKey;
    QString text;
    int type = 0;
    bool query = false;
};

// The main program started as a spectator: its arguments item by item and the line shown.
struct SpectatorStart {
    QStringList arguments;
    QString shown;
};

// A command shortcut to expand (word upper case, without "/").
struct ShortcutCall {
    QString word;
    QString rest;
};

// What one typed line does. Wire lines carry no CR LF.
struct TypedAction {
    QStringList wire;
    std::optional<TypedEcho> echo;
    std::optional<SpectatorStart> spectator;
    std::optional<ShortcutCall> shortcut;
};

// The typed input as lines: trimmed of blanks, split at CR LF, LF and CR, empty lines dropped.
QStringList splitTypedInput(const QString& text);

// One line (without line breaks) typed into a window of the given kind.
TypedAction parseTypedLine(const QString& line, TypedWindow kind, const TypedContext& ctx);

// "/TJ address[:port[:resolution]]": the main program's arguments, or none when the rest has no
// part or more than three.
std::optional<SpectatorStart> spectatorStart(const QString& rest);

// True for a services nick whose text begins with a word that carries a password.
bool isSecretMessage(const QString& target, const QString& text);

// The sent inputs of a window: starts with one empty entry, every send stores the text in the
// last entry and adds a new empty one; Up and Down walk it without leaving its ends.
class InputHistory {
public:
    void store(const QString& text);
    const QString& up();
    const QString& down();
    const QString& current() const { return m_entries.at(m_pos); }

private:
    QStringList m_entries{QString()};
    qsizetype m_pos = 0;
};

// Nick completion of a channel window's input line (Tab): each step gives the new input text
// (the caret goes to its end). entries are the nick list's texts in list order, symbols the
// network's user-prefix symbols.
class Completion {
public:
    QString step(const QString& input, const QStringList& entries, const QString& symbols);
    // Any key but Tab ends a completion under way.
    void reset();
    bool active() const { return !m_prefix.isEmpty(); }

private:
    QString m_prefix;
    qsizetype m_index = 0; // 1-based position of the entry inserted last
};

} // namespace tavik::chat
