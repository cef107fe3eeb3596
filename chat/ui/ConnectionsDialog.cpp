/*
 * Shows one network's fields beside the list of networks and passes the user's actions to a
 * NetworkEditor, whose state it draws. Construction makes the prompts, the editor and the
 * controls, and connects the signals last, since the handlers need all of them. Each opening sets
 * the Tag, calls the editor's open() and then draws. Actions on networks and list entries change
 * the editor and redraw every field; typed text and the two switches reach the editor without a
 * redraw. While a redraw runs, m_rendering keeps the controls' own signals from coming back as
 * edits.
 */
#include "chat/ui/ConnectionsDialog.h"

#include "chat/ui/ChatLocalize.h"
#include "chat/ui/ChatUi.h"
#include "chat/util/BoxButtons.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/widgets/GButton.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace tavik::chat {

namespace {

using lookfeel::twips;

// The dialog's questions through the chat program's boxes: the system's own (mode 1) while the
// dialog's Tag is "1".
class DialogPrompts final : public NetworkEditorPrompts {
public:
    DialogPrompts(ChatUi& ui, const QWidget& dialog) : m_ui(ui), m_dialog(dialog) {}

    bool askYesNo(const QString& question, const QString& title) override
    {
        // Any result other than kBoxYes counts as a no.
        return m_ui.ShowMessageBox(question, 4 /* Yes, No */, title, mode()) == kBoxYes;
    }
    QString askText(const QString& question, const QString& title) override
    {
        return m_ui.ShowInputBox(question, title, QString(), std::nullopt, mode());
    }
    void tell(const QString& message, const QString& title) override
    {
        m_ui.ShowMessageBox(message, 48 /* OK, with the exclamation mark */, title, mode());
    }

private:
    // Read anew for each question, because open() sets the Tag again whenever the one dialog
    // instance is shown.
    int mode() const { return m_dialog.property("Tag").toString() == QLatin1String("1") ? 1 : 0; }

    ChatUi& m_ui;
    const QWidget& m_dialog;
};

// The design's positions in twips.
void place(QWidget* control, int x, int y, int width, int height)
{
    control->setGeometry(twips(x), twips(y), twips(width), twips(height));
}

} // namespace

ConnectionsDialog::ConnectionsDialog(Services services, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("frmConnections"));
    setWindowTitle(QStringLiteral("Connections"));
    setProperty("Tag", QStringLiteral("0"));
    setFixedSize(twips(7320), twips(5040));
    m_prompts = std::make_unique<DialogPrompts>(m_services.ui, *this);
    // The editor is built on *m_prompts, so the prompts have to exist first; the destructor lets
    // go of the editor before them.
    m_editor = std::make_unique<NetworkEditor>(m_services.networks, m_services.data, *m_prompts,
                                               m_services.applyNetworks);
    // build() must come before wire(), which looks the buttons up by object name and connects the
    // member controls.
    build();
    wire();
}

ConnectionsDialog::~ConnectionsDialog()
{
    // The editor asks nothing more once the window goes.
    m_editor.reset();
}

