/*
 * Shows the program's questions, messages and file choosers as modal Qt dialogs and turns each
 * outcome into a plain value. Each method builds its dialog on the stack, runs exec() and reads
 * the answer before the dialog goes. With a kit set, question and chooseFolder use the kit's own
 * windows; without one they use plain Qt dialogs. All dialogs get their parent from owner().
 */
#include "lookfeel/WidgetPrompts.h"

#include "lookfeel/windows/AskWindow.h"
#include "lookfeel/windows/SelectFolderWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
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
    // Reached only by a value outside the enumeration.
    return QMessageBox::NoIcon;
}

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

} // namespace

QWidget* WidgetPrompts::owner() const
{
    // Without a fixed parent the active window is taken; that may be null, and the dialog then has
    // no parent.
    if (m_parent)
        return m_parent;
    return QApplication::activeWindow();
}

platform::Prompts::Answer WidgetPrompts::message(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    QMessageBox box(boxIcon(icon), titleOr(title), text, QMessageBox::NoButton, owner());
    // Qt would otherwise guess the format, and a text with tags in it would be shown as markup.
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
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    // exec() gives the standard button that ended the box. A result outside these four goes on to
    // the decline below.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        break;
    }
    // Closing a box without a choice declines it: No for Yes/No, Cancel where there is one.
    return platform::NullPrompts::decline(buttons);
}

QString WidgetPrompts::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(titleOr(title));
    // The mode and the label text are set before the labels are searched, so that the prompt's
    // label exists by then.
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // The prompt is shown as it stands, never read as markup, as in every other box.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    // Cancel gives a null string, so a caller that tests isEmpty() cannot tell it from an accepted
    // empty entry.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

int WidgetPrompts::question(const QString& text, const QString& answers, const QString& title)
{
    if (m_kit) {
        AskWindow ask(*m_kit, owner());
        // The title goes to the kit's window as given, without the application name standing in
        // for an empty one.
        return ask.Init(title, text, answers);
    }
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
    // "Yes;No" makes two buttons with the results 1 and 2. Empty parts are kept, so an empty
    // answers string still makes one button without a label.
    const QStringList labels = answers.split(u';');
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto* button = new QPushButton(labels[i], &dialog);
        // Push buttons in a dialog are auto-default, which would let Enter pick an answer without
        // a deliberate choice.
        button->setAutoDefault(false);
        row->addWidget(button);
        // Numbers start at 1 because 0 is QDialog::Rejected, the result of Escape. The number is
        // captured by value, as the loop goes on before a click comes.
        const int number = int(i) + 1;
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, number] { dialog.done(number); });
    }
    const int result = dialog.exec();
    // Escape's 0 becomes -1, so a caller sees either a button number or -1.
    return result >= 1 && result <= labels.size() ? result : -1;
}

int WidgetPrompts::chooseItem(const QString& text, const QStringList& items, int preselected, const QString& title)
{
    // The customised flags leave a title bar without a close button. Qt::Widget is zero and adds
    // nothing when the chooser need not stay on top.
    QDialog dialog(owner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                | (m_chooserOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* list = new QListWidget(&dialog);
    list->addItems(items);
    // An index outside the list selects no row here, so a caller may pass -1 for no preselection.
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
    // The way the dialog ended is not reported: Ok, a double click and Escape all return the
    // current row, or -1 when there is none, as in an empty list.
    return list->currentRow();
}

// Changes pairs of name and patterns into Qt's form: "Text|*.txt;*.log|All|*.*" becomes "Text
// (*.txt *.log);;All (*.*)". A last name without patterns is dropped, and an empty filter gives an
// empty string.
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
    return openFile(title, folder, defaultExt, filter, FileOptions{});
}

QString WidgetPrompts::openFile(const QString& title, const QString& folder, const QString& defaultExt,
                                const QString& filter, const FileOptions& options)
{
    QFileDialog dialog(owner(), title, folder, QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // multiSelect outranks mustExist: choosing several files always asks for existing ones.
    // AnyFile lets the user type a name that does not exist yet.
    dialog.setFileMode(options.multiSelect ? QFileDialog::ExistingFiles
                                           : (options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    // The extension may come with or without its dot; ".txt" and "txt" give the same suffix.
    dialog.setDefaultSuffix(defaultExt.startsWith(u'.') ? defaultExt.mid(1) : defaultExt);
    if (!options.initialName.isEmpty())
        dialog.selectFile(options.initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Several paths come back in one string parted by "|", so a caller using multiSelect has to
    // split it. A single path comes back unchanged.
    return dialog.selectedFiles().join(QLatin1Char('|'));
}

QString WidgetPrompts::saveFile(const QString& title, const QString& folder, const QString& defaultExt,
                                const QString& filter)
{
    return saveFile(title, folder, defaultExt, filter, FileOptions{});
}

QString WidgetPrompts::saveFile(const QString& title, const QString& folder, const QString& defaultExt,
                                const QString& filter, const FileOptions& options)
{
    QFileDialog dialog(owner(), title, folder, QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultExt.startsWith(u'.') ? defaultExt.mid(1) : defaultExt);
    // Qt's option is the negative one, so overwriteCheck is turned round: true leaves the question
    // about replacing a file on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.overwriteCheck);
    if (!options.initialName.isEmpty())
        dialog.selectFile(options.initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WidgetPrompts::chooseFolder(const QString& title, const QString& folder)
{
    if (!m_kit)
        return QFileDialog::getExistingDirectory(owner(), title, folder);
    // This edit field is never shown; it only receives the chosen path. It is declared before the
    // chooser, so it is destroyed after it and the chooser's pointer stays valid.
    QLineEdit target;
    SelectFolderWindow chooser(*m_kit, owner());
    if (!title.isEmpty())
        chooser.setWindowTitle(title);
    chooser.PathTextBox = &target;
    if (!folder.isEmpty())
        chooser.setFolder(folder);
    // Cancel returns a null string, whatever the field holds by then.
    if (chooser.exec() != QDialog::Accepted)
        return {};
    return target.text();
}

} // namespace tavik::lookfeel
