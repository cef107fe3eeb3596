/*
 * Keeps one text field and one button in a fixed-size modal box. A click on the button and the
 * Return key meet in ok(), which hands the field's text to the callback first and accepts the
 * dialog afterwards, while other keys go on to QDialog.
 */
#include "table/dialogs/LifeDialog.h"

#include "foundation/Check.h"

#include "lookfeel/widgets/GButton.h"

#include "foundation/Texts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace tavik::table::dialogs {

LifeDialog::LifeDialog(qint16 seat, const QString& shown, const foundation::Texts& texts,
                       std::function<void(const QString&)> done, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_seat(seat)
    , m_done(std::move(done))
{
    setObjectName(QStringLiteral("frmLife"));
    setWindowTitle(texts.text(foundation::TextId(6013)));
    setModal(true);
    m_life = new QLineEdit(this);
    m_life->setObjectName(QStringLiteral("txtLife"));
    m_life->setAlignment(Qt::AlignRight);
    m_life->setText(shown);
    m_ok = new lookfeel::GButton(this);
    m_ok->setObjectName(QStringLiteral("cmdCommand1"));
    m_ok->setCaption(texts.text(foundation::TextId(2028)));
    m_ok->setMinimumSize(72, 24);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_life, 1);
    row->addWidget(m_ok);
    row->setSizeConstraint(QLayout::SetFixedSize);
    m_life->setMinimumWidth(90);
    connect(m_ok, &QAbstractButton::clicked, this, &LifeDialog::ok);
    // With the old total selected, the first key typed replaces it.
    m_life->selectAll();
    m_life->setFocus();
}

void LifeDialog::keyPressEvent(QKeyEvent* event)
{
    // Return runs OK and is consumed; Escape closes without a change.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ok();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LifeDialog::ok()
{
    // Calling an empty std::function throws, so the callback is tested before it is used.
    TAVIK_CHECK(m_done, accept(); return);
    // The text goes out exactly as typed, empty or non-numeric input included; nothing here parses
    // it.
    m_done(m_life->text());
    accept();
}

} // namespace tavik::table::dialogs
