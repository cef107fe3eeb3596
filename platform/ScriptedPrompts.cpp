/*
 * Answers prompts without a user by taking the next waiting line and reading it in the way the
 * prompt's kind calls for. Both sources are queues from which next() removes the front, so the
 * order in which prompts appear decides which line each one gets, and a line that does not fit is
 * used up all the same. Message boxes, questions and item choices then keep their declining
 * result, while text and file prompts take the line as it is. The outcome is logged before it is
 * returned.
 */
#include "platform/Prompts.h"

#include <QFile>

namespace tavik::platform {

namespace {

constexpr qint64 kMaxScriptSize = 16 * 1024 * 1024;

// Backslashes are doubled first; done last, this would also double those that the two line-break
// replacements insert. A line break is logged as \n and a literal backslash followed by n as \\n,
// so the two stay distinct.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

QString answerName(Prompts::Answer answer)
{
    switch (answer) {
    case Prompts::Answer::Ok:
        return QStringLiteral("OK");
    case Prompts::Answer::Yes:
        return QStringLiteral("Yes");
    case Prompts::Answer::No:
        return QStringLiteral("No");
    case Prompts::Answer::Cancel:
        return QStringLiteral("Cancel");
    }
    return {};
}

// Gives nullopt for a word the box has no button for, such as "cancel" on a YesNo box, and the
// caller then declines.
std::optional<Prompts::Answer> parseAnswer(const QString& text, Prompts::Buttons buttons)
{
    const QString t = text.trimmed().toLower();
    if (buttons == Prompts::Buttons::OkCancel) {
        if (t == QLatin1String("ok"))
            return Prompts::Answer::Ok;
        if (t == QLatin1String("cancel"))
            return Prompts::Answer::Cancel;
        return std::nullopt;
    }
    const bool yesNo = buttons != Prompts::Buttons::Ok;
    if (yesNo && t == QLatin1String("yes"))
        return Prompts::Answer::Yes;
    if (yesNo && t == QLatin1String("no"))
        return Prompts::Answer::No;
    if (buttons == Prompts::Buttons::YesNoCancel && t == QLatin1String("cancel"))
        return Prompts::Answer::Cancel;
    return std::nullopt;
}

} // namespace

ScriptedPrompts::ScriptedPrompts(QString scriptFile)
{
    if (scriptFile.isEmpty())
        return; // answers come only through queueAnswer(); nothing is logged
    // Set before the script is opened, so prompts are logged even when the script cannot be read
    // or is too large and gives no answers.
    m_logFile = scriptFile + QStringLiteral(".log");
    QFile file(scriptFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxScriptSize)
        return;
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece: "Yes\nNo\n" splits into three, and dropping
    // it leaves two answers. Empty lines elsewhere stay and count as answers.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        m_script.push_back(line);
    }
}

bool ScriptedPrompts::queueAnswer(const QString& answer)
{
    m_queued.push_back(answer);
    return true;
}

std::optional<QString> ScriptedPrompts::next()
{
    std::deque<QString>& from = m_queued.empty() ? m_script : m_queued;
    if (from.empty())
        return std::nullopt;
    QString answer = from.front();
    from.pop_front();
    return answer;
}

void ScriptedPrompts::log(const QString& kind, const QString& prompt, const QString& answer)
{
    if (m_logFile.isEmpty())
        return;
    QFile file(m_logFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((kind + QStringLiteral(": ") + oneLine(prompt) + QStringLiteral(" -> ") + oneLine(answer) + QLatin1Char('\n')).toUtf8());
}

Prompts::Answer ScriptedPrompts::message(const QString& text, Buttons buttons, Icon, const QString&)
{
    Answer answer = NullPrompts::decline(buttons);
    if (buttons != Buttons::Ok) {
        if (const auto line = next())
            answer = parseAnswer(*line, buttons).value_or(answer);
    }
    log(QStringLiteral("message"), text, answerName(answer));
    return answer;
}

QString ScriptedPrompts::input(const QString& prompt, const QString&, const QString&)
{
    const QString answer = next().value_or(QString());
    log(QStringLiteral("input"), prompt, answer);
    return answer;
}

int ScriptedPrompts::question(const QString& text, const QString& answers, const QString&)
{
    int result = -1;
    if (const auto line = next()) {
        const QStringList choices = answers.split(QLatin1Char(';'));
        bool isNumber = false;
        const int n = line->trimmed().toInt(&isNumber);
        // The number is tried first, but only within range: with answers "10;20", the line "2"
        // gives 2 as a number, while "20" is out of range and gives 2 by its text.
        if (isNumber && n >= 1 && n <= choices.size()) {
            result = n;
        } else {
            for (qsizetype i = 0; i < choices.size(); ++i)
                if (choices.at(i).trimmed().compare(line->trimmed(), Qt::CaseInsensitive) == 0) {
                    result = int(i) + 1;
                    break;
                }
        }
    }
    log(QStringLiteral("question"), text + QStringLiteral(" [") + answers + QLatin1Char(']'), QString::number(result));
    return result;
}

int ScriptedPrompts::chooseItem(const QString& text, const QStringList& items, int preselected, const QString&)
{
    int result = preselected;
    if (const auto line = next()) {
        // An exact text match goes before the number: with items "3" and "1", the line "1" gives
        // index 1, not 0. Matching without regard to case comes last.
        const qsizetype byText = items.indexOf(*line);
        bool isNumber = false;
        const int n = line->trimmed().toInt(&isNumber);
        if (byText >= 0)
            result = int(byText);
        else if (isNumber && n >= 1 && n <= items.size())
            result = n - 1;
        else {
            for (qsizetype i = 0; i < items.size(); ++i)
                if (items.at(i).compare(*line, Qt::CaseInsensitive) == 0) {
                    result = int(i);
                    break;
                }
        }
    }
    // Logs the zero-based result, so a script line "2" taken as a number appears as 1.
    log(QStringLiteral("chooseItem"), text, QString::number(result));
    return result;
}

QString ScriptedPrompts::openFile(const QString& title, const QString&, const QString&, const QString&)
{
    // An empty line and no line at all give the same result, no file; only the former uses up an
    // entry.
    const QString answer = next().value_or(QString());
    log(QStringLiteral("openFile"), title, answer);
    return answer;
}

QString ScriptedPrompts::saveFile(const QString& title, const QString&, const QString&, const QString&)
{
    const QString answer = next().value_or(QString());
    log(QStringLiteral("saveFile"), title, answer);
    return answer;
}

QString ScriptedPrompts::chooseFolder(const QString& title, const QString&)
{
    const QString answer = next().value_or(QString());
    log(QStringLiteral("chooseFolder"), title, answer);
    return answer;
}

// Either variable set to an empty text counts as unset.
std::unique_ptr<Prompts> makeHeadlessPrompts()
{
    const QString script = qEnvironmentVariable("TAVIK_PROMPTS");
    if (!script.isEmpty())
        return std::make_unique<ScriptedPrompts>(script);
    // Under automation, answers may still arrive through the socket.
    if (!qEnvironmentVariable("TAVIK_AUTOMATION").isEmpty())
        return std::make_unique<ScriptedPrompts>(QString());
    return std::make_unique<NullPrompts>();
}

} // namespace tavik::platform
