/*
 * Asks a question and reports which of its buttons was chosen. Init and open both call prepare,
 * which splits the answers, makes missing buttons and resizes the window by askLayout. A click,
 * Escape or an answer from the kit's prompts stores m_ret first and then accepts or rejects. Both
 * ways end in done, which withdraws the prompt and emits answered, so m_ret must be set before
 * closing.
 */
#include "lookfeel/windows/AskWindow.h"

#include "lookfeel/KitServices.h"
#include "lookfeel/widgets/GButton.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace tavik::lookfeel {

namespace {

// These measures are in twips. The first button is built from them and its copies take over its
// size and height position, so layout and widgets stay in step.
constexpr int kButtonLeft = 120;
constexpr int kButtonTop = 2100;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kButtonGap = 90;
constexpr int kLabelLeft = 120;

} // namespace

AskLayout askLayout(int answers)
{
    AskLayout layout;
    int left = kButtonLeft;
    // At least one button is laid out, even for a count of zero.
    for (int i = 0; i < std::max(1, answers); ++i) {
        layout.buttonX.push_back(twips(left));
        left += kButtonWidth + kButtonGap;
    }
    // For three answers the last button starts at 120 + 2 * 1305 = 2730, the inner width is 2730 +
    // 1215 + 120 = 4065 and the label gets 4065 - 240 = 3825. Sums stay in twips and are converted
    // once, so rounding does not add up.
    const int lastLeft = kButtonLeft + (std::max(1, answers) - 1) * (kButtonWidth + kButtonGap);
    const int inner = lastLeft + kButtonWidth + kButtonLeft;
    layout.innerWidth = twips(inner);
    layout.labelWidth = twips(inner - 2 * kLabelLeft);
    return layout;
}

AskWindow::AskWindow(KitServices& kit, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_kit(kit)
{
    setObjectName(QStringLiteral("frmAsk"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setFixedSize(twips(7065), twips(2595));
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("lblQuestion"));
    m_question->setTextFormat(Qt::PlainText);
    m_question->setWordWrap(true);
    m_question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_question->setGeometry(twips(kLabelLeft), twips(120), twips(6855), twips(1875));
    auto* first = new GButton(this);
    first->setObjectName(QStringLiteral("cmdButton"));
    first->setProperty("index", 0);
    first->setCaption(QStringLiteral("2028"));
    first->setStretch(true);
    first->setGeometry(twips(kButtonLeft), twips(kButtonTop), twips(kButtonWidth), twips(kButtonHeight));
    m_buttons << first;
    connect(first, &QAbstractButton::clicked, this, [this] { choose(1); });
    if (m_kit.applyTheme)
        m_kit.applyTheme(this);
    if (m_kit.localize)
        m_kit.localize(this);
}

AskWindow::~AskWindow()
{
    // Covers destruction without done: the prompt's callback holds this and must not outlive the
    // window. Zero means no question is registered.
    if (m_openQuestion)
        m_kit.prompts.withdrawQuestion(m_openQuestion);
}

GButton* AskWindow::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void AskWindow::prepare(const QString& title, const QString& question, const QString& answers)
{
    setWindowTitle(title.isEmpty() ? m_kit.product.name : title);
    m_question->setText(question);
    // An empty string splits into one empty caption, so there is still one button.
    const QStringList captions = answers.split(QLatin1Char(';'));
    const AskLayout layout = askLayout(int(captions.size()));
    GButton* model = m_buttons.first();
    for (int i = 0; i < captions.size(); ++i) {
        // Buttons from an earlier call are reused; only missing ones are created, as copies of the
        // first.
        if (i >= m_buttons.size()) {
            auto* copy = new GButton(this);
            copy->setObjectName(model->objectName());
            copy->setProperty("index", i);
            for (const char* property : {"DrawWidth", "BackColor", "BackStyle", "BorderStyle", "ForeColor", "Stretch",
                                         "Picture", "RollOverPic", "RollOverMode", "Mode"})
                copy->setProperty(property, model->property(property));
            copy->setFont(model->font());
            copy->resize(model->size());
            m_buttons << copy;
            // The index is captured by value and the answer counts from 1, so the second button
            // gives 2.
            connect(copy, &QAbstractButton::clicked, this, [this, i] { choose(i + 1); });
        }
        GButton* b = m_buttons.at(i);
        b->move(layout.buttonX.at(size_t(i)), model->y());
        b->setCaption(captions.at(i));
        // A child added to a window already on screen stays hidden until shown explicitly.
        b->show();
    }
    setFixedSize(layout.innerWidth, height());
    m_question->resize(layout.labelWidth, m_question->height());
}

int AskWindow::Init(const QString& title, const QString& question, const QString& answers)
{
    prepare(title, question, answers);
    exec();
    // Lets events still pending after the dialog closes, such as repaints beneath it, run before
    // the caller continues.
    QCoreApplication::processEvents();
    return m_ret;
}

void AskWindow::open(const QString& title, const QString& question, const QString& answers)
{
    prepare(title, question, answers);
    // The window deletes itself after closing, so it must be on the heap and the caller learns the
    // answer from answered. Init leaves this unset because it reads m_ret after exec.
    setAttribute(Qt::WA_DeleteOnClose);
    QDialog::open();
}

void AskWindow::choose(int answer)
{
    m_ret = answer;
    accept();
}

void AskWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if ((e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            m_ret = -1;
            reject();
        }
        return; // Escape with a modifier keeps the question open
    }
    QDialog::keyPressEvent(e);
}

void AskWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window can receive several show events; one registration is enough.
    if (m_openQuestion)
        return;
    // An answer given from outside: a button's number or caption.
    m_openQuestion = m_kit.prompts.addOpenQuestion(m_question->text(), [this](const QString& text) {
        // Cleared first, so that done does not withdraw a question already answered.
        m_openQuestion = 0;
        bool isNumber = false;
        const int n = text.trimmed().toInt(&isNumber);
        int answer = 0;
        // Numbers win over captions: "2" picks the second button even if another is captioned 2.
        // With three buttons "7" is no valid number, so it is still compared with the captions;
        // without a match the answer stays 0 and the window is rejected.
        if (isNumber && (n == -1 || (n >= 1 && n <= m_buttons.size())))
            answer = n;
        for (int i = 0; i < m_buttons.size() && answer == 0; ++i)
            if (captionText(m_buttons.at(i)->Caption()).text.compare(text.trimmed(), Qt::CaseInsensitive) == 0)
                answer = i + 1;
        // Queued so that the window closes after this callback has returned to its caller. With
        // this as context, the call is dropped if the window is destroyed first.
        QMetaObject::invokeMethod(this, [this, answer] {
            m_ret = answer;
            answer > 0 ? accept() : reject();
        }, Qt::QueuedConnection);
    });
}

void AskWindow::done(int r)
{
    if (m_openQuestion) {
        m_kit.prompts.withdrawQuestion(m_openQuestion);
        m_openQuestion = 0;
    }
    // Deletion on close is deferred to the event loop, so the signal can still be emitted
    // afterwards.
    QDialog::done(r);
    Q_EMIT answered(m_ret);
}

} // namespace tavik::lookfeel
