// The options dialog offscreen: the values in force shown, Save storing the fields and zone
// defaults and putting them in force, the slider at once, the disconnect pair.
#include "table/OptionsDialog.h"
#include "table/core/tests/OptionsEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;
using core::tests::OptionsEnv;
using core::tests::Sha256;

namespace {

// Creates the QApplication on the first call and keeps it for the life of the process. An
// application that already exists is left as it is, of whatever kind, so this must run before
// other code creates a plain one.
void EnsureWidgets()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static. Locals would dangle once the function returned.
    static int argc = 1;
    static char name[] = "table_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// Turns the call into a member, so that it can run ahead of the constructors of the members
// declared after it.
struct WidgetsFirst {
    WidgetsFirst() { EnsureWidgets(); }
};

// The widget application comes before the environment (which would make a plain one).
struct DialogEnv {
    // Members are constructed in the order of their declaration, so this one must stay above o.
    WidgetsFirst first;
    OptionsEnv o;
    core::SaveOutcome saved;
    int savedCalls = 0;
    std::unique_ptr<OptionsDialog> open()
    {
        // The callback holds this, so the DialogEnv must outlive the dialog. The tests declare e
        // before d, which destroys the dialog first.
        OptionsDialog::Parts parts{o.inForce};
        parts.saved = [this](const core::SaveOutcome& out) {
            saved = out;
            ++savedCalls;
        };
        auto dialog = std::make_unique<OptionsDialog>(parts, o.env.ctx, nullptr);
        dialog->show();
        return dialog;
    }
    // Finds a box by its object name. findChild gives null for an unknown name and the callers use
    // the result directly, so the names must match the dialog's exactly.
    QCheckBox* tableBox(OptionsDialog& d, const char* name)
    {
        return d.findChild<QCheckBox*>(QLatin1String(name));
    }
};

} // namespace

// The values are set before open(), so the dialog has to pick them up while it is being built and
// shown.
TEST(OptionsDialog, ShowsTheValuesInForce)
{
    DialogEnv e;
    e.o.app.DisconnectSetting = 5;
    e.o.app.ServerInfomationInterval = 4;
    e.o.table.CutDeck = 1;
    e.o.table.Tooltips = 0;
    e.o.env.log.setSettings({false, 1, 2});
    e.o.app.IPAddressSite = QStringLiteral("http://own.example");
    auto d = e.open();
    EXPECT_TRUE(e.tableBox(*d, "chkCut")->isChecked());
    EXPECT_FALSE(e.tableBox(*d, "chkShowTooltips")->isChecked());
    EXPECT_TRUE(e.tableBox(*d, "chkShowCounters")->isChecked());
    // The dialog is already on screen here, so false means that the box or one of its parents is
    // hidden.
    EXPECT_FALSE(e.tableBox(*d, "chkDownloadPicturesFromInternet")->isVisible());
    EXPECT_EQ(d->sldVerbose->value(), 2);
    // The label follows the slider's value: 5121 at level 2, and 5123 at level 4 in the next test.
    EXPECT_EQ(d->lblMsgLevelStatus->text(), QStringLiteral("5121"));
    // The interval is itself the index of the entry: 4 selects index 4.
    EXPECT_EQ(d->cmbSIInterval->currentIndex(), 4);
    EXPECT_EQ(d->cmbIPChecker->count(), 3);
    EXPECT_EQ(d->cmbIPChecker->currentText(), QStringLiteral("http://own.example"));
    EXPECT_EQ(d->cmbVRes->currentText(), QStringLiteral("1152"));
    EXPECT_EQ(d->txtDatabasePath->text(), e.o.env.storedDbDir());
    EXPECT_TRUE(d->txtDatabasePath->isReadOnly());
    EXPECT_FALSE(d->cmbSIInterval->isEditable());
    // Bits 1 and 4 of DisconnectSetting.
    EXPECT_TRUE(d->chkDisableDisconnectPopup->isChecked());
    EXPECT_TRUE(d->optLeaveTray->isChecked());
    EXPECT_TRUE(d->optLeaveTray->isEnabled());
    // The zone defaults: VisLib -2 shows "None".
    EXPECT_EQ(d->defaults()->findChild<QComboBox*>(QStringLiteral("cmbDVL"))->currentText(), QStringLiteral("None"));
    EXPECT_EQ(d->defaults()->txtDefaultLife->text(), QStringLiteral("20"));
}

TEST(OptionsDialog, DisconnectPairFollowsItsBoxAndSliderActsAtOnce)
{
    DialogEnv e;
    auto d = e.open();
    // The default 4 lacks bit 1, so the box starts unchecked and both tray options start disabled.
    ASSERT_FALSE(d->chkDisableDisconnectPopup->isChecked()); // default 4
    EXPECT_FALSE(d->optLeaveTray->isEnabled());
    EXPECT_FALSE(d->optRemoveTray->isEnabled());
    d->chkDisableDisconnectPopup->click();
    EXPECT_TRUE(d->optLeaveTray->isEnabled());
    EXPECT_TRUE(d->optRemoveTray->isEnabled());

    // Taken before the slider moves, so the comparison after Cancel covers both steps: neither may
    // write to the settings file.
    const QByteArray before = Sha256(e.o.settingsFile());
    d->sldVerbose->setValue(4);
    // The level reaches the log and the application settings without Save, which is why Cancel
    // does not take it back.
    EXPECT_EQ(e.o.env.log.settings().messageLevel, 4);
    EXPECT_EQ(e.o.app.MessageLevel, 4);
    EXPECT_EQ(d->lblMsgLevelStatus->text(), QStringLiteral("5123"));
    // Cancel stores nothing; the level stays.
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(Sha256(e.o.settingsFile()), before);
    EXPECT_EQ(e.o.env.log.settings().messageLevel, 4);
    EXPECT_EQ(e.savedCalls, 0);
}

