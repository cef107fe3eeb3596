/*
 * Keeps the queue of questions open on screen and gives the fixed replies of a Prompts that asks
 * nobody. Questions are added at the back and answered from the front; each leaves the queue by an
 * answer or by withdrawal, whichever comes first.
 */
#include "platform/Prompts.h"

namespace tavik::platform {

// Picks the reply that agrees to least: No or Cancel where offered, Ok where it is the sole
// button.
Prompts::Answer NullPrompts::decline(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::YesNoCancel:
    case Buttons::OkCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

int Prompts::addOpenQuestion(const QString& text, AnswerHandler handler)
{
    const int id = m_nextQuestionId++;
    m_openQuestions.push_back({id, text, std::move(handler)});
    return id;
}

// An id that has already been answered or withdrawn matches nothing and is harmless.
void Prompts::withdrawQuestion(int id)
{
    std::erase_if(m_openQuestions, [id](const OpenQuestion& q) { return q.id == id; });
}

bool Prompts::answerOldest(const QString& answer)
{
    if (m_openQuestions.empty())
        return false;
    // The handler may close the box, which withdraws the question; take it out first.
    OpenQuestion oldest = m_openQuestions.front();
    m_openQuestions.erase(m_openQuestions.begin());
    if (oldest.handler)
        oldest.handler(answer);
    // True means a question was taken, even one without a handler.
    return true;
}

Prompts::Answer NullPrompts::message(const QString&, Buttons buttons, Icon, const QString&)
{
    return decline(buttons);
}

QString NullPrompts::input(const QString&, const QString&, const QString&)
{
    return {};
}

int NullPrompts::question(const QString&, const QString&, const QString&)
{
    return -1;
}

int NullPrompts::chooseItem(const QString&, const QStringList&, int preselected, const QString&)
{
    return preselected;
}

QString NullPrompts::openFile(const QString&, const QString&, const QString&, const QString&)
{
    return {};
}

QString NullPrompts::saveFile(const QString&, const QString&, const QString&, const QString&)
{
    return {};
}

QString NullPrompts::chooseFolder(const QString&, const QString&)
{
    return {};
}

} // namespace tavik::platform
