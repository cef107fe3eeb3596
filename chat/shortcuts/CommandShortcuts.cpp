/*
 * Keeps the table of command shortcuts, reads and writes it as text, and expands a typed shortcut
 * into IRC lines. An expansion looks up the typed word, splits its definition at "/" into pieces,
 * and expands each piece either as another shortcut or word by word with the markers filled in. An
 * unanswered "$?" stops the run and its partial output is thrown away, so the caller starts over
 * with a longer list of answers.
 */
#include "chat/shortcuts/CommandShortcuts.h"

#include "chat/settings/ChatLists.h"
#include "platform/Cp1252.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace tavik::chat {

using platform::TextFile::Encoding;

namespace {

const QString kUserFile = QStringLiteral("commandsc.lst");
const QString kDefaultsFile = QStringLiteral("dfltsccmds.lst");

QString leadingDigits(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) >= u'0' && text.at(n) <= u'9')
        ++n;
    return text.left(n).toString();
}

// Serves one run of expandShortcut. It holds references to the table, the answers and the output,
// so it must not outlive them. The position in the answers is shared by nested definitions, which
// therefore consume them in reading order.
class Expander {
public:
    Expander(const CommandShortcuts& table, const QString& args, const QString& channel, const QStringList& answers,
             ShortcutExpansion& out)
        : m_table(table)
        , m_channel(channel)
        , m_answers(answers)
        , m_out(out)
    {
        // Splitting an empty string would give one empty argument, and "$1" would then vanish
        // instead of staying as written.
        if (!args.isEmpty())
            m_args = args.split(QLatin1Char(' '));
    }

    // The expansion of a shortcut's definition at the given depth (1 for the typed one).
    QString expand(const QString& name, QString definition, int depth)
    {
        // Stops a shortcut that names itself, directly or through others. The typed one is depth
        // 1, so a definition at depth 9 is logged and gives no text.
        if (depth > kMaxShortcutNesting) {
            m_out.logLines.append(QStringLiteral("command shortcut %1 nests more than %2 deep; that piece is left out")
                                      .arg(name)
                                      .arg(kMaxShortcutNesting));
            return {};
        }
        // The marker is a request, not part of a command, so it is taken out before the pieces are
        // split and looked up.
        const bool echo = definition.contains(QLatin1String("<ECHO>"), Qt::CaseInsensitive);
        if (echo)
            definition.remove(QLatin1String("<ECHO>"), Qt::CaseInsensitive);
        QString result;
        // Local to this definition: a nested shortcut starts again from 0 and leaves the outer
        // count alone.
        int taken = 0; // the argument last taken by a "$" marker, across the pieces
        for (const QString& piece : definition.trimmed().split(QLatin1Char('/'))) {
            if (piece.isEmpty())
                continue;
            const QString inner = piece.trimmed();
            // A piece nests only when the whole of it, trimmed, is a shortcut's name in exact
            // case; "hi bob" does not run a shortcut "hi". Nested text already carries its own
            // line ends, so none is added here.
            if (const auto nested = m_table.definition(inner)) {
                result += expand(inner, *nested, depth + 1);
                if (m_out.needsAnswer)
                    return {};
                continue;
            }
            const QStringList words = piece.split(QLatin1Char(' '));
            for (qsizetype k = 0; k < words.size(); ++k) {
                QString w = expandWord(words.at(k), taken);
                if (m_out.needsAnswer)
                    return {};
                // The first word is the IRC command, so it goes out in upper case: "/privmsg $1
                // :hey" with the argument "bob" gives "PRIVMSG bob :hey" and CR LF.
                result += k == 0 ? w.toUpper() : w;
                result += k + 1 == words.size() ? QStringLiteral("\r\n") : QStringLiteral(" ");
            }
        }
        // Appended after the nested calls have returned, which puts inner echoes before outer
        // ones.
        if (echo)
            m_out.echoes.append(result);
        return result;
    }

private:
    QString expandWord(QString w, int& taken)
    {
        if (w.toUpper() == QLatin1String("<C>"))
            w = m_channel;
        // Stands for the arguments after the last one a "$" marker took. With "bob hi there",
        // "privmsg $1 :<MSG>" first takes "bob" and then fills in "hi there".
        if (w.contains(QLatin1String("<MSG>"))) {
            const QString rest = m_args.mid(taken).join(QLatin1Char(' ')).trimmed();
            w.replace(QLatin1String("<MSG>"), rest, Qt::CaseInsensitive);
            w = w.trimmed();
        }
        // The first "$" in a word decides which kind of marker is handled; a different marker
        // later in the same word is not looked at.
        if (const qsizetype dollar = w.indexOf(QLatin1Char('$')); dollar >= 0) {
            const QStringView after = QStringView(w).mid(dollar + 1);
            if (after.startsWith(QLatin1Char('?'))) {
                if (m_nextAnswer >= m_answers.size()) {
                    m_out.needsAnswer = true;
                    return {};
                }
                // One answer fills every "$?" in this word; the next word with the marker takes
                // the next answer.
                w.replace(QLatin1String("$?"), m_answers.at(m_nextAnswer++));
            } else if (const QString digits = leadingDigits(after); !digits.isEmpty()) {
                bool ok = false;
                const int n = digits.toInt(&ok);
                if (ok) {
                    // Counted even when the argument is missing. With two arguments "$3" stays as
                    // written, and a later "<MSG>" finds nothing left.
                    taken = n;
                    if (n >= 1 && n <= m_args.size())
                        w.replace(QLatin1Char('$') + digits, m_args.at(n - 1));
                }
            }
        }
        // A "%" with a decimal code becomes that Windows-1252 character. The digits are read as
        // far as they go, so "%65B" gives "AB", while "%304" is over 255 and stays.
        if (const qsizetype percent = w.indexOf(QLatin1Char('%')); percent >= 0) {
            const QString digits = leadingDigits(QStringView(w).mid(percent + 1));
            bool ok = false;
            const int code = digits.toInt(&ok);
            // Line ends and NUL would split or cut the IRC line; they stay as written.
            if (ok && code > 0 && code <= 255 && code != 10 && code != 13)
                w.replace(QLatin1Char('%') + digits, platform::Cp1252::decode(QByteArray(1, char(code))));
        }
        return w;
    }