void ConnectionsDialog::build()
{
    const auto label = [this](const QString& name, const QString& text, int x, int y, int width) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        place(l, x, y, width, 255);
        return l;
    };
    // Mode 1 is passed for the two switches, whose Value() is read and set elsewhere; the plain
    // push buttons get mode 0.
    const auto button = [this](const QString& name, const QString& caption, int x, int y, int width, int mode) {
        auto* b = new lookfeel::GButton(this);
        b->setObjectName(name);
        b->setCaption(caption);
        b->setMode(mode);
        b->setFocusPolicy(Qt::StrongFocus);
        place(b, x, y, width, 375);
        return b;
    };
    const auto list = [this](const QString& name, const QString& tip, int x, int y, int width, int height) {
        auto* l = new QListWidget(this);
        l->setObjectName(name);
        l->setToolTip(tip);
        place(l, x, y, width, height);
        return l;
    };

    // The networks down the left side, the shown network's fields to their right.
    m_networks = new QTreeWidget(this);
    m_networks->setObjectName(QStringLiteral("lvNetworks"));
    m_networks->setColumnCount(2);
    m_networks->setHeaderLabels({QStringLiteral("Network"), QStringLiteral("Index")});
    m_networks->setRootIsDecorated(false);
    m_networks->setUniformRowHeights(true);
    // With the last section not stretched, the Index column keeps its 660 twips and the Network
    // column takes the remaining width.
    m_networks->header()->setStretchLastSection(false);
    m_networks->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_networks->header()->resizeSection(1, twips(660));
    place(m_networks, 120, 120, 2280, 3960);
    // The returned pointer is dropped: wire() and render() find such buttons by object name, so a
    // name changed here has to change there as well.
    button(QStringLiteral("cmdAddNetwork"), QStringLiteral("Add Network"), 120, 4200, 2280, 0);
    button(QStringLiteral("cmdDeleteNetwork"), QStringLiteral("Delete Network"), 120, 4620, 2280, 0);

    label(QStringLiteral("lblName"), QStringLiteral("Network Name:"), 2580, 150, 1440);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    place(m_name, 4080, 120, 3120, 315);
    label(QStringLiteral("lblPort"), QStringLiteral("Ports:"), 2580, 540, 1440);
    m_ports = new QLineEdit(this);
    m_ports->setObjectName(QStringLiteral("txtPort"));
    m_ports->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_ports, 4080, 510, 3120, 315);
    m_connectOnStart = button(QStringLiteral("chkConnectOnStart"), QStringLiteral("Connect On Start"), 2580, 900, 2220, 1);
    m_useNickServ = button(QStringLiteral("chkUseNickServ"), QStringLiteral("Use NickServ"), 4980, 900, 2220, 1);

    label(QStringLiteral("lblServers"), QStringLiteral("Servers:"), 2580, 1380, 2760);
    m_servers = list(QStringLiteral("lstServers"), QStringLiteral("List of servers in the network.  Auto-Updated."),
                     2580, 1620, 2760, 780);
    button(QStringLiteral("cmdAddServer"), QStringLiteral("Add Server"), 5460, 1620, 1740, 0);
    button(QStringLiteral("cmdRemoveServer"), QStringLiteral("Remove Server"), 5460, 2025, 1740, 0);
    label(QStringLiteral("lblJoins"), QStringLiteral("Auto Joins:"), 2580, 2460, 2760);
    m_joins = list(QStringLiteral("lstJoins"), QStringLiteral("Channels to join when you successfully connect to the server."),
                   2580, 2700, 2760, 780);
    button(QStringLiteral("cmdAddJoin"), QStringLiteral("Add Join"), 5460, 2700, 1740, 0);
    button(QStringLiteral("cmdRemoveJoin"), QStringLiteral("Remove Join"), 5460, 3105, 1740, 0);
    label(QStringLiteral("lblPerforms"), QStringLiteral("Commands to Perform on connect:"), 2580, 3540, 4620);
    m_performs = list(QStringLiteral("lstPerforms"), QStringLiteral("Actions to do after the server is successfuly connected to."),
                      2580, 3780, 2760, 600);
    button(QStringLiteral("cmdAddCommand"), QStringLiteral("Add Command"), 5460, 3780, 1740, 0);
    button(QStringLiteral("cmdRemoveCommand"), QStringLiteral("Remove Command"), 5460, 4185, 1740, 0);

    button(QStringLiteral("cmdOk"), QStringLiteral("Save"), 3600, 4620, 1080, 0);
    button(QStringLiteral("cmdApply"), QStringLiteral("Apply"), 4860, 4620, 1080, 0);
    button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 6120, 4620, 1080, 0);
}

