#pragma once

#include "platform/Prompts.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace tavik::lookfeel {

struct KitServices;

// The percentage the progress window shows: value / max x 100 with two decimals and "%", the
// value clamped to 0..max; nothing for a maximum of 0 or below.
QString percentText(int value, int max);

// The progress window of long operations ("Working..."): a status line in a large bold font
// fitted to its width, the percentage and the bar. A full bar takes no further progress. Every
// member lets pending events run, so the window repaints while the one thread works.
class FrmProgressBar final : public QWidget {
    Q_OBJECT
public:
    explicit FrmProgressBar(KitServices& kit);

    void SetMax(int max);
    int GetMax() const { return m_max; }
    void SetProgress(int value);
    void IncProgress();
    void SetText(const QString& text);

    int value() const { return m_value; }
    QString percent() const;
    QString statusText() const;

private:
    void progressTo(int value);
    void yield();

    KitServices& m_kit;
    QLabel* m_status = nullptr;
    QLabel* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    int m_max = 100;
    int m_value = 0;
};

// The program's progress reporter: one progress window at a time, made when first needed and
// forgotten when it closes.
class ProgressWindow final : public platform::ProgressReporter {
public:
    explicit ProgressWindow(KitServices& kit) : m_kit(kit) {}
    ~ProgressWindow() override;

    void setText(const QString& text) override;
    void setMax(int max) override;
    int max() const override;
    void setProgress(int value) override;
    void incProgress(int by = 1) override;
    void show() override;
    void hide() override;

    FrmProgressBar* window() const { return m_window; }

private:
    FrmProgressBar& ensure();

    KitServices& m_kit;
    QPointer<FrmProgressBar> m_window;
};

} // namespace tavik::lookfeel
