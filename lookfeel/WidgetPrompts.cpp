#include "lookfeel/WidgetPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::lookfeel {

namespace {

QMessageBox::Icon boxIcon(platform::Prompts::Icon icon)
{
    switch (icon) {
    case platform::Prompts::Icon::None:
        return QMessageBox::NoIcon;
    case platform::Prompts::Icon::Information:
        return QMessageBox::Information;
    case platform::Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case platform::Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case platform::Prompts::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

} // namespace

QWidget* WidgetPrompts::owner() const
{
    if (m_parent)
        return m_parent;
    return QApplication::activeWindow();
}

platform::Prompts::Answer WidgetPrompts::message(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    QMessageBox box(boxIcon(icon), titleOr(title), text, QMessageBox::NoButton, owner());
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        break;
    }
    // Closing a Yes/No box without a choice counts as No.
    return buttons == Buttons::Ok ? Answer::Ok : (buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
}

QString WidgetPrompts::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(titleOr(title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // The prompt is shown as it stands, never read as markup, as in every other box.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

int WidgetPrompts::question(const QString& text, const QString& answers, const QString& title)
{
    // A dialog of its own: Escape closes it without an answer.
    QDialog dialog(owner());
    dialog.setWindowTitle(titleOr(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    const QStringList labels = answers.split(u';');
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto* button = new QPushButton(labels[i], &dialog);
        button->setAutoDefault(false);
        row->addWidget(button);
        const int number = int(i) + 1;
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, number] { dialog.done(number); });
    }
    const int result = dialog.exec();
    return result >= 1 && result <= labels.size() ? result : -1;
}

int WidgetPrompts::chooseItem(const QString& text, const QStringList& items, int preselected, const QString& title)
{
    QDialog dialog(owner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* list = new QListWidget(&dialog);
    list->addItems(items);
    if (preselected >= 0 && preselected < items.size())
        list->setCurrentRow(preselected);
    layout->addWidget(list);
    auto* ok = new QPushButton(QStringLiteral("Ok"), &dialog);
    ok->setDefault(true);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    // Escape closes it like its button: the selection stands.
    dialog.exec();
    return list->currentRow();
}

QString WidgetPrompts::QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

QString WidgetPrompts::openFile(const QString& title, const QString& folder, const QString& defaultExt,
                                const QString& filter)
{
    QFileDialog dialog(owner(), title, folder, QtFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultExt.startsWith(u'.') ? defaultExt.mid(1) : defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WidgetPrompts::saveFile(const QString& title, const QString& folder, const QString& defaultExt,
                                const QString& filter)
{
    QFileDialog dialog(owner(), title, folder, QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultExt.startsWith(u'.') ? defaultExt.mid(1) : defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WidgetPrompts::chooseFolder(const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(owner(), title, folder);
}

ProgressWindow::ProgressWindow() = default;

ProgressWindow::~ProgressWindow()
{
    delete m_window.data();
}

void ProgressWindow::ensureWindow()
{
    if (m_window)
        return;
    m_window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_window->setWindowTitle(QApplication::applicationName());
    auto* layout = new QVBoxLayout(m_window);
    m_label = new QLabel(m_window);
    m_label->setTextFormat(Qt::PlainText);
    m_bar = new QProgressBar(m_window);
    m_bar->setTextVisible(false);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    m_window->resize(360, 90);
}

QWidget* ProgressWindow::window() const
{
    return m_window;
}

void ProgressWindow::yield()
{
    if (m_window && m_window->isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::setText(const QString& text)
{
    ensureWindow();
    m_label->setText(text);
    yield();
}

void ProgressWindow::setMax(int max)
{
    ensureWindow();
    m_max = max;
    m_bar->setMaximum(qMax(0, max));
    yield();
}

void ProgressWindow::setProgress(int value)
{
    ensureWindow();
    m_value = value;
    m_bar->setValue(qBound(0, value, qMax(0, m_max)));
    yield();
}

void ProgressWindow::incProgress(int by)
{
    setProgress(m_value + by);
}

void ProgressWindow::show()
{
    ensureWindow();
    m_window->show();
    yield();
}

void ProgressWindow::hide()
{
    if (m_window)
        m_window->hide();
}

} // namespace tavik::lookfeel
