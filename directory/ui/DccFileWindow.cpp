#include "directory/ui/DccFileWindow.h"

#include "directory/dcc/DccFormat.h"
#include "directory/dcc/DccTransfer.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/ui/ChatUi.h"
#include "chat/util/BoxButtons.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace tavik::directory {

namespace {

// The settings keep Windows separators.
QString localPath(const QString& path)
{
#ifdef Q_OS_WIN
    return path;
#else
    QString out = path;
    return out.replace(u'\\', u'/');
#endif
}

const QString kAllFiles = QStringLiteral("All Files|*.*");

} // namespace

DccFileWindow::DccFileWindow(Context context, const DccFiles::Accepted& offer, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , m_ctx(context)
    , m_transfer(std::make_unique<DccTransfer>(DccTransfer::Mode::Receive))
{
    m_transfer->network = offer.network;
    m_transfer->nick = offer.nick;
    m_transfer->name = offer.offer.name;
    m_transfer->setOffer(offer.offer.address, offer.offer.port, offer.offer.size);
    build();
    txtFileName->setText(QDir(downloads()).filePath(safeReceivedName(offer.offer.name)));
    if (offer.offer.size == 0)
        cmdGetSend->setEnabled(false);
    render();
}

DccFileWindow::DccFileWindow(Context context, int network, const QString& nick, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , m_ctx(context)
    , m_transfer(std::make_unique<DccTransfer>(DccTransfer::Mode::Send))
{
    m_transfer->network = network;
    m_transfer->nick = nick;
    build();
    render();
}

DccFileWindow::~DccFileWindow()
{
    m_closing = true;
    m_transfer->disconnect(this);
    m_transfer->cancel();
}

QString DccFileWindow::downloads() const
{
    return localPath(m_ctx.core.context().settings.DownloadsDirectory);
}

void DccFileWindow::build()
{
    setObjectName(QStringLiteral("frmDCCFile"));
    setAttribute(Qt::WA_DeleteOnClose);
    const chat::ChatSettings& s = m_ctx.core.context().settings;
    QDir().mkpath(downloads());
    QDir().mkpath(localPath(s.UploadsDirectory));
    const bool sending = m_transfer->mode() == DccTransfer::Mode::Send;

    auto label = [this](const char* name, const QString& text, QRect at) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(at);
        return l;
    };
    auto line = [this](const char* name, QRect at) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(at);
        return e;
    };
    auto button = [this](const char* name, const QString& text, QRect at) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(at);
        b->setFont(m_ctx.ui.theme.font());
        return b;
    };
    // 5100 x 2415 twips. Rows: the file, port and packet size (send mode), the rate and the time
    // remaining, the progress, the status on up to two lines, the counts, the buttons.
    setFixedSize(340, 161);
    const int rateTop = sending ? 52 : 28;
    const int progressTop = rateTop + 24;
    txtFileName = line("txtFileName", {6, 4, 296, 21});
    cmdBrowse = button("cmdBrowse", QStringLiteral("..."), {306, 4, 28, 21});
    lblListenPort = label("lblListenPort", QStringLiteral("Listen Port:"), {6, 29, 80, 20});
    txtDCCSendPort = line("txtDCCSendPort", {88, 28, 52, 21});
    lblPacketSize = label("lblPacketSize", QStringLiteral("Packet Size:"), {148, 29, 84, 20});
    cmbPacketSize = new QComboBox(this);
    cmbPacketSize->setObjectName(QStringLiteral("cmbPacketSize"));
    cmbPacketSize->setGeometry(234, 28, 72, 21);
    cmbPacketSize->setEditable(true);
    for (const char* size : {"512", "1024", "2048", "4096", "8192", "16384"})
        cmbPacketSize->addItem(QString::fromLatin1(size));
    Label1 = label("Label1", QStringLiteral("Data Rate:"), {6, rateTop + 1, 70, 20});
    txtRate = line("txtRate", {78, rateTop, 52, 21});
    lblMultiplier = label("lblMultiplier", QStringLiteral("KB/s"), {134, rateTop + 1, 34, 20});
    lblTimeRemaining = label("lblTimeRemaining", QStringLiteral("Time Remaining:"), {176, rateTop + 1, 158, 20});
    pgGetSend = new QProgressBar(this);
    pgGetSend->setObjectName(QStringLiteral("pgGetSend"));
    pgGetSend->setGeometry(6, progressTop, 328, 12);
    pgGetSend->setRange(0, 100);
    pgGetSend->setTextVisible(false);
    lblStatus = label("lblStatus", QStringLiteral("<STATUS>"), {6, progressTop + 14, 328, 30});
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSentReceived = label("lblSentReceived", QStringLiteral("Sent/Received: <SENT>KB/<RECIEVED>KB"),
                            {6, progressTop + 45, 328, 16});
    cmdGetSend = button("cmdGetSend", QStringLiteral("<MODE>"), {6, 137, 80, 22});
    cmdOpen = button("cmdOpen", QStringLiteral("Open"), {90, 137, 70, 22});
    cmdOpenFolder = button("cmdOpenFolder", QStringLiteral("Open Folder"), {164, 137, 86, 22});
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"), {254, 137, 80, 22});
    cmdOpen->hide();
    cmdOpenFolder->hide();

    for (QWidget* w : {static_cast<QWidget*>(lblListenPort), static_cast<QWidget*>(txtDCCSendPort),
                       static_cast<QWidget*>(cmdBrowse), static_cast<QWidget*>(lblPacketSize),
                       static_cast<QWidget*>(cmbPacketSize)})
        w->setVisible(sending);
    txtDCCSendPort->setText(QString::number(s.DCCFirstPort));
    txtRate->setText(QString::number(s.DCCRateDefault));
    cmbPacketSize->setCurrentText(QString::number(s.DCCDefaultPacket));

    connect(cmdBrowse, &QPushButton::clicked, this, &DccFileWindow::browse);
    connect(cmdGetSend, &QPushButton::clicked, this, &DccFileWindow::getSend);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdOpen, &QPushButton::clicked, this, [this] {
        m_ctx.ui.ShellOpen(txtFileName->text(), QString(), QString());
    });
    connect(cmdOpenFolder, &QPushButton::clicked, this, [this] {
        m_ctx.ui.ShellOpen(QFileInfo(txtFileName->text()).absolutePath(), QString(), QString());
    });
    connect(m_transfer.get(), &DccTransfer::changed, this, &DccFileWindow::render);
    m_ctx.files.add(m_transfer.get());
    m_ctx.ui.theme.apply(this);
}

