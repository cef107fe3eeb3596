#pragma once

#include "chat/networks/NetworkEditor.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace tavik::lookfeel {
class GButton;
}

namespace tavik::chat {

class ChatLanguageTexts;
class ChatUi;

// frmConnections: the networks with their ports, servers, auto-joins, performs and switches, a
// thin view over NetworkEditor. One instance lives as long as the program; closing it counts as
// Cancel. Opened from File, Connections... without mode (Tag "0"), or modally by the first-run
// setup (Tag "1": the system's boxes, and saving leaves the main window alone).
class ConnectionsDialog final : public QDialog {
    Q_OBJECT
public:
    struct Services {
        Networks& networks;
        const platform::DataFolder& data;
        ChatUi& ui;
        const ChatLanguageTexts& texts;
        // The main window follows the saved networks (MainWindow::ApplyNetworks).
        std::function<void()> applyNetworks;
    };

    ConnectionsDialog(Services services, QWidget* owner = nullptr);
    ~ConnectionsDialog() override;

    // File, Connections...: opens without waiting (an open dialog comes to the front).
    void ShowModeless(QWidget* owner);
    // The first-run setup: opens modally and returns once it is closed.
    void ShowModal(QWidget* owner);

    NetworkEditor& editor() { return *m_editor; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void build();
    void wire();
    void open(QWidget* owner, bool modal);
    void render();
    void run(const std::function<void()>& edit);
    QListWidget* listOf(NetworkEditor::List list) const;

    Services m_services;
    std::unique_ptr<NetworkEditorPrompts> m_prompts;
    std::unique_ptr<NetworkEditor> m_editor;
    bool m_rendering = false;

    QTreeWidget* m_networks = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_ports = nullptr;
    lookfeel::GButton* m_connectOnStart = nullptr;
    lookfeel::GButton* m_useNickServ = nullptr;
    QListWidget* m_servers = nullptr;
    QListWidget* m_joins = nullptr;
    QListWidget* m_performs = nullptr;
};

} // namespace tavik::chat
