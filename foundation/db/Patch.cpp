/*
 * Runs a patch file against the card database and writes its progress to the table log. ApplyPatch
 * reads the file, accepts the header, optionally compares versions, then splits the rest into
 * pieces and handles them in file order: description lines come off first, then prefixes, then
 * variables are filled in and the statement runs. Order counts, because a VAR query stores column
 * values in the engine's variable map for later pieces to use. With the version check on, the new
 * version is recorded after the last piece, before the commit, and only if no failure was counted.
 */
#include "foundation/db/Patch.h"

#include "foundation/TableServices.h"
#include "foundation/TextId.h"
#include "foundation/db/Database.h"
#include "foundation/db/SqlUtil.h"
#include "foundation/text/TextHelpers.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tavik::foundation::db {
namespace {

const QString kHeader = QStringLiteral("Tavik database patch v");
const QString kCrLf = QStringLiteral("\r\n");

// Each prefix is one bit so that several can be combined: "LOG:VAR:" gives 1 + 16 = 17. Zero is
// kept free to mean "not a prefix".
enum Prefix { Log = 1, Quiet = 2, NoCheck = 4, Skip = 8, Var = 16, NoErr = 32 };

// The match is exact, so "log" or " LOG" gives 0, which ends the reading of prefixes.
int PrefixFlag(const QString& word)
{
    static const QHash<QString, int> kWords{{QStringLiteral("LOG"), Log},         {QStringLiteral("QUIET"), Quiet},
                                            {QStringLiteral("NOCHECK"), NoCheck}, {QStringLiteral("SKIP"), Skip},
                                            {QStringLiteral("VAR"), Var},         {QStringLiteral("NOERR"), NoErr}};
    return kWords.value(word, 0);
}

// Takes one line off the front of text: returns it without its line end.
QString TakeLine(QString& text, bool& hadLineEnd)
{
    // Without a line feed the whole rest is the last line and text becomes empty, which lets loops
    // that test the front of text come to an end.
    const qsizetype lf = text.indexOf(u'\n');
    if (lf < 0) {
        hadLineEnd = false;
        QString line = text;
        text.clear();
        return line;
    }
    hadLineEnd = true;
    QString line = text.left(lf);
    if (line.endsWith(u'\r'))
        line.chop(1);
    text = text.mid(lf + 1);
    return line;
}

} // namespace

