// The card search window over the deck editor, offscreen: a keyword search from the keyboard,
// the colour buttons, Clear, closing, an empty search, a search file through the window, and
// the automation's alias and actions on its controls.
#include "deckeditor/db/Columns.h"
#include "deckeditor/ui/DeckEditorHost.h"
#include "deckeditor/ui/DeckEditorWindow.h"
#include "deckeditor/ui/search/SearchWindow.h"
#include "deckeditor/tests/SearchFixture.h"
#include "deckeditor/ui/tests/CardToolsEnv.h"
#include "foundation/db/QueryTemplates.h"
#include "lookfeel/automation/WindowCommands.h"
#include "lookfeel/theme/ApplyTheme.h"
#include "lookfeel/widgets/GButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik::deckeditor;
using tavik::deckeditor::testing::CardToolsEnv;

namespace {

struct SearchEnv {
    CardToolsEnv t{QStringLiteral("INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (5, 'Alpha', 1);\n")
                   + tavik::deckeditor::testing::kSearchCards};
    DeckEditorHost host{[this] {
        DeckEditorParts parts;
        parts.theme = [this](QWidget* window) { tavik::lookfeel::ApplyTheme(window, t.theme, t.env.folder); };
        return new DeckEditorWindow(t.host, tavik::foundation::db::QueryTemplates::Raw(), parts);
    }};
    DeckEditorWindow& w = host.window();

    SearchEnv()
    {
        // The installed colour pictures in the data folder.
        QDir().mkpath(t.env.home() + QStringLiteral("/Images"));
        for (const QString& file : QDir(TAVIK_SHARE_DIR + QStringLiteral("/Images")).entryList({QStringLiteral("Color*.bmp")}))
            QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/Images/") + file, t.env.home() + QStringLiteral("/Images/") + file);
        w.show();
        w.load();
    }
    // F3 on the editor, as the user opens the search.
    SearchWindow* open()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier);
        QApplication::sendEvent(&w, &release);
        return w.searchWindow();
    }
    template <class T>
    T* control(const char* name)
    {
        T* found = w.searchWindow()->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // The card grid's ids (a grid without cards shows one empty row).
    QStringList cardIds()
    {
        QStringList ids;
        for (int r = 1; r < w.core().cards().rows(); ++r)
            if (!w.core().cards().textMatrix(r, 0).isEmpty())
                ids << w.core().cards().textMatrix(r, 0);
        return ids;
    }
};

TEST(SearchWindow, KeywordsAndReturnFillTheCardGridAndHide)
{
    SearchEnv e;
    SearchWindow* s = e.open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isVisible());
    auto* keywords = e.control<QLineEdit>("txtSearch");
    QTest::keyClicks(keywords, QStringLiteral("goblin king"));
    QTest::keyClick(keywords, Qt::Key_Return);

    EXPECT_EQ(e.cardIds(), (QStringList{QStringLiteral("1"), QStringLiteral("9")}));
    EXPECT_TRUE(e.w.core().SearchMode);
    EXPECT_EQ(e.w.core().EditorState, editor::EditorStates::Search);
    EXPECT_EQ(e.w.core().cards().row(), 1);
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(e.w.findChild<QWidget*>(QStringLiteral("fraDeckInfo"))->isVisible());
    EXPECT_TRUE(e.t.env.logLines().last().contains(QStringLiteral("-- values: '%goblin%', '%king%'")));

    // F3 again shows the same window with the keywords selected for typing over.
    EXPECT_EQ(e.open(), s);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(keywords->selectedText(), QStringLiteral("goblin king"));

    // The editor closing takes the search window with it.
    e.w.close();
    EXPECT_FALSE(s->isVisible());
}

TEST(SearchWindow, ColourButtonsClearCloseAndAnEmptySearch)
{
    SearchEnv e;
    SearchWindow* s = e.open();
    ASSERT_TRUE(s);
    auto* red = e.control<tavik::lookfeel::GButton>("chkRed");
    auto* land = e.control<tavik::lookfeel::GButton>("chkLand");
    // The colour pictures come after the theme, which gives skinned buttons pictures of its own,
    // and come back when a later theme took them.
    EXPECT_FALSE(red->Picture().isNull());
    tavik::lookfeel::ApplyTheme(s, e.t.theme, e.t.env.folder);
    EXPECT_TRUE(red->Picture().isNull());
    s->showForSearch();
    EXPECT_FALSE(red->Picture().isNull());
    // A button down shows a face of its own.
    EXPECT_NE(red->renderFace(1), red->renderFace(0));
    QTest::mouseClick(red, Qt::LeftButton);
    QTest::mouseClick(land, Qt::LeftButton);
    QTest::mouseClick(land, Qt::LeftButton);
    EXPECT_EQ(red->Value(), 1);
    EXPECT_EQ(land->Value(), 0);
    QTest::mouseClick(e.control<QPushButton>("cmdList"), Qt::LeftButton);
    EXPECT_EQ(e.cardIds(), (QStringList{QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("2"),
                                        QStringLiteral("12")}));

    // Clear resets the fields and ticks the title box.
    s->showForSearch();
    auto* name = e.control<QCheckBox>("chkName");
    name->setChecked(false);
    e.control<QCheckBox>("chkText")->setChecked(true);
    e.control<QComboBox>("cmbRarity")->setCurrentIndex(3);
    QTest::mouseClick(e.control<QPushButton>("cmdClear"), Qt::LeftButton);
    EXPECT_TRUE(name->isChecked());
    EXPECT_FALSE(e.control<QCheckBox>("chkText")->isChecked());
    EXPECT_EQ(e.control<QComboBox>("cmbRarity")->currentIndex(), 0);
    EXPECT_EQ(red->Value(), 0);

    // Closing hides the window and keeps it.
    s->close();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(e.w.searchWindow(), s);

    // A form that asks for nothing only hides: the grid keeps its cards, nothing is logged.
    s->showForSearch();
    const int logged = int(e.t.env.logLines().size());
    QTest::keyClick(e.control<QLineEdit>("txtSearch"), Qt::Key_Return);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(e.cardIds().size(), 4);
    EXPECT_EQ(e.t.env.logLines().size(), logged);

    // A search the database refuses is reported; the window stays open with its fields.
    QSqlQuery drop(e.t.db());
    ASSERT_TRUE(drop.exec(QStringLiteral("DROP TABLE tlkpRarities")));
    s->showForSearch();
    e.control<QComboBox>("cmbRarity")->setCurrentIndex(1);
    QTest::mouseClick(e.control<QPushButton>("cmdList"), Qt::LeftButton);
    EXPECT_TRUE(s->isVisible());
    ASSERT_FALSE(e.t.env.prompts.messages.isEmpty());
    EXPECT_TRUE(e.t.env.prompts.messages.last().startsWith(QStringLiteral("8020\r\r"))) << e.t.env.prompts.messages.last().toStdString();
    EXPECT_EQ(e.control<QComboBox>("cmbRarity")->currentIndex(), 1);
    EXPECT_EQ(e.cardIds().size(), 4);
}

