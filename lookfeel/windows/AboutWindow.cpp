/*
 * Builds a fixed-size dialog whose constructor creates and places all its children, taking texts
 * by number from the kit and measuring in twips. Children are found again by object name through
 * label and link, so those names tie creation to placement. A click on a link either runs
 * openReadMe or hands a stored target to the kit's shellOpen. The kit is held by reference and
 * used on clicks, so it must outlive the window.
 */
#include "lookfeel/windows/AboutWindow.h"

#include "lookfeel/KitServices.h"
#include "lookfeel/ProductInfo.h"
#include "lookfeel/sysinfo/WinVersion.h"
#include "platform/DataFolder.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

namespace tavik::lookfeel {

using foundation::TextId;

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    // The underline comes from the widget's font, which the painter picks up in paintEvent; only
    // the colour is set there.
    setFont(f);
}

void LinkLabel::setText(const QString& text)
{
    m_text = text;
    update();
}

void LinkLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // The release counts only inside the label, so dragging off before letting go cancels the
    // click.
    if (rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

AboutWindow::AboutWindow(KitServices& kit, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_kit(kit)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Closing deletes the window, including through accept, so it must be created with new and its
    // pointer not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(7455), twips(4140));
    const QString version = kit.product.version;
    setWindowTitle(kit.text(TextId(5074)) + QLatin1Char(' ') + kit.product.name + QLatin1Char(' ') + version);
    const QString ico = kit.imageFile(QStringLiteral(".ico"));
    if (!ico.isEmpty())
        setWindowIcon(QIcon(ico));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setScaledContents(true);
    icon->setGeometry(twips(90), twips(90), twips(1920), twips(1920));
    const QString jpg = kit.imageFile(QStringLiteral(".jpg"));
    if (!jpg.isEmpty())
        icon->setPixmap(QPixmap(jpg));

    // Takes its rectangle in twips and converts each number to pixels. Plain text keeps markup
    // characters in product names and translated texts from being read as rich text.
    auto addLabel = [this](const char* name, const QRect& t) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(twips(t.x()), twips(t.y()), twips(t.width()), twips(t.height()));
        return label;
    };
    QLabel* title = addLabel("lblTitle", {2160, 90, 5100, 480});
    QFont titleFont = title->font();
    titleFont.setPointSizeF(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setText(kit.product.name);
    addLabel("lblVersion", {2160, 570, 5100, 240})->setText(kit.text(TextId(5057)) + QLatin1Char(' ') + version);
    addLabel("lblBy", {2160, 810, 5100, 240})->setText(kit.text(TextId(5054)));
    QLabel* description = addLabel("lblDescription", {2160, 1080, 5200, 1560});
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Three numbered texts serve as lead-ins: components and fonts, then thanks, then the
    // operating system's full description on the last line.
    description->setText(kit.text(TextId(5055)) + QStringLiteral("\r\nThe Qt toolkit, SQLite and libsodium\r\nLiberation fonts\r\n\r\n")
                         + kit.text(TextId(5078)) + QStringLiteral("\r\nEveryone who tested the card table\r\n\r\n")
                         + kit.text(TextId(5076)) + QLatin1Char(' ') + GetWindowsVersion().FullText);
    QLabel* disclaimer = addLabel("lblDisclaimer", {90, 3240, 4500, 420});
    disclaimer->setWordWrap(true);
    disclaimer->setText(kit.text(TextId(5058)));

    struct Link {
        const char* name;
        QString caption;
        QString target;
    };
    // The read-me entry has no target because openReadMe works out its file at the moment of the
    // click. The mail target is built once, here.
    const Link links[] = {
        {"lblReadMe", kit.text(TextId(5053)), QString()},
        {"lblChat", kit.text(TextId(5048)), QString::fromLatin1(product::kChatPage)},
        {"lblForum", kit.text(TextId(5049)), QString::fromLatin1(product::kForumPage)},
        {"lblSourceCode", kit.text(TextId(5050)), QString::fromLatin1(product::kSourcePage)},
        {"lblCheckVersion", kit.text(TextId(5052)), QString::fromLatin1(product::kVersionPage)},
        {"lblHosting", QString::fromLatin1(product::kHostingName), QString::fromLatin1(product::kHostingPage)},
        {"lblCommunity", QString::fromLatin1(product::kCommunityName), QString::fromLatin1(product::kCommunityPage)},
        {"lblMailMe", kit.text(TextId(5051)), mailLink()},
    };
    for (const Link& l : links) {
        auto* link = new LinkLabel(l.caption, this);
        link->setObjectName(QLatin1String(l.name));

        // Copied so that the lambda can capture it by value; the links array is gone by the time a
        // click comes.
        const QString target = l.target;
        if (QLatin1String(l.name) == QLatin1String("lblReadMe"))
            connect(link, &LinkLabel::clicked, this, &AboutWindow::openReadMe);
        else
            connect(link, &LinkLabel::clicked, this, [this, target] {
                // Tested at the click, so a kit without an opener simply makes these links do
                // nothing.
                if (m_kit.shellOpen)
                    m_kit.shellOpen(target);
            });
    }
    // The links stand in two rows of four below the picture and the description.
    const char* order[] = {"lblReadMe", "lblChat", "lblForum", "lblSourceCode",
                           "lblCheckVersion", "lblHosting", "lblCommunity", "lblMailMe"};
    // Column is i % 4 and row is i / 4: lblHosting, i = 5, lands at 90 + 1830 = 1920 across and
    // 2700 + 240 = 2940 down. Each name must match one created above, because link returns null
    // for an unknown name and the result is used unchecked.
    for (int i = 0; i < 8; ++i)
        link(order[i])->setGeometry(twips(90 + (i % 4) * 1830), twips(2700 + (i / 4) * 240), twips(1800), twips(225));

    auto* grey = new QFrame(this);
    grey->setObjectName(QStringLiteral("Line1"));
    grey->setGeometry(twips(90), twips(3200), twips(7260), 1);
    grey->setStyleSheet(QStringLiteral("background: #808080"));
    auto* white = new QFrame(this);
    white->setObjectName(QStringLiteral("Line2"));
    // The 1 is added after conversion, in pixels, so the white line touches the grey one at any
    // scale and the pair looks engraved.
    white->setGeometry(twips(90), twips(3200) + 1, twips(7260), 1);
    white->setStyleSheet(QStringLiteral("background: #ffffff"));
    // Moves the disclaimer from 3240 to 3260 twips, further below the double line at 3200.
    disclaimer->move(disclaimer->x(), twips(3260));

    // An empty text for 2028 falls back to a literal, so the button is not left blank.
    auto* ok = new QPushButton(kit.text(TextId(2028)).isEmpty() ? QStringLiteral("OK") : kit.text(TextId(2028)), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(twips(5880), twips(3600), twips(1335), twips(375));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Localizing and theming come after the last child is created, so both receive the complete
    // window.
    if (kit.localize)
        kit.localize(this);
    if (kit.applyTheme)
        kit.applyTheme(this);
    ok->setFocus();
}

QLabel* AboutWindow::label(const char* name) const
{
    // Matches type as well as name: a LinkLabel is not a QLabel, so asking here for lblChat gives
    // null.
    return findChild<QLabel*>(QLatin1String(name));
}

LinkLabel* AboutWindow::link(const char* name) const
{
    return findChild<LinkLabel*>(QLatin1String(name));
}

QString AboutWindow::mailLink() const
{
    const QString subject = m_kit.product.name + QLatin1Char(' ') + m_kit.product.version;
    // Encoding keeps blanks and characters such as & from breaking the address: "Table 1.2"
    // becomes "Table%201.2". The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
    return QStringLiteral("mailto:") + QString::fromLatin1(product::kAuthorMail) + QStringLiteral("?subject=")
        + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

void AboutWindow::openReadMe()
{
    const QString file = m_kit.dataFolder.resolve(m_kit.product.name + QStringLiteral(".htm"));
    // isFile also turns away a folder that bears the read-me's name.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return; // a missing read-me shows nothing
    if (m_kit.shellOpen)
        m_kit.shellOpen(file);
}

void AboutWindow::keyPressEvent(QKeyEvent* e)
{
    // Only the key is compared, so Escape closes with modifiers held too. Other keys go to
    // QDialog, where Enter presses the default button.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace tavik::lookfeel
