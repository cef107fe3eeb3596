/*
 * Reads the command line in three passes that share AppSettings. Pass 1 takes sizes, folders,
 * names and limits and stops at an unknown option; pass 2 sets the server, administration and
 * window flags and edits the kept line; pass 3 walks that kept line and turns it into connect and
 * import actions. Pass 3 needs the result of pass 2 and the spectator flag it sets, so the order
 * is fixed. The helpers take the rest of the line by reference and shorten it as they read, and a
 * double quote where an option should stand ends a pass.
 */
#include "foundation/startup/CommandLine.h"

#include "foundation/log/SecretMask.h"
#include "foundation/startup/SettingValue.h"
#include "foundation/text/TextHelpers.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace tavik::foundation::Startup {

namespace {

const QChar kSpace(u' ');
const QChar kQuote(u'"');
const QChar kApostrophe(u'\'');

// Strips spaces only; tabs and other white space stay part of the text.
QString trimSpaces(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == kSpace)
        ++b;
    while (e > b && text[e - 1] == kSpace)
        --e;
    return text.mid(b, e - b);
}

QString leftTrimSpaces(const QString& text)
{
    qsizetype b = 0;
    while (b < text.size() && text[b] == kSpace)
        ++b;
    return text.mid(b);
}

// An optional value: the next word, unless the rest begins with "-" or holds nothing.
bool takeOptional(QString& rest, QString& value)
{
    // The look ahead works on a copy, so on false both the rest and the value are unchanged. A
    // value such as "-5" counts as the next option.
    const QString ahead = leftTrimSpaces(rest);
    if (ahead.isEmpty() || ahead.startsWith(u'-'))
        return false;
    value = NextToken(rest);
    return true;
}

// The path of "-ADD": a rest that begins with a double quote gives the characters up to the next
// double quote (or the whole rest) and ends the pass; otherwise an optional value.
QString takeAddPath(QString& rest, bool& endsPass)
{
    endsPass = false;
    if (rest.startsWith(kQuote)) {
        endsPass = true;
        // The search starts at 1 to step over the opening quote. For "a b" -MIN the closing quote
        // is at 4: the path is a b and the rest begins at the space before -MIN.
        const qsizetype close = rest.indexOf(kQuote, 1);
        QString path;
        if (close < 0) {
            path = rest.mid(1);
            rest.clear();
        } else {
            path = rest.mid(1, close - 1);
            rest = rest.mid(close + 1);
        }
        return path;
    }
    QString value;
    takeOptional(rest, value);
    return value;
}

// The characters after a leading double quote up to the next one (or the whole rest).
QString quotedPath(const QString& rest)
{
    const qsizetype close = rest.indexOf(kQuote, 1);
    return close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
}

int clampTo(qint64 value, int low, int high)
{
    return static_cast<int>(std::clamp<qint64>(value, low, high));
}

// The word and its upper-case form, or false when the pass has reached its end.
bool nextWord(QString& rest, QString& option)
{
    // A leading quote marks a path, not an option. Pass 3 tests for it before calling, since false
    // alone does not tell a path from the end of the line.
    if (rest.startsWith(kQuote))
        return false;
    const QString word = NextToken(rest);
    // An empty word ends the pass only when nothing is left; otherwise it is handed on as an empty
    // option.
    if (word.isEmpty() && rest.isEmpty())
        return false;
    option = word.toUpper();
    return true;
}

bool isWholeNumber(const QString& text, int& value)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    // Accepts "3" and "3.0" but not "3.5". The limit of 1.0e9 keeps the conversion to int in
    // range, and isfinite() turns away "inf" and "nan".
    if (!ok || !std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1.0e9)
        return false;
    value = static_cast<int>(d);
    return true;
}

} // namespace

QString JoinArguments(const QStringList& arguments)
{
    QStringList out;
    for (const QString& a : arguments) {
        // An empty argument must be quoted or it would vanish in the joined line; a leading
        // apostrophe is covered because it could be read as an opening quote.
        const bool quote = a.isEmpty() || a.contains(kSpace) || a.contains(u'\t') || a.contains(kQuote)
                           || a.startsWith(kApostrophe);
        if (!quote) {
            out << a;
            continue;
        }
        QString inner = a;
        // Quotes inside are doubled, so a"b is written as "a""b".
        inner.replace(kQuote, QStringLiteral("\"\""));
        out << kQuote + inner + kQuote;
    }
    return out.join(kSpace);
}

