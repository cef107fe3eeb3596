#pragma once

#include <QDialog>

class QListWidget;

namespace tavik::lookfeel {
class GButton;
struct KitServices;
} // namespace tavik::lookfeel

namespace tavik::deckeditor {

namespace tools {
struct CardToolsHost;
}

// The deck chooser (frmSelectDeck): the deck titles of the card database; OK hands the chosen
// deck (by its id; decks of an older file that share a title show their ids) to the table for
// the seat Pindex. A fixed dialog above the other windows, centred on its
// owner. Enter and Esc act only without Shift, Ctrl or Alt and once per press; with cmdOkay off,
// Enter and a double click do nothing.
class SelectDeckWindow final : public QDialog {
    Q_OBJECT
public:
    SelectDeckWindow(tools::CardToolsHost& host, lookfeel::KitServices& kit, QWidget* owner = nullptr);

    int Pindex = -1;

    QListWidget* decks() const { return m_decks; }
    lookfeel::GButton* okButton() const { return m_ok; }
    lookfeel::GButton* cancelButton() const { return m_cancel; }

    void okay();
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // True when the key was the dialog's (acted on or swallowed).
    bool handleKey(QKeyEvent* event);
    void selectFirst();

    tools::CardToolsHost& m_host;
    lookfeel::KitServices& m_kit;
    QListWidget* m_decks = nullptr;
    lookfeel::GButton* m_ok = nullptr;
    lookfeel::GButton* m_cancel = nullptr;
    bool m_done = false;
};

} // namespace tavik::deckeditor
