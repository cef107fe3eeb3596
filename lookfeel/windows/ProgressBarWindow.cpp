/*
 * Reports the progress of work that runs on the GUI thread. ProgressWindow creates an
 * FrmProgressBar on the first call that needs one and passes the calls on; the window keeps value
 * and maximum and derives the bar and the percentage from them. Closing makes the window delete
 * itself, which clears the QPointer, so a later call starts again with a new window at 0 of 100.
 * The setters end by running pending events, so other slots can run before they return.
 */
#include "lookfeel/windows/ProgressBarWindow.h"

#include "lookfeel/KitServices.h"
#include "lookfeel/theme/ApplyTheme.h"
#include "lookfeel/theme/ThemeSettings.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace tavik::lookfeel {

QString percentText(int value, int max)
{
    if (max <= 0)
        return {};
    // With a maximum of 3, a value of 1 gives "33.33%", and a value of 5 is cut to 3 and gives
    // "100.00%".
    const int v = std::clamp(value, 0, max);
    return QString::number(double(v) / double(max) * 100.0, 'f', 2) + QLatin1Char('%');
}

FrmProgressBar::FrmProgressBar(KitServices& kit)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_kit(kit)
{
    setObjectName(QStringLiteral("FrmProgressBar"));
    setWindowTitle(QStringLiteral("Working..."));
    setFixedSize(twips(6255), twips(1650));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ProgressStatusText"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setGeometry(twips(120), twips(120), twips(6015), twips(555));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(18);
    font.setBold(true);
    m_status->setFont(font);
    m_percent = new QLabel(QStringLiteral("0%"), this);
    m_percent->setObjectName(QStringLiteral("lblPercent"));
    m_percent->setAlignment(Qt::AlignCenter);
    m_percent->setGeometry(twips(120), twips(720), twips(6015), twips(360));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PB"));
    m_bar->setTextVisible(false);
    m_bar->setRange(0, m_max);
    m_bar->setGeometry(twips(150), twips(1125), twips(5940), twips(390));
    setAttribute(Qt::WA_DeleteOnClose);
    CentreOnScreen(this);
    if (m_kit.applyTheme)
        m_kit.applyTheme(this);
}

void FrmProgressBar::yield()
{
    // Handles input and timers as well as repaints, so a caller must expect other code to have run
    // when this returns.
    QCoreApplication::processEvents();
}

QString FrmProgressBar::percent() const
{
    return m_percent->text();
}

QString FrmProgressBar::statusText() const
{
    return m_status->text();
}

void FrmProgressBar::SetMax(int max)
{
    // Lowers the value along with the maximum, which keeps m_value within 0..m_max: a value of 80
    // becomes 50 when the maximum drops to 50, and the bar then counts as full.
    m_max = std::clamp(max, 0, 32767);
    m_value = std::min(m_value, m_max);
    m_bar->setRange(0, m_max);
    m_bar->setValue(m_value);
    yield();
}

void FrmProgressBar::progressTo(int value)
{
    raise();
    // A maximum of 0 ends here too, since the value is then 0 as well. Only a larger maximum from
    // SetMax lets a full bar move again.
    if (m_value == m_max)
        return;
    m_value = std::clamp(value, 0, m_max);
    m_bar->setValue(m_value);
    const QString text = percentText(m_value, m_max);
    if (!text.isEmpty())
        m_percent->setText(text);
}

void FrmProgressBar::SetProgress(int value)
{
    progressTo(value);
    yield();
}

void FrmProgressBar::IncProgress()
{
    progressTo(m_value + 1);
    yield();
}

void FrmProgressBar::SetText(const QString& text)
{
    m_status->setText(text);
    // The fit depends on the text, so it is repeated for each new one; without a ButtonFont the
    // label keeps the font it has.
    if (m_kit.theme.ButtonFont)
        FitCaption(m_status, toQFont(*m_kit.theme.ButtonFont));
    yield();
}

ProgressWindow::~ProgressWindow()
{
    // The window has no parent that would delete it. If it has already deleted itself the pointer
    // is null, and deleting null does nothing.
    delete m_window.data();
}

FrmProgressBar& ProgressWindow::ensure()
{
    if (!m_window)
        m_window = new FrmProgressBar(m_kit);
    return *m_window;
}

void ProgressWindow::setText(const QString& text)
{
    ensure().SetText(text);
}

void ProgressWindow::setMax(int max)
{
    ensure().SetMax(max);
}

int ProgressWindow::max() const
{
    // Asking for the maximum does not create a window; without one the answer is 0.
    return m_window ? m_window->GetMax() : 0;
}

void ProgressWindow::setProgress(int value)
{
    ensure().SetProgress(value);
}

void ProgressWindow::incProgress(int by)
{
    FrmProgressBar& w = ensure();
    // Goes up in single steps, so pending events run after each one. A count of 0 or less moves
    // nothing but still creates the window.
    for (int i = 0; i < by; ++i)
        w.IncProgress();
}

void ProgressWindow::show()
{
    FrmProgressBar& w = ensure();
    w.show();
    w.raise();
    QCoreApplication::processEvents();
}

void ProgressWindow::hide()
{
    // Closes instead of hiding, because the close is what triggers WA_DeleteOnClose.
    if (m_window)
        m_window->close();
}

} // namespace tavik::lookfeel
