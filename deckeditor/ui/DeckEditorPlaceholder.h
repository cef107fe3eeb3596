#pragma once

// Placeholder until the deck editor window exists: replaced by the issue of the deck editor. The
// card tools beside it (deckeditor/ui/tools) already stand on the grids of deckeditor/ui/grid.

#include <QMainWindow>

#include <functional>

namespace tavik::deckeditor {

// The deck editor window (frmDataEnv), empty for now. Start-up shows it alone for "-DE"; when it
// closes, the closed hook runs (start-up ends the program while the table window was never
// started).
class DeckEditorWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit DeckEditorWindow(QWidget* parent = nullptr);

    void setClosedHook(std::function<void()> hook) { m_closed = std::move(hook); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_closed;
};

} // namespace tavik::deckeditor
