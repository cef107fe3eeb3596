/*
 * Drives the file transfer window with mouse clicks and checks its titles, labels, questions and
 * the IRC lines that go out. Each test builds a WindowRig, calls setUp, then opens a window on the
 * rig's core, files and ui. Answers are queued before the click that needs them, because the click
 * runs the window's handler before it returns. Outgoing lines collect in sent and questions in
 * asked, so the tests compare whole texts in order.
 */
#include "directory/ui/DccFileWindow.h"

#include "directory/DirectoryCore.h"
#include "directory/dcc/DccTransfer.h"

#include "chat/ChatContext.h"
#include "chat/tests/test_irc_support.h"
#include "chat/ui/ChatUi.h"
#include "foundation/Texts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <deque>

using namespace tavik;
using namespace tavik::chat;
using namespace tavik::chat::testing;
using namespace tavik::directory;

namespace {

// Answers boxes and file dialogs from a list and records every question.
class AnswerList : public platform::NullPrompts {
public:
    std::deque<QString> answers;
    QStringList asked;
    bool scripted() const override { return true; }
    // Hands out answers in the order they were queued. An empty queue gives no value, which the
    // two file dialogs below turn into an empty path.
    std::optional<QString> takeAnswer() override
    {
        if (answers.empty())
            return std::nullopt;
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
    // Joins the three parts with bars, so a message box reads "message|text|OK" in asked.
    void logAnswer(const QString& kind, const QString& prompt, const QString& answer) override
    {
        asked << kind + u'|' + prompt + u'|' + answer;
    }
    QString openFile(const QString& title, const QString& folder, const QString&, const QString&,
                     const FileOptions&) override
    {
        asked << QStringLiteral("open|") + title + u'|' + folder;
        return takeAnswer().value_or(QString());
    }
    QString saveFile(const QString& title, const QString& folder, const QString&, const QString&,
                     const FileOptions& options) override
    {
        asked << QStringLiteral("save|") + title + u'|' + folder + u'|' + options.initialName;
        return takeAnswer().value_or(QString());
    }
};

// QApplication keeps references to argc and argv for its whole life, so they are static. An
// application that already exists is kept whatever its kind, hence this must run before anything
// creates one without widget support.
void ensureWidgets()
{
    static int argc = 1;
    static char name[] = "directory_ui_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

struct WidgetsFirst {
    WidgetsFirst() { ensureWidgets(); }
};

// Members are built in this order and destroyed in reverse: the paths need rig, ui needs prompts
// and texts, and directory must go before the state and core it was given.
struct WindowRig {
    WidgetsFirst widgets; // before the core makes a plain application
    CoreRig rig;
    DirectoryState state;
    std::unique_ptr<DirectoryCore> directory;
    AnswerList prompts;
    foundation::PlainTexts texts;
    ChatUi ui{prompts, texts, [](const QString&, const QStringList&, const QString&) { return true; }};
    QStringList sent;
    QString downloads = rig.env.dir.filePath(QStringLiteral("Downloads"));
    QString uploads = rig.env.dir.filePath(QStringLiteral("Uploads"));

    // Must run before context(), which dereferences directory. The hook captures this, so the rig
    // has to stay where it was built.
    void setUp()
    {
        rig.sendTo([this](int, const QString& line) { sent << line; });
        // The address the send test expects in its offers, once dotted and once as the number
        // 2130706433.
        rig.core->state().ExternalHost = QStringLiteral("127.0.0.1");
        ChatSettings& s = rig.ctx.settings;
        s.DownloadsDirectory = downloads;
        s.UploadsDirectory = uploads;
        s.DCCFirstPort = 0;
        s.DCCLastPort = 0;
        s.DCCRateDefault = 0;
        s.DCCDefaultPacket = 1024;
        state.createSharedTables();
        directory = std::make_unique<DirectoryCore>(*rig.core, state);
    }
    // The result holds references into this rig, so a window made from it is deleted before the
    // rig goes out of scope.
    DccFileWindow::Context context() { return {*rig.core, directory->files(), ui}; }
};

// The folder must exist already. A failed open returns from this helper only and the calling test
// goes on; the data is flushed when f is destroyed.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(DccFileWindow, SendModeChecksThePortAndOffersTheChosenFile)
{
    WindowRig w;
    w.setUp();
    auto* window = new DccFileWindow(w.context(), 0, QStringLiteral("wee"));
    window->show();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmDCCFile"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Send File To User : wee"));
    EXPECT_EQ(window->cmdGetSend->text(), QStringLiteral("Send File"));
    EXPECT_TRUE(window->cmbPacketSize->isVisible());

    // A port that is not a number must stop the send with a message and leave sent empty.
    window->txtDCCSendPort->setText(QStringLiteral("abc"));
    QTest::mouseClick(window->cmdGetSend, Qt::LeftButton);
    ASSERT_FALSE(w.prompts.asked.isEmpty());
    EXPECT_EQ(w.prompts.asked.last(), QStringLiteral("message|Port Number is not valid, please enter a Number!|OK"));
    EXPECT_TRUE(w.sent.isEmpty());

