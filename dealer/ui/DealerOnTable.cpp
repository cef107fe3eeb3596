/*
 * Draws the dealer's panel model onto the panel widget, and supplies helpers that describe the
 * local user and send local actions. A model change arrives at panelChanged, which places the
 * panel, sets its header and deck visibility and redraws the piles through renderPile; a change to
 * one deck arrives at pileChanged and redraws that pile alone. The central widget is the panel's
 * parent and may delete it first, so the drawing paths test the guarded pointer before use. A text
 * of what each pile shows is stored with its picture, and viewJson reads it back.
 */
#include "dealer/ui/DealerOnTable.h"

#include "dealer/panel/PanelLayout.h"

#include "table/TableWindow.h"
#include "table/ZoneViewer.h"
#include "table/cards/CardImageCache.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"

#include <QJsonArray>
#include <QLabel>

namespace tavik::dealer::ui {

// The seat numbers are copied in any case, but the flags and names are set only when a local
// player or spectator is found, so test the flag before using the name.
panel::LocalUser localUser(const DealerTableParts& p)
{
    session::model::TableState& t = p.core.table;
    panel::LocalUser u;
    u.seat = t.LocalSeat;
    if (const auto* player = t.LocalPlayer()) {
        u.playerSeat = true;
        u.playerName = player->Name;
    }
    u.spectator = t.LocalSpectatorSeat;
    if (const auto* spectator = t.LocalSpectator()) {
        u.spectatorSeat = true;
        u.spectatorName = spectator->Name;
    }
    u.hosting = p.window.services().isHosting();
    return u;
}

void sendAction(const DealerTableParts& p, const QString& message)
{
    p.window.execute(message);
}

DealerOnTable::DealerOnTable(const DealerTableParts& parts)
    : m_p(parts)
    , m_panel(new DealerPanel(parts.window.centralWidget()))
    , m_menus(parts)
    , m_events(parts, *m_panel, m_menus)
{
    m_panel->hide();
    m_panel->setDrops([&window = parts.window] { return window.parts().tableDrops(); });
    panelChanged();
}

DealerOnTable::~DealerOnTable()
{
    // If the parent widget has already deleted the panel, the pointer is null and this does
    // nothing.
    delete m_panel.data();
}

void DealerOnTable::panelChanged()
{
    if (!m_panel)
        return;
    const DealerPanelModel& m = m_p.state.panel;
    const int seats = m_p.state.seatCount();
    const double scale = m_p.core.table.Screen().scale;
    const QSize size = panel::panelSize(m, seats);
    QRect px = panel::toPixels(QRect(QPoint(m.left, m.top), size), scale);
    // Inside the play area, whose right and bottom edges the layout keeps.
    const QSize area = m_p.window.layout().playArea();
    // QRect::right() is left + width - 1, hence the + 1. A panel 159 wide at 700 in an area 800
    // wide ends at 859 and moves to 641; one wider than the area goes to 0.
    if (area.width() > 0 && px.right() + 1 > area.width())
        px.moveLeft(std::max(0, area.width() - px.width()));
    if (area.height() > 0 && px.bottom() + 1 > area.height())
        px.moveTop(std::max(0, area.height() - px.height()));
    // Placing comes before the texts, because they are fitted to the label widths and the scale
    // set here.
    m_panel->place(px, scale);
    m_panel->setColor(m.color);
    m_panel->setHeader(m.timeLife, m.dealerName);
    if (const auto layout = panel::deckCountLayout(m.decksShown, seats))
        m_panel->setDecksShown(layout->visible, layout->changes);
    for (int i = 0; i < seats && i < panel::kMaxDecks; ++i)
        renderPile(i);
    m_panel->setVisible(m.visible);
    if (m.visible)
        m_panel->raise();
}

void DealerOnTable::pileChanged(int index)
{
    renderPile(index);
    if (table::ZoneViewer* viewer = m_p.window.parts().zoneViewer())
        viewer->dealerDeckChanged(index);
}

void DealerOnTable::renderPile(int index)
{
    const auto deck = m_p.state.dealerDeck(index);
    const PanelDeck* pile =
        index >= 0 && index < m_p.state.panel.decks.size() ? &m_p.state.panel.decks[index] : nullptr;
    if (!m_panel || !deck || !pile)
        return;
    const int maxSeat = m_p.state.seatCount() - 1;
    m_labels.setName(index, pile->name, maxSeat);
    const QString caption = m_labels.setCount(index, pile->count, deck->GetName(), maxSeat).value_or(QString());
    QPixmap picture;
    QString shows = QStringLiteral("empty");
    // An empty deck has no picture. The first card's face needs a deck visible to the local seat
    // and an image cache; without either, the card back is drawn.
    if (deck->GetCount() > 0) {
        const qint16 seat = m_p.core.table.LocalSeat;
        table::cards::CardImageCache* images = m_p.window.parts().cardImages();
        if (deck->IsVisible(seat) && images) {
            const qint32 id = deck->GetCard(1).value_or(0);
            picture = images->small(id, table::cards::CardImageCache::Upright);
            shows = QStringLiteral("card:%1").arg(id);
        } else {
            picture = m_p.window.backs().small()[0];
            shows = QStringLiteral("back");
        }
    }
    m_panel->setDeck(index, caption, pile->labelColor, picture, shows);
}

void DealerOnTable::shuffleSound()
{
    // Calling an empty std::function would throw, so a program without a sound is silent.
    if (m_p.shuffleSound)
        m_p.shuffleSound();
}

QJsonObject DealerOnTable::viewJson() const
{
    if (!m_panel)
        return {};
    const QRect r = m_panel->geometry();
    QJsonArray decks;
    // Hidden decks are listed too. isHidden() reads a deck's own flag, so the result does not
    // depend on whether the panel is on screen.
    for (int i = 0; i < panel::kMaxDecks; ++i) {
        const QLabel* image = m_panel->deckImage(i);
        decks.append(QJsonObject{{QStringLiteral("index"), i},
                                 {QStringLiteral("visible"), !image->isHidden()},
                                 {QStringLiteral("label"), m_panel->deckLabel(i)->text()},
                                 {QStringLiteral("picture"), image->property("shows").toString()}});
    }
    return {{QStringLiteral("visible"), m_panel->isVisible()},
            {QStringLiteral("rect"), QJsonArray{r.x(), r.y(), r.width(), r.height()}},
            {QStringLiteral("time"), m_panel->timeLabel()->text()},
            {QStringLiteral("name"), m_panel->nameLabel()->text()},
            {QStringLiteral("decks"), decks}};
}

} // namespace tavik::dealer::ui
