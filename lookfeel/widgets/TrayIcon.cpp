/*
 * Puts an icon in the notification area and turns Qt's activations back into numbered mouse
 * messages. Tray::Show builds a ClsTrayIcon, which owns the Qt icon and relays its signals. Each
 * activation is expanded by trayMessages, and callback passes every resulting number through
 * trayEvent to choose the signal to emit. A busy flag, cleared by a single-shot timer, drops
 * callbacks that follow too closely. Picture and tip text live in Tray, so they outlast the icon
 * that Hide destroys.
 */
#include "lookfeel/widgets/TrayIcon.h"

#include "lookfeel/sysinfo/WinVersion.h"

#include <QPixmap>
#include <QWidget>

namespace tavik::lookfeel {

QString trayTip(const QString& text)
{
    return text.left(63);
}

QString trayShowTip(const QString& text)
{
    return QLatin1Char(' ') + text + QLatin1Char(' ');
}

int balloonTimeoutMs(int seconds)
{
    // The limit is tested before multiplying, so a huge value cannot overflow: 31 gives 30000, 12
    // gives 12000, -5 gives 0.
    return seconds > 30 ? 30000 : std::max(0, seconds) * 1000;
}

int balloonIcon(int icon, const WinVersionInfo& system)
{
    // Both strings must match exactly, so Windows XP with another service pack also gets 1. Icons
    // other than 4 pass unchanged.
    if (icon == 4 && !(system.Name == QLatin1String("Windows XP") && system.ServicePack == QLatin1String("Service Pack 2")))
        return 1;
    return icon;
}

QString balloonTitle(const QString& title)
{
    // The blank is added before the cut, so at most 62 characters of the title itself remain.
    return (QLatin1Char(' ') + title).left(63);
}

QString balloonText(const QString& message)
{
    return message.left(255);
}

TrayEventOut trayEvent(int message, int eventMode)
{
    TrayEventOut out;
    const bool typed = eventMode != 0;
    switch (message) {
    case 513:
    case 516:
        out.event = typed ? TrayEvent::MouseDown : TrayEvent::MouseClick;
        out.button = message == 513 ? 1 : 2;
        out.busyMs = 5;
        break;
    case 514:
    case 517:
        out.event = typed ? TrayEvent::MouseUp : TrayEvent::MouseClick;
        out.button = message == 514 ? 1 : 2;
        out.busyMs = 5;
        break;
    case 515:
        out.event = typed ? TrayEvent::LDblClick : TrayEvent::MouseClick;
        out.busyMs = 15;
        break;
    case 518:
        out.event = typed ? TrayEvent::RDblClick : TrayEvent::MouseClick;
        out.busyMs = 15;
        break;
    default:
        // An unknown message leaves the event at None, which callback takes as nothing to do.
        return out;
    }
    out.message = message;
    return out;
}

std::vector<int> trayMessages(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return {513, 514};
    case QSystemTrayIcon::Context:
        return {516, 517};
    case QSystemTrayIcon::DoubleClick:
        return {515};
    // Other reasons, such as a middle click, give no messages; Tray still relays them through
    // activated.
    default:
        return {};
    }
}

ClsTrayIcon::ClsTrayIcon(const QString& productName, QObject* parent)
    : QObject(parent)
    , m_tip(productName)
{
    connect(&m_tray, &QSystemTrayIcon::activated, this, &ClsTrayIcon::activated);
    connect(&m_tray, &QSystemTrayIcon::messageClicked, this, &ClsTrayIcon::messageClicked);
}

ClsTrayIcon::~ClsTrayIcon()
{
    Hide();
}

void ClsTrayIcon::setToolTipText(const QString& text)
{
    m_tip = text;
    m_tray.setToolTip(trayTip(text));
}

void ClsTrayIcon::InfoBaloon(const QString& title, const QString& message, int timeoutSeconds, int icon)
{
    if (!ShowBalloons)
        return;
    // Recorded before the visibility test, so lastBalloon also reports a balloon asked for while
    // the icon was hidden. With ShowBalloons off the record stays as it was.
    m_balloon = {balloonTitle(title), balloonText(message), balloonTimeoutMs(timeoutSeconds),
                 balloonIcon(icon, GetWindowsVersion())};
    if (!m_shown)
        return;
    // Icons 1 and 4 both end up as Information, since Qt's list has no entry for 4.
    QSystemTrayIcon::MessageIcon kind = QSystemTrayIcon::Information;
    if (m_balloon.icon == 2)
        kind = QSystemTrayIcon::Warning;
    else if (m_balloon.icon == 3)
        kind = QSystemTrayIcon::Critical;
    else if (m_balloon.icon == 0)
        kind = QSystemTrayIcon::NoIcon;
    m_tray.showMessage(m_balloon.title, m_balloon.text, kind, m_balloon.timeoutMs);
}