void ConnectionsDialog::wire()
{
    // The handlers capture the editor object through this reference, so m_editor must keep the
    // same object for as long as the connections can fire.
    NetworkEditor& e = *m_editor;
    const auto onClick = [this](const char* name, std::function<void()> action) {
        // A name that build() never gave yields a null button; connect() then only prints a
        // warning and the click has no effect.
        auto* b = findChild<lookfeel::GButton*>(QLatin1String(name));
        connect(b, &QAbstractButton::clicked, this, [this, action] {
            if (!m_rendering)
                action();
        });
    };
    connect(m_networks, &QTreeWidget::currentItemChanged, this, [this, &e](QTreeWidgetItem* item) {
        // The item is null when the tree loses its current row. The handler passes a row number
        // on, because render() replaces the items themselves.
        if (!m_rendering && item)
            run([&e, row = m_networks->indexOfTopLevelItem(item)] { e.showRow(row); });
    });
    connect(m_name, &QLineEdit::textChanged, this, [this, &e](const QString& text) {
        // Typing skips run() on purpose: a render would call setText() and throw the cursor to the
        // end after each letter. The tree is refilled only by render(), so it shows a new name
        // from the next redraw on.
        if (!m_rendering)
            e.setName(text);
    });
    connect(m_ports, &QLineEdit::textChanged, this, [this, &e](const QString& text) {
        if (!m_rendering)
            e.setPorts(text);
    });
    onClick("chkConnectOnStart", [this, &e] { e.setConnectOnStart(m_connectOnStart->Value() != 0); });
    onClick("chkUseNickServ", [this, &e] { e.setUseNickServ(m_useNickServ->Value() != 0); });
    for (const NetworkEditor::List l : {NetworkEditor::List::Servers, NetworkEditor::List::Joins, NetworkEditor::List::Performs}) {
        // Both arrays are indexed by the enum's number, so they rely on Servers, Joins and
        // Performs being 0, 1 and 2. For Joins, index 1 gives cmdAddJoin and cmdRemoveJoin.
        static const char* const adds[] = {"cmdAddServer", "cmdAddJoin", "cmdAddCommand"};
        static const char* const removes[] = {"cmdRemoveServer", "cmdRemoveJoin", "cmdRemoveCommand"};
        onClick(adds[int(l)], [this, &e, l] { run([&e, l] { e.addEntry(l); }); });
        onClick(removes[int(l)], [this, &e, l] {
            // The row is read at the click, before the edit. With nothing selected it is -1, and
            // the editor receives that as it is.
            run([&e, l, row = listOf(l)->currentRow()] { e.removeEntry(l, row); });
        });
    }
    onClick("cmdAddNetwork", [this, &e] { run([&e] { e.addNetwork(); }); });
    onClick("cmdDeleteNetwork", [this, &e] { run([&e] { e.deleteNetwork(); }); });
    // A save that returns false leaves the dialog open and redraws it from the editor. On success
    // done() closes it without going through reject(), so the saved edits are not followed by a
    // cancel().
    onClick("cmdOk", [this, &e] {
        if (e.save())
            done(QDialog::Accepted);
        else
            render();
    });
    onClick("cmdApply", [this, &e] { run([&e] { e.apply(); }); });
    onClick("cmdCancel", [this, &e] {
        // done() does not call reject(), which is why the editor is told of the cancel here.
        e.cancel();
        done(QDialog::Rejected);
    });
}

QListWidget* ConnectionsDialog::listOf(NetworkEditor::List list) const
{
    switch (list) {
    case NetworkEditor::List::Servers:
        return m_servers;
    case NetworkEditor::List::Joins:
        return m_joins;
    case NetworkEditor::List::Performs:
        break;
    }
    // Performs leaves the switch by break, so this one return serves it and also satisfies paths
    // outside the named cases.
    return m_performs;
}

void ConnectionsDialog::run(const std::function<void()>& edit)
{
    // The editor may ask (and wait) before it changes: the controls follow afterwards.
    edit();
    // Drawn even when the user declined a question and nothing changed, which puts the controls
    // back in step with the editor.
    render();
}

