/*
 * Moves window rectangles and states between the screen and the chat settings. Saving measures a
 * frame in pixels, converts it to twips and gives the snapshot to store. Restoring asks plan what
 * the stored value means within a size limit; if the frame is to be placed, it is made normal,
 * given its rectangle and then its state, in that order. Both directions build the value name from
 * the same arguments, so a window finds its entry again as long as those have not changed.
 */
#include "chat/ui/main/ChatPlacements.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatWindowModel.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/ui/ChatWindow.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>

namespace tavik::chat {

namespace {

QRect toTwips(const QRect& px)
{
    // The scale is 15 twips to the pixel, so 100 by 40 pixels become 1500 by 600 twips.
    return QRect(px.x() * 15, px.y() * 15, px.width() * 15, px.height() * 15);
}

QRect toPixels(const QRect& tw)
{
    // Integer division drops the remainder: 1000 twips give 66 pixels, while values made by
    // toTwips come back exactly.
    return QRect(tw.x() / 15, tw.y() / 15, tw.width() / 15, tw.height() / 15);
}

QWidget& frameOf(ChatWindow& window)
{
    // A window inside the MDI area is measured and moved through its sub-window; without such a
    // parent it is its own frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        return *sub;
    return window;
}

// The plan's state on the frame after its rectangle.
void applyState(QWidget& frame, const PlacementPlan& plan)
{
    if (plan.state == ShowState::Maximized)
        frame.setWindowState(Qt::WindowMaximized);
    else if (plan.state == ShowState::Minimized)
        frame.setWindowState(Qt::WindowMinimized);
}

// Maximize and Minimize plans apply here; true when the plan places the frame.
bool placesFrame(QWidget& frame, const PlacementPlan& plan)
{
    switch (plan.kind) {
    case PlacementPlan::Kind::Nothing:
        return false;
    case PlacementPlan::Kind::Maximize:
        frame.setWindowState(Qt::WindowMaximized);
        return false;
    case PlacementPlan::Kind::Minimize:
        frame.setWindowState(Qt::WindowMinimized);
        return false;
    case PlacementPlan::Kind::Place:
        break;
    }
    // The frame leaves any maximized or minimized state first, so that the rectangle the caller
    // sets next applies to a normal window.
    frame.setWindowState(Qt::WindowNoState);
    return true;
}

} // namespace

ChatPlacements::ChatPlacements(ChatContext& context)
    : m_ctx(context)
{
}

QString ChatPlacements::name(const ChatWindow& window, const ChatWindowModel* model) const
{
    if (!model)
        return placementValueName(PlacementOwner::Other, {}, {}, window.windowTitle());
    // An empty slot gives no network, and the name is then built with an empty network name.
    const IrcNetwork* net = m_ctx.networks.at(model->Index);
    const QString netName = net ? net->name() : QString();
    PlacementOwner owner = PlacementOwner::Query;
    if (model->isServerMessages())
        owner = PlacementOwner::ServerMessages;
    else if (model->isChannel())
        owner = PlacementOwner::Channel;
    else if (model->kind == ChatWindowModel::Kind::DccChat)
        owner = PlacementOwner::DccChat;
    return placementValueName(owner, netName, window.Channel(), window.windowTitle());
}

void ChatPlacements::store(const QString& name, const PlacementSnapshot& snap)
{
    // The old value has to be read before the write, because placementToSave takes it together
    // with the snapshot.
    const QString old = m_ctx.reg.GetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, name);
    m_ctx.reg.SetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, name, placementToSave(old, snap));
}

PlacementPlan ChatPlacements::plan(const QString& name, QSize limitsTwips) const
{
    return planPlacement(m_ctx.reg.GetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, name), limitsTwips);
}

void ChatPlacements::saveMain(QMainWindow& main, ShowState state, ShowState stored)
{
    PlacementSnapshot snap;
    snap.twips = toTwips(main.frameGeometry());
    snap.state = state;
    snap.visible = main.isVisible();
    snap.storedState = stored;
    store(placementValueName(PlacementOwner::Other, {}, {}, main.windowTitle()), snap);
}

void ChatPlacements::restoreMain(QMainWindow& main)
{
    const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    // Without any screen the limit falls back to 1024 by 768 pixels, which is 15360 by 11520
    // twips.
    const QSize limits = (screen ? screen->availableGeometry().size() : QSize(1024, 768)) * 15;
    const PlacementPlan p = plan(placementValueName(PlacementOwner::Other, {}, {}, main.windowTitle()), limits);
    if (!placesFrame(main, p))
        return;
    // The stored rectangle is the outer one: the client area is what lies inside the frame the
    // window system gives (known once the native window exists, even before the first show;
    // else the stored rectangle would grow by the frame at every start).
    main.winId();
    const QMargins margins = main.windowHandle() ? main.windowHandle()->frameMargins() : QMargins();
    // For example, an outer frame of 1000 by 600 pixels with margins of 8 left, 31 top, 8 right
    // and 8 bottom leaves a client area of 984 by 561.
    main.setGeometry(toPixels(p.twips).marginsRemoved(margins));
    applyState(main, p);
}

void ChatPlacements::saveChild(ChatWindow& window, const ChatWindowModel* model, bool closing)
{
    QWidget& frame = frameOf(window);
    PlacementSnapshot snap;
    snap.twips = toTwips(frame.geometry());
    snap.state = frame.isMinimized() ? ShowState::Minimized : frame.isMaximized() ? ShowState::Maximized : ShowState::Normal;
    // isVisible is false for a child whose main window is already hidden, while isHidden looks at
    // the child's own state, so at shutdown the second test still counts it as shown.
    snap.visible = frame.isVisible() || (closing && !frame.isHidden());
    snap.storedState = snap.state;
    store(name(window, model), snap);
}

void ChatPlacements::restoreChild(ChatWindow& window, const ChatWindowModel* model, QSize innerTwips)
{
    QWidget& frame = frameOf(window);
    const PlacementPlan p = plan(name(window, model), innerTwips);
    if (!placesFrame(frame, p))
        return;
    // No margins come off here, since saveChild stored the same geometry() that is set now.
    frame.setGeometry(toPixels(p.twips));
    applyState(frame, p);
}

} // namespace tavik::chat
