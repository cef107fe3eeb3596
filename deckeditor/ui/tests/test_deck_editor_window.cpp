// The deck editor window offscreen: keys on the deck grid and the window, loading into the seat,
// the table's opener and the closing announcement, checked in the database and the recording
// table.
#include "deckeditor/ui/DeckEditorWindow.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "deckeditor/ui/tests/CardToolsEnv.h"
#include "foundation/db/QueryTemplates.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QWheelEvent>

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
    CardToolsEnv t{kEditorDecks};
    DeckEditorWindow* w = new DeckEditorWindow(t.host, tavik::foundation::db::QueryTemplates::Raw());
    FlexGridView* decks = w->findChild<FlexGridView*>(QStringLiteral("gridDecks"));
    EditorEnv()
    {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->load();
    }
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

TEST(DeckEditorWindow, OpenerAnnouncesAndSelectLoadsIntoTheSeat)
{
    for (const int seat : {0, -1}) {
        SCOPED_TRACE(seat);
        EditorEnv e;
        QPointer<DeckEditorWindow> w = e.w;
        e.t.env.reg.set(QStringLiteral("Male"), QStringLiteral("1"));
        w->openFromTable(seat);
        ASSERT_FALSE(e.t.table.executed.isEmpty());
        EXPECT_EQ(e.t.table.executed[0], QStringLiteral("=H;T=\u00B79113:<CLI>:Ann"));
        auto* select = w->findChild<QPushButton*>(QStringLiteral("cmdSelect"));
        EXPECT_EQ(select->isEnabled(), seat >= 0);
        w->core().cmdSelect();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (seat == 0) {
            EXPECT_FALSE(w);
            EXPECT_EQ(e.t.table.loads, QList<int>{0});
            ASSERT_EQ(e.t.table.loaded.size(), 1);
            EXPECT_EQ(e.t.table.loaded[0].SelectedDeckID, 5);
            EXPECT_EQ(e.t.table.loaded[0].SelectedDeckName, QStringLiteral("Alpha"));
            EXPECT_EQ(e.t.table.executed.last(), QStringLiteral("=H;T=\u00B79098:<CLI>:Ann"));
        } else {
            EXPECT_TRUE(w);
            EXPECT_TRUE(e.t.table.loads.isEmpty());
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
    delete e.w;
}
