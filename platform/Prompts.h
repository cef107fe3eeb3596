#pragma once

#include <QString>
#include <QStringList>

namespace tavik::platform {

// The user decisions the system asks for. A window build implements it with dialogs; a headless
// build uses NullPrompts (declines) or ScriptedPrompts (answers from a file, for tests).
class Prompts {
public:
    enum class Buttons { Ok, YesNo, YesNoCancel };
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
};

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

} // namespace tavik::platform