QString ProgramCommandLine(const QStringList& arguments)
{
    // A single existing file is quoted even without spaces in its path. The leading quote ends
    // passes 1 and 2 at once and makes pass 3 import the file.
    if (arguments.size() == 1 && !arguments.at(0).contains(kQuote) && QFileInfo(arguments.at(0)).isFile())
        return kQuote + arguments.at(0) + kQuote;
    return JoinArguments(arguments);
}

QStringList SplitCommandLine(QString line)
{
    QStringList args;
    // The loop relies on NextToken() shortening the line; testing the trimmed text keeps trailing
    // spaces from adding an empty argument.
    while (!trimSpaces(line).isEmpty())
        args << NextToken(line);
    return args;
}

void AddCommandLineMaskRules(SecretMask& mask)
{
    // An optional value: quoted (doubled quotes inside), or a word that does not begin with "-".
    mask.addRule(QStringLiteral("(^| )(-(?:SERVE|ADMIN) +)(\"(?:[^\"]|\"\")*(?:\"|$)|'(?:[^']|'')*(?:'|$)|[^ \"'\\-][^ ]*)"),
                 QStringLiteral("\\1\\2***"));
    // "-CONNECT host:7000:pw" becomes "-CONNECT host:7000:***"; an address without a second colon
    // has no password and stays as it is.
    mask.addRule(QStringLiteral("(^| )(-CONNECT +[^ :]*:[^ :]*:)[^ ]+"), QStringLiteral("\\1\\2***"));
}

// Options that belong to the later passes are named here as well, since anything not listed counts
// as unknown and ends the pass.
Pass1Result CommandLinePass1(const QString& commandLine, AppSettings& s)
{
    Pass1Result result;
    QString rest = commandLine;
    QString o;
    QString ignored;
    while (nextWord(rest, o)) {
        if (o == QLatin1String("-RES")) {
            s.ResoutionWidth = WholeNumber(NextToken(rest));
        } else if (o == QLatin1String("-X")) {
            s.ScreenWidthPx = WholeNumber(NextToken(rest));
        } else if (o == QLatin1String("-Y")) {
            s.ScreenHeightPx = WholeNumber(NextToken(rest));
        } else if (o == QLatin1String("-DIR")) {
            s.DatabaseDir = NextToken(rest);
        } else if (o == QLatin1String("-IMGDIR")) {
            s.ImageDir = NextToken(rest);
        } else if (o == QLatin1String("-SRHDIR")) {
            s.SearchDir = NextToken(rest);
            // Start-up must not overwrite the folder given here with the stored one, so the flag
            // goes with it.
            s.SearchDirGiven = true;
        } else if (o == QLatin1String("-NAME")) {
            s.PlayerName = NextToken(rest);
        } else if (o == QLatin1String("-SPEC")) {
            s.MaxSpectatorIndex = clampTo(WholeNumber(NextToken(rest)), 0, 32);
        } else if (o == QLatin1String("-PLAY")) {
            // The option counts players while the field holds the highest index: 6 gives 5, 1 is
            // raised to index 1 and 20 is cut to 9. The wider type keeps the subtraction from
            // overflowing.
            s.MaxPlayerIndex = clampTo(qint64(WholeNumber(NextToken(rest))) - 1, 1, 9);
        } else if (o == QLatin1String("-LANG")) {
            result.languageLoads << WholeNumber(NextToken(rest));
        } else if (o == QLatin1String("-DE")) {
            s.DeckEditorOnly = true;
            takeOptional(rest, ignored);
        } else if (o == QLatin1String("-SERVE") || o == QLatin1String("-ADMIN") || o == QLatin1String("-SPECTATE")
                   || o == QLatin1String("-MIN") || o == QLatin1String("-CONNECT")
                   || o == QLatin1String("-STARTPORT") || o == QLatin1String("-INSTANCES")) {
            // The value is read only to step over it; left in place, it would be taken for an
            // unknown option.
            takeOptional(rest, ignored);
        } else if (o == QLatin1String("-ADD")) {
            bool ends = false;
            takeAddPath(rest, ends);
            // After a quoted path nothing more is read, so options for this pass must stand before
            // it.
            if (ends)
                break;
        } else {
            result.unknownOption = true;
            result.unknownWord = o;
            break;
        }
    }
    return result;
}

