/*
 * Builds a box or dialog for each question, returns at once and delivers the result from the
 * finished signal. A caller therefore goes on before there is an answer, and whatever depends on
 * it belongs in the callback. The dialogs delete themselves when closed, and the window is both
 * their parent and the context of the connections, so neither outlives it.
 */
#include "table/WindowPrompts.h"

#include "foundation/Texts.h"
#include "platform/Prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tavik::table {

namespace {

// A question box that does not block: the answer goes to the callback when the user gives it.
QMessageBox* question(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(QMessageBox::Question, title.isEmpty() ? QStringLiteral("Tavik") : title, text, buttons,
                                parent);
    // Names and texts appear as written; with the default format, markup inside them could be
    // rendered.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    return box;
}

} // namespace

void WindowPrompts::askYesNo(const QString& title, const QString& text, Answer answer)
{
    QMessageBox* box = question(m_window, title, text, QMessageBox::Yes | QMessageBox::No);
    box->setObjectName(QStringLiteral("question"));
    // An answer from outside: "yes" (any case) is Yes, anything else No.
    const int id = m_prompts ? m_prompts->addOpenQuestion(text, [box](const QString& given) {
        // done closes the box and emits finished, so an outside answer takes the same path as a
        // click.
        box->done(given.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ? QMessageBox::Yes : QMessageBox::No);
    })
                             : 0;
    QObject::connect(box, &QMessageBox::finished, m_window, [box, answer, id, prompts = m_prompts](int result) {
        // Withdrawn before the callback runs, because the registered function holds a pointer to a
        // box that is about to be deleted.
        if (prompts)
            prompts->withdrawQuestion(id);
        // A click is judged by its button. An answer through done leaves no clicked button, and
        // then the result code decides.
        if (answer)
            answer(box->clickedButton() ? box->clickedButton() == box->button(QMessageBox::Yes)
                                        : result == QMessageBox::Yes);
    });
    box->show();
}

void WindowPrompts::askGiveControl(const QString& seatName, Answer answer)
{
    // The empty title makes the box use the program's name.
    askYesNo(QString(), m_texts.text(foundation::TextId(8058), {seatName}), std::move(answer));
}

void WindowPrompts::chooseFile(const FileChoice& choice, bool save, FileAnswer answer)
{
    auto* dialog = new QFileDialog(m_window, choice.title, choice.folder);
    dialog->setObjectName(save ? QStringLiteral("dlgSaveFile") : QStringLiteral("dlgOpenFile"));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only loading demands a file that exists; when saving, a new name must be possible.
    if (!save)
        dialog->setFileMode(QFileDialog::ExistingFile);
    if (!choice.filter.isEmpty())
        dialog->setNameFilter(choice.filter);
    dialog->setDefaultSuffix(choice.suffix);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, m_window, [dialog, answer](int result) {
        // Cancelling gives an empty string, which is how the receiver tells it from a choice.
        // value(0) also gives an empty string for an empty selection instead of reading past the
        // list.
        if (answer)
            answer(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
    });
    // open blocks input to the window but returns at once, so the result still arrives through
    // finished.
    dialog->open();
}

void WindowPrompts::chooseSaveFile(const FileChoice& choice, FileAnswer answer)
{
    chooseFile(choice, true, std::move(answer));
}

void WindowPrompts::chooseLoadFile(const FileChoice& choice, FileAnswer answer)
{
    chooseFile(choice, false, std::move(answer));
}

void WindowPrompts::askLeaveMode(std::function<void(LeaveMode)> answer)
{
    // Leaving the host (mnuMainDisconnect) asks question 8045.
    QMessageBox* box = question(m_window, QString(), m_texts.text(foundation::TextId(8045)),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // This question is not registered for outside answers, so the clicked button alone decides; no
    // button at all counts as Cancel.
    QObject::connect(box, &QMessageBox::finished, m_window, [box, answer](int) {
        if (!answer)
            return;
        const QAbstractButton* b = box->clickedButton();
        answer(b == box->button(QMessageBox::Yes) ? LeaveMode::Yes
               : b == box->button(QMessageBox::No) ? LeaveMode::No
                                                   : LeaveMode::Cancel);
    });
    box->show();
}

void WindowPrompts::notify(foundation::TextId textId, const QStringList& args)
{
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Tavik"),
                                m_texts.text(textId, args), QMessageBox::Ok, m_window);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace tavik::table
