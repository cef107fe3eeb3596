#pragma once

#include <QMenu>

class QAction;
class QActionGroup;

namespace tavik::foundation {
class Texts;
}

namespace tavik::table {

// The GAME menu (mnuMain), popped up by the GAME button: the window modes, minimise and exit.
// Later parts of the table add their entries by name (insertBefore).
class GameMenu final : public QMenu {
    Q_OBJECT
public:
    GameMenu(const foundation::Texts& texts, QWidget* parent);

    // The entry of a window mode (0 to 5); null for none.
    QAction* modeEntry(int mode) const;
    QAction* exitEntry() const { return m_exit; }
    // The named entry, null when there is none.
    QAction* entry(const QString& name) const;
    // Checks the mode's entry and unchecks the others.
    void checkMode(int mode);

Q_SIGNALS:
    void modeChosen(int mode);
    void minimiseChosen();
    void exitChosen();

private:
    QActionGroup* m_modes;
    QAction* m_minimise;
    QAction* m_exit;
};

} // namespace tavik::table
