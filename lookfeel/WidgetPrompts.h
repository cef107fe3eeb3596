#pragma once

// Placeholder until the look-and-feel kit's own dialogs exist: replaced by the issue of the
// look-and-feel kit.

#include "platform/Prompts.h"

#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

namespace tavik::lookfeel {

// The dialogs behind platform::Prompts for a program with windows: message boxes, the input
// box, a question with one button per answer, a list chooser (the language chooser: a fixed
// dialog whose single "Ok" button also answers Escape), the open-file, save-file and folder
// dialogs. Boxes are owned by the window given as parent (none: the program's front window).
class WidgetPrompts final : public platform::Prompts {
public:
    explicit WidgetPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    int question(const QString& text, const QString& answers, const QString& title) override;
    int chooseItem(const QString& text, const QStringList& items, int preselected, const QString& title) override;
    QString openFile(const QString& title, const QString& folder, const QString& defaultExt,
                     const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& defaultExt,
                     const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;

    // "desc|pattern;pattern" (pairs may repeat) as a Qt file dialog filter.
    static QString QtFilter(const QString& filter);

private:
    QWidget* owner() const;
    QPointer<QWidget> m_parent;
};

// The shared progress window: shown without an owner and without blocking; every change lets
// the event loop run once, so the program stays responsive during long operations.
class ProgressWindow final : public platform::ProgressReporter {
public:
    ProgressWindow();
    ~ProgressWindow() override;

    void setText(const QString& text) override;
    void setMax(int max) override;
    int max() const override { return m_max; }
    void setProgress(int value) override;
    void incProgress(int by = 1) override;
    void show() override;
    void hide() override;

    QWidget* window() const;

private:
    void ensureWindow();
    void yield();

    QPointer<QWidget> m_window;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    int m_max = 0;
    int m_value = 0;
};

} // namespace tavik::lookfeel
