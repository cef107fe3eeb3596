/*
 * Serves callers while there is no table: each request becomes one log line starting with "No
 * table: " and has no other effect. The log function is given once at construction and may be
 * empty, in which case requests are dropped silently.
 */
#include "foundation/TableServices.h"

namespace tavik::foundation {

namespace {
// No origin means a local action. A number is written as it is, so a message from the host, -1, is
// logged as "Execute (-1): ".
QString originText(std::optional<int> origin)
{
    return origin ? QString::number(*origin) : QStringLiteral("local");
}
} // namespace

NullTableServices::NullTableServices(LogLine log) : m_log(std::move(log)) {}

// Messages may hold secrets; the log's masking applies to every line written through m_log.
void NullTableServices::execute(const QString& message, std::optional<int> origin)
{
    if (m_log)
        m_log(QStringLiteral("No table: Execute (") + originText(origin) + QStringLiteral("): ") + message);
}

void NullTableServices::serverSend(int connection, const QString& message)
{
    if (m_log)
        m_log(QStringLiteral("No table: ServerSend ") + QString::number(connection) + QStringLiteral(": ") + message);
}

void NullTableServices::clientSend(const QString& message)
{
    if (m_log)
        m_log(QStringLiteral("No table: ClientSend: ") + message);
}

// Only the text is logged; the flag and the origin are ignored.
void NullTableServices::addText(const QString& text, bool, std::optional<int>)
{
    if (m_log)
        m_log(QStringLiteral("No table: ") + text);
}

void NullTableServices::loadCardInfo(const QString& idText, int seat)
{
    if (m_log)
        m_log(QStringLiteral("No table: LoadCardInfo ") + idText + QStringLiteral(" seat ") + QString::number(seat));
}

void NullTableServices::programLog(const QString& line)
{
    if (m_log)
        m_log(QStringLiteral("No table: ") + line);
}

} // namespace tavik::foundation
