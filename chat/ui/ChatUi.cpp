/*
 * Puts questions to the user and delivers the answers, either by waiting in a nested event loop or
 * through a callback. Each of the four public question methods first tries scriptedMessage or
 * scriptedInput and opens a window only when these return nothing. Mode 1 then builds a toolkit
 * dialog with the helpers of the unnamed namespace, and other modes create a themed box that
 * reports through its answered signal. The error report goes through the same message box, and the
 * shell opener reports its failures there too. A small queue at the end keeps requests for the
 * channel options dialog in order of arrival.
 */
#include "chat/ui/ChatUi.h"

#include "chat/ui/ChatBoxes.h"
#include "chat/util/BoxButtons.h"
#include "foundation/winhelpers/ReportError.h"
#include "lookfeel/KitServices.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace tavik::chat {

namespace {

// The toolkit's message box for a button set as the system defines it: the low four bits the
// buttons, the next the icon.
QMessageBox* systemMessageBox(QWidget* owner, const QString& question, int set, const QString& title)
{
    // The two parts of the set are decoded separately: 52 is 4 + 48, so 52 & 0x0F gives 4 (Yes and
    // No) and 52 & 0x70 gives 48 (the warning icon). Unlisted button values leave a lone OK,
    // unlisted icon values no icon.
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (set & 0x0F) {
    case 1:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case 2:
        buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        break;
    case 3:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case 4:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case 5:
        buttons = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    default:
        break;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (set & 0x70) {
    case 16:
        icon = QMessageBox::Critical;
        break;
    case 32:
        icon = QMessageBox::Question;
        break;
    case 48:
        icon = QMessageBox::Warning;
        break;
    case 64:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    auto* box = new QMessageBox(icon, title, question, buttons, owner);
    box->setTextFormat(Qt::PlainText);
    return box;
}

// Turns the clicked button into the answer codes the themed boxes use, so callers need not know
// which form was shown. A box that ended without a clicked button falls into the default and
// counts as Cancel, even when its set has no Cancel button.
int systemAnswer(QMessageBox* box)
{
    switch (box->standardButton(box->clickedButton())) {
    case QMessageBox::Ok:
        return kBoxOk;
    case QMessageBox::Abort:
        return kBoxAbort;
    case QMessageBox::Retry:
        return kBoxRetry;
    case QMessageBox::Ignore:
        return kBoxIgnore;
    case QMessageBox::Yes:
        return kBoxYes;
    case QMessageBox::No:
        return kBoxNo;
    default:
        return kBoxCancel;
    }
}

QInputDialog* systemInputBox(QWidget* owner, const QString& question, const QString& title, const QString& defaultAnswer)
{
    auto* dialog = new QInputDialog(owner);
    dialog->setWindowTitle(title);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(question);
    dialog->setTextValue(defaultAnswer);
    // Labels guess rich text by default, so a question containing markup would be rendered as
    // such. This has to follow setLabelText, which makes sure that the label exists.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    return dialog;
}

// Queues the call on the application object, so it runs from the event loop after the caller has
// returned. The ask methods use it to keep a scripted answer from arriving before they return,
// just as with a real box.
void later(std::function<void()> call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

} // namespace

ChatUi::ChatUi(platform::Prompts& prompts, const foundation::Texts& texts, foundation::WinTools::StartDetached start)
    : m_prompts(prompts)
    , m_shell(std::move(start), [this](const QString& message) { ReportChatError(message); }, texts)
{
}

// The weak pointer turns null when the owner set by setOwner is destroyed, and the active window
// takes over. The result may be null, which gives a dialog without a parent.
QWidget* ChatUi::owner() const
{
    if (m_owner)
        return m_owner.data();
    // Themed boxes delete themselves once answered, with what they own: never an owner.
    QWidget* active = QApplication::activeWindow();
    return qobject_cast<ChatBoxWindow*>(active) ? nullptr : active;
}

// An empty result means that a window has to be shown. In a scripted run a set with at most one
// button is answered without taking an answer from the prompts, so scripts supply answers only for
// real choices. An answer that fits none of the set's buttons becomes Cancel.
std::optional<int> ChatUi::scriptedMessage(const QString& question, int buttons)
{
    const BoxButtons set = themedBoxButtons(buttons);
    std::optional<int> code;
    if (m_prompts.scripted() && set.buttons.size() <= 1)
        code = set.buttons.empty() ? set.enterCode : set.buttons.front().code; // nothing to choose
    else if (const auto answer = m_prompts.takeAnswer())
        code = boxAnswerOf(set, *answer).value_or(kBoxCancel);
    if (code)
        m_prompts.logAnswer(QStringLiteral("message"), question, boxAnswerName(set, *code));
    return code;
}

std::optional<QString> ChatUi::scriptedInput(const QString& question)
{
    std::optional<QString> answer = m_prompts.takeAnswer();
    if (answer)
        m_prompts.logAnswer(QStringLiteral("input"), question, *answer);
    return answer;
}

int ChatUi::ShowMessageBox(const QString& question, int buttons, const QString& title, int mode)
{
    if (const auto scripted = scriptedMessage(question, buttons))
        return *scripted;
    if (mode == 1) {
        // The owner may go while the box waits: the box is held weakly.
        QPointer<QMessageBox> box(systemMessageBox(owner(), question, buttons, title));
        box->exec();
        // A box destroyed along with its owner during exec leaves the pointer null; that counts as
        // Cancel, and the delete below then does nothing.
        const int answer = box ? systemAnswer(box) : kBoxCancel;
        delete box.data();
        return answer;
    }
    auto* box = new QuestionBox(*this);
    box->setup(question, buttons, title);
    int result = kBoxCancel;
    QEventLoop loop;
    // The loop is the context object, so the connection ends with it and the lambda cannot touch
    // result or loop after this method has returned.
    QObject::connect(box, &QuestionBox::answered, &loop, [&result, &loop](int code) {
        result = code;
        loop.quit();
    });
    // A box destroyed without an answer also has to end the loop, or the caller would wait
    // forever; result then still holds Cancel.
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box->showBox();
    loop.exec();
    return result;
}

void ChatUi::askMessageBox(const QString& question, int buttons, const QString& title, int mode,
                           std::function<void(int)> answer)
{
    if (const auto scripted = scriptedMessage(question, buttons)) {
        later([answer, code = *scripted] {
            if (answer)
                answer(code);
        });
        return;
    }
    if (mode == 1) {
        QMessageBox* box = systemMessageBox(owner(), question, buttons, title);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog emits finished while it still exists, so the clicked button can be read here;
        // WA_DeleteOnClose disposes of it afterwards.
        QObject::connect(box, &QDialog::finished, box, [box, answer] {
            if (answer)
                answer(systemAnswer(box));
        });
        box->open();
        return;
    }
    auto* box = new QuestionBox(*this);
    box->setup(question, buttons, title);
    QObject::connect(box, &QuestionBox::answered, box, [answer](int code) {
        if (answer)
            answer(code);
    });
    box->showBox();
}

QString ChatUi::ShowInputBox(const QString& question, const QString& title, const QString& defaultAnswer,
                             std::optional<QPoint> position, int mode)
{
    if (const auto scripted = scriptedInput(question))
        return *scripted;
    if (mode == 1) {
        QPointer<QInputDialog> dialog(systemInputBox(owner(), question, title, defaultAnswer));
        const bool accepted = dialog->exec() == QDialog::Accepted;
        // The text is read only from a dialog that still exists and was accepted. Cancelling, or
        // losing the dialog with its owner, gives an empty string.
        const QString answer = dialog && accepted ? dialog->textValue() : QString();
        delete dialog.data();
        return answer;
    }
    auto* box = new InputBox(*this);
    box->setup(question, title, defaultAnswer);
    QString result;
    QEventLoop loop;
    // The text is copied while the signal is being handled, because a themed box deletes itself
    // once answered and must not be read after the loop.
    QObject::connect(box, &InputBox::answered, &loop, [&result, &loop, box](int code) {
        if (code == kBoxOk)
            result = box->AnswerValue;
        loop.quit();
    });
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box->showBox();
    // Only the themed box honours the position; a scripted answer or mode 1 has already returned
    // above.
    if (position)
        box->move(lookfeel::twips(position->x()), lookfeel::twips(position->y()));
    loop.exec();
    return result;
}

void ChatUi::askInput(const QString& question, const QString& title, const QString& defaultAnswer, int mode,
                      std::function<void(const QString&)> answer)
{
    if (const auto scripted = scriptedInput(question)) {
        later([answer, text = *scripted] {
            if (answer)
                answer(text);
        });
        return;
    }
    if (mode == 1) {
        QInputDialog* dialog = systemInputBox(owner(), question, title, defaultAnswer);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int result) {
            if (answer)
                answer(result == QDialog::Accepted ? dialog->textValue() : QString());
        });
        dialog->open();
        return;
    }
    auto* box = new InputBox(*this);
    box->setup(question, title, defaultAnswer);
    QObject::connect(box, &InputBox::answered, box, [answer, box](int code) {
        if (answer)
            answer(code == kBoxOk ? box->AnswerValue : QString());
    });
    box->showBox();
}

// Set 48 has no button bits, so there is nothing to choose and the answer is dropped. The call
// still waits until the box is closed, unless the prompts answer it.
void ChatUi::ReportChatError(const QString& text, const foundation::ErrInfo& error)
{
    ShowMessageBox(foundation::ErrorReporter::Compose(text, error), 48, QString(), 0);
}

bool ChatUi::ShellOpen(const QString& target, const QString& parameters, const QString& folder, bool showError)
{
    return m_shell.ShellOpen(target, parameters, folder, showError);
}

// The callback may run before this method returns, so the caller must have its own state in order
// first.
void ChatUi::whenChannelOptionsClosed(std::function<void()> then)
{
    if (!ChannelOptionsOpen) {
        then();
        return;
    }
    m_afterOptions.push_back(std::move(then));
}

// The flag is cleared first, since the loop tests it. Suppose two requests wait: if the first
// opens a dialog and sets ChannelOptionsOpen, the loop stops and the second stays queued; if it
// opens none, the second runs straight away.
void ChatUi::channelOptionsClosed()
{
    ChannelOptionsOpen = false;
    // The first waiting request opens the next dialog; the others wait for that one.
    while (!m_afterOptions.empty() && !ChannelOptionsOpen) {
        // The request leaves the queue before it runs, because it may itself call
        // whenChannelOptionsClosed or channelOptionsClosed and so change the vector.
        std::function<void()> next = std::move(m_afterOptions.front());
        m_afterOptions.erase(m_afterOptions.begin());
        next();
    }
}

} // namespace tavik::chat
