#pragma once

// The life editor (frmLife): a seat's life total typed in a box. Return or OK hands the typed
// text to the caller and closes; Escape closes without a change.

#include <QDialog>

#include <functional>

class QLineEdit;

namespace tavik::foundation {
class Texts;
}
namespace tavik::lookfeel {
class GButton;
}

namespace tavik::table::dialogs {

class LifeDialog final : public QDialog {
    Q_OBJECT
public:
    // shown: the seat's life label as it stands; done: receives the typed text on OK.
    LifeDialog(qint16 seat, const QString& shown, const foundation::Texts& texts,
               std::function<void(const QString&)> done, QWidget* parent);

    qint16 Pindex() const { return m_seat; }
    QLineEdit* lifeBox() const { return m_life; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ok();

    qint16 m_seat;
    std::function<void(const QString&)> m_done;
    QLineEdit* m_life;
    lookfeel::GButton* m_ok;
};

} // namespace tavik::table::dialogs