    QDir().mkpath(w.uploads);
    const QString file = w.uploads + QStringLiteral("/my file.bin");
    writeFile(file, QByteArray(1500, 'm'));
    w.prompts.answers.push_back(file);
    QTest::mouseClick(window->cmdBrowse, Qt::LeftButton);
    // Searches the whole list, since asked still holds the port message from the first click.
    EXPECT_TRUE(w.prompts.asked.contains(QStringLiteral("open|Select File:|") + w.uploads));
    window->txtDCCSendPort->setText(QStringLiteral("0"));
    QTest::mouseClick(window->cmdGetSend, Qt::LeftButton);
    // Port 0 is replaced in the field by the real port once the send has started, so it is read
    // back to build the expected lines.
    const QString port = window->txtDCCSendPort->text();
    ASSERT_NE(port, QStringLiteral("0"));
    // One readable line comes first, then the CTCP request with the address as an integer: 127 *
    // 16777216 + 1 = 2130706433. The space in the file name becomes an underscore here but stays
    // in the window title. The literal is split after \x01 because D and C are hex digits and
    // would be read as part of the escape.
    EXPECT_EQ(w.sent, (QStringList{QStringLiteral("PRIVMSG wee :DCC SEND my_file.bin 127.0.0.1 %1 1500").arg(port),
                                   QStringLiteral("PRIVMSG wee :\x01" "DCC SEND my_file.bin 2130706433 %1 1500\x01").arg(port)}));
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Waiting for connection"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Send File my file.bin To User : wee"));
    delete window;
}

TEST(DccFileWindow, ReceiveModeAsksAboutAHeldPartAndRequestsAResume)
{
    WindowRig w;
    w.setUp();
    QDir().mkpath(w.downloads);
    // 1000 bytes on disk against the 5000 offered make the file a partial one, which leads to the
    // question about continuing.
    writeFile(w.downloads + QStringLiteral("/g.bin"), QByteArray(1000, 'g'));
    DccFiles::Accepted offer{0, QStringLiteral("wee"), *parseDccOffer(QStringLiteral("DCC SEND g.bin 2130706433 4321 5000"))};
    auto* window = new DccFileWindow(w.context(), offer);
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Get File g.bin From User : wee"));
    EXPECT_EQ(window->cmdGetSend->text(), QStringLiteral("Get File"));
    // 5000 / 1024 gives 4.88, and a value below one is shown without its leading zero.
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Received: .00KB / 4.88KB"));
    EXPECT_EQ(window->lblSentReceived->text(), QStringLiteral("Sent: .00KB  / Received .00KB"));
    EXPECT_FALSE(window->cmbPacketSize->isVisible());
    EXPECT_FALSE(window->cmdOpen->isVisible());

    w.prompts.answers.push_back(QStringLiteral("Yes"));
    QTest::mouseClick(window->cmdGetSend, Qt::LeftButton);
    ASSERT_EQ(w.prompts.asked.size(), 1);
    EXPECT_TRUE(w.prompts.asked[0].startsWith(
        QStringLiteral("message|The File :g.bin already exists in the downloads directory.\r\n"
                       "It seems to be incomplete. Would you like to Continue the Download?")))
        << w.prompts.asked[0].toStdString();
    // The request repeats the offer's port 4321 and gives 1000, the size already held, as the
    // position to continue from.
    EXPECT_EQ(w.sent, QStringList{QStringLiteral("PRIVMSG wee :\x01" "DCC RESUME g.bin 4321 1000\x01")});
    EXPECT_EQ(window->transfer().phase(), DccTransfer::Phase::AwaitingAccept);
    // The held bytes count as received while the sender's acceptance is still awaited.
    EXPECT_EQ(window->transfer().received(), 1000u);
    delete window;
}

// A whole download: completion shows Open and Open Folder and turns Cancel into Close.
TEST(DccFileWindow, CompletedDownloadOffersOpenAndClose)
{
    WindowRig w;
    w.setUp();
    QTcpServer sender;
    // Listening on port 0 lets the system pick a free port, so this comes before the offer that
    // quotes serverPort().
    ASSERT_TRUE(sender.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&sender, &QTcpServer::newConnection, [&] { sender.nextPendingConnection()->write(QByteArray(2048, 'x')); });
    DccFiles::Accepted offer{0, QStringLiteral("wee"),
                             *parseDccOffer(QStringLiteral("DCC SEND g.bin 2130706433 %1 2048").arg(sender.serverPort()))};
    auto* window = new DccFileWindow(w.context(), offer);
    window->show();
    QTest::mouseClick(window->cmdGetSend, Qt::LeftButton);
    // The data arrives through later socket events, not within the click, so the labels are read
    // only after the phase has changed.
    ASSERT_TRUE(waitUntil([&] { return window->transfer().phase() == DccTransfer::Phase::Completed; }));
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Received: 100% (2.00KB / 2.00KB): File Completed"));
    EXPECT_EQ(window->cmdCancel->text(), QStringLiteral("Close"));
    EXPECT_TRUE(window->cmdOpen->isVisible());
    EXPECT_TRUE(window->cmdOpenFolder->isVisible());
    EXPECT_EQ(window->pgGetSend->value(), 100);
    delete window;
}
