#pragma once

// The server options dialog (frmServerOptions): five start and hosting switches, the
// administration password and the time after which a disconnected player's seat is unloaded.

#include "table/core/ServerDialogRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavik::foundation {
class Texts;
}

namespace tavik::table::dialogs {

class ServerOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ServerOptionsDialog(const foundation::Texts& texts, QWidget* parent = nullptr);

    void setOptions(const core::ServerOptions& options);
    core::ServerOptions options() const;

    QCheckBox* chkAllowCommands = nullptr;
    QCheckBox* chkMinimizeToTray = nullptr;
    QCheckBox* chkStartasSpectator = nullptr;
    QCheckBox* chkStartMinimized = nullptr;
    QCheckBox* chkStartserver = nullptr;
    QLineEdit* txtSvrPass = nullptr;
    QComboBox* cmbTimeSelector = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tavik::table::dialogs
