// The deck editor window offscreen: keys on the deck grid and the window, loading into the seat,
// the table's opener and the closing announcement, checked in the database and the recording
// table.
#include "deckeditor/ui/DeckEditorHost.h"
#include "deckeditor/ui/DeckEditorWindow.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "deckeditor/ui/tests/CardToolsEnv.h"
#include "foundation/RegKeys.h"
#include "foundation/ScreenScale.h"
#include "foundation/db/QueryTemplates.h"
#include "lookfeel/automation/WindowCommands.h"
#include "tests/lib/Shots.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QMenu>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QWheelEvent>

#include <tuple>

#include <gtest/gtest.h>

using namespace tavik::deckeditor;
using tavik::deckeditor::testing::CardToolsEnv;

namespace {

const QString kEditorDecks = QStringLiteral(
    "INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (5, 'Alpha', 1);\n"
    "INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (6, 'Beta', 1);\n");

void keyTo(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

struct EditorEnv {
    explicit EditorEnv(const QString& extraSql = {})
        : t(kEditorDecks + extraSql)
    {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->load();
    }
    CardToolsEnv t;
    tavik::foundation::ScreenScale screen;
    DeckEditorWindow* w = new DeckEditorWindow(t.host, tavik::foundation::db::QueryTemplates::Raw(), parts());
    DeckEditorParts parts()
    {
        DeckEditorParts p;
        p.screen = &screen;
        return p;
    }
    FlexGridView* decks = w->findChild<FlexGridView*>(QStringLiteral("gridDecks"));
};

} // namespace

TEST(DeckEditorWindow, DeckGridKeysSaveAndClose)
{
    EditorEnv e;
    QPointer<DeckEditorWindow> w = e.w;
    w->show();
    ASSERT_TRUE(e.decks);
    EXPECT_EQ(e.decks->grid().rows(), 3);

    keyTo(e.decks, Qt::Key_Insert);
    EXPECT_EQ(e.t.scalar(QStringLiteral("SELECT DeckTitle FROM tblDecks ORDER BY DeckID DESC LIMIT 1")), QStringLiteral("Untitled 2"));
    EXPECT_EQ(e.decks->grid().textMatrix(e.decks->grid().row(), 1), QStringLiteral("Untitled 2"));

    // The Deck Info box edits the current deck; Ctrl+S saves it.
    auto* creator = [&]() -> QLineEdit* {
        for (auto* box : w->findChildren<QLineEdit*>(QStringLiteral("txtDeck")))
            if (box->property("index").toInt() == 3)
                return box;
        return nullptr;
    }();
    ASSERT_TRUE(creator);
    creator->setText(QStringLiteral("Zed"));
    EXPECT_FALSE(w->core().PendingDeckID.isEmpty());
    keyTo(creator, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(e.t.scalar(QStringLiteral("SELECT Creator FROM tblDecks WHERE DeckTitle = 'Untitled 2'")), QStringLiteral("Zed"));

    // Delete asks (the recording prompts answer OK), F3 enters the search state.
    keyTo(e.decks, Qt::Key_Delete);
    EXPECT_EQ(e.t.scalar(QStringLiteral("SELECT COUNT(*) FROM tblDecks WHERE DeckTitle = 'Untitled 2'")), QStringLiteral("0"));
    keyTo(e.decks, Qt::Key_F3);
    EXPECT_EQ(w->core().EditorState, editor::EditorStates::Search);

    // A wheel turn over a hidden grid scrolls it without focusing it.
    auto* cards = w->findChild<FlexGridView*>(QStringLiteral("gridCards"));
    cards->hide();
    QWheelEvent wheel(QPointF(5, 5), cards->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(cards, &wheel);
    EXPECT_FALSE(cards->hasFocus());

    // Esc twice in a row closes once: the first release closes.
    keyTo(e.decks, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST(DeckEditorWindow, OpenerAnnouncesAndDoubleClickLoadsIntoTheSeat)
{
    struct Case {
        int seat;
        const char* male;
        bool feature4;
        const char* announced;
    };
    const Case cases[] = {
        {0, "1", true, "=H;T=\u00B79113:<CLI>:Ann"},
        {0, "0", true, "=H;T=\u00B79114:<CLI>:Ann"},
        {0, "1", false, "=H;T=*Ann is viewing his decks..."},
        {-1, "1", true, "=H;T=\u00B79113:<CLI>:Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.announced) + " seat " + std::to_string(c.seat));
        EditorEnv e;
        QPointer<DeckEditorWindow> w = e.w;
        e.t.env.reg.set(QStringLiteral("Male"), QString::fromLatin1(c.male));
        e.t.env.texts.map.insert(9156, QStringLiteral("his"));
        e.t.feature4 = c.feature4;
        w->openFromTable(c.seat);
        ASSERT_FALSE(e.t.table.executed.isEmpty());
        EXPECT_EQ(e.t.table.executed[0], QString::fromUtf8(c.announced));
        auto* select = w->findChild<QPushButton*>(QStringLiteral("cmdSelect"));
        EXPECT_EQ(select->isEnabled(), c.seat >= 0);
        // A double click on the first deck: into the seat when there is one; else the deck goes
        // to the search grid and nothing loads.
        QCoreApplication::processEvents();
        const QPoint cell = e.decks->visualRect(e.decks->model()->index(0, 1)).center();
        ASSERT_TRUE(e.decks->viewport()->rect().contains(cell));
        QTest::mouseClick(e.decks->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QTest::mouseDClick(e.decks->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.seat == 0) {
            EXPECT_FALSE(w);
            EXPECT_EQ(e.t.table.loads, QList<int>{0});
            ASSERT_EQ(e.t.table.loaded.size(), 1);
            EXPECT_EQ(e.t.table.loaded[0].SelectedDeckID, 5);
            EXPECT_EQ(e.t.table.loaded[0].SelectedDeckName, QStringLiteral("Alpha"));
            if (c.feature4) {
                EXPECT_EQ(e.t.table.executed.last(), QStringLiteral("=H;T=\u00B79098:<CLI>:Ann"));
            } else {
                EXPECT_EQ(e.t.table.executed.last(), QStringLiteral("=H;T=*Ann stopped viewing decks"));
            }
        } else {
            EXPECT_TRUE(w);
            EXPECT_TRUE(e.t.table.loads.isEmpty());
            EXPECT_EQ(w->core().EditorState, editor::EditorStates::Search);
            delete w.data();
        }
    }
}

TEST(DeckEditorWindow, DeckInfoPanelComesToFrontAndGivesWayToTheCard)
{
    EditorEnv e;
    e.w->show();
    QWidget* central = e.w->centralWidget();
    auto* info = e.w->findChild<QWidget*>(QStringLiteral("fraDeckInfo"));
    auto* picture = e.w->findChild<QWidget*>(QStringLiteral("imgCardB"));
    auto* deckCards = e.w->findChild<FlexGridView*>(QStringLiteral("gridDeckCards"));
    ASSERT_TRUE(info && picture && deckCards);
    // The control a user sees at the picture's middle.
    const auto front = [&] {
        QWidget* c = central->childAt(picture->geometry().center());
        while (c && c->parentWidget() != central)
            c = c->parentWidget();
        return c;
    };
    QTest::mouseClick(e.w->findChild<QPushButton*>(QStringLiteral("cmdInfo")), Qt::LeftButton);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(front(), info);
    // No grid covers any part of the panel.
    for (auto* grid : e.w->findChildren<FlexGridView*>())
        EXPECT_FALSE(grid->geometry().intersects(info->geometry())) << grid->objectName().toStdString();
    deckCards->setCurrentIndex(deckCards->model()->index(0, 2));
    EXPECT_EQ(front(), picture);
    // Deck Info again; the card list taking the focus shows the picture.
    QTest::mouseClick(e.w->findChild<QPushButton*>(QStringLiteral("cmdInfo")), Qt::LeftButton);
    EXPECT_EQ(front(), info);
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(e.w->findChild<FlexGridView*>(QStringLiteral("gridCards")), &focus);
    EXPECT_EQ(front(), picture);
    delete e.w;
}

TEST(DeckEditorWindow, ColumnWidthsFollowScreenAndReferenceWidth)
{
    using tavik::foundation::Hive;
    using tavik::foundation::kTavikSettingsKey;
    using tavik::foundation::kTavikSizesKey;
    struct Case {
        const char* stored;
        int screenWidth; // "-X"
        int reference;   // machine-wide ResoutionWidth, 0: unset
        int column1, column3;
    };
    const Case cases[] = {
        {"0;1000;1000", 2304, 0, 2000, 30},  // S / R = 2; missing columns one pixel (15 twips) scaled
        {"0;1000;1000", 2304, 2304, 1000, 15},
        {"0;1000", 1152, 0, 2500, 500}, // two entries: the defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EditorEnv e;
        auto& reg = e.t.env.reg;
        reg.SetRegValue(Hive::CurrentUser, kTavikSizesKey, QStringLiteral("GridDecks"), QString::fromLatin1(c.stored));
        if (c.reference) {
            // The machine-wide file is read only here; written as an administrator would.
            QDir().mkpath(e.t.env.tmp.path() + QStringLiteral("/machine"));
            tavik::platform::SettingsStore machine(e.t.env.tmp.path() + QStringLiteral("/machine/registry.ini"), QString());
            machine.write(Hive::CurrentUser, kTavikSettingsKey, QStringLiteral("ResoutionWidth"), QString::number(c.reference));
        }
        e.screen.screenWidthPx = c.screenWidth;
        e.screen.compute();
        e.w->load();
        EXPECT_EQ(e.w->core().decks().colWidth(1), c.column1);
        EXPECT_EQ(e.w->core().decks().colWidth(3), c.column3);
        // Closing stores them back relative to the reference width.
        QPointer<DeckEditorWindow> w = e.w;
        w->close();
        const QString stored = reg.GetRegValue(Hive::CurrentUser, kTavikSizesKey, QStringLiteral("GridDecks"), QString());
        if (c.column1 != 2500) {
            EXPECT_TRUE(stored.startsWith(QStringLiteral("0;1000;1000;"))) << stored.toStdString();
        }
        delete w.data();
    }

    // The default command writes the default lists and applies them with the screen's scale.
    EditorEnv e;
    e.screen.screenWidthPx = 576;
    e.screen.compute();
    ASSERT_DOUBLE_EQ(e.screen.scale, 0.5);
    QTest::mouseClick(e.w->findChild<QPushButton*>(QStringLiteral("cmdColumnDefault")), Qt::LeftButton);
    EXPECT_EQ(e.w->core().decks().colWidth(1), 1250);
    EXPECT_TRUE(e.t.env.reg.GetRegValue(Hive::CurrentUser, kTavikSizesKey, QStringLiteral("GridCards"), QString())
                    .startsWith(QStringLiteral("0;700;800;300;")));
    delete e.w;
}

TEST(DeckEditorWindow, LayoutModeSwitchAndDeckMenu)
{
    EditorEnv e;
    e.w->show();
    auto* mode = e.w->findChild<QCheckBox*>(QStringLiteral("cmdDEMode"));
    auto* label = e.w->findChild<QLabel*>(QStringLiteral("lblDEMode"));
    ASSERT_TRUE(mode && label);
    EXPECT_EQ(mode->checkState(), Qt::Unchecked);
    EXPECT_EQ(label->text(), QStringLiteral("2088"));
    // The new mode is stored and the user asked whether to close; the answer (not Yes) keeps it open.
    mode->click();
    EXPECT_EQ(e.t.env.reg.get(QStringLiteral("DeckEditorMode"), QString()), QStringLiteral("1"));
    EXPECT_EQ(label->text(), QStringLiteral("2087"));
    ASSERT_FALSE(e.t.env.prompts.messages.isEmpty());
    EXPECT_EQ(e.t.env.prompts.messages.last(), QStringLiteral("8113"));
    EXPECT_TRUE(e.w->isVisible());
    // A stored custom layout shows the grey state.
    e.t.env.reg.set(QStringLiteral("DeckEditorMode"), QStringLiteral("2"));
    {
        EditorEnv custom;
        custom.t.env.reg.set(QStringLiteral("DeckEditorMode"), QStringLiteral("2"));
        DeckEditorWindow w(custom.t.host, tavik::foundation::db::QueryTemplates::Raw());
        EXPECT_EQ(w.findChild<QCheckBox*>(QStringLiteral("cmdDEMode"))->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblDEMode"))->text(), QStringLiteral("Custom"));
        delete custom.w;
    }

    // A right press on the deck grid opens the deck menu; its Clone numbers the title.
    auto* menu = e.w->findChild<QMenu*>(QStringLiteral("mnuDeck"));
    ASSERT_TRUE(menu);
    QTest::mousePress(e.decks->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    menu->findChild<QAction*>(QStringLiteral("mnuDeckClone"))->trigger();
    menu->hide();
    EXPECT_EQ(e.t.scalar(QStringLiteral("SELECT COUNT(*) FROM tblDecks WHERE DeckTitle = 'Alpha 2'")), QStringLiteral("1"));
    delete e.w;
}

TEST(DeckEditorWindow, HostOpensReopensAndServesAutomation)
{
    CardToolsEnv t{kEditorDecks};
    QList<bool> closed;
    DeckEditorHost host([&t] { return new DeckEditorWindow(t.host, tavik::foundation::db::QueryTemplates::Raw()); });
    host.setClosed([&closed](bool alone) { closed << alone; });

    host.showAlone();
    EXPECT_TRUE(host.isOpen());
    EXPECT_EQ(host.window().core().Pindex, -1);
    EXPECT_FALSE(host.window().findChild<QPushButton*>(QStringLiteral("cmdSelect"))->isEnabled());
    EXPECT_TRUE(t.table.executed.isEmpty());
    host.window().close();
    EXPECT_EQ(closed, QList<bool>{true});

    // From the table: the seat, the announcement; a reopen closes and opens it the same way
    // without the closed hook.
    host.openFromTable(1);
    EXPECT_EQ(host.window().core().Pindex, 1);
    host.reopen();
    EXPECT_TRUE(host.isOpen());
    EXPECT_EQ(closed, QList<bool>{true});
    EXPECT_EQ(t.table.executed, (QStringList{QStringLiteral("=H;T=\u00B79113:<CLI>:Ann"), QStringLiteral("=H;T=\u00B79098:<CLI>:Ann"),
                                             QStringLiteral("=H;T=\u00B79113:<CLI>:Ann")}));
    // Later: the table timer's flag when there is one, else a queued reopen.
    bool flag = false;
    host.setReopenFlag([&flag] { return flag = true; });
    host.reopenLater();
    EXPECT_TRUE(flag);
    EXPECT_EQ(t.table.executed.size(), 3);
    host.setReopenFlag({});
    host.reopenLater();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.table.executed.size(), 5);

    // The automation socket: open with a seat, a block of deck rows, the editor's state.
    tavik::lookfeel::UiAutomation ui;
    RegisterDeckEditorAutomation(ui, host, [] { return 3; });
    host.window().close();
    EXPECT_TRUE(ui.open({QStringLiteral("deckeditor")}).value(QStringLiteral("ok")).toBool(true));
    EXPECT_EQ(host.window().core().Pindex, 3);
    EXPECT_TRUE(ui.ui({QStringLiteral("deckeditor/gridDecks"), QStringLiteral("select"), QStringLiteral("1-2")})
                    .value(QStringLiteral("ok")).toBool(true));
    QCoreApplication::processEvents();
    EXPECT_EQ(host.window().core().decks().row(), 1);
    EXPECT_EQ(host.window().core().decks().rowSel(), 2);
    const QJsonObject state = ui.view({QStringLiteral("deckeditor")})
                                  .value(QStringLiteral("window")).toObject().value(QStringLiteral("state")).toObject();
    EXPECT_EQ(state.value(QStringLiteral("EditorState")).toInt(), 2);
    EXPECT_EQ(state.value(QStringLiteral("Pindex")).toInt(), 3);
    EXPECT_EQ(state.value(QStringLiteral("columnWidths")).toObject().value(QStringLiteral("gridDecks")).toArray().size(), 11);
    const QJsonArray info = state.value(QStringLiteral("twips")).toObject().value(QStringLiteral("fraDeckInfo")).toArray();
    ASSERT_EQ(info.size(), 4);
    EXPECT_EQ(info[2].toInt(), host.window().findChild<QWidget*>(QStringLiteral("fraDeckInfo"))->width() * FlexGridView::twipsPerPixel());
    EXPECT_TRUE(state.value(QStringLiteral("twips")).toObject().contains(QStringLiteral("txtDeck:3")));
}

TEST(DeckEditorWindow, TypeAheadShowsTheNewRowsCardAsTheArrowKeysDo)
{
    // Deck 5's cards fill the card grid on loading; a letter moves the cursor to the first title
    // with it, and the picture and the text follow, in the card grid and the deck-card grid.
    EditorEnv e(
        QStringLiteral("INSERT INTO tblCards (CardID, CardTitle, RulesText) VALUES (11, 'Ash', 'ash text');\n"
                       "INSERT INTO tblCards (CardID, CardTitle, RulesText) VALUES (12, 'Birch', 'birch text');\n"
                       "INSERT INTO tblCards (CardID, CardTitle, RulesText) VALUES (13, 'Cedar', 'cedar text');\n"
                       "INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 11, 0);\n"
                       "INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 12, 0);\n"
                       "INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 13, 0);\n"));
    QPointer<DeckEditorWindow> w = e.w;
    w->show();
    auto* picture = w->findChild<QLabel*>(QStringLiteral("imgCardB"));
    auto* cardText = w->findChild<QPlainTextEdit*>(QStringLiteral("lblCard3"));
    ASSERT_TRUE(picture && cardText);
    const auto shownText = [&] { return cardText->toPlainText(); };
    // What lies on top at the middle of a control: the control itself when nothing covers it.
    const auto onTop = [&](QWidget* control) {
        QWidget* top = w->centralWidget()->childAt(control->geometry().center());
        return top == control || (top && control->isAncestorOf(top));
    };
    for (const char* gridName : {"gridCards", "gridDeckCards"}) {
        SCOPED_TRACE(gridName);
        auto* grid = w->findChild<FlexGridView*>(QLatin1String(gridName));
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->grid().rows(), 4);
        // The grid has the focus already when the Deck Info panel comes over the picture column.
        grid->setFocus();
        w->findChild<QAbstractButton*>(QStringLiteral("cmdInfo"))->click();
        ASSERT_FALSE(onTop(picture));
        for (const auto& [key, text, title, id] :
             {std::tuple{Qt::Key_C, "c", "Cedar", "13"}, std::tuple{Qt::Key_B, "b", "Birch", "12"}}) {
            QTest::keyClick(grid, key, Qt::NoModifier);
            EXPECT_EQ(grid->grid().textMatrix(grid->grid().row(), 1), QLatin1String(title)) << text;
            EXPECT_EQ(picture->text(), QLatin1String(id)) << "the picture of the typed row's card";
            EXPECT_TRUE(shownText().contains(QLatin1String(title))) << shownText().toStdString();
            EXPECT_TRUE(onTop(picture)) << "the picture is not under the Deck Info panel";
            EXPECT_TRUE(onTop(cardText)) << "nor is the card text";
        }
        QTest::keyClick(grid, Qt::Key_Up);
        EXPECT_EQ(picture->text(), QStringLiteral("11")) << "the arrow keys, for comparison";
        if (QLatin1String(gridName) == QLatin1String("gridCards")) {
            QTest::keyClick(grid, Qt::Key_C, Qt::NoModifier);
            tavik::testlib::saveShot(*w, QStringLiteral("deck_editor_type_ahead"));
        }
    }
    w->close();
}
