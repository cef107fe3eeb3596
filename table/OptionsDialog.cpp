/*
 * Two dialogs edit one set of option values. OptionsDialog loads a snapshot into m_loaded, fills
 * its fields from it, and on Save lays the fields over a copy of that snapshot and passes the
 * result to the model. The model's outcome decides whether the dialog stays open, ends the program
 * or closes, perhaps with a restart. DefaultsDialog is a child that only holds its choices:
 * closing it hides it, and its values are collected when the options dialog saves. Table rows and
 * check or combo boxes are matched by position, so the row order must be the same wherever they
 * are walked.
 */
#include "table/OptionsDialog.h"

#include "table/GameMenu.h"
#include "table/TableWindow.h"
#include "table/dialogs/DialogParts.h"

#include "lookfeel/KitServices.h"
#include "lookfeel/windows/SelectFolderWindow.h"

#include "foundation/AppContext.h"
#include "foundation/TextId.h"
#include "foundation/db/ConnectionString.h"
#include "foundation/db/Database.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

namespace tavik::table {

using foundation::TextId;
using dialogs::button;
using dialogs::textBox;

namespace {

QLabel* label(QWidget* parent, QWidget* field, const QString& caption)
{
    return dialogs::fieldLabel(parent, field, caption);
}

// Qt selects the first item when items are added to an empty box. With an empty list the index
// stays at -1, as for cmbIPChecker until showValues fills it.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

// Text that is not in the list gives index -1, which clears the selection instead of leaving the
// previous entry chosen.
void selectText(QComboBox* box, const QString& text)
{
    box->setCurrentIndex(box->findText(text));
}

} // namespace

// frmDefaults -----------------------------------------------------------------------------------

DefaultsDialog::DefaultsDialog(const foundation::AppContext& context, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDefaults"));
    setWindowTitle(QStringLiteral("Reset Defaults"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int i = 0;
    for (const core::ZoneDefaultRow& row : core::ZoneDefaultRows()) {
        QComboBox* box = combo(this, row.combo, core::ZoneComboNames());
        box->setProperty("index", i);
        // The position in combos is the row's position in the zone table; setValues and read count
        // through both in the same way. The array has room for 18 rows.
        combos[static_cast<size_t>(i)] = box;
        // Three columns (control, reveal, visibility), the zones read down.
        const int column = (i % 3) * 2;
        const int line = i / 3;
        grid->addWidget(label(this, box, context.texts.text(row.labelId)), line, column);
        grid->addWidget(box, line, column + 1);
        ++i;
    }
    txtDefaultLife = textBox(this, QStringLiteral("txtDefaultLife"));
    txtDefaultLife->setMaximumWidth(60);
    grid->addWidget(label(this, txtDefaultLife, context.texts.text(TextId(6013))), 6, 0);
    grid->addWidget(txtDefaultLife, 6, 1);
    top->addLayout(grid);
    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("Close"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdOK);
    top->addLayout(row);
    top->setSizeConstraint(QLayout::SetFixedSize);
    // Hiding keeps the object and its fields alive, so the choices can still be read at Save and
    // are there when the dialog is opened again.
    QObject::connect(cmdOK, &QPushButton::clicked, this, &QWidget::hide);
}

void DefaultsDialog::setValues(const core::TableDisplaySettings& values)
{
    size_t i = 0;
    // Each row carries two member pointers: kind picks a group inside the settings and zone a
    // value inside that group. The conversion to a combo index is undone by ZoneComboValue in
    // read.
    for (const core::ZoneDefaultRow& row : core::ZoneDefaultRows())
        combos[i++]->setCurrentIndex(core::ZoneComboIndex(values.*row.kind.*row.zone));
    txtDefaultLife->setText(QString::number(values.DefaultLife));
}

void DefaultsDialog::read(core::TableDisplaySettings& values, QString& life) const
{
    size_t i = 0;
    for (const core::ZoneDefaultRow& row : core::ZoneDefaultRows()) {
        const QComboBox* box = combos[i++];
        // No entry chosen keeps the value in force.
        if (box->currentIndex() >= 0)
            values.*row.kind.*row.zone = core::ZoneComboValue(box->currentIndex());
    }
    // The life goes back as typed, apart from the settings and without conversion, so this
    // function doesn't judge whether it is a number.
    life = txtDefaultLife->text();
}

// frmOptions ------------------------------------------------------------------------------------

OptionsDialog::OptionsDialog(Parts parts, foundation::AppContext& context, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_parts(std::move(parts))
    , m_context(context)
    , m_model(m_parts.inForce)
{
    setObjectName(QStringLiteral("frmOptions"));
    const foundation::Texts& texts = context.texts;
    const auto t = [&texts](TextId id) { return texts.text(id); };
    setWindowTitle(t(TextId(6001)));
    // The boxes start as children of the dialog; adding one to a group's layout moves it under
    // that group.
    const auto check = [this](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        return box;
    };

    // Folders and database.
    auto* folders = new QGroupBox(this);
    folders->setObjectName(QStringLiteral("fraFolders"));
    auto* fg = new QGridLayout(folders);
    // The box is taken as a reference to the member pointer, so the call both creates the field
    // and stores it. The browse button is returned because it has no member and its click is
    // connected further down.
    const auto folderRow = [&](int line, QLineEdit*& box, const char* boxName, const char* buttonName, TextId labelId) {
        box = textBox(folders, QLatin1String(boxName));
        box->setMinimumWidth(320);
        QPushButton* b = button(folders, QLatin1String(buttonName), QStringLiteral("..."));
        fg->addWidget(label(folders, box, t(labelId)), line, 0);
        fg->addWidget(box, line, 1);
        fg->addWidget(b, line, 2);
        return b;
    };
    QPushButton* cmdDatabasePath = folderRow(0, txtDatabasePath, "txtDatabasePath", "cmdDatabasePath", TextId(5003));
    // The database folder changes only through its button, where the model has to accept the
    // choice first; the other folders can be typed.
    txtDatabasePath->setReadOnly(true);
    QPushButton* cmdImagePath = folderRow(1, txtImagePath, "txtImagePath", "cmdImagePath", TextId(5002));
    QPushButton* cmdCDImagePath = folderRow(2, txtCDImagePath, "txtCDImagePath", "cmdCDImagePath", TextId(5001));
    QPushButton* cmdSearchPath = folderRow(3, txtSearchPath, "txtSearchPath", "cmdSearchPath", TextId(5024));
    QPushButton* cmdDecksPath = folderRow(4, TxtDecksPath, "TxtDecksPath", "cmdDecksPath", TextId(5134));

    // The table's display, shuffle and picture options.
    auto* table = new QGroupBox(this);
    table->setObjectName(QStringLiteral("fraTable"));
    auto* tg = new QGridLayout(table);
    size_t i = 0;
    for (const core::TableFieldRow& row : core::TableFieldRows()) {
        QCheckBox* box = check(row.checkBox, t(row.labelId));
        tableBoxes[i] = box;
        // This box is left out of the layout and hidden, but keeps its place in tableBoxes. The
        // indices thus still match the rows, and its value passes from load to Save unchanged.
        if (qstrcmp(row.checkBox, "chkDownloadPicturesFromInternet") == 0)
            box->hide();
        else
            tg->addWidget(box, static_cast<int>(i) / 2, static_cast<int>(i) % 2);
        ++i;
    }
    chkAutoShuffle = check("chkAutoShuffle", t(TextId(3023)));
    chkShowSplash = check("chkShowSplash", t(TextId(3034)));
    tg->addWidget(chkAutoShuffle, 5, 1);
    tg->addWidget(chkShowSplash, 5, 0);

    // Log, chat and server.
    auto* log = new QGroupBox(this);
    log->setObjectName(QStringLiteral("fraLog"));
    auto* lg = new QGridLayout(log);
    chkWriteLog = check("chkWriteLog", t(TextId(3016)));
    chkUseAdvancedLog = check("chkUseAdvancedLog", t(TextId(3085)));
    chkTimeStampChat = check("chkTimeStampChat", t(TextId(5133)));
    sldVerbose = new QSlider(Qt::Horizontal, log);
    sldVerbose->setObjectName(QStringLiteral("sldVerbose"));
    sldVerbose->setRange(0, 4);
    sldVerbose->setPageStep(1);
    sldVerbose->setTickPosition(QSlider::TicksBelow);
    lblMsgLevelStatus = new QLabel(log);
    lblMsgLevelStatus->setObjectName(QStringLiteral("lblMsgLevelStatus"));
    chkCheckPubIP = check("chkCheckPubIP", t(TextId(5033)));
    cmbIPChecker = combo(log, "cmbIPChecker", {});
    chkServerInfo = check("chkServerInfo", t(TextId(3152)));
    cmbSIInterval = combo(log, "cmbSIInterval", core::ServerIntervalEntries());
    cmbSIInterval->setEditable(false);
    chkDisableDisconnectPopup = check("chkDisableDisconnectPopup", t(TextId(3149)));
    auto* lblDisconnect = new QLabel(t(TextId(5135)), log);
    lblDisconnect->setObjectName(QStringLiteral("lblDisconnect"));
    optRemoveTray = new QRadioButton(t(TextId(3150)), log);
    optRemoveTray->setObjectName(QStringLiteral("optRemoveTray"));
    optLeaveTray = new QRadioButton(t(TextId(3151)), log);
    optLeaveTray->setObjectName(QStringLiteral("optLeaveTray"));
    // The group makes the two tray choices exclude each other, so reading optLeaveTray alone is
    // enough to know which one is chosen.
    auto* pair = new QButtonGroup(log);
    pair->addButton(optRemoveTray);
    pair->addButton(optLeaveTray);
    lg->addWidget(chkWriteLog, 0, 0);
    lg->addWidget(chkUseAdvancedLog, 0, 1);
    lg->addWidget(chkTimeStampChat, 1, 0);
    lg->addWidget(label(log, sldVerbose, t(TextId(5118))), 2, 0);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(sldVerbose);
    levelRow->addWidget(lblMsgLevelStatus);
    lg->addLayout(levelRow, 2, 1);
    lg->addWidget(chkCheckPubIP, 3, 0);
    lg->addWidget(cmbIPChecker, 3, 1);
    lg->addWidget(chkServerInfo, 4, 0);
    lg->addWidget(cmbSIInterval, 4, 1);
    lg->addWidget(chkDisableDisconnectPopup, 5, 0, 1, 2);
    auto* pairRow = new QHBoxLayout;
    pairRow->addSpacing(20);
    pairRow->addWidget(lblDisconnect);
    pairRow->addWidget(optRemoveTray);
    pairRow->addWidget(optLeaveTray);
    pairRow->addStretch();
    lg->addLayout(pairRow, 6, 0, 1, 2);

    // Sentences, squelch list, resolution.
    auto* chat = new QGroupBox(this);
    chat->setObjectName(QStringLiteral("fraChat"));
    auto* cg = new QGridLayout(chat);
    TxtPredif1 = textBox(chat, QStringLiteral("TxtPredif1"));
    TxtPredif2 = textBox(chat, QStringLiteral("TxtPredif2"));
    txtSquelch = textBox(chat, QStringLiteral("txtSquelch"));
    cmbVRes = combo(chat, "cmbVRes", core::VirtualWidthEntries());
    dialogs::addRow(cg, 0, label(chat, TxtPredif1, t(TextId(5017))), TxtPredif1);
    dialogs::addRow(cg, 1, label(chat, TxtPredif2, t(TextId(5016))), TxtPredif2);
    dialogs::addRow(cg, 2, label(chat, txtSquelch, t(TextId(5140))), txtSquelch);
    dialogs::addRow(cg, 3, label(chat, cmbVRes, t(TextId(5006))), cmbVRes);

    cmdLanguage = button(this, QStringLiteral("cmdLanguage"), t(TextId(8112)));
    cmdResetDefaults = button(this, QStringLiteral("cmdResetDefaults"), QStringLiteral("Game and Deck Visibility Defaults"));
    cmdSave = button(this, QStringLiteral("cmdSave"), t(TextId(2006)));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), t(TextId(2005)));
    cmdSave->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdLanguage);
    buttons->addWidget(cmdResetDefaults);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);

