#include "apps/Tavik/ProgramDealerTable.h"

#include "dealer/messages/DealerEngine.h"
#include "session/assembly/SessionAssembly.h"
#include "table/TableWindow.h"

namespace tavik::app {

ProgramDealerTable::ProgramDealerTable(Parts parts)
    : m_p(std::move(parts))
    , m_windows(m_p.log)
{
}

ProgramDealerTable::~ProgramDealerTable()
{
    tableClosing();
}

void ProgramDealerTable::tableOpened(table::TableWindow& window)
{
    tableClosing();
    m_onTable = std::make_unique<dealer::ui::DealerOnTable>(dealer::ui::DealerTableParts{
        window, m_p.session.stack.core, m_p.dealer.state(), m_p.gamesFolder, m_p.shuffleSound, m_p.log});
    m_p.dealer.attach(m_onTable.get(), &m_windows);
}

void ProgramDealerTable::tableClosing()
{
    if (!m_onTable)
        return;
    m_p.dealer.attach(nullptr, nullptr);
    m_onTable.reset();
}

QJsonObject ProgramDealerTable::viewJson() const
{
    QJsonObject out{{QStringLiteral("windows"), dealer::ui::TableDealerWindows::windowsJson()}};
    if (m_onTable)
        out.insert(QStringLiteral("panel"), m_onTable->viewJson());
    return out;
}

} // namespace tavik::app