// Changes fields of the dialog and of the zone defaults, saves once, then checks the results in
// three places: the outcome handed to the callback, the stored settings and the live objects.
TEST(OptionsDialog, SaveStoresAndPutsInForceWithoutRestart)
{
    DialogEnv e;
    auto d = e.open();
    // A click toggles, so the expected results depend on the starting states: CutDeck goes from
    // off to 1, RandomShuffle from on to 0.
    e.tableBox(*d, "chkCut")->click();
    e.tableBox(*d, "chkRandomShuffle")->click();
    // This click must come before the one on optLeaveTray. That option is disabled until the box
    // is checked, and click() on a disabled button does nothing. Together they give 1 + 4 = 5.
    d->chkDisableDisconnectPopup->click();
    d->optLeaveTray->click();
    d->chkServerInfo->click();
    d->TxtPredif1->setText(QStringLiteral("good game"));
    QTest::mouseClick(d->cmdResetDefaults, Qt::LeftButton);
    EXPECT_TRUE(d->defaults()->isVisible());
    // The stored value is the index less 2: index 0 gives ControlGrave -2, and index 1 below gives
    // VisHand -1.
    d->defaults()->findChild<QComboBox*>(QStringLiteral("cmbDCG"))->setCurrentIndex(0); // "None"
    d->defaults()->findChild<QComboBox*>(QStringLiteral("cmbDVH"))->setCurrentIndex(1); // "All"
    d->defaults()->txtDefaultLife->setText(QStringLiteral("30"));
    QTest::mouseClick(d->defaults()->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(d->defaults()->isVisible());
    QTest::mouseClick(d->cmdSave, Qt::LeftButton);

    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(e.savedCalls, 1);
    EXPECT_FALSE(e.saved.askRestart);
    EXPECT_EQ(e.saved.sentenceCaption1, QStringLiteral("1061 good game"));
    // Settings are compared as stored text, so flags read "True" while numbers keep their digits.
    // The test never touches AutoShuffle; its row covers a setting that was left alone.
    const struct {
        const char* setting;
        const char* value;
    } rows[] = {
        {"CutDeck", "1"},           {"RandomShuffle", "0"},       {"ControlGrave", "-2"},
        {"VisHand", "-1"},          {"DefaultLife", "30"},        {"DisconnectSetting", "5"},
        {"MakeServerInfoFile", "True"}, {"Sentence1", "good game"}, {"AutoShuffle", "True"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(e.o.stored(QString::fromLatin1(r.setting)), QString::fromLatin1(r.value)) << r.setting;
    // The same values again, now in the objects in use, which shows that no restart is needed. The
    // disconnect setting has to arrive in both app and control.
    EXPECT_EQ(e.o.table.CutDeck, 1);
    EXPECT_EQ(e.o.table.RandomShuffle, 0);
    EXPECT_EQ(e.o.table.control.graveyard, -2);
    EXPECT_EQ(e.o.table.visible.hand, -1);
    EXPECT_EQ(e.o.table.DefaultLife, 30);
    EXPECT_EQ(e.o.app.DisconnectSetting, 5);
    EXPECT_EQ(e.o.control.disconnectSetting, 5);
    EXPECT_TRUE(e.o.ticker.makeServerInfoFile);
}

TEST(OptionsDialog, MissingPictureFolderKeepsTheDialogOpen)
{
    DialogEnv e;
    auto d = e.open();
    d->txtImagePath->setText(e.o.env.home() + QStringLiteral("/none"));
    // A valid change next to the bad path. The unchanged hash then shows that Save stores nothing
    // when the folder is missing, rather than leaving out the path alone.
    e.tableBox(*d, "chkCut")->click();
    const QByteArray before = Sha256(e.o.settingsFile());
    QTest::mouseClick(d->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(e.o.env.prompts.messages, QStringList{QStringLiteral("8036")});
    EXPECT_EQ(Sha256(e.o.settingsFile()), before);
    EXPECT_EQ(e.savedCalls, 0);
}

TEST(OptionsDialog, FitsALowScreenWithItsButtonsInSight)
{
    DialogEnv e;
    auto d = e.open();
    // The available geometry leaves out areas such as task bars, so the dialog's height is held to
    // the space really free, its window frame included.
    const QRect screen = d->screen()->availableGeometry();
    EXPECT_LE(d->frameGeometry().height(), screen.height());
    EXPECT_TRUE(d->rect().contains(d->cmdSave->geometry()));
    // The last group's field is reached by scrolling.
    auto* scroll = d->findChild<QScrollArea*>(QStringLiteral("scrOptions"));
    ASSERT_NE(scroll, nullptr);
    // visibleRegion() is empty while the scroll area clips the widget away completely, so a region
    // that is not empty proves the scrolling brought it into view.
    scroll->ensureWidgetVisible(d->cmbVRes);
    EXPECT_FALSE(d->cmbVRes->visibleRegion().isEmpty());
}
