// The zone viewer of the table window: made with the zone menu whose Show entries open it.

#include "table/TableWindow.h"
#include "table/ZoneMenu.h"
#include "table/ZoneViewer.h"
#include "table/cards/BigCardView.h"
#include "table/cards/TableDrops.h"

#include <QTreeWidget>

namespace tavik::table {

void TableWindow::bindViewer()
{
    delete m_viewer;
    const auto execute = [this](const QString& m) {
        if (m_session && m_session->execute)
            m_session->execute(m, std::nullopt);
    };
    m_viewer = new ZoneViewer({m_context.texts, m_session->core, execute, m_zoneMenu->prompts(), m_zoneMenu->actions(),
                               m_ui.menus[QStringLiteral("deck")], [this] { return m_ui.display.AutoShuffle; },
                               [this] { return m_drops.get(); },
                               [this](qint32 cardId) {
                                   if (m_bigCardView)
                                       m_bigCardView->show(cardId);
                               },
                               [this] { return cardInfoWindow(); }},
                              this);
    // Show opens the viewer (Show card has its own hook, the pile events).
    m_zoneMenu->setShowEntry([this](const core::MenuRegister& reg) { m_viewer->showEntry(reg); });
    m_zoneMenu->setViewerOpen([this] { return m_viewer && m_viewer->isOpen(); });
    if (!m_drops)
        return;
    // A row dragged out of the viewer counts its partial view down and closes it at 0.
    m_drops->viewer.counted = [this](int deckCount, bool hide) {
        core::DropOutcome o;
        o.viewerDeckCount = deckCount;
        o.hideViewer = hide;
        m_viewer->model().beforeMessages(o);
        m_viewer->sync();
    };
    m_drops->viewer.unload = [this] {
        m_viewer->model().close();
        m_viewer->sync();
    };
    // The automation's drop: "viewer:ROW" as a source, "viewerrow:ROW" as a target (rows from 1).
    const auto row = [this](const QString& arg, bool source) -> std::optional<cards::TableDrops::Endpoint> {
        bool ok = false;
        const int r = arg.toInt(&ok);
        const auto at = ok ? m_viewer->rowPoint(r, source) : std::nullopt;
        if (!at)
            return std::nullopt;
        return cards::TableDrops::Endpoint{m_viewer->list()->viewport(), *at, source ? Qt::RightButton : Qt::LeftButton};
    };
    m_drops->registerEndpoint(QStringLiteral("viewer"), [row](const QString& arg) { return row(arg, true); });
    m_drops->registerEndpoint(QStringLiteral("viewerrow"), [row](const QString& arg) { return row(arg, false); });
}

} // namespace tavik::table
