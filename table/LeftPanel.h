#pragma once

// The left panel of the table window (picLeft): the big card view (imgCard with its nine text
// labels), the nine buttons, the phase and combat lists, the chat input, the chat box and the
// status line, made in this order and placed by the panel's layout.

#include "table/core/TableLayout.h"

#include <QString>

#include <array>

class QComboBox;
class QImage;
class QLabel;
class QLineEdit;
class QWidget;

namespace tavik::foundation {
class Texts;
}
namespace tavik::lookfeel {
class GButton;
}

namespace tavik::table {

class ChatBox;
class ChatLine;

class LeftPanel {
public:
    explicit LeftPanel(QWidget* area);

    QWidget* panel() const { return m_left; }
    QLabel* bigCard() const { return m_bigCard; }
    // A label of the big card view by name (lblCardName ...); null for another name.
    QLabel* cardLabel(const QString& name) const;
    lookfeel::GButton* button(size_t index) const { return m_buttons[index]; }
    QComboBox* phase() const { return m_phase; }
    QComboBox* combat() const { return m_combat; }
    ChatLine* chatInput() const { return m_chatInput; }
    ChatBox* chat() const { return m_chat; }
    QLineEdit* status() const { return m_status; }

    // The phase and combat lists' entries, and the buttons' captions, from the language texts.
    void fillLists(const foundation::Texts& texts);
    void setCaptions(const foundation::Texts& texts);
    // Titles in "Goudy Medieval", costs in "MagicSymbols"; "Times New Roman" for all four on a
    // machine without the title font.
    void setCardLabelFonts();
    void clearCardLabels();
    // Everything placed by the panel's layout for an inner height (pixels); the chat box's
    // height is set by placeChat().
    void place(const core::LeftPanelLayout& layout, int innerHeight);
    // The chat box and the status line for an inner height in a window mode.
    void placeChat(const core::LeftPanelLayout& layout, int innerHeight, int mode);
    // The big card view shows the card back.
    void showBack(const QImage& back);

private:
    QWidget* m_left = nullptr;
    QLabel* m_bigCard = nullptr;
    std::array<QLabel*, 9> m_cardLabels{}; // in kCardLabels order
    std::array<lookfeel::GButton*, 9> m_buttons{};
    QComboBox* m_phase = nullptr;
    QComboBox* m_combat = nullptr;
    ChatLine* m_chatInput = nullptr;
    ChatBox* m_chat = nullptr;
    QLineEdit* m_status = nullptr;
};

} // namespace tavik::table
