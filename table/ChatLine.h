#pragma once

// The chat input (txtChat1): Enter sends the line as a chat message or hands a "/" line to the
// administration commands, Up and Down browse the history. While it has the focus the window's
// shortcuts see no key (typing()).

#include "table/core/ChatInput.h"

#include <QLineEdit>

#include <functional>

namespace tavik::table {

class ChatLine final : public QLineEdit {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QString()> localName;
        // A message for the dispatcher as a local action.
        std::function<void(const QString&)> execute;
        // A typed "/" line for the administration commands of the local user.
        std::function<void(const QString&)> adminCommand;
    };

    explicit ChatLine(QWidget* parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // A fresh history (the window's load).
    void resetHistory() { m_history = core::ChatHistory(); }
    const core::ChatHistory& history() const { return m_history; }
    bool typing() const { return hasFocus(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    Hooks m_hooks;
    core::ChatHistory m_history;
};

} // namespace tavik::table
