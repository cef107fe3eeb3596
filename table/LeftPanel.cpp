/*
 * Creates the panel's widgets once and afterwards fills, captions and places them. Card labels and
 * buttons sit in arrays whose index links name, caption and rectangle, so a change of order has to
 * be made in all those lists at once. Layout takes two steps: place() sets everything but the
 * status line and leaves the chat box without height, then placeChat() gives both their geometry
 * for the window mode.
 */
#include "table/LeftPanel.h"

#include "table/ChatBox.h"
#include "table/ChatLine.h"

#include "foundation/Texts.h"
#include "lookfeel/widgets/GButton.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace tavik::table {

namespace {

// The big card view's labels: text, title, type, cost and power, each with the copy for a back.
constexpr std::array<const char*, 9> kCardLabels{"lblCardText",     "lblCardName",  "lblCardNameBack",
                                                 "lblCardType",     "lblCardTypeBack", "lblCardCost",
                                                 "lblCardCostBack", "lblCardPT",    "lblCardPTBack"};

} // namespace

// Qt parents own the widgets: the area owns the panel, which owns the rest, with the card labels
// inside the picture. The class deletes nothing, and its pointers hold only as long as the area
// lives.
LeftPanel::LeftPanel(QWidget* area)
{
    m_left = new QWidget(area);
    m_left->setObjectName(QStringLiteral("picLeft"));
    m_bigCard = new QLabel(m_left);
    m_bigCard->setObjectName(QStringLiteral("imgCard"));
    m_bigCard->setScaledContents(true);
    for (size_t i = 0; i < kCardLabels.size(); ++i) {
        m_cardLabels[i] = new QLabel(m_bigCard);
        m_cardLabels[i]->setObjectName(QString::fromLatin1(kCardLabels[i]));
        m_cardLabels[i]->setTextFormat(Qt::PlainText);
        // Mouse events pass through to the picture, so the labels do not block it.
        m_cardLabels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i] = new lookfeel::GButton(m_left);
        m_buttons[i]->setObjectName(QString::fromLatin1(core::leftPanelButtons()[i]));
        // A click on a button leaves the focus where it was, for instance in the chat input.
        m_buttons[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_phase = new QComboBox(m_left);
    m_phase->setObjectName(QStringLiteral("cmbPhase"));
    m_combat = new QComboBox(m_left);
    m_combat->setObjectName(QStringLiteral("cmbCombat"));
    m_chatInput = new ChatLine(m_left);
    m_chat = new ChatBox(m_left);
    m_status = new QLineEdit(m_left);
    m_status->setObjectName(QStringLiteral("txtStatus"));
    m_status->setReadOnly(true);
    m_status->setFocusPolicy(Qt::NoFocus);
}

QLabel* LeftPanel::cardLabel(const QString& name) const
{
    for (QLabel* l : m_cardLabels) {
        if (l->objectName() == name)
            return l;
    }
    return nullptr;
}

void LeftPanel::fillLists(const foundation::Texts& texts)
{
    using foundation::TextId;
    // Emptied first so that a second call, with other texts, replaces the entries rather than
    // adding to them. The selection goes back to the first entry.
    m_phase->clear();
    for (const TextId id : foundation::TextIdRange(7001, 7005))
        m_phase->addItem(texts.text(id));
    m_phase->setCurrentIndex(0);
    m_combat->clear();
    // The empty entry takes index 0, so text 7006 is at index 1.
    m_combat->addItem(QString());
    for (const TextId id : foundation::TextIdRange(7006, 7008))
        m_combat->addItem(texts.text(id));
    m_combat->setCurrentIndex(0);
}

void LeftPanel::setCaptions(const foundation::Texts& texts)
{
    using foundation::TextId;
    // In button order, not number order: the second button takes text 2026. The first, 2018, is
    // put in capitals.
    const std::array<TextId, 9> ids{TextId(2018), TextId(2026), TextId(2023), TextId(2024), TextId(2022),
                                    TextId(2025), TextId(2019), TextId(2020), TextId(2021)};
    for (size_t i = 0; i < ids.size(); ++i)
        m_buttons[i]->setCaption(i == 0 ? texts.text(ids[i]).toUpper() : texts.text(ids[i]));
}

void LeftPanel::setCardLabelFonts()
{
    const QString titleFont = QStringLiteral("Goudy Medieval");
    QLabel* titles[] = {cardLabel(QStringLiteral("lblCardName")), cardLabel(QStringLiteral("lblCardNameBack"))};
    QLabel* costs[] = {cardLabel(QStringLiteral("lblCardCost")), cardLabel(QStringLiteral("lblCardCostBack"))};
    for (QLabel* l : titles) {
        QFont f = l->font();
        f.setFamily(titleFont);
        l->setFont(f);
    }
    for (QLabel* l : costs) {
        QFont f = l->font();
        f.setFamily(QStringLiteral("MagicSymbols"));
        l->setFont(f);
    }
    // QFont repeats the family asked for, while QFontInfo tells which one the system found. The
    // first title stands for all four labels, so the costs change too even where their symbol font
    // exists.
    if (QFontInfo(titles[0]->font()).family() != titleFont) {
        for (QLabel* l : {titles[0], titles[1], costs[0], costs[1]}) {
            QFont f = l->font();
            f.setFamily(QStringLiteral("Times New Roman"));
            l->setFont(f);
        }
    }
}

void LeftPanel::clearCardLabels()
{
    for (QLabel* l : m_cardLabels)
        l->clear();
}

void LeftPanel::place(const core::LeftPanelLayout& layout, int innerHeight)
{
    m_left->setGeometry(0, 0, layout.width, std::max(innerHeight, 1));
    m_bigCard->setGeometry(layout.bigCard);
    // Title and cost across the top, type in the middle, text below it, power at the foot.
    const QRect c(QPoint(0, 0), layout.bigCard.size());
    // A card 360 high gives lines of 20; at 180 the quotient is 10 and the floor of 12 applies.
    const int line = std::max(12, c.height() / 18);
    // Same order as kCardLabels, with front and back of a pair on one rectangle. For a card of 252
    // by 360 the title starts at 21 and is 147 wide, ending at 168 where the cost begins. The
    // products come before the division because 9 / 16 alone is 0 in integers.
    const std::array<QRect, 9> places{
        QRect(c.width() / 10, c.height() * 6 / 10, c.width() * 8 / 10, c.height() * 3 / 10),
        QRect(c.width() / 12, c.height() / 28, c.width() * 7 / 12, line),
        QRect(c.width() / 12, c.height() / 28, c.width() * 7 / 12, line),
        QRect(c.width() / 12, c.height() * 9 / 16, c.width() * 10 / 12, line),
        QRect(c.width() / 12, c.height() * 9 / 16, c.width() * 10 / 12, line),
        QRect(c.width() * 2 / 3, c.height() / 28, c.width() / 4, line),
        QRect(c.width() * 2 / 3, c.height() / 28, c.width() / 4, line),
        QRect(c.width() * 3 / 4, c.height() * 12 / 13, c.width() / 6, line),
        QRect(c.width() * 3 / 4, c.height() * 12 / 13, c.width() / 6, line)};
    for (size_t i = 0; i < places.size(); ++i)
        m_cardLabels[i]->setGeometry(places[i]);
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(layout.buttons[i]);
    m_phase->setGeometry(layout.phaseList);
    m_combat->setGeometry(layout.combatList);
    m_chatInput->setGeometry(layout.chatInput);
    m_chat->setGeometry(layout.chatBox.left(), layout.chatBox.top(), layout.chatBox.width(), 0);
}

// Has to follow place(), which sets the chat box back to height 0.
void LeftPanel::placeChat(const core::LeftPanelLayout& layout, int innerHeight, int mode)
{
    m_left->setGeometry(0, 0, layout.width, innerHeight);
    const core::ChatBoxPlace place = core::chatBoxPlace(innerHeight, layout.chatBox.top(), layout.statusHeight, mode);
    m_chat->setGeometry(layout.chatBox.left(), layout.chatBox.top(), layout.chatBox.width(), place.chatHeight);
    m_status->setGeometry(layout.chatBox.left(), place.statusTop, layout.chatBox.width(), layout.statusHeight);
}

void LeftPanel::showBack(const QImage& back)
{
    // The labels keep their text over the new picture until clearCardLabels() runs.
    m_bigCard->setPixmap(QPixmap::fromImage(back));
    m_bigCard->setProperty("shows", QStringLiteral("back"));
}

} // namespace tavik::table
