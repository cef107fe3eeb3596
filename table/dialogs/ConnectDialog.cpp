/*
 * Turns a picked or typed server into a connection request and keeps the saved server list up to
 * date. Picking a row or editing the address leads to selectionHandling, where
 * core::connectSelection names a row and select copies its saved values into the boxes. One row
 * number is used for m_keys, the combo box and the server entries, so all three must stay in the
 * same order. While the code itself changes the combo box, m_filling keeps the text handler from
 * reacting. OK checks, saves and closes before it calls the connect hook; every way of dismissing
 * the dialog goes through cancel.
 */
#include "table/dialogs/ConnectDialog.h"

#include "foundation/Check.h"

#include "table/dialogs/DialogParts.h"

#include "foundation/TextId.h"
#include "foundation/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavik::table::dialogs {

using foundation::TextId;

// The list is loaded before listFile is moved into m_listFile because m_servers is declared first
// in the class; swapping the two members would load from an emptied string. The texts are kept by
// reference and must outlive the dialog.
ConnectDialog::ConnectDialog(const foundation::Texts& texts, QString listFile, Hooks hooks, QWidget* parent)
    : QDialog(parent)
    , m_servers(foundation::servers::ServerList::load(listFile))
    , m_listFile(std::move(listFile))
    , m_hooks(std::move(hooks))
    , m_texts(texts)
{
    setObjectName(QStringLiteral("frmConnect"));
    setWindowTitle(texts.text(TextId(6004)));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    cboServer = new QComboBox(this);
    cboServer->setObjectName(QStringLiteral("cboServer"));
    cboServer->setEditable(true);
    cboServer->setInsertPolicy(QComboBox::NoInsert);
    cboServer->setCompleter(nullptr); // typed text stays as typed: the selection goes by key
    cboServer->setMinimumWidth(220);
    txtPort = textBox(this, QStringLiteral("txtPort"));
    txtPassword = passwordBox(this, QStringLiteral("txtPassword"));
    txtNotes = textBox(this, QStringLiteral("txtNotes"));
    chkSpectator = new QCheckBox(texts.text(TextId(4093)), this);
    chkSpectator->setObjectName(QStringLiteral("chkSpectator"));
    cmdOK = button(this, QStringLiteral("cmdOK"), texts.text(TextId(2028)));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), texts.text(TextId(2027)));
    m_error = errorLabel(this);

    auto* grid = new QGridLayout;
    const std::pair<QWidget*, TextId> rows[] = {
        {cboServer, TextId(5115)}, {txtPort, TextId(5116)}, {txtPassword, TextId(5117)}, {txtNotes, TextId(5136)}};
    int row = 0;
    for (const auto& [field, id] : rows)
        addRow(grid, row++, fieldLabel(this, field, texts.text(id)), field);
    grid->addWidget(chkSpectator, row++, 1);
    grid->addWidget(m_error, row++, 0, 1, 2);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttonRow(cmdOK, cmdCancel));
    // The dialog follows the size its layout asks for, so it grows when the hidden error label
    // appears.
    top->setSizeConstraint(QLayout::SetFixedSize);

    fillNames();
    // The activated signal comes only from a choice by the user, so the setCurrentIndex call in
    // select does not lead back here.
    QObject::connect(cboServer, &QComboBox::activated, this, [this](int index) {
        m_selected = index;
        selectionHandling();
    });
    QObject::connect(cboServer, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (m_filling)
            return;
        // Typed text that is not the selected row's name leaves the list without a selection.
        if (m_selected >= 0 && text != cboServer->itemText(m_selected))
            m_selected = -1;
        selectionHandling();
    });
    QObject::connect(cboServer->lineEdit(), &QLineEdit::returnPressed, this, &ConnectDialog::ok);
    // Enter in any of the boxes connects.
    for (QLineEdit* box : {txtPort, txtPassword, txtNotes})
        QObject::connect(box, &QLineEdit::returnPressed, this, &ConnectDialog::ok);
    QObject::connect(cmdOK, &QPushButton::clicked, this, &ConnectDialog::ok);
    QObject::connect(cmdCancel, &QPushButton::clicked, this, &ConnectDialog::cancel);
}

