/*
 * Runs the question and input boxes from opening to their single answer. A caller constructs a
 * box, calls setup() and then showBox(), and gets the code through answered(). Buttons, keys, the
 * frame's close button and answers from outside all end in answer(), where Result leaving -1 marks
 * the box as finished and makes later answers do nothing. The box also holds two registrations,
 * its place in the ChatUi's count of open boxes and its open question in prompts(), and each is
 * given back once.
 */
#include "chat/ui/ChatBoxes.h"

#include "chat/ui/ChatUi.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/widgets/GButton.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace tavik::chat {

using lookfeel::twips;

namespace {

constexpr int kBoxWidth = 5460;
// The design's outer heights include the caption bar and borders; the window here is its inside.
constexpr int kFrameHeight = 390;
constexpr int kButtonWidth = 1035;
constexpr int kButtonHeight = 315;
// Left edges by slot, from right to left. The step of 1080 is a button's 1035 plus a gap of 45;
// slot 0 ends at 4380 + 1035 = 5415, inside the width of 5460.
constexpr int kSlotLeft[5] = {4380, 3300, 2220, 1140, 60};
constexpr int kQuestionLabelWidth = kBoxWidth - 120;
constexpr int kInputTop = 2100;
constexpr int kInputHeight = 285;

// Texts of the program use CR LF or CR alone for their line breaks.
QString displayText(QString text)
{
    // The pair must go first: replacing single CRs first would turn one CR LF into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

lookfeel::GButton* makeButton(QWidget* parent, int index, const QString& caption)
{
    auto* b = new lookfeel::GButton(parent);
    b->setObjectName(QStringLiteral("cmdQ"));
    b->setProperty("index", index);
    // Tag holds the answer code as text. "-1" marks a button without an answer, which QuestionBox
    // leaves hidden.
    b->setProperty("Tag", QStringLiteral("-1"));
    b->setCaption(caption);
    b->resize(twips(kButtonWidth), twips(kButtonHeight));
    b->setFocusPolicy(Qt::StrongFocus);
    b->hide();
    return b;
}

QLabel* makeLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblQuestion"));
    // Questions carry peers' nicks, topics and file names: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

// Counts the box as open from construction, not from showBox(); m_counted remembers that a
// boxClosed() is still owed.
ChatBoxWindow::ChatBoxWindow(ChatUi& ui, const char* name)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_ui(ui)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("Tavik"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui.boxOpened();
    m_counted = true;
}

// Covers a box destroyed before it was answered. After answer() both members are already cleared,
// so nothing is given back twice. The ChatUi must outlive the box.
ChatBoxWindow::~ChatBoxWindow()
{
    if (m_openQuestion)
        m_ui.prompts().withdrawQuestion(m_openQuestion);
    if (m_counted)
        m_ui.boxClosed();
}

// Reaches only children that exist at the time of the call, so the constructors of the derived
// boxes call it last.
void ChatBoxWindow::watchKeys()
{
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void ChatBoxWindow::showBox()
{
    lookfeel::CentreOnScreen(this);
    show();
    activateWindow();
    raise();
    // The callback clears the id first, so that answer() does not withdraw a question that has
    // just been taken. The answer itself is queued: it runs from the event loop after the callback
    // has returned, and is dropped if the box is gone by then.
    m_openQuestion = m_ui.prompts().addOpenQuestion(questionText(), [this](const QString& text) {
        m_openQuestion = 0;
        QMetaObject::invokeMethod(this, [this, text] { answer(outsideAnswer(text)); }, Qt::QueuedConnection);
    });
    activate();
}

// The first answer wins. Result is set and both registrations are given back before answered() is
// emitted, so a slot that answers again is ignored and one that opens another box finds this one
// no longer counted. deleteLater() keeps the object alive until control is back in the event loop,
// since a button or key handler of this box may still be running.
void ChatBoxWindow::answer(int code)
{
    if (Result != -1)
        return;
    Result = code;
    if (m_openQuestion) {
        m_ui.prompts().withdrawQuestion(m_openQuestion);
        m_openQuestion = 0;
    }
    if (m_counted) {
        m_counted = false;
        m_ui.boxClosed();
    }
    Q_EMIT answered(code);
    hide();
    deleteLater();
}

void ChatBoxWindow::activate()
{
    const bool first = !m_activated;
    m_activated = true;
    lookfeel::SetTopMost(this, true);
    activation(first);
}

bool ChatBoxWindow::event(QEvent* e)
{
    // Until showBox() has run the first activation, window events must not start it; an answered
    // box is left alone.
    if (e->type() == QEvent::WindowActivate && Result == -1 && m_activated)
        activate();
    return QDialog::event(e);
}

bool ChatBoxWindow::handleKey(QKeyEvent* e)
{
    if (Result != -1)
        return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter();
        return true;
    case Qt::Key_Escape:
        escape();
        return true;
    default:
        return false;
    }
}

// Sees a key before the focused control does, so Enter gives the box's default answer even when
// another button has the focus.
bool ChatBoxWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(watched, e);
}

void ChatBoxWindow::keyPressEvent(QKeyEvent* e)
{
    if (!handleKey(e))
        QDialog::keyPressEvent(e);
}

void ChatBoxWindow::closeEvent(QCloseEvent* e)
{
    // An unanswered box refuses the close and answers through escape() instead, which hides and
    // deletes it, so answered() is still emitted.
    if (Result == -1) {
        e->ignore();
        escape();
        return;
    }
    QDialog::closeEvent(e);
}

void ChatBoxWindow::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Waits one turn of the event loop, because the window that gains the focus may not be known
    // yet while this one is losing it.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && Result == -1)
        QTimer::singleShot(0, this, &ChatBoxWindow::takeFocusBack);
}

