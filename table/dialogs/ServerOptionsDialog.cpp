/*
 * Shows a set of server options as check boxes, a password field and a time list, and reads them
 * back into the same structure. The caller fills the dialog with setOptions(), shows it and
 * collects options() when accepted is emitted. Nothing is stored here: the buttons merely accept
 * or reject.
 */
#include "table/dialogs/ServerOptionsDialog.h"

#include "table/dialogs/DialogParts.h"

#include "foundation/TextId.h"
#include "foundation/Texts.h"

#include <QCheckBox>
#include <QComboBox>

namespace tavik::table::dialogs {

using foundation::TextId;

ServerOptionsDialog::ServerOptionsDialog(const foundation::Texts& texts, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmServerOptions"));
    setWindowTitle(texts.text(TextId(6006)));
    // The dialog deletes itself after closing, so it must be created with new, and its values must
    // be read no later than in the handler of accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    // Blocks input to the program's other windows even though the dialog is opened with show() and
    // no nested event loop.
    setWindowModality(Qt::ApplicationModal);

    const auto check = [this, &texts](const char* name, TextId id) {
        auto* box = new QCheckBox(texts.text(id), this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    chkAllowCommands = check("chkAllowCommands", TextId(3066));
    chkMinimizeToTray = check("chkMinimizeToTray", TextId(3057));
    chkStartasSpectator = check("chkStartasSpectator", TextId(3061));
    chkStartMinimized = check("chkStartMinimized", TextId(3063));
    chkStartserver = check("chkStartserver", TextId(3059));
    txtSvrPass = passwordBox(this, QStringLiteral("txtSvrPass"));
    cmbTimeSelector = new QComboBox(this);
    cmbTimeSelector->setObjectName(QStringLiteral("cmbTimeSelector"));
    // The order of these entries carries meaning: the position in the list is the value of
    // kickInactiveInX, so index 2 is stored as 2.
    cmbTimeSelector->addItems(core::kickTimeEntries(texts));
    auto* explanation = new QLabel(texts.text(TextId(5042)), this);
    explanation->setObjectName(QStringLiteral("lblExplanation"));
    explanation->setWordWrap(true);
    explanation->setMaximumWidth(340);
    cmdOK = button(this, QStringLiteral("cmdOK"), texts.text(TextId(2030)));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), texts.text(TextId(2029)));
    // Return in the password field then works like a click on OK.
    cmdOK->setDefault(true);

    auto* top = new QVBoxLayout(this);
    // The order on screen is set here and is independent of the order in which the boxes were
    // created.
    for (QCheckBox* box : {chkStartserver, chkStartMinimized, chkStartasSpectator, chkMinimizeToTray, chkAllowCommands})
        top->addWidget(box);
    auto* grid = new QGridLayout;
    addRow(grid, 0, fieldLabel(this, txtSvrPass, texts.text(TextId(5043))), txtSvrPass);
    addRow(grid, 1, fieldLabel(this, cmbTimeSelector, texts.text(TextId(5034))), cmbTimeSelector);
    top->addLayout(grid);
    top->addWidget(explanation);
    top->addLayout(buttonRow(cmdOK, cmdCancel));
    // Keeps the window at the layout's size hint, so the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    QObject::connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ServerOptionsDialog::setOptions(const core::ServerOptions& o)
{
    chkAllowCommands->setChecked(o.allowCommands);
    chkStartMinimized->setChecked(o.startMinimized);
    chkStartasSpectator->setChecked(o.startAsSpec);
    chkStartserver->setChecked(o.startAtLoad);
    chkMinimizeToTray->setChecked(o.minimizeToTray);
    txtSvrPass->setText(o.serverPass);
    // setText() leaves the cursor at the end; moving it to 0 shows a long entry from its
    // beginning.
    txtSvrPass->setCursorPosition(0);
    // An index outside the list leaves the combo box with no selection, which it reports as -1.
    cmbTimeSelector->setCurrentIndex(o.kickInactiveInX);
}

core::ServerOptions ServerOptionsDialog::options() const
{
    core::ServerOptions o;
    o.allowCommands = chkAllowCommands->isChecked();
    o.startMinimized = chkStartMinimized->isChecked();
    o.startAsSpec = chkStartasSpectator->isChecked();
    o.startAtLoad = chkStartserver->isChecked();
    o.minimizeToTray = chkMinimizeToTray->isChecked();
    o.serverPass = txtSvrPass->text();
    // With no selection currentIndex() is -1, and this turns it into 0, so a negative time is
    // never handed out.
    o.kickInactiveInX = std::max(0, cmbTimeSelector->currentIndex());
    return o;
}

// Raising and activating come after the base class has handled the event, so the dialog comes to
// the front each time it is shown.
void ServerOptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

} // namespace tavik::table::dialogs