void ConnectDialog::fillNames()
{
    m_filling = true;
    m_keys.clear();
    for (const auto& e : m_servers.entries())
        m_keys.append(e.key());
    cboServer->clear();
    cboServer->addItems(m_servers.names());
    // Adding items to an empty combo box makes the first one current, so the selection is cleared
    // again to match m_selected.
    cboServer->setCurrentIndex(-1);
    m_selected = -1;
    m_filling = false;
}

// Meant to be called before the dialog is shown: it only clears the selection, and showEvent then
// looks for a row that fits. If one is found, its saved port and password replace the ones set
// here.
void ConnectDialog::setStart(const core::ConnectStart& start)
{
    m_filling = true;
    cboServer->setEditText(start.address);
    m_filling = false;
    m_selected = -1;
    txtPort->setText(start.port);
    txtPassword->setText(start.password);
    chkSpectator->setChecked(start.spectator);
}

void ConnectDialog::selectionHandling()
{
    select(core::connectSelection(m_keys, m_selected, cboServer->currentText(), txtPort->text()));
}

void ConnectDialog::select(int row)
{
    // With no matching row the boxes keep what they hold, so a port or password typed for a new
    // server is not lost.
    if (row < 0 || row >= m_servers.entries().size())
        return;
    m_selected = row;
    const foundation::servers::ServerEntry& e = m_servers.entries().at(row);
    m_filling = true;
    if (cboServer->currentIndex() != row) {
        // Changing the current row overwrites the edit text with the row's name, so the typed text
        // is saved first and put back. Only an empty box takes the saved address.
        const QString typed = cboServer->currentText();
        cboServer->setCurrentIndex(row);
        cboServer->setEditText(typed.isEmpty() ? e.IpAddress : typed);
    }
    m_filling = false;
    txtPort->setText(e.Port);
    txtPassword->setText(e.Password);
    txtNotes->setText(e.Notes);
}

void ConnectDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    cboServer->setFocus();
    selectionHandling();
}

void ConnectDialog::ok()
{
    const QString address = cboServer->currentText().trimmed();
    const QString port = txtPort->text().trimmed();
    if (address.isEmpty() || address.contains(QLatin1Char('\t'))) {
        m_error->setText(m_texts.text(TextId(5115)) + QStringLiteral(": ?"));
        m_error->show();
        cboServer->setFocus();
        return;
    }
    if (!core::portNumber(port)) {
        m_error->setText(m_texts.text(TextId(5116)) + QStringLiteral(": 1 - 65535"));
        m_error->show();
        txtPort->setFocus();
        return;
    }
    // A TAB or a line end would break the line of the shared file: they become spaces.
    const auto field = [](QString text) {
        for (QChar& c : text)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        return text;
    };
    const foundation::servers::ServerEntry entry{address, port, field(txtPassword->text()), QString(),
                                                 field(txtNotes->text())};
    m_servers.remember(entry);
    // Uses the cleaned password from the entry, so the one sent is the same as the one remembered.
    const Request request{entry.IpAddress, entry.Port, entry.Password, chkSpectator->isChecked()};
    // Saved before the attempt starts, so the server stays in the list even if connecting fails.
    m_servers.save(m_listFile);
    TAVIK_CHECK(m_hooks.connect, accept(); return);
    // The dialog deletes itself once closed, and connecting may run the event loop: the hook
    // runs from a copy, so its captures outlive the dialog.
    const auto connect = m_hooks.connect;
    accept();
    connect(request);
}

void ConnectDialog::cancel()
{
    TAVIK_CHECK(m_hooks.connectStop, QDialog::reject(); return);
    m_hooks.connectStop();
    // The base class is named on purpose: a plain reject() would call the override below, which
    // calls cancel again without end.
    QDialog::reject();
}

// Escape and the window's close button arrive here, so they stop a running attempt just as the
// Cancel button does.
void ConnectDialog::reject()
{
    cancel();
}

} // namespace tavik::table::dialogs