    // The groups scroll above the buttons when the screen is too low for all of them.
    auto* groups = new QWidget;
    auto* column = new QVBoxLayout(groups);
    column->setContentsMargins(0, 0, 0, 0);
    // The casts give the list a single element type, which the range loop needs to deduce it.
    for (QWidget* w : {static_cast<QWidget*>(folders), static_cast<QWidget*>(table), static_cast<QWidget*>(log),
                       static_cast<QWidget*>(chat)})
        column->addWidget(w);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrOptions"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The groups take the width of the scroll area, and no horizontal bar ever appears. The width
    // must therefore be right from the start, which is why fitScreen adds room for the vertical
    // bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(groups);
    auto* top = new QVBoxLayout(this);
    top->addWidget(scroll);
    top->addLayout(buttons);

    m_defaults = new DefaultsDialog(context, this);
    // The theme comes before fitScreen because styling can change the size hints that are measured
    // there, and the size is fixed afterwards.
    if (m_parts.theme) {
        m_parts.theme(this);
        m_parts.theme(m_defaults);
    }
    fitScreen(scroll, buttons);

    const auto pairFollows = [this] {
        const bool on = chkDisableDisconnectPopup->isChecked();
        optRemoveTray->setEnabled(on);
        optLeaveTray->setEnabled(on);
    };
    QObject::connect(chkDisableDisconnectPopup, &QCheckBox::toggled, this, pairFollows);
    // The level reaches the model as soon as the slider moves, not at Save, and the text beside it
    // follows.
    QObject::connect(sldVerbose, &QSlider::valueChanged, this, [this](int level) {
        m_model.setMessageLevel(level);
        lblMsgLevelStatus->setText(m_model.levelText(level));
    });
    QObject::connect(cmdDatabasePath, &QPushButton::clicked, this, [this] {
        // Only the folder is filled in, as the starting point for the choice. The chosen database
        // name has no field of its own, so it is kept in m_loaded, from where fieldValues copies
        // it. A refused choice changes nothing.
        core::OptionValues v;
        v.databaseFolder = txtDatabasePath->text();
        if (m_model.chooseDatabase(v)) {
            txtDatabasePath->setText(v.databaseFolder);
            m_loaded.chosenDbName = v.chosenDbName;
        }
    });
    QObject::connect(cmdImagePath, &QPushButton::clicked, this, [this] { chooseFolder(txtImagePath); });
    QObject::connect(cmdCDImagePath, &QPushButton::clicked, this, [this] { chooseFolder(txtCDImagePath); });
    QObject::connect(cmdSearchPath, &QPushButton::clicked, this, [this] { chooseFolder(txtSearchPath); });
    QObject::connect(cmdDecksPath, &QPushButton::clicked, this, [this] { chooseFolder(TxtDecksPath); });
    QObject::connect(cmdResetDefaults, &QPushButton::clicked, this, [this] {
        // Beside the options dialog, on its left when the right side has no room.
        const QRect screen = this->screen()->availableGeometry();
        const QRect frame = frameGeometry();
        m_defaults->adjustSize();
        const int width = m_defaults->frameGeometry().width();
        // With the screen's right edge at 1919 and a width of 400, a frame ending at 1499 gives
        // 1899, which fits, so the defaults open at 1500. A frame ending at 1600 gives 2000, so
        // they go to the left, but not past the screen's left edge.
        const int left = frame.right() + width < screen.right() ? frame.right() + 1 : std::max(screen.left(), frame.left() - width);
        m_defaults->move(left, frame.top());
        m_defaults->setModal(true);
        m_defaults->show();
        m_defaults->raise();
    });
    QObject::connect(cmdSave, &QPushButton::clicked, this, &OptionsDialog::save);
    QObject::connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(cmdLanguage, &QPushButton::clicked, this, &OptionsDialog::changeLanguage);

