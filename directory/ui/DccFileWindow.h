#pragma once

#include "directory/dcc/DccFiles.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tavik::chat {
class ChatCore;
class ChatUi;
} // namespace tavik::chat

namespace tavik::directory {

class DccTransfer;

// frmDCCFile: the window of one file transfer, receive mode (an accepted offer) or send mode (the
// user picks a file for a nick). It starts the transfer when the user presses Get File or Send
// File and shows the engine's state through the label formatters; closing it ends the transfer.
class DccFileWindow : public QWidget {
    Q_OBJECT

public:
    struct Context {
        chat::ChatCore& core;
        DccFiles& files;
        chat::ChatUi& ui;
    };

    // Receive mode for an accepted offer.
    DccFileWindow(Context context, const DccFiles::Accepted& offer, QWidget* parent = nullptr);
    // Send mode to nick on network.
    DccFileWindow(Context context, int network, const QString& nick, QWidget* parent = nullptr);
    ~DccFileWindow() override;

    DccTransfer& transfer() { return *m_transfer; }

    // The controls, by the names automation reaches them with.
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblSentReceived = nullptr;
    QLabel* lblTimeRemaining = nullptr;
    QLabel* lblListenPort = nullptr;
    QLineEdit* txtDCCSendPort = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtRate = nullptr;
    QLabel* lblMultiplier = nullptr;
    QLabel* lblPacketSize = nullptr;
    QComboBox* cmbPacketSize = nullptr;
    QProgressBar* pgGetSend = nullptr;
    QPushButton* cmdGetSend = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdOpenFolder = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblStatus = nullptr;

protected:
    void changeEvent(QEvent* e) override;

private:
    void build();
    void render();
    void browse();
    void getSend();
    void receive();
    void send();
    QString downloads() const;

    Context m_ctx;
    std::unique_ptr<DccTransfer> m_transfer;
    bool m_closing = false;
};

} // namespace tavik::directory