void ClsTrayIcon::Show(const QWidget*)
{
    if (m_shown)
        return;
    // Without a notification area the icon cannot be added: the flag stays False.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray.show();
    m_shown = m_tray.isVisible();
}

void ClsTrayIcon::Hide()
{
    m_tray.hide();
    m_shown = false;
}

void ClsTrayIcon::Icon(const QIcon& icon)
{
    m_tray.setIcon(icon);
}

Tray::Tray(const QString& productName, QWidget* host)
    : QObject(host)
    , m_host(host)
    , m_productName(productName)
    , m_tip(QStringLiteral(" Tavik "))
{
    m_buttonTimer.setSingleShot(true);
    connect(&m_buttonTimer, &QTimer::timeout, this, [this] { m_busy = false; });
}

Tray::~Tray() = default;

QIcon Tray::iconOfImage() const
{
    if (m_image.isNull())
        return {};
    // The aspect ratio is ignored, so a 64 x 32 picture is squeezed to a square.
    return QIcon(QPixmap::fromImage(m_image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void Tray::Show()
{
    // Showing again replaces the earlier object, whose destructor hides its icon; the connections
    // below are therefore made anew each time.
    m_icon = std::make_unique<ClsTrayIcon>(m_productName);
    m_icon->Icon(iconOfImage());
    // The tip is read here, so one set later appears at the next Show. trayTip then cuts the
    // padded text to 63, so a 62-character tip loses its closing blank.
    m_icon->setToolTipText(trayShowTip(m_tip));
    connect(m_icon.get(), &ClsTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        Q_EMIT activated(reason);
        for (int message : trayMessages(reason))
            callback(message);
    });
    connect(m_icon.get(), &ClsTrayIcon::messageClicked, this, &Tray::messageClicked);
    m_icon->Show(m_host);
}

void Tray::Hide()
{
    if (m_icon) {
        m_icon->Hide();
        m_icon.reset();
    }
}

void Tray::setTrayImage(const QImage& image)
{
    m_image = image;
    if (m_icon)
        m_icon->Icon(iconOfImage());
}

void Tray::Baloon(const QString& title, const QString& message, int seconds, int icon)
{
    if (m_icon)
        m_icon->InfoBaloon(title, message, seconds, icon);
}

bool Tray::IsVisible() const
{
    return m_icon && m_icon->Visible();
}

void Tray::callback(int message)
{
    // With EventMode 0 a left click sends 513, which sets the flag, and the 514 right behind it is
    // dropped: one MouseClick. With EventMode 1 the 513 leaves the flag clear, so MouseDown and
    // MouseUp both arrive.
    if (m_busy)
        return;
    const TrayEventOut out = trayEvent(message, m_eventMode);
    if (out.event == TrayEvent::None)
        return;
    const bool down = message == 513 || message == 516;
    if (m_host) {
        m_host->activateWindow();
        m_host->raise();
    }
    // Downs in raw mode, and every up and double click, start the busy window.
    if (!down || m_eventMode == 0)
        m_busy = true;
    switch (out.event) {
    case TrayEvent::MouseDown:
        // The message number travels in the x argument; shift and y are 0.
        Q_EMIT MouseDown(out.button, 0, message, 0);
        break;
    case TrayEvent::MouseUp:
        Q_EMIT MouseUp(out.button, 0, message, 0);
        break;
    case TrayEvent::LDblClick:
        Q_EMIT LDblClick();
        break;
    case TrayEvent::RDblClick:
        Q_EMIT RDblClick();
        break;
    case TrayEvent::MouseClick:
        Q_EMIT MouseClick(message);
        break;
    case TrayEvent::None:
        break;
    }
    // Started after the handlers return; starting a running timer restarts it, so the time counts
    // from the latest accepted message.
    m_buttonTimer.start(out.busyMs);
}

} // namespace tavik::lookfeel
