#pragma once

#include "chat/util/BoxButtons.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;

namespace tavik::lookfeel {
class GButton;
}

namespace tavik::chat {

class ChatUi;

// What the themed question and input boxes share: a non-modal window kept on top that counts
// itself open in the ChatUi, takes the focus back from the program's other windows while it is
// the only box, sees Enter and Escape before its controls (and swallows them), takes an answer
// given to the program's oldest open question, and answers once (answered()), then closes and
// deletes itself. Closing it through its frame answers like Escape.
class ChatBoxWindow : public QDialog {
    Q_OBJECT
public:
    int Result = -1;

    // Shows the window, gives it the focus and runs the activation.
    void showBox();
    void answer(int code);

Q_SIGNALS:
    void answered(int code);

protected:
    ChatBoxWindow(ChatUi& ui, const char* name);
    ~ChatBoxWindow() override;

    // Height and on-top state on every activation; buttons and theme on the first.
    virtual void activation(bool first) = 0;
    virtual void enter() = 0;
    virtual void escape() { answer(kBoxCancel); }
    // An answer from outside; returns the answer code.
    virtual int outsideAnswer(const QString& text) = 0;
    virtual QString questionText() const = 0;
    void watchKeys();

    ChatUi& m_ui;

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void reject() override { escape(); }

private:
    bool handleKey(QKeyEvent* e);
    void activate();
    void takeFocusBack();

    bool m_activated = false;
    bool m_counted = false;
    int m_openQuestion = 0;
};

// frmQuestion: a question with up to five skinned buttons cmdQ(0) (rightmost) to cmdQ(4).
class QuestionBox final : public ChatBoxWindow {
    Q_OBJECT
public:
    explicit QuestionBox(ChatUi& ui);

    // The question (plain text), the button set and the title (empty: an empty caption).
    void setup(const QString& question, int buttons, const QString& title);

    int Default = 0;
    QLabel* label() const { return m_label; }
    lookfeel::GButton* button(int slot) const { return m_buttons.value(slot); }

protected:
    void activation(bool first) override;
    void enter() override { answer(Default); }
    int outsideAnswer(const QString& text) override;
    QString questionText() const override;

private:
    QLabel* m_label = nullptr;
    QList<lookfeel::GButton*> m_buttons;
    BoxButtons m_set;
};

// frmInputBox: a question, a one-line answer, "Ok" (cmdQ(0)) and "Cancel" (cmdQ(1)).
class InputBox final : public ChatBoxWindow {
    Q_OBJECT
public:
    explicit InputBox(ChatUi& ui);

    void setup(const QString& question, const QString& title, const QString& defaultAnswer);

    QString AnswerValue;
    QLabel* label() const { return m_label; }
    QLineEdit* input() const { return m_input; }
    lookfeel::GButton* button(int index) const { return m_buttons.value(index); }

protected:
    void activation(bool first) override;
    void enter() override;
    int outsideAnswer(const QString& text) override;
    QString questionText() const override;

private:
    void take(int code);

    QLabel* m_label = nullptr;
    QLineEdit* m_input = nullptr;
    QList<lookfeel::GButton*> m_buttons;
};

} // namespace tavik::chat
