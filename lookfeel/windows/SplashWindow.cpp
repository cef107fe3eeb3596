/*
 * Builds the whole splash window in its constructor: frame, logo, labels from a table, their
 * texts, then theme and language, and last the fitting of the product name and the centring. The
 * labels are not kept as members; label() finds them by object name, so the names in the table and
 * in the later calls must match. The timer and a key press both end in close(), which deletes the
 * object, so it has to be created with new.
 */
#include "lookfeel/windows/SplashWindow.h"

#include "lookfeel/KitServices.h"
#include "lookfeel/sysinfo/WinVersion.h"
#include "lookfeel/widgets/Shape.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace tavik::lookfeel {

using foundation::TextId;

namespace {

QFont arial(double size, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

} // namespace

SplashWindow::SplashWindow(KitServices& kit)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_kit(kit)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(7350), twips(3600));
    SetTopMost(this, true);

    m_frame = new Shape(this);
    m_frame->setObjectName(QStringLiteral("Shape1"));
    m_frame->setGeometry(twips(90), twips(90), twips(7155), twips(3405));
    m_frame->setBorderWidth(2);

    // Both image paths may be empty; the window then keeps the normal cursor or an empty logo
    // area.
    const QString icon = kit.imageFile(QStringLiteral(".ico"));
    if (!icon.isEmpty())
        setCursor(QCursor(QPixmap(icon)));
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    // Stretches the picture to the square label whatever its own proportions are.
    logo->setScaledContents(true);
    logo->setGeometry(twips(180), twips(180), twips(1920), twips(1920));
    const QString jpg = kit.imageFile(QStringLiteral(".jpg"));
    if (!jpg.isEmpty())
        logo->setPixmap(QPixmap(jpg));

    struct Line {
        const char* name;
        double size;
        bool bold;
        QRect twipsRect;
        Qt::Alignment align;
    };
    // Each rectangle is x, y, width and height in twips. The right-hand labels end on the same
    // edge as the wide ones: 4680 + 2400 and 3600 + 3480 both give 7080, as does 2280 + 4800.
    const Line lines[] = {
        {"lblCompanyProduct", 18, true, {2280, 180, 4800, 450}, Qt::AlignLeft},
        {"lblProductName", 32.25, true, {2280, 630, 4800, 780}, Qt::AlignLeft},
        {"lblDescription", 12, true, {2280, 1410, 4800, 330}, Qt::AlignLeft},
        {"lblLanguage", 12, false, {2280, 1770, 2400, 330}, Qt::AlignLeft},
        {"lblVersion", 12, true, {4680, 1770, 2400, 330}, Qt::AlignRight},
        {"lblPlayerName", 12, false, {2280, 2130, 4800, 330}, Qt::AlignLeft},
        {"lblPlatform", 8.25, false, {180, 2520, 6900, 240}, Qt::AlignLeft},
        {"lblCompany", 8.25, false, {180, 2790, 3300, 240}, Qt::AlignLeft},
        {"lblCopyright", 8.25, false, {3600, 2790, 3480, 240}, Qt::AlignRight},
        {"lblWarning", 8.25, false, {180, 3060, 6900, 360}, Qt::AlignLeft},
    };
    for (const Line& line : lines) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(line.name));
        label->setTextFormat(Qt::PlainText);
        label->setFont(arial(line.size, line.bold));
        label->setAlignment(line.align | Qt::AlignVCenter);
        const QRect r = line.twipsRect;
        label->setGeometry(twips(r.x()), twips(r.y()), twips(r.width()), twips(r.height()));
    }
    // label() returns null for a name that is not in the table, and the result is used at once
    // here, so renaming a label means changing both places.
    label("lblWarning")->setWordWrap(true);
    label("lblCopyright")->setText(kit.product.copyright);
    // The player name comes from an optional callback; without it the label stays empty.
    label("lblPlayerName")->setText(kit.playerName ? kit.playerName() : QString());
    label("lblWarning")->setText(kit.text(TextId(5058)));
    label("lblLanguage")->setText(kit.text(TextId(2)));
    label("lblVersion")->setText(QStringLiteral("Version ") + kit.product.version);
    label("lblProductName")->setText(kit.product.name);
    label("lblCompanyProduct")->setText(kit.product.company);
    label("lblCompany")->setText(kit.product.company);
    label("lblPlatform")->setText(GetWindowsVersion().FullText);
    label("lblDescription")->setText(kit.product.description);
    if (kit.applyTheme)
        kit.applyTheme(this);
    if (kit.localize)
        kit.localize(this);
    // Measures the font and text as they are now, so it runs after the theme and language calls,
    // which were given the whole window.
    shrinkProductName();
    CentreOnScreen(this);

    // The time runs from construction, not from the first showing. A single shot is enough because
    // the timeout closes the window.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kShowMs);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::close);
    m_timer.start();
}

QLabel* SplashWindow::label(const char* name) const
{
    // Searches the children by name and returns null when there is no such label.
    return findChild<QLabel*>(QLatin1String(name));
}

void SplashWindow::shrinkProductName()
{
    // The name ends at least 120 pixels inside the frame.
    QLabel* name = label("lblProductName");
    // Label and frame are both children of this window, so their x values can be compared. With
    // the frame at x 6 and 477 wide the limit is 363, and a label starting at 152 has 211 pixels
    // for its text.
    const int limit = m_frame->x() + m_frame->width() - 120;
    QFont font = name->font();
    // Goes down one point at a time: 32.25, 31.25 and so on to 1.25, then 1. The loop stops at 1
    // even if the text is still too wide, so it ends for any name.
    for (;;) {
        const int textWidth = int(std::ceil(QFontMetricsF(font).horizontalAdvance(name->text())));
        if (name->x() + textWidth <= limit || font.pointSizeF() <= 1) {
            name->setFont(font);
            return;
        }
        font.setPointSizeF(std::max(1.0, font.pointSizeF() - 1));
    }
}

void SplashWindow::keyPressEvent(QKeyEvent*)
{
    // The timer is a member and goes with the window, so it cannot fire after an early close.
    close();
}

} // namespace tavik::lookfeel
