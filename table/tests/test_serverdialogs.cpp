// The hosting and connection dialogs offscreen: the connect dialog over a saved list (picking,
// typing a known key, Enter as OK, Cancel of an attempt under way), the host dialog's answer and
// the server options stored and put in force; password boxes never show their text.
#include "table/SeatArea.h"
#include "table/dialogs/ConnectDialog.h"
#include "table/dialogs/HostDialog.h"
#include "table/dialogs/ServerMenu.h"
#include "table/dialogs/ServerOptionsDialog.h"
#include "table/tests/WindowMachine.h"

#include "lookfeel/automation/WindowCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;
using dialogs::ConnectDialog;
using session::tests::settle;
using session::tests::waitUntil;

namespace {

// Records the joins asked of the table; not hosting, not connected.
class JoinRecorder final : public foundation::TableServices {
public:
    // One entry for each join: host, port, password and a 1 or 0 for spectator, with a space
    // between them. An empty password leaves two spaces in a row.
    QStringList joins;
    // Runs inside each join, as the program's connect does (it may run the event loop).
    std::function<void()> during;
    void execute(const QString&, std::optional<int>) override {}
    void serverSend(int, const QString&) override {}
    void clientSend(const QString&) override {}
    void addText(const QString&, bool, std::optional<int>) override {}
    bool isHosting() const override { return false; }
    bool isConnectedClient() const override { return false; }
    bool isLiveConnection(int) const override { return false; }
    QStringList seatVersions() const override { return {}; }
    bool adminConnectPending() const override { return false; }
    // The join is recorded before `during` runs, so the entry is complete whatever `during` does
    // to the dialog that asked for it.
    void connect(const QString& host, const QString& port, const QString& password, bool spectator) override
    {
        joins.append(host + u' ' + port + u' ' + password + u' ' + (spectator ? u'1' : u'0'));
        if (during)
            during();
    }
};

// The columns are address, port, password, administration password and notes. Two rows share an
// address, so a lookup by address alone can't tell them apart. The rows are in the order in which
// the dialog saves them, where port 1001 stands before 999 because ports are compared as text.
void writeList(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("10.0.0.5\t1001\tclub\tadm1\tfirst room\r\n"
            "10.0.0.5\t999\tback\t\tback room\r\n"
            "play.example\t17101\t\t\t\r\n");
}

QString fieldText(QWidget* window, const QString& name)
{
    const QJsonArray children = lookfeel::describeControl(window).value(QStringLiteral("children")).toArray();
    for (const auto& c : children)
        if (c.toObject().value(QStringLiteral("name")).toString() == name)
            return c.toObject().value(QStringLiteral("text")).toString();
    return QStringLiteral("<none>");
}

class ServerDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tests::ensureApp(); }
};

// A connect dialog opened by the menu entry over a saved list, joins recorded.
struct ConnectBench {
    tests::ProgramContext program;
    JoinRecorder services;
    QMenu menu;
    tests::TestProgram side;
    // The return type is spelled out because a lambda would otherwise return a copy, and the joins
    // would be recorded in that copy. `entries` comes after the members it is built from, so it is
    // also destroyed before them.
    dialogs::ServerMenu entries{{program.context, nullptr, [this]() -> foundation::TableServices& { return services; },
                                 [] { return nullptr; }, nullptr, side},
                                menu};
    QString listFile = program.dir.filePath(QStringLiteral("ServerList.svl"));

    ConnectBench()
    {
        // The list and the last address must be in place before the entry is triggered, since the
        // dialog takes both over when it opens.
        writeList(listFile);
        program.regKeys.set(QStringLiteral("IP"), QStringLiteral("192.168.7.7"));
        entries.entry(QStringLiteral("mnuMainConnect"))->trigger();
    }
    ConnectDialog& dialog() { return *entries.connectDialog(); }
};

} // namespace

