/*
 * Shows a plain, read-only text log as the main window and records the requests of the table
 * services instead of acting on them. Messages to execute, send or load from become notes in the
 * program log, while table text goes to both the log and the text box. Real work is done only in
 * load(), which checks the MD5 routine and applies the database patch with this window as the
 * engine's partner. Closing is accepted at once and reported a single time through m_closed.
 */
#include "table/TableWindowPlaceholder.h"

#include "foundation/crypto/Md5.h"
#include "foundation/db/Database.h"
#include "foundation/db/Patch.h"
#include "foundation/log/GeneralDate.h"

#include <QCloseEvent>
#include <QPlainTextEdit>

namespace tavik::table {

namespace {
const QString kPrefix = QStringLiteral("Table window: ");
}

TableWindowPlaceholder::TableWindowPlaceholder(foundation::AppContext& context, foundation::db::Database& database,
                                               QWidget* parent)
    : QMainWindow(parent), m_context(context), m_database(database), m_log(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tavik"));
    m_log->setObjectName(QStringLiteral("richChat"));
    m_log->setReadOnly(true);
    // Beyond 2000 lines Qt drops the oldest ones, so a long session does not grow the text box
    // without limit. The program log is not affected.
    m_log->setMaximumBlockCount(2000);
    setCentralWidget(m_log);
    resize(1024, 700);
}

void TableWindowPlaceholder::load()
{
    // Compares against the well-known MD5 digest of "abc". A mismatch is only logged, and the
    // patch is still applied.
    if (foundation::Digest(QStringLiteral("abc")) != QLatin1String("900150983cd24fb0d6963f7d28e17f72"))
        m_context.log.WriteLog(QStringLiteral("MD5 not working"));
    const QString patch = m_context.dataFolder.resolve(QStringLiteral("db\\patch.Tavik"));
    foundation::db::PatchEngine engine(m_database, *this);
    engine.ApplyPatch(patch, true);
}

QString TableWindowPlaceholder::logText() const
{
    return m_log->toPlainText();
}

// The common path of the recorded requests: it writes to the program log and adds nothing to the
// text box itself.
void TableWindowPlaceholder::note(const QString& text)
{
    m_context.log.WriteLog(kPrefix + text);
}

// An origin of 3 is noted as "Execute (3) not applied: " and the message; without an origin the
// word "local" takes the number's place.
void TableWindowPlaceholder::execute(const QString& message, std::optional<int> origin)
{
    note(QStringLiteral("Execute (") + (origin ? QString::number(*origin) : QStringLiteral("local"))
         + QStringLiteral(") not applied: ") + message);
}

void TableWindowPlaceholder::serverSend(int connection, const QString& message)
{
    note(QStringLiteral("ServerSend ") + QString::number(connection) + QStringLiteral(" not sent: ") + message);
}

void TableWindowPlaceholder::clientSend(const QString& message)
{
    note(QStringLiteral("ClientSend not sent: ") + message);
}

void TableWindowPlaceholder::addText(const QString& text, bool, std::optional<int>)
{
    // Plain text only: nothing a peer sends is read as markup. The leading style character of a
    // line (its colour in the finished table log) is not shown.
    static const QString kStyles = QStringLiteral("*`%.#!,@") + QChar(0x00A7);
    // Only one leading character is removed: "*hello" shows as "hello" and "**hello" as "*hello".
    // The test for empty text comes first because front() needs at least one character. The log
    // below gets the line unchanged.
    m_log->appendPlainText(!text.isEmpty() && kStyles.contains(text.front()) ? text.mid(1) : text);
    m_context.log.WriteLog(text, true);
}

void TableWindowPlaceholder::loadCardInfo(const QString& idText, int seat)
{
    note(QStringLiteral("LoadCardInfo ") + idText + QStringLiteral(" seat ") + QString::number(seat)
         + QStringLiteral(" not loaded"));
}

// Only writes the request to the log; no connection is opened. The unnamed third argument is left
// out of the log line.
void TableWindowPlaceholder::connect(const QString& host, const QString& port, const QString&, bool spectator)
{
    m_context.log.WriteLog(QStringLiteral("Connect requested: ") + host + QStringLiteral(" port ") + port
                           + QStringLiteral(" spectator ") + (spectator ? QStringLiteral("True") : QStringLiteral("False")));
}

void TableWindowPlaceholder::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Qt can send more than one close event, so the flag keeps the log line and the m_closed call
    // to one each. It is set before both, so a close caused by m_closed ends here too.
    if (m_closing)
        return;
    m_closing = true;
    m_context.log.WriteLog(QStringLiteral("Program Closes: ") + foundation::GeneralDate(m_context.clock.now()));
    if (m_closed)
        m_closed();
}

} // namespace tavik::table
