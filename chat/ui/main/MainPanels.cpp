/*
 * Sets up two parts at the edge of the main window: the status bar with its clock, and the docked
 * server list. The status bar's texts are pushed in through setPanel, while the time comes from a
 * timer of its own. The server list is placed by drop, which turns a point in the window into an
 * edge, takes the layout for that edge and records the icon or list view in the settings.
 * followSettings goes the other way and applies the recorded view to the list.
 */
#include "chat/ui/main/MainPanels.h"

#include "chat/settings/ChatSettings.h"
#include "lookfeel/KitServices.h"
#include "platform/DataFolder.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTime>

namespace tavik::chat {

using lookfeel::twips;

MainStatusBar::MainStatusBar(QMainWindow& main, const platform::DataFolder& data)
    : m_data(data)
{
    m_bar = main.statusBar();
    m_bar->setObjectName(QStringLiteral("sbChat1"));
    m_bar->setSizeGripEnabled(true);
    m_icon = new QLabel(m_bar);
    m_icon->setObjectName(QStringLiteral("SERVERINFOPicture"));
    m_icon->setFixedSize(18, 16);
    m_bar->addWidget(m_icon);
    const char* keys[4] = {"SERVERINFO", "CHANNELINFO", "DCCINFO", "TIME"};
    const char* texts[4] = {"Disconnected..", "Channel Stats", "XDCCUP/XDCCDown", ""};
    // The first three panels share the free width 2 to 1 to 1. The time is added as a permanent
    // widget, which keeps it at the right and clear of temporary messages.
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(QString::fromLatin1(texts[i]), m_bar);
        m_panels[i]->setObjectName(QString::fromLatin1(keys[i]));
        m_panels[i]->setMinimumWidth(i == 3 ? 64 : 120);
        if (i == 3)
            m_bar->addPermanentWidget(m_panels[i]);
        else
            m_bar->addWidget(m_panels[i], i == 0 ? 2 : 1);
    }
    m_clock.setInterval(1000);
    // The timer is also the context object, so the connection ends with it.
    QObject::connect(&m_clock, &QTimer::timeout, &m_clock, [this] { updateClock(); });
    m_clock.start();
    // Shows the time at once, as the first tick comes only after a second.
    updateClock();
}

void MainStatusBar::updateClock()
{
    m_panels[3]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void MainStatusBar::setPanel(int n, const QString& text, const QString& tooltip, const QString& pictureKey)
{
    QLabel* label = panel(n);
    if (!label)
        return;
    label->setText(text);
    label->setToolTip(tooltip);
    // Only panel 1 has a picture. An empty key keeps the current one, while a key whose file is
    // missing clears the icon.
    if (n == 1 && !pictureKey.isEmpty()) {
        m_picture = pictureKey;
        const QString path = m_data.resolve(pictureKey);
        m_icon->setPixmap(QFileInfo(path).isFile() ? QIcon(path).pixmap(16, 16) : QPixmap());
    }
}

void MainStatusBar::reset()
{
    // The first panel gets its own text and tooltip back, so only the picture changes; the next
    // two lose their text and the clock is untouched.
    setPanel(1, m_panels[0]->text(), m_panels[0]->toolTip(), QStringLiteral("Images\\TavikChatOfflineSmall.ico"));
    m_panels[1]->clear();
    m_panels[2]->clear();
}

ServerPanel::ServerPanel(QMainWindow& main, ChatSettings& settings)
    : m_main(main)
    , m_settings(settings)
{
    m_dock = new QDockWidget(QStringLiteral("Servers"), &main);
    m_dock->setObjectName(QStringLiteral("picServers"));
    // Docking follows the drop rule of the shell, not the toolkit's own.
    m_dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_list = new QListWidget(m_dock);
    m_list->setObjectName(QStringLiteral("lvServers"));
    m_dock->setWidget(m_list);
    main.addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    m_dock->setMinimumHeight(twips(1845));
    // Stays hidden until drop shows it or other code does.
    m_dock->hide();
    if (QWidget* title = m_dock->titleBarWidget())
        title->installEventFilter(this);
    m_dock->installEventFilter(this);
}

void ServerPanel::drop(QPoint at)
{
    m_dock->hide();
    m_list->hide();
    const QSize inner = m_main.size();
    // The point is relative to the main window and is scaled to twips like the sizes: 800 by 600
    // pixels are passed as 12000 by 9000. The current edge goes in as well and is replaced by the
    // result.
    m_edge = dockEdge(at.x() * 15.0, at.y() * 15.0, inner.width() * 15.0, inner.height() * 15.0,
                      m_main.frameGeometry().width() * 15.0, m_edge);
    const DockLayout layout = dockLayout(m_edge);
    m_settings.setListViewIcon(layout.iconView);
    m_list->setViewMode(layout.iconView ? QListView::IconMode : QListView::ListMode);
    m_list->setWordWrap(layout.iconView);
    // Taken out before being added again at the new edge. Removing a dock widget hides it, hence
    // the show() at the end.
    m_main.removeDockWidget(m_dock);
    const Qt::DockWidgetArea area = m_edge == DockEdge::Top      ? Qt::TopDockWidgetArea
                                    : m_edge == DockEdge::Left   ? Qt::LeftDockWidgetArea
                                    : m_edge == DockEdge::Right  ? Qt::RightDockWidgetArea
                                                                 : Qt::BottomDockWidgetArea;
    m_main.addDockWidget(area, m_dock);
    // Minimum and maximum are equal across the edge, which fixes the thickness. Along the edge
    // they are opened up again, or a panel moved from bottom to left would keep its old height
    // limit.
    if (layout.horizontal) {
        m_dock->setMinimumSize(0, twips(layout.sizeTwips));
        m_dock->setMaximumSize(QWIDGETSIZE_MAX, twips(layout.sizeTwips));
    } else {
        m_dock->setMinimumSize(twips(layout.sizeTwips), 0);
        m_dock->setMaximumSize(twips(layout.sizeTwips), QWIDGETSIZE_MAX);
    }
    m_list->show();
    m_dock->show();
}

void ServerPanel::followSettings()
{
    m_list->setViewMode(m_settings.ListViewIcon ? QListView::IconMode : QListView::ListMode);
    m_list->setWordWrap(m_settings.ListViewIcon);
}

bool ServerPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_dock && e->type() == QEvent::MouseButtonRelease) {
        // The panel dragged by its title and let go: the drop point in the window decides.
        const auto* me = static_cast<QMouseEvent*>(e);
        // The mouse position is global, while drop expects a point inside the main window.
        drop(m_main.mapFromGlobal(me->globalPosition().toPoint()));
    }
    return QObject::eventFilter(watched, e);
}

} // namespace tavik::chat