// The combo box shows addresses alone, so rows 0 and 1 read the same. The dialog has to go by the
// picked index: a search by text would stop at row 0 and fill in port 1001.
TEST_F(ServerDialogs, PickingTheSecondOfTwoEqualNamesFillsItsOwnFields)
{
    ConnectBench b;
    ConnectDialog& d = b.dialog();
    EXPECT_EQ(d.windowModality(), Qt::ApplicationModal);
    ASSERT_EQ(d.cboServer->count(), 3);
    EXPECT_EQ(d.cboServer->itemText(0), d.cboServer->itemText(1));
    EXPECT_EQ(d.cboServer->currentText(), QStringLiteral("192.168.7.7"));
    EXPECT_EQ(d.txtPort->text(), QStringLiteral("1001")); // the default port, nothing selected
    d.cboServer->setCurrentIndex(1);
    // Setting the index from code doesn't emit `activated`, which Qt keeps for a user's choice, so
    // the test emits it.
    Q_EMIT d.cboServer->activated(1);
    EXPECT_EQ(d.selectedRow(), 1);
    EXPECT_EQ(d.txtPort->text(), QStringLiteral("999"));
    EXPECT_EQ(d.txtPassword->text(), QStringLiteral("back"));
    EXPECT_EQ(d.txtNotes->text(), QStringLiteral("back room"));
    EXPECT_EQ(d.txtPassword->echoMode(), QLineEdit::Password);
    // Three stars for the four letters of "back": not even the length of the password is given
    // away.
    EXPECT_EQ(fieldText(&d, QStringLiteral("txtPassword")), QStringLiteral("***"));
    EXPECT_EQ(fieldText(&d, QStringLiteral("txtNotes")), QStringLiteral("back room"));
}