void ChatBoxWindow::takeFocusBack()
{
    // Only from the program's other windows, and not while another box is open.
    QWidget* active = QApplication::activeWindow();
    // Result is tested again because an answer may have come since the timer was set. The active
    // window is null while another program has the focus.
    if (Result != -1 || m_ui.SeveralBoxesOpen() || !active || active == this)
        return;
    raise();
    activateWindow();
}

QuestionBox::QuestionBox(ChatUi& ui)
    : ChatBoxWindow(ui, "frmQuestion")
{
    setFixedSize(twips(kBoxWidth), twips(1200 - kFrameHeight));
    m_label = makeLabel(this);
    m_label->move(twips(60), twips(120));
    m_label->setFixedWidth(twips(kQuestionLabelWidth));
    for (int i = 0; i < 5; ++i) {
        lookfeel::GButton* b = makeButton(this, i, QStringLiteral("<Q>"));
        b->move(twips(kSlotLeft[i]), 0);
        connect(b, &QAbstractButton::clicked, this,
                [this, b] { answer(b->property("Tag").toString().toInt()); });
        m_buttons << b;
    }
    watchKeys();
}

// Must run before showBox(): the first activation shows only buttons that have received a code
// here.
void QuestionBox::setup(const QString& question, int buttons, const QString& title)
{
    m_label->setText(displayText(question));
    setWindowTitle(title);
    m_set = themedBoxButtons(buttons);
    for (const BoxButton& b : m_set.buttons) {
        m_buttons[b.slot]->setCaption(b.caption);
        m_buttons[b.slot]->setProperty("Tag", QString::number(b.code));
    }
    Default = m_set.enterCode;
}

QString QuestionBox::questionText() const
{
    return m_label->text();
}

void QuestionBox::activation(bool first)
{
    const int labelHeight = m_label->heightForWidth(m_label->width());
    m_label->resize(m_label->width(), labelHeight);
    // Around the label 1410 - 390 = 1020 twips remain: 120 above it, 315 for the buttons, 60 below
    // them and 525 between label and buttons.
    const int inner = labelHeight + twips(1410 - kFrameHeight);
    setFixedSize(width(), inner);
    for (lookfeel::GButton* b : std::as_const(m_buttons))
        b->move(b->x(), inner - twips(60) - b->height());
    if (!first)
        return;
    for (lookfeel::GButton* b : std::as_const(m_buttons)) {
        if (b->property("Tag").toString() != QLatin1String("-1"))
            b->show();
    }
    m_ui.theme.apply(this);
    // Centred again, because showBox() centred the window before its height was known.
    lookfeel::CentreOnScreen(this);
}

int QuestionBox::outsideAnswer(const QString& text)
{
    // A text that matches none of the buttons counts as Cancel.
    const int code = boxAnswerOf(m_set, text).value_or(kBoxCancel);
    m_ui.prompts().logAnswer(QStringLiteral("message"), questionText(), boxAnswerName(m_set, code));
    return code;
}

InputBox::InputBox(ChatUi& ui)
    : ChatBoxWindow(ui, "frmInputBox")
{
    setFixedSize(twips(kBoxWidth), twips(kInputTop + kInputHeight + 60));
    m_label = makeLabel(this);
    m_label->setGeometry(twips(60), twips(60), twips(4290), twips(1995));
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("txtInput"));
    m_input->setGeometry(twips(60), twips(kInputTop), twips(5295), twips(kInputHeight));
    m_buttons << makeButton(this, 0, QStringLiteral("Ok")) << makeButton(this, 1, QStringLiteral("Cancel"));
    m_buttons[0]->move(twips(4380), twips(60));
    m_buttons[1]->move(twips(4380), twips(420));
    m_buttons[0]->setProperty("Tag", QStringLiteral("1"));
    m_buttons[1]->setProperty("Tag", QStringLiteral("2"));
    connect(m_buttons[0], &QAbstractButton::clicked, this, [this] { take(kBoxOk); });
    connect(m_buttons[1], &QAbstractButton::clicked, this, [this] { take(kBoxCancel); });
    watchKeys();
}

// An empty title keeps the one set by the base class. The default answer waits in AnswerValue
// until the first activation puts it into the field.
void InputBox::setup(const QString& question, const QString& title, const QString& defaultAnswer)
{
    m_label->setText(displayText(question));
    if (!title.isEmpty())
        setWindowTitle(title);
    AnswerValue = defaultAnswer;
}

QString InputBox::questionText() const
{
    return m_label->text();
}

// Stores the text before answer() emits, so slots can read AnswerValue. The Cancel button stores
// it too, so callers must go by the code; Escape skips this and leaves AnswerValue as it was.
void InputBox::take(int code)
{
    AnswerValue = m_input->text();
    answer(code);
}

void InputBox::enter()
{
    take(kBoxOk);
}

void InputBox::activation(bool first)
{
    // Later activations must stop here, or they would overwrite typed text with the default.
    if (!first)
        return;
    m_input->setText(AnswerValue);
    for (lookfeel::GButton* b : std::as_const(m_buttons))
        b->show();
    m_ui.theme.apply(this);
    m_input->setFocus();
}

int InputBox::outsideAnswer(const QString& text)
{
    AnswerValue = text;
    m_ui.prompts().logAnswer(QStringLiteral("input"), questionText(), text);
    return kBoxOk;
}

} // namespace tavik::chat