void DccFileWindow::render()
{
    const DccLabels l = dccLabels(*m_transfer, isMinimized());
    setWindowTitle(l.caption);
    cmdGetSend->setText(l.button);
    lblStatus->setText(l.status);
    lblStatus->setToolTip(l.status);
    lblSentReceived->setText(l.sentReceived);
    pgGetSend->setValue(l.progress);
    if (m_transfer->secondsLeft() >= 0 || l.done)
        lblTimeRemaining->setText(l.timeRemaining);
    if (!l.rate.isEmpty() && m_transfer->mode() == DccTransfer::Mode::Receive)
        txtRate->setText(l.rate);
    const DccTransfer::Phase phase = m_transfer->phase();
    if (l.done) {
        cmdCancel->setText(QStringLiteral("Close"));
        if (m_transfer->mode() == DccTransfer::Mode::Receive) {
            cmdOpen->show();
            cmdOpenFolder->show();
        }
        if (m_ctx.core.context().settings.CloseDCCWindows && !m_closing)
            QTimer::singleShot(0, this, &QWidget::close);
    } else if (phase == DccTransfer::Phase::Failed) {
        cmdGetSend->setEnabled(true);
    }
}

void DccFileWindow::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        render();
}

void DccFileWindow::browse()
{
    platform::Prompts& prompts = m_ctx.ui.prompts();
    const chat::ChatSettings& s = m_ctx.core.context().settings;
    if (m_transfer->mode() == DccTransfer::Mode::Receive) {
        platform::Prompts::FileOptions options;
        options.initialName = QFileInfo(txtFileName->text()).fileName();
        options.mustExist = false;
        const QString path = prompts.saveFile(QStringLiteral("Save As:"), downloads(), QString(), kAllFiles, options);
        if (!path.isEmpty())
            txtFileName->setText(path);
        return;
    }
    const QString path = prompts.openFile(QStringLiteral("Select File:"), localPath(s.UploadsDirectory), QString(),
                                          kAllFiles, platform::Prompts::FileOptions{});
    if (path.isEmpty())
        return;
    txtFileName->setText(path);
    m_transfer->name = QFileInfo(path).fileName();
    render();
}