    const CommandShortcuts& m_table;
    QString m_channel;
    QStringList m_args;
    const QStringList& m_answers;
    qsizetype m_nextAnswer = 0;
    ShortcutExpansion& m_out;
};

} // namespace

std::optional<QString> CommandShortcuts::definition(const QString& name) const
{
    for (const Entry& e : m_entries)
        if (e.name == name)
            return e.definition;
    return std::nullopt;
}

bool CommandShortcuts::add(const QString& name, const QString& definition)
{
    // The first entry of a name wins; loading relies on this to let the user's lines, read first,
    // beat the defaults.
    if (contains(name))
        return false;
    m_entries.append({name, definition});
    return true;
}

bool CommandShortcuts::remove(const QString& name)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).name == name) {
            m_entries.removeAt(i);
            return true;
        }
    }
    return false;
}

void LoadCommandShortcuts(const platform::DataFolder& data, CommandShortcuts& table)
{
    // Cleared before the path is checked, so a folder that does not resolve leaves an empty table
    // rather than the old one.
    table.clear();
    const QString userPath = data.resolve(kUserFile);
    if (userPath.isEmpty())
        return;
    QString text;
    if (const auto user = platform::TextFile::read(userPath, Encoding::Cp1252))
        text = *user;
    else if (!QFileInfo::exists(userPath))
        platform::TextFile::write(userPath, QString(), Encoding::Cp1252);
    const QString defaultsPath = data.resolve(kDefaultsFile);
    if (!defaultsPath.isEmpty() && QFileInfo::exists(defaultsPath)) {
        if (const auto defaults = platform::TextFile::read(defaultsPath, Encoding::Cp1252))
            text += *defaults;
        QFile::remove(defaultsPath);
    }
    for (const QString& line : completeLines(text)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (line.isEmpty() || tab < 0)
            continue;
        // The definition ends at a second TAB: with three fields on a line, the third is ignored.
        table.add(line.left(tab), line.mid(tab + 1).section(QLatin1Char('\t'), 0, 0));
    }
}

bool SaveCommandShortcuts(const platform::DataFolder& data, const CommandShortcuts& table)
{
    const QString path = data.resolve(kUserFile);
    if (path.isEmpty())
        return false;
    QString text;
    for (const CommandShortcuts::Entry& e : table.entries())
        text += e.name + QLatin1Char('\t') + e.definition + QStringLiteral("\r\n");
    return platform::TextFile::write(path, text, Encoding::Cp1252);
}

ShortcutExpansion expandShortcut(const CommandShortcuts& table, const QString& word, const QString& args,
                                 const QString& channel, const QStringList& answers)
{
    ShortcutExpansion out;
    const QString name = word.trimmed();
    const auto definition = table.definition(name);
    if (!definition) {
        // The space is added even without arguments, so the result then ends in one.
        out.result = word + QLatin1Char(' ') + args;
        return out;
    }
    Expander expander(table, args, channel, answers, out);
    out.result = expander.expand(name, *definition, 1);
    // Whatever was built before the missing answer would be built again by the next run, so no
    // half line, echo or log entry is handed out.
    if (out.needsAnswer) {
        out.result.clear();
        out.echoes.clear();
        out.logLines.clear();
    }
    return out;
}

std::optional<QString> shortcutEchoText(const QString& result)
{
    // "PRIVMSG #c :hey" with its line end gives "hey".
    const qsizetype colon = result.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    QString text = result.mid(colon + 1);
    text.remove(QStringLiteral("\r\n"));
    return text;
}

} // namespace tavik::chat
