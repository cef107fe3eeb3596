#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <vector>

class QLabel;

namespace tavik::lookfeel {

class GButton;
struct KitServices;

// Where the question window puts its buttons, in pixels: button i at x[i] (90 twips apart),
// the window's inner width keeping the margin right of the last button equal to the one left of
// the first, and the question's width inside equal margins.
struct AskLayout {
    std::vector<int> buttonX;
    int innerWidth = 0;
    int labelWidth = 0;
};
AskLayout askLayout(int answers);

// A question with one skinned button per answer ("Yes;No;Cancel"), the buttons made as copies
// of the first. The answer is the 1-based number of the button chosen, -1 for Escape (without
// Shift, Ctrl or Alt) and 0 when the window was closed another way. While it is open it takes
// answers given to the program's prompts from outside (a number or a button's caption).
class AskWindow final : public QDialog {
    Q_OBJECT
public:
    AskWindow(KitServices& kit, QWidget* owner);
    ~AskWindow() override;

    // Shows the question modally and returns the answer; an empty title is the program's name.
    int Init(const QString& title, const QString& question, const QString& answers);
    // Shows it without waiting; answered() tells the answer.
    void open(const QString& title, const QString& question, const QString& answers);

    int ret() const { return m_ret; }
    GButton* button(int index) const;
    int buttonCount() const { return int(m_buttons.size()); }

Q_SIGNALS:
    void answered(int answer);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void prepare(const QString& title, const QString& question, const QString& answers);
    void choose(int answer);

    KitServices& m_kit;
    QLabel* m_question = nullptr;
    QList<GButton*> m_buttons;
    int m_ret = 0;
    int m_openQuestion = 0;
};

} // namespace tavik::lookfeel