TEST(SearchWindow, SavedSearchLoadsBackIntoTheControlsAndRuns)
{
    SearchEnv e;
    SearchWindow* s = e.open();
    ASSERT_TRUE(s);
    e.control<QLineEdit>("txtSearch")->setText(QStringLiteral("goblin"));
    e.control<QComboBox>("cmbPowerSign")->setCurrentIndex(4); // ">="
    e.control<QComboBox>("cmbPowerVal")->setEditText(QStringLiteral("2"));
    e.control<QComboBox>("cmbManaConvertedVal")->setEditText(QStringLiteral("12")); // a new item
    auto* sets = e.control<QListWidget>("lstCardSets");
    ASSERT_EQ(sets->count(), 3);
    sets->item(1)->setSelected(true); // Beta
    const QString file = e.t.env.home() + QStringLiteral("/goblins.tvs");
    ASSERT_TRUE(s->saveFile(file));
    const QByteArray saved = tavik::testdb::FileBytes(file);
    EXPECT_TRUE(saved.contains("-PowerS:>=\r\n-PowerV:2\r\n")) << saved.toStdString();

    s->cmdClear();
    EXPECT_EQ(sets->selectedItems().size(), 0);
    ASSERT_TRUE(s->loadFile(file));
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(e.control<QComboBox>("cmbPowerSign")->currentText(), QStringLiteral(">="));
    EXPECT_EQ(e.control<QComboBox>("cmbPowerVal")->currentIndex(), 3);
    EXPECT_EQ(e.control<QComboBox>("cmbManaConvertedVal")->currentText(), QStringLiteral("12"));
    EXPECT_EQ(sets->selectedItems().size(), 1);
    // Beta's goblins of power 2 or more, and a converted cost holding "12": none.
    EXPECT_EQ(e.cardIds(), QStringList());
    e.control<QComboBox>("cmbManaConvertedVal")->setCurrentIndex(0);
    s->cmdList();
    EXPECT_EQ(e.cardIds(), (QStringList{QStringLiteral("9"), QStringLiteral("2")}));
}

TEST(SearchWindow, AutomationNamesTheWindowAndActsOnItsControls)
{
    SearchEnv e;
    tavik::lookfeel::UiAutomation ui;
    RegisterDeckEditorAutomation(ui, e.host, [] { return -1; });
    ASSERT_TRUE(e.open());
    const auto ok = [&ui](const QStringList& args) {
        const bool done = ui.ui(args).value(QStringLiteral("ok")).toBool(true);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return done;
    };
    EXPECT_EQ(ui.findWindow(QStringLiteral("search")), e.w.searchWindow());
    EXPECT_TRUE(ok({QStringLiteral("search/cmbPowerSign"), QStringLiteral("set"), QStringLiteral(">=")}));
    EXPECT_TRUE(ok({QStringLiteral("search/cmbPowerVal"), QStringLiteral("set"), QStringLiteral("3")}));
    EXPECT_TRUE(ok({QStringLiteral("search/lstCreatureTypes"), QStringLiteral("select"), QStringLiteral("Wizard")}));
    EXPECT_TRUE(ok({QStringLiteral("search/lstCreatureTypes"), QStringLiteral("select"), QStringLiteral("Goblin")}));
    EXPECT_TRUE(ok({QStringLiteral("search/lstCreatureTypes"), QStringLiteral("select"), QStringLiteral("Wizard")}));
    EXPECT_TRUE(ok({QStringLiteral("search/chkBlack"), QStringLiteral("click")}));
    const auto form = e.w.searchWindow()->form();
    EXPECT_EQ(form.comboText(QStringLiteral("PowerS")), QStringLiteral(">="));
    EXPECT_EQ(form.position(QStringLiteral("PowerV")), 4);
    EXPECT_EQ(form.lists[QStringLiteral("CreatureTypes")].selectedNames(), QStringList{QStringLiteral("Goblin")});
    EXPECT_EQ(form.tick(QStringLiteral("Black")), 1);
}

} // namespace
