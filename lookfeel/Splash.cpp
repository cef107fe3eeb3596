/*
 * Shows a frameless start window with four centred lines of text, and closes it by timer, key or
 * mouse click.
 */
#include "lookfeel/Splash.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tavik::lookfeel {

Splash::Splash(const QString& version, const QString& language, const QString& playerName)
    : QWidget(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    // Closing deletes the object, so it must be created with new and not used by its maker after
    // it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmSplash"));
    auto* layout = new QVBoxLayout(this);
    auto addLine = [this, layout](const QString& text, int pointSize) {
        auto* label = new QLabel(text, this);
        // A player name with markup in it is shown literally.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPointSize(pointSize);
        label->setFont(f);
        layout->addWidget(label);
    };
    addLine(QApplication::applicationName(), 24);
    addLine(version, 12);
    addLine(language, 10);
    addLine(playerName, 10);
    resize(360, 200);
    // With this as context, the timer does nothing if the window is gone earlier.
    QTimer::singleShot(kShowMs, this, &QWidget::close);
}

void Splash::keyPressEvent(QKeyEvent*)
{
    close();
}

void Splash::mousePressEvent(QMouseEvent*)
{
    close();
}

} // namespace tavik::lookfeel
