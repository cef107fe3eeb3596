#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavik::platform {

// The user decisions the system asks for. A window build implements it with dialogs; a headless
// build uses NullPrompts (declines) or ScriptedPrompts (answers from a file, for tests).
class Prompts {
public:
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
    enum class Answer { Ok, Yes, No, Cancel };
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Prompts() = default;
    virtual Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) = 0;
    // nullopt-like: returns empty text when cancelled.
    virtual QString input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // answers separated by ";"; returns the 1-based answer, -1 on Escape.
    virtual int question(const QString& text, const QString& answers, const QString& title) = 0;
    // returns the index of the chosen item, -1 when cancelled; preselected is the initial choice.
    virtual int chooseItem(const QString& text, const QStringList& items, int preselected, const QString& title) = 0;
    // filter "desc|patterns"; returns the chosen path or empty.
    virtual QString openFile(const QString& title, const QString& folder, const QString& defaultExt, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& folder, const QString& defaultExt, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;

    // The file dialogs with their further choices. The initial name preselects a file; an open
    // dialog may ask that the file exists and may take several files (returned joined by "|");
    // a save dialog may ask before it overwrites. Implementations that know none of these fall
    // back on the plain forms above.
    struct FileOptions {
        QString initialName;
        bool mustExist = true;
        bool multiSelect = false;
        bool overwriteCheck = true;
    };
    virtual QString openFile(const QString& title, const QString& folder, const QString& defaultExt,
                             const QString& filter, const FileOptions& options)
    {
        Q_UNUSED(options);
        return openFile(title, folder, defaultExt, filter);
    }
    virtual QString saveFile(const QString& title, const QString& folder, const QString& defaultExt,
                             const QString& filter, const FileOptions& options)
    {
        Q_UNUSED(options);
        return saveFile(title, folder, defaultExt, filter);
    }

    // Questions shown without blocking (non-modal boxes, and modal windows opened for the
    // automation socket). A box adds itself while it waits and withdraws itself when it closes;
    // answerOldest() hands a text to the box open longest (it decides what the text means).
    using AnswerHandler = std::function<void(const QString& answer)>;
    int addOpenQuestion(const QString& text, AnswerHandler handler);
    void withdrawQuestion(int id);
    bool hasOpenQuestions() const { return !m_openQuestions.empty(); }
    // False when no question is open.
    bool answerOldest(const QString& answer);

    // An answer for the next prompt, given from outside (the automation socket). Implementations
    // that cannot take one return false.
    virtual bool queueAnswer(const QString& answer)
    {
        Q_UNUSED(answer);
        return false;
    }

    // For boxes a program draws itself: whether answers come from a script (then a box with a
    // single button needs no answer), the next waiting answer (queued, then the script's), and
    // the log of a prompt with its answer.
    virtual bool scripted() const { return false; }
    virtual std::optional<QString> takeAnswer() { return std::nullopt; }
    virtual void logAnswer(const QString& kind, const QString& prompt, const QString& answer)
    {
        Q_UNUSED(kind);
        Q_UNUSED(prompt);
        Q_UNUSED(answer);
    }

private:
    struct OpenQuestion {
        int id;
        QString text;
        AnswerHandler handler;
    };
    std::vector<OpenQuestion> m_openQuestions;
    int m_nextQuestionId = 1;
};

// Declines everything: OK, No, Cancel (also of OK/Cancel), empty text, -1, the preselected item,
// no file.
class NullPrompts : public Prompts {
public:
    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    int question(const QString& text, const QString& answers, const QString& title) override;
    int chooseItem(const QString& text, const QStringList& items, int preselected, const QString& title) override;
    QString openFile(const QString& title, const QString& folder, const QString& defaultExt, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& defaultExt, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;

    static Answer decline(Buttons buttons);
};

// Answers from a script file, one answer per line, used in order; answers queued through
// queueAnswer() go before the file's. Each prompt and its answer are appended as one line to
// "<file>.log". When the answers run out it declines like NullPrompts.
// How a line answers each kind of prompt:
//   message      "OK", "Yes", "No" or "Cancel" (any case; must fit the buttons). An OK-only box
//                has one possible answer and takes no line; an OK/Cancel box declines with Cancel.
//   input        the line as the entered text
//   question     the 1-based number or the text of one of the ";"-separated answers
//   chooseItem   the text of an item or its 1-based number
//   files/folder the line as the chosen path (empty: none); several files of a multi-select
//                open dialog joined by "|"
class ScriptedPrompts : public Prompts {
public:
    explicit ScriptedPrompts(QString scriptFile);

    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    int question(const QString& text, const QString& answers, const QString& title) override;
    int chooseItem(const QString& text, const QStringList& items, int preselected, const QString& title) override;
    QString openFile(const QString& title, const QString& folder, const QString& defaultExt, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& defaultExt, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    bool queueAnswer(const QString& answer) override;
    bool scripted() const override { return true; }
    std::optional<QString> takeAnswer() override { return next(); }
    void logAnswer(const QString& kind, const QString& prompt, const QString& answer) override
    {
        log(kind, prompt, answer);
    }

    const QString& logFile() const { return m_logFile; }

private:
    std::optional<QString> next();
    void log(const QString& kind, const QString& prompt, const QString& answer);

    QString m_logFile;
    std::deque<QString> m_queued;
    std::deque<QString> m_script;
};

// ScriptedPrompts on the file named by TAVIK_PROMPTS; under TAVIK_AUTOMATION alone, ScriptedPrompts
// without a file (socket answers only); else NullPrompts.
std::unique_ptr<Prompts> makeHeadlessPrompts();

// Progress of a long operation.
class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    virtual void setText(const QString& text) = 0;
    virtual void setMax(int max) = 0;
    virtual int max() const = 0;
    virtual void setProgress(int value) = 0;
    virtual void incProgress(int by = 1) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

// Keeps the numbers and shows nothing.
class NullProgress : public ProgressReporter {
public:
    void setText(const QString& text) override { m_text = text; }
    void setMax(int max) override { m_max = max; }
    int max() const override { return m_max; }
    void setProgress(int value) override { m_value = value; }
    void incProgress(int by = 1) override { m_value += by; }
    void show() override {}
    void hide() override {}

    const QString& text() const { return m_text; }
    int progress() const { return m_value; }

private:
    QString m_text;
    int m_max = 0;
    int m_value = 0;
};

} // namespace tavik::platform
