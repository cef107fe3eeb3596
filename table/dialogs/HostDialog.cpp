/*
 * Asks for the password, address and port to host with, and keeps the answer for the caller. The
 * caller fills the boxes with setValues, shows the dialog and reads the getters after it was
 * accepted. Only ok sets m_answer and m_ok, so a cancelled dialog reports false and default
 * values.
 */
#include "table/dialogs/HostDialog.h"

#include "table/dialogs/DialogParts.h"

#include "foundation/TextId.h"
#include "foundation/Texts.h"

namespace tavik::table::dialogs {

using foundation::TextId;

HostDialog::HostDialog(const foundation::Texts& texts, QWidget* parent) : QDialog(parent), m_texts(texts)
{
    setObjectName(QStringLiteral("frmServer"));
    setWindowTitle(texts.text(TextId(6017)));
    // The dialog is deleted after it closes, so the answer has to be read while handling its
    // closing, not later.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    txtPassword = passwordBox(this, QStringLiteral("txtPassword"));
    txtLocalIP = textBox(this, QStringLiteral("txtLocalIP"));
    txtPort = textBox(this, QStringLiteral("txtPort"));
    cmdOK = button(this, QStringLiteral("cmdOK"), texts.text(TextId(2028)));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), texts.text(TextId(2027)));
    // Enter anywhere in the dialog acts as OK.
    cmdOK->setDefault(true);
    auto* explanation = new QLabel(texts.text(TextId(5040)), this);
    explanation->setObjectName(QStringLiteral("lblExplanation"));
    explanation->setWordWrap(true);
    m_error = errorLabel(this);

    auto* grid = new QGridLayout;
    addRow(grid, 0, fieldLabel(this, txtPassword, texts.text(TextId(5041))), txtPassword);
    addRow(grid, 1, fieldLabel(this, txtLocalIP, texts.text(TextId(5038))), txtLocalIP);
    addRow(grid, 2, fieldLabel(this, txtPort, texts.text(TextId(5039))), txtPort);
    grid->addWidget(explanation, 3, 0, 1, 2);
    grid->addWidget(m_error, 4, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 200);
    explanation->setMaximumWidth(320);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttonRow(cmdOK, cmdCancel));
    top->setSizeConstraint(QLayout::SetFixedSize);

    QObject::connect(cmdOK, &QPushButton::clicked, this, &HostDialog::ok);
    QObject::connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void HostDialog::setValues(const QString& password, const QString& localIp, const QString& localPort)
{
    txtPassword->setText(password);
    txtLocalIP->setText(localIp);
    txtPort->setText(localPort);
}

void HostDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

void HostDialog::ok()
{
    const QString port = txtPort->text().trimmed();
    // An empty port passes and is left to hostAnswer to fill in; "70000" is refused and the dialog
    // stays open.
    if (!port.isEmpty() && !core::portNumber(port)) {
        m_error->setText(m_texts.text(TextId(5039)) + QStringLiteral(": 1 - 65535"));
        m_error->show();
        txtPort->setFocus();
        return;
    }
    // Address and port are trimmed, but the password is taken exactly as typed. The answer is
    // stored before accept(), so it is ready for whoever reacts to the dialog closing.
    m_answer = core::hostAnswer(txtPassword->text(), txtLocalIP->text().trimmed(), port);
    m_ok = true;
    accept();
}

} // namespace tavik::table::dialogs
