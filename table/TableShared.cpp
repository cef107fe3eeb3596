#include "table/TableShared.h"

#include "foundation/AppContext.h"
#include "foundation/Check.h"
#include "foundation/ScreenScale.h"

#include <QFont>

namespace tavik::table {

TableShared::TableShared(const TableWindowParts& parts)
    : context(parts.context)
    , screen(parts.screen)
    , program(parts.program)
    , screenPixels(parts.screenPixels)
    , workHeight(parts.workHeight > 0 ? parts.workHeight : parts.screenPixels.height())
    , database(parts.database)
    , settings(parts.settings)
    , m_noSession([&log = parts.context.log](const QString& line) { log.WriteLog(line); })
{
}

// Ask again for each use: a reference kept from before binding still leads to the null services
// afterwards.
foundation::TableServices& TableShared::services()
{
    if (session)
        return session->services;
    return m_noSession;
}

const foundation::TableServices& TableShared::services() const
{
    if (session)
        return session->services;
    return m_noSession;
}

void TableShared::execute(const QString& message)
{
    TAVIK_CHECK(session && session->execute, return);
    session->execute(message, std::nullopt);
}

std::optional<QFont> TableShared::handFont() const
{
    if (!screen.scaled)
        return std::nullopt;
    // Exactly 900 pixels still gets size 6; a width of 1024 gets 7.
    return QFont(QStringLiteral("DejaVu Sans"), screenPixels.width() > 900 ? 7 : 6);
}

} // namespace tavik::table
