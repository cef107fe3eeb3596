#pragma once

// The session's questions as the table window asks them: boxes and file dialogs that do not
// block, each answer handed to its callback when the user gives it.

#include "session/view/TablePrompts.h"

class QWidget;

namespace tavik::foundation {
class Texts;
}
namespace tavik::platform {
class Prompts;
}

namespace tavik::table {

class WindowPrompts final : public session::view::TablePrompts {
public:
    // prompts: where an open question registers, so that an answer from outside (the automation)
    // reaches its box; null: nowhere.
    WindowPrompts(QWidget* window, const foundation::Texts& texts, platform::Prompts* prompts = nullptr)
        : m_window(window), m_texts(texts), m_prompts(prompts)
    {
    }

    void askGiveControl(const QString& seatName, Answer answer) override;
    void chooseSaveFile(const FileChoice& choice, FileAnswer answer) override;
    void chooseLoadFile(const FileChoice& choice, FileAnswer answer) override;
    void askLeaveMode(std::function<void(LeaveMode)> answer) override;
    void notify(foundation::TextId textId, const QStringList& args) override;
    // A yes/no question with its title (game loading), answered through the callback.
    void askYesNo(const QString& title, const QString& text, Answer answer) override;

private:
    void chooseFile(const FileChoice& choice, bool save, FileAnswer answer);

    QWidget* m_window;
    const foundation::Texts& m_texts;
    platform::Prompts* m_prompts;
};

} // namespace tavik::table
