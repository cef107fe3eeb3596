#pragma once

// The host dialog (frmServer): the game password and the local address and port to listen on.
// OK (the button or Enter anywhere) gives Password, LocalIP and LocalPort ("1001" for an empty
// port box); a port that is not 1 to 65535 is refused and the dialog stays.

#include "table/core/ServerDialogRules.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavik::foundation {
class Texts;
}

namespace tavik::table::dialogs {

class HostDialog final : public QDialog {
    Q_OBJECT
public:
    explicit HostDialog(const foundation::Texts& texts, QWidget* parent = nullptr);

    // The values in force.
    void setValues(const QString& password, const QString& localIp, const QString& localPort);

    // The public fields, valid once OK closed the dialog.
    QString Password() const { return m_answer.password; }
    QString LocalIP() const { return m_answer.localIp; }
    QString LocalPort() const { return m_answer.localPort; }
    bool OK() const { return m_ok; }

    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtLocalIP = nullptr;
    QLineEdit* txtPort = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ok();

    core::HostAnswer m_answer;
    bool m_ok = false;
    QLabel* m_error = nullptr;
    const foundation::Texts& m_texts;
};

} // namespace tavik::table::dialogs