// A saved row is found by address and port together. The port is set first, so the row is selected
// when the last character of the address is typed.
TEST_F(ServerDialogs, TypingAKnownKeySelectsItAndEnterInThePortBoxConnects)
{
    ConnectBench b;
    ConnectDialog& d = b.dialog();
    d.txtPort->setText(QStringLiteral("1001"));
    // Removes the address the dialog opened with; the typed text would otherwise be added to it.
    d.cboServer->lineEdit()->clear();
    QTest::keyClicks(d.cboServer->lineEdit(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(d.selectedRow(), 0);
    EXPECT_EQ(d.txtNotes->text(), QStringLiteral("first room"));
    EXPECT_EQ(d.txtPassword->text(), QStringLiteral("club"));

    d.txtPassword->setText(QStringLiteral("new"));
    d.chkSpectator->setChecked(true);
    // Connecting also writes the changed password back to the saved row, which the file is read
    // for below.
    QTest::keyClick(d.txtPort, Qt::Key_Return);
    EXPECT_EQ(b.services.joins, QStringList{QStringLiteral("10.0.0.5 1001 new 1")});
    EXPECT_FALSE(d.isVisible());
    QFile f(b.listFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The new password with the administration password kept, sorted by address then port text.
    EXPECT_EQ(f.readAll(), QByteArray("10.0.0.5\t1001\tnew\tadm1\tfirst room\r\n"
                                      "10.0.0.5\t999\tback\t\tback room\r\n"
                                      "play.example\t17101\t\t\t\r\n"));
}

// The address isn't in the saved list, so this also shows that a join doesn't need a saved row.
// Each box gets a fresh bench because the dialog is closed after its join.
TEST_F(ServerDialogs, EnterInThePasswordOrNotesBoxConnects)
{
    for (const char* box : {"txtPassword", "txtNotes"}) {
        ConnectBench b;
        ConnectDialog& d = b.dialog();
        d.txtPort->setText(QStringLiteral("1001"));
        d.cboServer->setEditText(QStringLiteral("10.0.0.9"));
        auto* field = d.findChild<QLineEdit*>(QLatin1String(box));
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, Qt::Key_Return);
        // Exactly one join: Enter must not count once for the box and once more for the OK button.
        EXPECT_EQ(b.services.joins.size(), 1) << box;
        EXPECT_FALSE(d.isVisible()) << box;
    }
}

// One value below the range, one above it and one that is no number. Both dialogs have to refuse
// each of them, so each value is tried in both.
TEST_F(ServerDialogs, APortOutsideOneTo65535KeepsTheDialogOpen)
{
    for (const char* port : {"0", "70000", "x"}) {
        ConnectBench b;
        ConnectDialog& d = b.dialog();
        d.txtPort->setText(QLatin1String(port));
        d.cmdOK->click();
        EXPECT_TRUE(b.services.joins.isEmpty()) << port;
        EXPECT_TRUE(d.isVisible()) << port;
        dialogs::HostDialog host(b.program.texts);
        host.txtPort->setText(QLatin1String(port));
        host.cmdOK->click();
        // The host dialog is never shown here, so its answer is checked instead of its visibility.
        EXPECT_FALSE(host.OK()) << port;
    }
}

// The dialog deletes itself once closed; a join that runs the event loop deletes it under the
// join, and the menu's refresh after the join still runs on live objects.
TEST_F(ServerDialogs, AJoinThatRunsTheEventLoopOutlivesTheDialog)
{
    ConnectBench b;
    // Becomes null when the dialog is deleted, which makes the deletion visible without touching a
    // dead object.
    QPointer<ConnectDialog> d = &b.dialog();
    // Carries out pending `deleteLater` calls at once. The dialog is thus gone while the click on
    // its own OK button is still being handled, so nothing after the join may use it.
    b.services.during = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    d->txtPort->setText(QStringLiteral("1001"));
    d->cmdOK->click();
    EXPECT_TRUE(d.isNull());
    // The two spaces before the 0 are the empty password.
    EXPECT_EQ(b.services.joins, QStringList{QStringLiteral("192.168.7.7 1001  0")});
    // The recorder reports neither hosting nor a connection, so the refresh after the join has to
    // leave the entry enabled.
    EXPECT_TRUE(b.entries.entry(QStringLiteral("mnuMainConnect"))->isEnabled());
}

// The attempt has to stay open long enough to be cancelled. A server that takes the connection but
// sends nothing gives that state without relying on timing.
TEST_F(ServerDialogs, CancelEndsAConnectionAttemptAtOnceAsAFailure)
{
    tests::WindowMachine m(QStringLiteral("Ann"));
    QTcpServer silent; // accepts and never answers
    // Port 0 lets the system pick a free port, which is read back below for the dialog.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    dialogs::ServerMenu& entries = m.window.serverMenu();
    entries.openConnect();
    ConnectDialog* d = entries.connectDialog();
    ASSERT_NE(d, nullptr);
    d->cboServer->setEditText(QStringLiteral("127.0.0.1"));
    d->txtPort->setText(QString::number(silent.serverPort()));
    d->txtPassword->setText(QStringLiteral("Joinpass-1234"));
    d->cmdOK->click();
    ASSERT_TRUE(m.control.connecting());
    // The link itself is up by now, yet the join isn't finished, so Cancel has to close a live
    // connection and not just stop a dial.
    ASSERT_TRUE(waitUntil([&] { return m.net.client().connected(); }, 5000));

    // The dialog is opened anew while the attempt runs, and its Cancel button now ends that
    // attempt. The pointer is fetched again because the first dialog deletes itself once closed.
    entries.openConnect();
    ASSERT_NE(entries.connectDialog(), nullptr);
    entries.connectDialog()->cmdCancel->click();
    EXPECT_FALSE(m.control.connecting()); // at once, not after the seat limit
    EXPECT_EQ(m.net.client().state(), 0);
    EXPECT_TRUE(m.program.logText().contains(QStringLiteral("Connect requested: 127.0.0.1")));
    // The address may be logged, the password may not.
    EXPECT_FALSE(m.program.logText().contains(QStringLiteral("Joinpass-1234")));
}

// First a dialog left untouched, which answers with the default port, then the whole way from the
// menu to a listening host and back.
TEST_F(ServerDialogs, TheHostDialogStoresItsValuesAndHosts)
{
    const foundation::PlainTexts texts;
    dialogs::HostDialog empty(texts);
    empty.cmdOK->click();
    EXPECT_TRUE(empty.OK());
    EXPECT_EQ(empty.LocalPort(), QStringLiteral("1001"));

    tests::WindowMachine m(QStringLiteral("Ann"));
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(probe.serverPort());
    // The probe served to find a free port; it has to let go of it before the host can listen
    // there.
    probe.close();
    m.window.serverMenu().serve();
    dialogs::HostDialog* d = m.window.serverMenu().hostDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtPassword->echoMode(), QLineEdit::Password);
    d->txtPassword->setText(QStringLiteral("Gamepass-4711"));
    d->txtPort->setText(port);
    QTest::keyClick(d->txtPassword, Qt::Key_Return); // Enter anywhere is OK
    EXPECT_TRUE(m.control.hosting());
    EXPECT_EQ(QString::number(m.control.listeningPort()), port);
    EXPECT_EQ(m.control.settings.gamePassword, QStringLiteral("Gamepass-4711"));
    EXPECT_EQ(m.program.regKeys.get(QStringLiteral("LocalPort")), port);
    // The key gives the password back in plain form, while the file behind it, read next, must not
    // contain that text.
    EXPECT_EQ(m.program.regKeys.get(QStringLiteral("Password")), QStringLiteral("Gamepass-4711"));
    QFile ini(m.program.dir.filePath(QStringLiteral("cfg/registry.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("Gamepass-4711"));
    // Hosting: the entries follow.
    EXPECT_FALSE(m.window.serverMenu().entry(QStringLiteral("mnuMainConnect"))->isEnabled());
    EXPECT_TRUE(m.window.serverMenu().entry(QStringLiteral("mnuMainStopServing"))->isEnabled());
    m.window.serverMenu().entry(QStringLiteral("mnuMainStopServing"))->trigger();
    // Stopping takes effect within the trigger, so the entries can be checked without a wait.
    EXPECT_FALSE(m.control.hosting());
    EXPECT_TRUE(m.window.serverMenu().entry(QStringLiteral("mnuMainConnect"))->isEnabled());
}

// The options have to arrive in four places: the stored keys, the file without the plain password,
// the running settings and the `optionsSaved` callback.
TEST_F(ServerDialogs, ServerOptionsAreStoredProtectedAndPutInForce)
{
    tests::WindowMachine m(QStringLiteral("Ann"));
    // Stays empty until the callback runs, so a save that never reports is told from one that
    // reports default values.
    std::optional<table::core::ServerOptions> applied;
    m.side.optionsSaved = [&](const table::core::ServerOptions& o) { applied = o; };
    m.window.serverMenu().entry(QStringLiteral("mnuMainServerOptions"))->trigger();
    dialogs::ServerOptionsDialog* d = m.window.serverMenu().optionsDialog();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cmbTimeSelector->count(), 13);
    EXPECT_EQ(d->cmbTimeSelector->currentIndex(), 4); // the default in force
    EXPECT_EQ(fieldText(d, QStringLiteral("txtSvrPass")), QStringLiteral("***"));
    d->cmbTimeSelector->setCurrentIndex(5);
    d->txtSvrPass->setText(QStringLiteral("Adminpass-0815"));
    d->chkStartMinimized->setChecked(true);
    d->cmdOK->click();

    const foundation::RegKeys& keys = m.program.regKeys;
    // The position in the list is stored, not the text of the entry.
    EXPECT_EQ(keys.get(QStringLiteral("KickInactiveInX")), QStringLiteral("5"));
    EXPECT_EQ(keys.get(QStringLiteral("StartMinimized")), QStringLiteral("True"));
    // This box was left alone, and its value is written all the same: OK stores unchanged options
    // too.
    EXPECT_EQ(keys.get(QStringLiteral("AllowCommands")), QStringLiteral("False"));
    EXPECT_EQ(keys.get(QStringLiteral("ServerPass")), QStringLiteral("Adminpass-0815"));
    QFile ini(m.program.dir.filePath(QStringLiteral("cfg/registry.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("Adminpass-0815"));
    // In force at once, without a restart or another step after OK.
    EXPECT_EQ(m.control.settings.serverPass, QStringLiteral("Adminpass-0815"));
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(applied->kickInactiveInX, 5);

    // Opened again, it shows what was stored; Cancel stores nothing.
    m.window.serverMenu().serverOptions();
    d = m.window.serverMenu().optionsDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cmbTimeSelector->currentIndex(), 5);
    EXPECT_TRUE(d->chkStartMinimized->isChecked());
    // Changed on purpose before Cancel: a dialog that stored its fields anyway would leave 0 in
    // the key instead of 5.
    d->cmbTimeSelector->setCurrentIndex(0);
    d->cmdCancel->click();
    EXPECT_EQ(keys.get(QStringLiteral("KickInactiveInX")), QStringLiteral("5"));
}

// Two complete windows in one process, joined over a real local connection. What happens on one
// side reaches the other through the event loop, so the steps between them wait for a condition.
TEST_F(ServerDialogs, DisconnectAsksQuestion8045AndNoKeepsTheSeatOnTheHost)
{
    tests::WindowMachine a(QStringLiteral("Alice"));
    tests::WindowMachine b(QStringLiteral("Bob"));
    a.window.showAndFinishStartup();
    b.window.showAndFinishStartup();
    ASSERT_TRUE(a.control.startHosting());
    ASSERT_TRUE(b.joinHost(a.control.listeningPort()));
    // The later checks read seat 1 on the host, so it must exist before Bob leaves.
    ASSERT_TRUE(waitUntil([&] { return a.window.seats().seat(1) != nullptr; }));
    EXPECT_FALSE(b.window.serverMenu().entry(QStringLiteral("mnuMainServe"))->isEnabled());

    b.window.serverMenu().entry(QStringLiteral("mnuMainDisconnect"))->trigger();
    QMessageBox* question = nullptr;
    // The question doesn't block the trigger, and no pointer to it is handed out, so it is looked
    // up among the open windows by its text. Hidden boxes are skipped, as one may be left from an
    // earlier question.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == QLatin1String("8045"))
            question = box;
    ASSERT_NE(question, nullptr);
    question->button(QMessageBox::No)->click();
    ASSERT_TRUE(waitUntil([&] { return !b.net.client().connected(); }));
    // Answering No ends the connection but keeps Bob's seat: the host still shows it, with his
    // name marked.
    ASSERT_TRUE(waitUntil([&] { return a.window.seats().seat(1)->name()->text() == QLatin1String("Bob (disconnected)"); }));
    // With the connection gone, Bob's own window may host again.
    EXPECT_TRUE(b.window.serverMenu().entry(QStringLiteral("mnuMainServe"))->isEnabled());
}
