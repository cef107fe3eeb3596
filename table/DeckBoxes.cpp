/*
 * Gives its answers through callbacks rather than return values, so nothing here waits for the
 * user. Messages and the unload question first look for a queued answer and log it in place of a
 * box; otherwise a box opens and deletes itself on closing. The title goes to the zone input box
 * and errors to the program's report.
 */
#include "table/DeckBoxes.h"

#include "foundation/AppContext.h"
#include "foundation/winhelpers/ReportError.h"

#include <QMessageBox>

namespace tavik::table {

namespace {

QMessageBox* box(QWidget* window, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons)
{
    // The window owns the box until closing deletes it, so no caller may keep the pointer past
    // that. Plain text shows markup characters as written.
    auto* b = new QMessageBox(icon, QStringLiteral("Tavik"), text, buttons, window);
    b->setTextFormat(Qt::PlainText);
    b->setAttribute(Qt::WA_DeleteOnClose);
    b->setWindowModality(Qt::NonModal);
    return b;
}

} // namespace

void DeckBoxes::askDeckTitle(const QString& prompt, const QString& defaultTitle,
                             std::function<void(std::optional<QString>)> answer)
{
    m_input.askText(QString(), prompt, defaultTitle, std::move(answer));
}

void DeckBoxes::showMessage(const QString& text, bool warning)
{
    platform::Prompts& prompts = m_context.prompts;
    if (const auto given = prompts.takeAnswer()) {
        prompts.logAnswer(QStringLiteral("message"), text, *given);
        return;
    }
    QMessageBox* b = box(m_window, warning ? QMessageBox::Warning : QMessageBox::Information, text, QMessageBox::Ok);
    b->setObjectName(QStringLiteral("deckMessage"));
    b->show();
}

void DeckBoxes::reportError(const QString& text)
{
    QString message = text;
    m_context.errors.ReportError(message, false);
}

void DeckBoxes::askSaveBeforeUnload(const QString& text, std::function<void(SaveFirst)> answer)
{
    platform::Prompts& prompts = m_context.prompts;
    const auto of = [](const QString& word) {
        return word.compare(u"Yes", Qt::CaseInsensitive) == 0  ? SaveFirst::Yes
               : word.compare(u"No", Qt::CaseInsensitive) == 0 ? SaveFirst::No
                                                                : SaveFirst::Cancel;
    };
    if (const auto given = prompts.takeAnswer()) {
        prompts.logAnswer(QStringLiteral("message"), text, *given);
        // This runs before the function returns, unlike the box's answer, so a caller must be
        // ready for both orders.
        answer(of(*given));
        return;
    }
    QMessageBox* b = box(m_window, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    b->setObjectName(QStringLiteral("unloadQuestion"));
    // The automation's reply closes the box through done(), which emits finished(), so a click and
    // a reply share the one handler that withdraws the question and calls answer. The id must
    // exist before that handler captures it.
    const int id = prompts.addOpenQuestion(text, [b, of](const QString& given) {
        const SaveFirst a = of(given);
        b->done(a == SaveFirst::Yes ? QMessageBox::Yes : a == SaveFirst::No ? QMessageBox::No : QMessageBox::Cancel);
    });
    QObject::connect(b, &QMessageBox::finished, b, [&prompts, id, answer](int result) {
        prompts.withdrawQuestion(id);
        answer(result == QMessageBox::Yes  ? SaveFirst::Yes
               : result == QMessageBox::No ? SaveFirst::No
                                           : SaveFirst::Cancel);
    });
    b->show();
}

} // namespace tavik::table