void ConnectionsDialog::render()
{
    const NetworkEditor& e = *m_editor;
    // Clearing the tree, choosing a row and setting texts all emit signals. Without this flag the
    // handlers would write half-drawn values into the editor or start another render.
    m_rendering = true;
    m_networks->clear();
    for (const NetworkItem& item : e.items())
        m_networks->addTopLevelItem(new QTreeWidgetItem(QStringList{item.name, QString::number(item.index)}));
    // A negative row means no current network, and the tree is then left without a selection.
    if (const int row = e.currentRow(); row >= 0)
        m_networks->setCurrentItem(m_networks->topLevelItem(row));
    const NetworkFields& f = e.fields();
    m_name->setText(f.name);
    m_ports->setText(f.ports);
    m_connectOnStart->setValue(f.connectOnStart ? 1 : 0);
    m_useNickServ->setValue(f.useNickServ ? 1 : 0);
    // Entry i here fills widget i in the next array, so the two must keep the same order.
    // Refilling also drops the lists' selection.
    const QStringList* entries[] = {&f.servers, &f.joins, &f.performs};
    QListWidget* lists[] = {m_servers, m_joins, m_performs};
    for (int i = 0; i < 3; ++i) {
        lists[i]->clear();
        lists[i]->addItems(*entries[i]);
    }
    // Without a shown network there is nothing to edit.
    const bool shown = e.EditNetwork(e.CurrentIndex()) != nullptr;
    // Add Network, Save, Apply and Cancel are not among the disabled controls, so a first network
    // can still be added to an empty list.
    for (QWidget* w : QList<QWidget*>{m_name, m_ports, m_connectOnStart, m_useNickServ, m_servers, m_joins, m_performs})
        w->setEnabled(shown);
    // The result of findChild() is used at once, so every name listed here must be one that
    // build() assigns.
    for (const char* name : {"cmdDeleteNetwork", "cmdAddServer", "cmdRemoveServer", "cmdAddJoin", "cmdRemoveJoin",
                             "cmdAddCommand", "cmdRemoveCommand"})
        findChild<QWidget*>(QLatin1String(name))->setEnabled(shown);
    // An early return placed above this line would leave the flag set and make the guarded
    // handlers ignore the user.
    m_rendering = false;
}

void ConnectionsDialog::open(QWidget* owner, bool modal)
{
    // A visible dialog is only brought forward. The editor's open() is not called again, so edits
    // in progress and the current Tag stay.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // The flags are passed along because setParent() with the parent alone would clear the window
    // flags and embed the dialog in its owner. A null owner keeps the earlier parent.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    // Set before the editor opens, so that a question asked from there on already uses the right
    // kind of box.
    setProperty("Tag", modal ? QStringLiteral("1") : QStringLiteral("0"));
    setModal(modal);
    LocalizeChatForm(this, m_services.texts, m_services.ui);
    m_services.ui.theme.apply(this);
    lookfeel::SetTopMost(this, true);
    m_editor->open(modal);
    // This has to follow the editor's open(), whose fields it draws, and precede exec(), which
    // does not return until the dialog closes.
    render();
    if (modal)
        exec();
    else
        show();
}

void ConnectionsDialog::ShowModeless(QWidget* owner)
{
    open(owner, false);
}

void ConnectionsDialog::ShowModal(QWidget* owner)
{
    open(owner, true);
}

void ConnectionsDialog::closeEvent(QCloseEvent* e)
{
    // QDialog::closeEvent() calls reject() on a visible dialog, so one close can reach cancel()
    // twice; cancel() has to bear that.
    m_editor->cancel();
    QDialog::closeEvent(e);
}

void ConnectionsDialog::reject()
{
    // Escape arrives here without a close event, so this override needs its own cancel().
    m_editor->cancel();
    QDialog::reject();
}

} // namespace tavik::chat