double PatchVersionNumber(const QString& text)
{
    // Reads only the leading number and ignores what follows: "2.4.1 beta" gives 2.4, and ".5"
    // gives 0.5.
    static const QRegularExpression kNumber(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = kNumber.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

PatchEngine::PatchEngine(Database& database, TableServices& table, platform::ProgressReporter* progress)
    : m_database(database)
    , m_table(table)
    , m_progress(progress)
{
}

void PatchEngine::report(const QString& message, bool silent)
{
    QString text = message;
    m_database.context().errors.ReportError(text, silent);
}

void PatchEngine::tableLog(const QString& text)
{
    m_table.addText(text, false);
}

// A variable holding an empty text counts as defined. For a missing name, value is left untouched.
bool PatchEngine::GetPatchVariable(const QString& name, QString& value)
{
    const auto found = m_variables.constFind(name);
    if (found == m_variables.constEnd()) {
        report(m_database.context().texts.text(TextId(8092), {name}), false);
        return false;
    }
    value = *found;
    return true;
}

bool PatchEngine::SubstitutePatchVariables(QString& statement)
{
    const QString open = QStringLiteral("{VAR:");
    qsizetype from = 0;
    while (true) {
        const qsizetype start = statement.indexOf(open, from);
        if (start < 0)
            return true;
        // An opening "{VAR:" without a closing brace is not an error; it and the text after it
        // stay as written.
        const qsizetype close = statement.indexOf(u'}', start + open.size());
        if (close < 0)
            return true;
        const QString name = statement.mid(start + open.size(), close - start - open.size());
        QString value;
        if (!GetPatchVariable(name, value))
            return false;
        // Doubling the quotes lets the value stand inside a quoted SQL literal: O'Neil becomes
        // O''Neil.
        value.replace(u'\'', QStringLiteral("''"));
        statement.replace(start, close - start + 1, value);
        // The search resumes behind the inserted text, measured after the doubling: a marker at 10
        // replaced by the 7 characters of O''Neil continues at 17.
        from = start + value.size();
    }
}

PatchEngine::Result PatchEngine::ApplyPatch(const QString& path, bool checkVersion)
{
    Result result;
    AppContext& ctx = m_database.context();
    const Texts& texts = ctx.texts;
    const auto content = platform::TextFile::read(path, platform::TextFile::Encoding::Cp1252);
    if (!content) {
        report(texts.text(TextId(8078), {path}), false);
        return result;
    }
    QString body = *content;
    bool ended = false;
    const QString header = TakeLine(body, ended);
    if (!header.startsWith(kHeader)) {
        report(texts.text(TextId(8093)), false);
        return result;
    }
    result.opened = true;
    // Variables belong to one file, so those left from an earlier patch are dropped before any
    // piece runs.
    ClearPatchVariables();
    const QString newVersion = header.mid(kHeader.size());

    QSqlDatabase db = m_database.connection();
    QString currentVersion;
    bool apply = true;
    if (checkVersion) {
        const SqlResult<QString> current =
            SqlScalar(db, QStringLiteral("SELECT Description FROM tlkpVersions WHERE Version = 'Tavik'"));
        currentVersion = current.ok() ? current.value : QString();
        const double currentNumber = PatchVersionNumber(currentVersion);
        const double newNumber = PatchVersionNumber(newVersion);
        // An equal or older version is held back: 2.5 over 2.5 does not apply, 2.6 over 2.5 does.
        // A patch whose version reads as 0 applies whatever is installed, and a missing current
        // version counts as 0.
        apply = !(currentNumber >= newNumber && newNumber != 0.0);
    }
    result.applied = apply;
    if (apply)
        tableLog(texts.text(TextId(9092)));

    // The separator is a line holding only ";", with CR LF or LF line ends.
    static const QRegularExpression kSeparator(QStringLiteral("\\r?\\n;\\r?\\n"));
    const QStringList pieces = body.split(kSeparator);
    if (m_progress) {
        // Progress runs over piece indexes, so the maximum is one less than the count: 5 pieces
        // end at 4.
        m_progress->setMax(int(pieces.size()) - 1);
        m_progress->setText(texts.text(TextId(9092)));
        m_progress->show();
    }

    // Remembers whether a transaction really began, because the pieces run either way and only one
    // begun here is committed below.
    const bool transaction = db.transaction();
    QString description = QStringLiteral("Automatic database patch");
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        if (m_progress)
            m_progress->setProgress(int(index));
        QString statement = pieces.at(index);
        QStringList descriptionLines;
        while (statement.startsWith(QStringLiteral("--"))) {
            bool lineEnd = false;
            descriptionLines << TakeLine(statement, lineEnd).mid(2);
            if (!lineEnd)
                statement.clear();
        }
        // A piece without "--" lines keeps the description of the piece before it, which then
        // heads its error report.
        if (!descriptionLines.isEmpty())
            description = descriptionLines.join(kCrLf);

        int flags = 0;
        bool show = false; // LOG and QUIET: the later one holds
        while (true) {
            // Prefixes are peeled off one at a time. With "LOG:VAR:SELECT 1" two rounds leave
            // "SELECT 1"; a colon further inside the SQL stops the loop, since the text before it
            // is no prefix word.
            const qsizetype colon = statement.indexOf(u':');
            if (colon < 0)
                break;
            const int flag = PrefixFlag(statement.left(colon));
            if (flag == 0)
                break;
            flags |= flag;
            if (flag == Log || flag == Quiet)
                show = flag == Log;
            statement = statement.mid(colon + 1);
        }
        statement = RTrimWhite(statement);
        // A patch held back by the version check is still walked through, because its NOCHECK
        // pieces run regardless. SKIP wins over NOCHECK.
        if (statement.isEmpty() || (flags & Skip) || (!apply && !(flags & NoCheck)))
            continue;
        SubstitutePatchVariables(statement);
        ++result.statementsRun;

        // Queries need their rows read for the log and the variables, so they do not go through
        // SqlExec like other statements.
        if (statement.left(7).toUpper() == QLatin1String("SELECT ")) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(statement)) {
                ++result.failures;
                report(description + kCrLf + kCrLf + statement, false);
                continue;
            }
            const QSqlRecord record = q.record();
            QStringList names;
            for (int c = 0; c < record.count(); ++c) {
                names << record.fieldName(c);
                // Defines each column's variable as empty before any row is read, so that a query
                // returning no rows does not leave later "{VAR:name}" markers undefined.
                if (flags & Var)
                    SetPatchVariable(record.fieldName(c), QString());
            }
            bool first = true;
            while (q.next()) {
                // The column names are logged once, just before the first row, so an empty result
                // logs nothing.
                if (first && show)
                    tableLog(names.join(u';'));
                first = false;
                QStringList values;
                for (int c = 0; c < record.count(); ++c) {
                    const QString value = q.value(c).isNull() ? QString() : q.value(c).toString();
                    values << value;
                    // Each row overwrites the values of the one before, so the last row decides
                    // what the variables hold. NULL is stored as an empty text.
                    if (flags & Var)
                        SetPatchVariable(names.at(c), value);
                }
                if (show)
                    tableLog(values.join(u';'));
            }
            continue;
        }

        const SqlResult<qint64> done = SqlExec(db, statement);
        if (done.ok()) {
            if (done.value != 0 && show)
                tableLog(texts.text(TextId(9129), {QString::number(done.value), statement}));
        } else {
            // With NOERR the error is reported silently and not counted, so it does not stop the
            // version from being recorded.
            if (!(flags & NoErr))
                ++result.failures;
            report(description + kCrLf + kCrLf + statement + kCrLf + kCrLf + done.error, (flags & NoErr) != 0);
        }
    }

    // A patch run without the version check leaves the stored version alone. The row is written
    // before the commit so that it shares the transaction with the patch's changes.
    if (apply && result.failures == 0 && checkVersion) {
        const QString now = ctx.clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!currentVersion.isEmpty())
            SqlExec(db, QStringLiteral("UPDATE tlkpVersions SET Description = ?, [Date] = ? WHERE Version = 'Tavik'"),
                    {newVersion, now});
        else
            SqlExec(db, QStringLiteral("INSERT INTO tlkpVersions (Version, Description, [Date]) VALUES ('Tavik', ?, ?)"),
                    {newVersion, now});
    }
    if (transaction && !db.commit())
        db.rollback();
    if (m_progress)
        m_progress->hide();
    if (apply) {
        if (result.failures > 0)
            tableLog(texts.text(TextId(9094), {QString::number(result.failures)}));
        else
            tableLog(texts.text(TextId(9093)));
    }
    return result;
}

bool PatchEngine::LoadDatabasePatch()
{
    AppContext& ctx = m_database.context();
    const QString folder = ctx.dataFolder.resolve(QStringLiteral("db"));
    const QString chosen = ctx.prompts.openFile(ctx.texts.text(TextId(11013)), folder, QStringLiteral(".Tavik"),
                                                QStringLiteral("*.Tavik|*.Tavik"));
    // A cancelled dialog gives an empty path. True only tells that a file was handed to
    // ApplyPatch, not that its statements succeeded.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return false;
    ApplyPatch(chosen, false);
    return true;
}

} // namespace tavik::foundation::db
