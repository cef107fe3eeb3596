#pragma once

// The connect dialog (frmConnect): a host picked from the saved server list or typed, its port,
// the game password, notes and the spectator choice. OK remembers the server, saves the list
// and asks for the connection; Cancel stops a connection attempt under way.

#include "table/core/ServerDialogRules.h"

#include "foundation/servers/ServerList.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavik::foundation {
class Texts;
}

namespace tavik::table::dialogs {

class ConnectDialog final : public QDialog {
    Q_OBJECT
public:
    struct Request {
        QString address;
        QString port;
        QString password;
        bool spectator = false;
    };
    struct Hooks {
        std::function<void(const Request&)> connect;
        std::function<void()> connectStop;
    };

    // Loads the list from listFile (written there on OK).
    ConnectDialog(const foundation::Texts& texts, QString listFile, Hooks hooks, QWidget* parent = nullptr);

    // The last address, port, password and spectator choice.
    void setStart(const core::ConnectStart& start);
    const foundation::servers::ServerList& servers() const { return m_servers; }
    // The list row selected (a key's position), -1 for none.
    int selectedRow() const { return m_selected; }

    QComboBox* cboServer = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtNotes = nullptr;
    QCheckBox* chkSpectator = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void ok();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void fillNames();
    // The selection handling: keeps or finds the row and fills port, password and notes.
    void selectionHandling();
    void select(int row);

    foundation::servers::ServerList m_servers;
    QString m_listFile;
    Hooks m_hooks;
    QStringList m_keys;
    int m_selected = -1;
    bool m_filling = false;
    QLabel* m_error = nullptr;
    const foundation::Texts& m_texts;
};

} // namespace tavik::table::dialogs