void DccFileWindow::getSend()
{
    if (m_transfer->mode() == DccTransfer::Mode::Receive)
        receive();
    else
        send();
}

void DccFileWindow::receive()
{
    DccTransfer& t = *m_transfer;
    const QFileInfo target(txtFileName->text());
    txtFileName->setReadOnly(true);
    cmdBrowse->setEnabled(false);
    cmdGetSend->setEnabled(false);
    bool append = false;
    if (target.exists() || target.isSymLink()) {
        const DccExistsQuestion q = dccExistsQuestion(t.name, quint64(target.size()), t.fileSize());
        QPointer<DccFileWindow> self(this);
        const int answer = m_ctx.ui.ShowMessageBox(q.text, q.buttons, q.title);
        if (!self)
            return;
        const DccExistsQuestion::Step step = q.stepFor(answer);
        if (step == DccExistsQuestion::Step::Close) {
            close();
            return;
        }
        append = step == DccExistsQuestion::Step::Resume;
    }
    const auto opened = t.openTarget(target.absolutePath(), target.fileName(), append);
    if (!opened) {
        lblStatus->setText(QStringLiteral("Error: ") + opened.error().text);
        cmdGetSend->setEnabled(true);
        return;
    }
    if (append && t.received() > 0)
        m_ctx.files.sendResume(t);
    else
        t.connectToSender();
}

void DccFileWindow::send()
{
    DccTransfer& t = *m_transfer;
    bool ok = false;
    const int port = txtDCCSendPort->text().trimmed().toInt(&ok);
    if (!ok || port < 0 || port > 65535) {
        m_ctx.ui.ShowMessageBox(QStringLiteral("Port Number is not valid, please enter a Number!"), 0);
        return;
    }
    const auto opened = t.openSource(txtFileName->text());
    if (!opened) {
        lblStatus->setText(opened.error().text);
        return;
    }
    if (t.name.isEmpty())
        t.name = QFileInfo(txtFileName->text()).fileName();
    t.setPacketSize(cmbPacketSize->currentText().toInt());
    t.setRateLimit(txtRate->text().toInt());
    for (QWidget* w : {static_cast<QWidget*>(txtDCCSendPort), static_cast<QWidget*>(txtFileName),
                       static_cast<QWidget*>(txtRate), static_cast<QWidget*>(cmbPacketSize),
                       static_cast<QWidget*>(cmdBrowse), static_cast<QWidget*>(cmdGetSend)})
        w->setEnabled(false);
    const chat::ChatSettings& s = m_ctx.core.context().settings;
    const auto bound = t.listen(quint16(port), quint16(qMax(port, int(s.DCCLastPort))));
    if (!bound) {
        QPointer<DccFileWindow> self(this);
        m_ctx.ui.ShowMessageBox(bound.error().text, 0);
        if (self)
            close();
        return;
    }
    txtDCCSendPort->setText(QString::number(*bound));
    m_ctx.files.sendOffer(t);
    render();
}

} // namespace tavik::directory
