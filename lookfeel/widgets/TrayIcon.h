#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>
#include <vector>

class QWidget;

namespace tavik::lookfeel {

struct WinVersionInfo;

// The tip of a tray icon: its first 63 characters.
QString trayTip(const QString& text);
// The tip Tray::Show gives: a blank, the whole text, a blank.
QString trayShowTip(const QString& text);
// A balloon lasts 30 s at most: seconds x 1000, or 30000 above 30 seconds.
int balloonTimeoutMs(int seconds);
// A balloon's own icon (4) only on the system that had it; elsewhere information (1).
int balloonIcon(int icon, const WinVersionInfo& system);
// A balloon's title: a blank and the title, 63 characters at most; its text: 255 at most.
QString balloonTitle(const QString& title);
QString balloonText(const QString& message);

// What one click on the icon raises. Mouse messages as the old shell sent them: 513 left down,
// 514 left up, 515 left double click, 516 right down, 517 right up, 518 right double click.
enum class TrayEvent { None, MouseDown, MouseUp, LDblClick, RDblClick, MouseClick };
struct TrayEventOut {
    TrayEvent event = TrayEvent::None;
    int button = 0;     // MouseDown/MouseUp: 1 left, 2 right
    int message = 0;    // MouseClick: the raw message
    int busyMs = 0;     // the following callbacks within this time are dropped
};
// eventMode 1: typed events; 0: MouseClick with the raw message.
TrayEventOut trayEvent(int message, int eventMode);
// The messages of one Qt activation, in order (a click is a button down and up).
std::vector<int> trayMessages(QSystemTrayIcon::ActivationReason reason);

// The notification-area icon of the chat program's main window: a tip, balloons and an icon.
class ClsTrayIcon final : public QObject {
    Q_OBJECT
public:
    explicit ClsTrayIcon(const QString& productName, QObject* parent = nullptr);
    ~ClsTrayIcon() override;

    QString ToolTipText() const { return m_tip; }
    void setToolTipText(const QString& text);
    // Title, message, time-out in seconds, icon (1 information, 2 warning, 3 error, 4 own).
    void InfoBaloon(const QString& title, const QString& message, int timeoutSeconds, int icon);
    // Adds the icon when there is a notification area; the flag stays False otherwise.
    void Show(const QWidget* owner = nullptr);
    void Hide();
    void Icon(const QIcon& icon);
    bool Visible() const { return m_shown; }
    bool UseSounds = true;
    bool ShowBalloons = true;

    QSystemTrayIcon& icon() { return m_tray; }
    // The last balloon asked for (title, text, time-out ms, icon) for the record.
    struct Balloon {
        QString title;
        QString text;
        int timeoutMs = 0;
        int icon = 0;
    };
    const Balloon& lastBalloon() const { return m_balloon; }

Q_SIGNALS:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked();

private:
    QSystemTrayIcon m_tray;
    QString m_tip;
    bool m_shown = false;
    Balloon m_balloon;
};

// The tray control of the table window: a picture (any picture becomes a 32 x 32 icon), a tip,
// Show and Hide, balloons, and the clicks as typed events (EventMode 1) or raw messages (0).
class Tray final : public QObject {
    Q_OBJECT
public:
    explicit Tray(const QString& productName, QWidget* host = nullptr);
    ~Tray() override;

    void Show();
    void Hide();
    QImage TrayImage() const { return m_image; }
    void setTrayImage(const QImage& image);
    QString TrayToolTip() const { return m_tip; }
    void setTrayToolTip(const QString& tip) { m_tip = tip; }
    void Baloon(const QString& title, const QString& message, int seconds, int icon);
    bool IsVisible() const;
    int EventMode() const { return m_eventMode; }
    void setEventMode(int mode) { m_eventMode = mode > 1 ? 1 : (mode < 0 ? 0 : mode); }

    // One shell callback (a mouse message); used by the icon and by tests.
    void callback(int message);
    ClsTrayIcon* trayIcon() const { return m_icon.get(); }
    QIcon iconOfImage() const;

Q_SIGNALS:
    void RDblClick();
    void MouseClick(int message);
    void LDblClick();
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void activated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked();

private:
    QPointer<QWidget> m_host;
    QString m_productName;
    std::unique_ptr<ClsTrayIcon> m_icon;
    QImage m_image;
    QString m_tip;
    int m_eventMode = 1;
    bool m_busy = false;
    QTimer m_buttonTimer;
};

} // namespace tavik::lookfeel