    // The fields are filled last, once every widget exists and the defaults dialog can take its
    // share of the values.
    m_loaded = m_model.load();
    showValues();
    // An unchecked box that is set to unchecked emits no toggled signal, so the tray choices would
    // stay enabled without this call.
    pairFollows();
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::fitScreen(QScrollArea* scroll, QLayout* buttons)
{
    // The whole dialog when it fits the screen's free height with its frame; else as high as that,
    // the groups scrolling. The frame is not known before the first show: a title bar's worth.
    constexpr int kFrame = 48;
    // The dialog has not been shown yet, so its owner's screen is taken; without an owner it is
    // the primary one.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() - kFrame : QWIDGETSIZE_MAX;
    const QMargins m = layout()->contentsMargins();
    const QSize groups = scroll->widget()->sizeHint();
    // This is the height at which nothing scrolls. The spacing counts once because the top layout
    // holds just two items, the scroll area and the button row.
    const int wanted = m.top() + groups.height() + layout()->spacing() + buttons->sizeHint().height() + m.bottom();
    const int height = std::min(wanted, room);
    // With 720 pixels free, room is 672. If 800 are wanted, the height becomes 672 and the
    // vertical bar's width is added; if 600 are wanted, the dialog takes 600 and no bar is
    // counted.
    const int bar = height < wanted ? scroll->verticalScrollBar()->sizeHint().width() : 0;
    const int width = std::max(m.left() + groups.width() + bar + m.right(), buttons->sizeHint().width() + m.left() + m.right());
    setFixedSize(width, height);
}

void OptionsDialog::showValues()
{
    const core::OptionValues& v = m_loaded;
    txtDatabasePath->setText(v.databaseFolder);
    txtImagePath->setText(v.imageDir);
    txtCDImagePath->setText(v.cdImageDir);
    txtSearchPath->setText(v.searchDir);
    TxtDecksPath->setText(v.decksPath);
    TxtPredif1->setText(v.table.Sentence1);
    TxtPredif2->setText(v.table.Sentence2);
    txtSquelch->setText(v.squelch);
    size_t i = 0;
    // The boxes are walked in table order, as when they were created. Any value other than 0 shows
    // as checked, and fieldValues writes a checked box back as 1.
    for (const core::TableFieldRow& row : core::TableFieldRows())
        tableBoxes[i++]->setChecked(v.table.*row.field != 0);
    chkAutoShuffle->setChecked(v.table.AutoShuffle);
    chkShowSplash->setChecked(v.showSplash);
    chkWriteLog->setChecked(v.makeLog);
    chkUseAdvancedLog->setChecked(v.useAdvancedLog);
    chkTimeStampChat->setChecked(v.timeStampChat);
    {
        // Without the blocker, setting the slider would run its handler and send the loaded level
        // back to the model as if the user had moved it. The level text is therefore set by hand
        // below.
        const QSignalBlocker quiet(sldVerbose);
        sldVerbose->setValue(v.messageLevel);
    }
    lblMsgLevelStatus->setText(m_model.levelText(v.messageLevel));
    chkCheckPubIP->setChecked(v.checkPublicIP);
    // These entries depend on the loaded address, so they can't be filled in the constructor's
    // layout part. They are appended, so this method is meant to run once per dialog.
    cmbIPChecker->addItems(core::IpCheckerEntries(v.ipAddressSite));
    selectText(cmbIPChecker, v.ipAddressSite);
    chkServerInfo->setChecked(v.makeServerInfoFile);
    cmbSIInterval->setCurrentIndex(v.serverInfoInterval);
    selectText(cmbVRes, QString::number(v.virtualWidth));
    chkDisableDisconnectPopup->setChecked(v.disconnectNoPopup);
    optLeaveTray->setChecked(v.leaveTray);
    optRemoveTray->setChecked(!v.leaveTray);
    m_defaults->setValues(v.table);
}

core::OptionValues OptionsDialog::fieldValues() const
{
    // Starting from the loaded values keeps whatever has no field here, such as the chosen
    // database name.
    core::OptionValues v = m_loaded;
    v.databaseFolder = txtDatabasePath->text();
    v.imageDir = txtImagePath->text();
    v.cdImageDir = txtCDImagePath->text();
    v.searchDir = txtSearchPath->text();
    v.decksPath = TxtDecksPath->text();
    v.table.Sentence1 = TxtPredif1->text();
    v.table.Sentence2 = TxtPredif2->text();
    v.squelch = txtSquelch->text();
    size_t i = 0;
    for (const core::TableFieldRow& row : core::TableFieldRows())
        v.table.*row.field = tableBoxes[i++]->isChecked() ? 1 : 0;
    v.table.AutoShuffle = chkAutoShuffle->isChecked();
    v.showSplash = chkShowSplash->isChecked();
    v.makeLog = chkWriteLog->isChecked();
    v.useAdvancedLog = chkUseAdvancedLog->isChecked();
    v.timeStampChat = chkTimeStampChat->isChecked();
    v.messageLevel = sldVerbose->value();
    v.checkPublicIP = chkCheckPubIP->isChecked();
    v.ipAddressSite = cmbIPChecker->currentText();
    v.makeServerInfoFile = chkServerInfo->isChecked();
    // The interval is stored as the position in the list, not as its text; no selection (-1)
    // becomes 0.
    v.serverInfoInterval = std::max(0, cmbSIInterval->currentIndex());
    v.disconnectNoPopup = chkDisableDisconnectPopup->isChecked();
    v.leaveTray = optLeaveTray->isChecked();
    // The entry's text is the number itself. With nothing selected the text is empty and the width
    // becomes 0.
    v.virtualWidth = cmbVRes->currentText().toInt();
    // The defaults are collected even if their dialog was never opened; showValues has filled it,
    // so the loaded choices come back.
    m_defaults->read(v.table, v.defaultLife);
    return v;
}

void OptionsDialog::chooseFolder(QLineEdit* box)
{
    if (!m_parts.kit)
        return;
    lookfeel::SelectFolderWindow chooser(*m_parts.kit, this);
    // The chooser gets the field itself, and nothing is read back here after it closes.
    chooser.PathTextBox = box;
    chooser.pathBox = box->objectName();
    const QString local = foundation::db::LocalPath(m_context.dataFolder, box->text());
    // The chooser starts in the field's folder only if the path, resolved with the data folder,
    // names an existing directory; otherwise it keeps its own starting point.
    if (!local.isEmpty() && QFileInfo(local).isDir())
        chooser.setFolder(local);
    chooser.exec();
}

bool OptionsDialog::askRestart()
{
    const platform::Prompts::Answer a =
        m_context.prompts.message(m_context.texts.text(TextId(8038)), platform::Prompts::Buttons::YesNo,
                                  platform::Prompts::Icon::Question, m_context.texts.text(TextId(8039)));
    return a == platform::Prompts::Answer::Yes;
}

// A missing picture folder leaves the dialog open with its fields intact, so the user can correct
// it and save again. A failed database is reported and handed to endProgram. Only a successful
// save goes on to the callbacks and closes the dialog.
void OptionsDialog::save()
{
    const core::SaveOutcome out = m_model.save(fieldValues());
    switch (out.result) {
    case core::SaveOutcome::Result::PictureFolderMissing:
        m_context.prompts.message(out.message, platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Warning,
                                  windowTitle());
        return;
    case core::SaveOutcome::Result::DatabaseFailed: {
        QString message = out.message;
        m_context.errors.ReportError(message, false);
        if (m_parts.endProgram)
            m_parts.endProgram();
        return;
    }
    case core::SaveOutcome::Result::Saved:
        break;
    }
    if (m_parts.saved)
        m_parts.saved(out);
    // The question is put only when the outcome asks for it, and after the saved callback has run.
    // The restart itself waits until the dialog has closed; deletion on close is deferred, so
    // m_parts can still be used after accept.
    const bool restart = out.askRestart && askRestart();
    accept();
    if (restart && m_parts.restart)
        m_parts.restart();
}

void OptionsDialog::changeLanguage()
{
    // The model gets the resolution currently selected, even if it hasn't been saved. On false
    // nothing further happens.
    if (!m_model.changeLanguage(cmbVRes->currentText().toInt()))
        return;
    if (m_parts.relocalize)
        m_parts.relocalize();
    // A restart from here rejects the dialog, so edits in the other fields are not stored. After a
    // No the dialog stays open with them.
    if (askRestart() && m_parts.restart) {
        reject();
        m_parts.restart();
    }
}

void AddOptionsEntry(TableWindow& window, foundation::AppContext& context, OptionsDialog::Parts parts)
{
    GameMenu& menu = window.gameMenu();
    auto* entry = new QAction(context.texts.text(TextId(1009)), &menu);
    entry->setObjectName(QStringLiteral("mnuOptions"));
    menu.insertAction(menu.exitEntry(), entry);
    // The parts are captured by value, so each dialog gets its own copy. The context is held by
    // reference and must outlive the entry. Each click builds a new dialog, which loads the values
    // afresh and is deleted when closed.
    QObject::connect(entry, &QAction::triggered, &window, [&window, &context, parts] {
        auto* dialog = new OptionsDialog(parts, context, &window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setModal(true);
        dialog->show();
        const QRect owner = window.frameGeometry();
        // For a dialog of 600 by 400 the inner centre is (299, 199); with the owner centred on
        // (960, 540) it moves to (661, 341).
        dialog->move(owner.center() - dialog->rect().center());
    });
}

} // namespace tavik::table
