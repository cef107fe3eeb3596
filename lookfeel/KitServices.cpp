/*
 * Supplies what the windows of both programs share: product data, image lookup, the application
 * style and helpers for placing and scaling widgets. The product functions fill one common
 * structure through productOf, and imageFile uses the product's name to find its pictures. The
 * window helpers do nothing when given a null widget.
 */
#include "lookfeel/KitServices.h"

#include "lookfeel/ProductInfo.h"

#include "foundation/startup/AppVersion.h"
#include "platform/DataFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>

#include <cmath>

namespace tavik::lookfeel {

namespace {

ProductData productOf(const char* name, const char* description)
{
    return {QString::fromLatin1(name), QString::fromLatin1(product::kCompany), QString::fromLatin1(description),
            QString::fromLatin1(product::kCopyright), foundation::Startup::AppVersion()};
}

} // namespace

ProductData tavikProduct()
{
    return productOf("Tavik", product::kTavikDescription);
}

ProductData tavikChatProduct()
{
    return productOf("TavikChat", product::kTavikChatDescription);
}

QString KitServices::imageFile(const QString& suffix) const
{
    // The suffix follows the name directly, so it has to bring the file extension with it.
    const QString file = dataFolder.resolve(QStringLiteral("Images\\") + product.name + suffix);
    return (file.isEmpty() || !QFileInfo(file).isFile()) ? QString() : file;
}

void initKitStyle(QApplication& app)
{
    // create gives null for an unknown style, in which case the current one stays. The application
    // takes ownership of the new style.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    const QString sans = QStringLiteral("Liberation Sans");
    const QString serif = QStringLiteral("Liberation Serif");
    for (const char* family : {"Tahoma", "MS Sans Serif", "Arial", "Verdana"})
        QFont::insertSubstitution(QString::fromLatin1(family), sans);
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), serif);
}

void SetTopMost(QWidget* window, bool on)
{
    if (!window)
        return;
    // Leaving early avoids hiding and showing the window again for nothing.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Changing a window flag hides the window and can move it, so position and visibility are
    // noted first and restored afterwards.
    const QRect geometry = window->geometry();
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window->setGeometry(geometry);
    if (visible)
        window->show();
}

void CentreOnScreen(QWidget* window)
{
    if (!window)
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame includes the title bar and borders, and move() places the frame's corner, so the
    // whole window is centred and not just its contents.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void ScaleControl(QWidget* control, double scaleX, double scaleY)
{
    if (!control || scaleX <= 0 || scaleY <= 0)
        return;
    // Scaling starts from the current geometry, so calls add up: 1.5 applied twice gives 2.25.
    const QRect g = control->geometry();
    control->setGeometry(int(std::lround(g.x() * scaleX)), int(std::lround(g.y() * scaleY)),
                         int(std::lround(g.width() * scaleX)), int(std::lround(g.height() * scaleY)));
    QFont font = control->font();
    // A font sized in pixels reports -1 here and keeps its size. Otherwise the smaller factor
    // counts: 8 points scaled by 2 and 1.5 become 12.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * std::min(scaleX, scaleY)));
        control->setFont(font);
    }
}

} // namespace tavik::lookfeel
