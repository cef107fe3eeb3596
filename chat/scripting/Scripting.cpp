/*
 * Turns script files into tables of parsed lines and walks those tables action by action.
 * LoadScripts fills all the tables first and then walks them; for each file LoadScriptFile drops
 * comments, joins continued pieces, has ParseScriptLine split the result and keeps what HasKeyword
 * accepts. RunScript goes through the actions in order and looks up each keyword, with no effect
 * so far. RunScriptLine takes the same walk for a single text without a file.
 */
#include "chat/scripting/Scripting.h"

#include "platform/DataFolder.h"
#include "platform/TextFile.h"

#include <QFileInfo>

#include <array>

namespace tavik::chat {

namespace {

const QString continuationMarker = QStringLiteral("<_>");
const QString tagStart = QStringLiteral("|<TAG>");

// "REM" is a bare prefix with no blank required, so a piece starting with "Remote" counts as a
// comment too.
bool isComment(const QString& piece)
{
    return piece.startsWith(QLatin1Char('\''))
        || piece.startsWith(QLatin1String("REM"), Qt::CaseInsensitive);
}

// Splits at CR LF; a LF alone ends a line too.
QStringList splitLines(const QString& text)
{
    // Text that ends in a line end gives one empty last piece, which LoadScriptFile skips.
    QStringList pieces = text.split(QLatin1Char('\n'));
    for (QString& piece : pieces) {
        if (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
    }
    return pieces;
}

} // namespace

// Only a reference is kept, so the data folder object must outlive this instance.
modScripting::modScripting(const platform::DataFolder& data)
    : m_data(data)
{
}

QString modScripting::ActionKeyword(const QString& action)
{
    // For "<SEND>hi" the ">" is at 5 and the four characters from 1 give "SEND". The first
    // character is dropped unseen, so "abc>" gives "bc"; HasKeyword therefore tests for the "<"
    // itself.
    const qsizetype close = action.indexOf(QLatin1Char('>'));
    if (close < 1)
        return {};
    return action.mid(1, close - 1);
}

bool modScripting::IsKnownKeyword(const QString& keyword)
{
    static const std::array<QLatin1String, 23> known = {
        QLatin1String("DES"), QLatin1String("MENUITEM"), QLatin1String("MENUITEMTREE"),
        QLatin1String("MENUSUBITEM"), QLatin1String("FORM"), QLatin1String("FBEGIN"),
        QLatin1String("FEND"), QLatin1String("TEXTBOX"), QLatin1String("COMBOBOX"),
        QLatin1String("LISTBOX"), QLatin1String("CHECKBOX"), QLatin1String("ITEMS"),
        QLatin1String("LABEL"), QLatin1String("TIMER"), QLatin1String("COMMAND"),
        QLatin1String("TAG"), QLatin1String("SEND"), QLatin1String("SET"),
        QLatin1String("GET"), QLatin1String("SAVE"), QLatin1String("CONFIRM"),
        QLatin1String("IF"), QLatin1String("SHOW"),
    };
    // The comparison is case-sensitive: "SEND" is known, "send" is not.
    for (const QLatin1String& k : known) {
        if (keyword == k)
            return true;
    }
    return false;
}

bool modScripting::HasKeyword(const clsScriptLine& line)
{
    const QString first = line.Actions(line.actLbound());
    return first.startsWith(QLatin1Char('<')) && !ActionKeyword(first).isEmpty();
}

clsScriptLine modScripting::ParseScriptLine(const QString& text)
{
    clsScriptLine line;
    // The tag is looked for before the split, since its text may hold "|" itself:
    // "<SEND>a|<TAG>b|c" becomes "<SEND>a" and "<TAG>b|c". A line that begins with "<TAG>" has no
    // "|" before it and is split like any other.
    const qsizetype tagAt = text.indexOf(tagStart);
    const QString head = tagAt < 0 ? text : text.left(tagAt);
    // The "|" before "<TAG>" separates like any other; the tail keeps all its own "|".
    const QString tail = tagAt < 0 ? QString() : text.mid(tagAt + 1);

    // Empty parts are skipped, so in "||<SET>a" the first action, and with it the line's keyword,
    // is still "<SET>a".
    for (const QString& action : head.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        line.Add(action);
    if (!tail.isEmpty())
        line.Add(tail);

    line.LineKeyword = ActionKeyword(line.Actions(line.actLbound()));
    return line;
}

ScriptTable modScripting::LoadScriptFile(const QString& path)
{
    ScriptTable table;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return table;
    const auto text = platform::TextFile::read(path, platform::TextFile::Encoding::Utf16Le);
    if (!text)
        return table;

    const QStringList pieces = splitLines(*text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Only the first piece of a line can make it a comment; a comment's "<_>" joins nothing.
        if (pieces.at(i).isEmpty() || isComment(pieces.at(i)))
            continue;
        QString joined = pieces.at(i);
        // The joined text is tested again after each piece, so "<SEND>a<_>", "b<_>" and "c" become
        // "<SEND>abc". Taking a piece moves i on, which keeps the outer loop from reading it again
        // as a line of its own. Joined pieces are not tested for being comments. A marker on the
        // last piece is just removed.
        while (joined.endsWith(continuationMarker)) {
            joined.chop(continuationMarker.size());
            if (i + 1 >= pieces.size())
                break;
            joined += pieces.at(++i);
        }

        const clsScriptLine line = ParseScriptLine(joined);
        if (HasKeyword(line))
            table.append(line);
    }
    return table;
}

void modScripting::RunScript(const ScriptTable& script)
{
    for (const clsScriptLine& line : script) {
        // The bounds are 16-bit values, so casting the index back loses nothing.
        for (int index = line.actLbound(); index <= line.actUbound(); ++index) {
            const QString keyword = ActionKeyword(line.Actions(static_cast<qint16>(index)));
            // The known keywords are recognised here; none of them acts yet, nor does any other.
            static_cast<void>(IsKnownKeyword(keyword));
        }
    }
}

void modScripting::RunScriptLine(const QString& text)
{
    if (text.isEmpty())
        return;
    // The text goes to the parser as it stands: comments, "<_>" and a missing keyword get no
    // special handling here, unlike in LoadScriptFile.
    RunScript(ScriptTable {ParseScriptLine(text)});
}

void modScripting::LoadScripts()
{
    const auto scriptPath = [this](const char* name) {
        return m_data.resolve(platform::Folder::Scripts + QLatin1Char('\\') + QLatin1String(name));
    };
    const QString userListPath = scriptPath("UserListPopup.Tavik");
    const QString startupPath = scriptPath("Startup.Tavik");
    const QString channelPath = scriptPath("ChannelPopup.Tavik");

    // Each table is replaced as a whole, so a repeated call leaves no lines of an earlier load,
    // even when a file has gone.
    UserListPopupScript = LoadScriptFile(userListPath);
    StartupScript = LoadScriptFile(startupPath);
    ChannelPopupScript = LoadScriptFile(channelPath);

    // An empty table does not tell a missing file from one without usable lines, so the files
    // themselves are asked. The walk order is start, channel, user list, not the order of loading.
    const auto exists = [](const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); };
    if (exists(startupPath))
        RunScript(StartupScript);
    if (exists(channelPath))
        RunScript(ChannelPopupScript);
    if (exists(userListPath))
        RunScript(UserListPopupScript);
}

} // namespace tavik::chat
