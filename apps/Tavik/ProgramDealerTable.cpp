/*
 * Ties the dealer to one table window at a time. Opening builds the panel and attaches it to the
 * dealer; closing undoes this, and both a new opening and the destructor go through it. A set
 * m_onTable marks an open table, so closing twice does nothing.
 */
#include "apps/Tavik/ProgramDealerTable.h"

#include "dealer/messages/DealerEngine.h"
#include "session/assembly/SessionAssembly.h"
#include "table/PlayerMenu.h"
#include "table/TableWindow.h"

namespace tavik::app {

ProgramDealerTable::ProgramDealerTable(Parts parts)
    : m_p(std::move(parts))
    , m_windows(m_p.log)
    , m_choosers(m_p.choosers)
{
    m_windows.setChoosers(&m_choosers);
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
    m_choosers.setOwner(&window);
    if (table::PlayerMenu* menu = window.parts().playerMenu())
        menu->setEntry(table::core::PlayerItem::SealedDeck,
                       [&dealer = m_p.dealer](qint16) { dealer.sealed().OpenSealedChooser(); });
}

void ProgramDealerTable::tableClosing()
{
    if (!m_onTable)
        return;
    // The dealer is detached before the panel is destroyed below, so that it does not keep a
    // pointer to a deleted panel.
    m_p.dealer.attach(nullptr, nullptr);
    m_choosers.close();
    m_choosers.setOwner(nullptr);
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