// Words that match no option are passed over, which is how the values of pass 1 options go by
// without being consumed.
Pass2Result CommandLinePass2(const QString& commandLine, AppSettings& s)
{
    Pass2Result result;
    QString rest = commandLine;
    QString o;
    QString value;
    while (nextWord(rest, o)) {
        if (o == QLatin1String("-SERVE")) {
            s.StartAtLoad = true;
            s.AllowCommands = true;
            if (takeOptional(rest, value))
                s.Password = trimSpaces(value);
        } else if (o == QLatin1String("-STARTPORT")) {
            s.StartAtLoad = true;
            if (takeOptional(rest, value))
                s.StartPort = value;
        } else if (o == QLatin1String("-INSTANCES")) {
            s.StartAtLoad = true;
            int n = 0;
            // The count includes this copy: "-INSTANCES 3" gives 2 extra ones. A value that is not
            // a whole number leaves the field alone.
            if (takeOptional(rest, value) && isWholeNumber(value, n))
                s.ExtraInstances = n - 1;
            // Cuts the option and its value out of the kept line, so pass 3 does not meet them. at
            // + 1 keeps the space in front; when the option opens the line the search finds
            // nothing and only the rest is kept.
            const qsizetype at = s.KeptCommandLine.indexOf(QStringLiteral(" -INSTANCES"), 0, Qt::CaseInsensitive);
            s.KeptCommandLine = (at < 0 ? QString() : s.KeptCommandLine.left(at + 1)) + rest;
        } else if (o == QLatin1String("-ADMIN")) {
            s.AllowCommands = true;
            if (takeOptional(rest, value))
                s.ServerPass = value;
        } else if (o == QLatin1String("-SPECTATE")) {
            s.StartAsSpec = true;
            s.SpectateRequested = true;
        } else if (o == QLatin1String("-MIN")) {
            s.MinimizeToTray = true;
            s.StartMinimized = true;
        } else if (o == QLatin1String("-CONNECT")) {
            // Undoes what earlier options set, so order matters: "-MIN -CONNECT ..." starts
            // unminimized, "-CONNECT ... -MIN" minimized. SpectateRequested is left alone, because
            // pass 3 copies it into the request.
            s.StartAtLoad = false;
            s.MinimizeToTray = false;
            s.StartMinimized = false;
            s.StartAsSpec = false;
        } else if (o == QLatin1String("-ADD")) {
            bool ends = false;
            takeAddPath(rest, ends);
            s.DeckEditorOnly = false;
            s.StartAtLoad = false;
            // Makes pass 3 ignore each "-CONNECT", even one that stands before the "-ADD".
            result.sawAdd = true;
            s.StartAsSpec = false;
            if (ends)
                break;
        }
    }
    return result;
}

QList<Pass3Action> CommandLinePass3(const Pass2Result& pass2, AppSettings& s)
{
    QList<Pass3Action> actions;
    // An "-ADD" without a path yields an empty string, which makes no action.
    auto import = [&actions](const QString& path) {
        if (path.isEmpty())
            return;
        Pass3Action a;
        a.kind = Pass3Action::Kind::Import;
        a.path = path;
        actions << a;
    };
    QString rest = s.KeptCommandLine;
    QString o;
    for (;;) {
        if (rest.startsWith(kQuote)) {
            import(quotedPath(rest));
            break;
        }
        if (!nextWord(rest, o))
            break;
        if (o == QLatin1String("-CONNECT")) {
            if (pass2.sawAdd)
                continue;
            s.StartAtLoad = false;
            // The address is only looked at, not removed; the loop reads it again as a word and
            // passes over it.
            const QString first = leftTrimSpaces(rest).section(kSpace, 0, 0);
            const QStringList parts = first.split(u':');
            // "host" and "host:" give no action, though StartAtLoad is already cleared.
            // "host:7000" gives one with an empty password.
            if (parts.size() < 2 || parts[1].isEmpty())
                continue;
            Pass3Action a;
            a.kind = Pass3Action::Kind::Connect;
            a.host = parts[0];
            a.port = parts[1];
            a.password = parts.size() > 2 ? parts[2] : QString();
            a.spectator = s.SpectateRequested;
            actions << a;
        } else if (o == QLatin1String("-ADD")) {
            bool ends = false;
            import(takeAddPath(rest, ends));
            if (ends)
                break;
        }
    }
    return actions;
}

} // namespace tavik::foundation::Startup
