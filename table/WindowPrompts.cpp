#include "table/WindowPrompts.h"

#include "foundation/Texts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tavik::table {

namespace {

// A question box that does not block: the answer goes to the callback when the user gives it.
QMessageBox* question(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(QMessageBox::Question, title.isEmpty() ? QStringLiteral("Tavik") : title, text, buttons,
                                parent);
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
    QObject::connect(box, &QMessageBox::finished, m_window, [box, answer](int) {
        if (answer)
            answer(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->show();
}

void WindowPrompts::askGiveControl(const QString& seatName, Answer answer)
{
    askYesNo(QString(), m_texts.text(foundation::TextId(8058), {seatName}), std::move(answer));
}

void WindowPrompts::askAcceptSealed(const QString& requester, const QString& starters, const QString& boosters,
                                    Answer answer)
{
    const foundation::Texts& t = m_texts;
    const QString text = t.text(foundation::TextId(8096), {requester}) + t.text(foundation::TextId(8097))
        + (starters.isEmpty() ? t.text(foundation::TextId(8099)) : QLatin1Char(' ') + starters) + QStringLiteral("\r\n")
        + t.text(foundation::TextId(8098)) + (boosters.isEmpty() ? QStringLiteral(" None") : QLatin1Char(' ') + boosters)
        + QStringLiteral("\r\n") + t.text(foundation::TextId(8100));
    askYesNo(QString(), text, std::move(answer));
}

void WindowPrompts::chooseFile(const FileChoice& choice, bool save, FileAnswer answer)
{
    auto* dialog = new QFileDialog(m_window, choice.title, choice.folder);
    dialog->setObjectName(save ? QStringLiteral("dlgSaveFile") : QStringLiteral("dlgOpenFile"));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save)
        dialog->setFileMode(QFileDialog::ExistingFile);
    if (!choice.filter.isEmpty())
        dialog->setNameFilter(choice.filter);
    dialog->setDefaultSuffix(choice.suffix);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, m_window, [dialog, answer](int result) {
        if (answer)
            answer(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
    });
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
