// The deck editor window's import and export commands offscreen: several files of every kind
// imported at once, the summary, the report on the clipboard and the deck left selected; two
// decks exported with the second dialog cancelled.
#include "deckeditor/ui/DeckEditorWindow.h"
#include "deckeditor/ui/grid/FlexGridView.h"
#include "deckeditor/ui/tests/CardToolsEnv.h"
#include "foundation/ScreenScale.h"
#include "foundation/db/QueryTemplates.h"
#include "tests/lib/MtgoDeckFile.h"
#include "tests/lib/Shots.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tavik::deckeditor;
using tavik::deckeditor::testing::CardToolsEnv;

namespace {

// Runs the window's import and export commands over a small database and checks what they leave
// behind. WindowEnv opens a loaded, visible window on this data. The answers for file dialogs must
// be queued in the recording prompts before a command is triggered, because the command takes them
// from there while it runs. Results are then read from the recorded messages, the clipboard, the
// grids and the temporary folder. In the data, deck Alpha holds one Shock and deck Beta one Bear.
const QString kSql = QStringLiteral(
    "INSERT INTO tlkpCardSets (CardSetID, CardSetName, CardsetCycleID) VALUES (1, 'Alpha', 1);\n"
    "INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (11, 'Shock', 1, '');\n"
    "INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion) VALUES (12, 'Bear', 1, '');\n"
    "INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (5, 'Alpha', 1);\n"
    "INSERT INTO tblDecks (DeckID, DeckTitle, DeckTypeID) VALUES (6, 'Beta', 1);\n"
    "INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (5, 11, 0);\n"
    "INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard) VALUES (6, 12, 0);\n");

struct WindowEnv {
    WindowEnv() : t(kSql)
    {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->load();
        w->show();
    }
    // The body runs before the members are destroyed, so the window goes while the host and the
    // screen it points to still exist. If a close has already deleted it, the QPointer is null and
    // the delete does nothing.
    ~WindowEnv() { delete w.data(); }
    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString path = t.env.tmp.filePath(name);
        // The local QFile closes on return, so the bytes are on disk before a caller passes the
        // path on.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The name must be the object name of a button in the window, as the lookup result is used
    // directly.
    void click(const char* name) { w->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    QString shownDeck() const
    {
        auto& decks = w->core().decks();
        return decks.textMatrix(decks.row(), 1);
    }

    CardToolsEnv t;
    tavik::foundation::ScreenScale screen;
    // Must stay declared after t and screen: members are initialised in declaration order, and
    // this one uses t.host and, through parts(), the address of screen.
    QPointer<DeckEditorWindow> w = new DeckEditorWindow(t.host, tavik::foundation::db::QueryTemplates::Raw(), parts());
    DeckEditorParts parts()
    {
        DeckEditorParts p;
        p.screen = &screen;
        return p;
    }
};

// Title and cards go in as raw markup, so the caller passes finished card elements. They land in
// the main deck and the sideboard stays empty.
QByteArray XmlDeck(const QString& title, const QString& cards)
{
    return ("<?xml version=\"1.0\"?><TavikDeck Version=\"1.0\"><deck><deckinfo><title>" + title
            + "</title><decktypeid>0</decktypeid><creator/><version/><description/><email/><comments/></deckinfo>"
              "<maindeck>" + cards + "</maindeck><sideboard/></deck></TavikDeck>")
        .toLatin1();
}

} // namespace

TEST(DeckFileWindow, ImportOfEveryKindNamesTheWholeOnes)
{
    WindowEnv e;
    const QString clean = e.file(QStringLiteral("clean.xml"), XmlDeck(QStringLiteral("Clean"), QStringLiteral("<card id=\"11\">Shock</card>")));
    const QString gaps = e.file(QStringLiteral("gaps.xml"),
                                XmlDeck(QStringLiteral("Gaps"), QStringLiteral("<card id=\"11\">Shock</card><card id=\"90\">Nowhere</card>")));
    const QString list = e.file(QStringLiteral("list.dec"), "//NAME: Listed Deck\r\n3 Bear\r\nSB: 1 Shock\r\n");
    const QString mtgo = e.file(QStringLiteral("used.dec"), tavik::testlib::MtgoDeckBytes({1011, 1011}, {}, QStringLiteral("Beta")));
    // The MTGO deck names its cards by number. The card map ties 1011 to Shock in set ALP, and
    // this file ties ALP to Alpha. Both must be written before the import starts.
    e.file(QStringLiteral("CSMap.txt"), "ALP,Alpha\r\n");
    e.t.env.reg.set(QStringLiteral("MtgoFolder"), e.t.env.tmp.path());
    QFile map(e.t.env.dbDir() + QStringLiteral("/cardmap.txt"));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write("1011,\"Shock\",1,Red,ALP\r\n");
    map.close();

    // One dialog answer carries all four paths, joined by a bar.
    e.t.env.prompts.files.push_back(QStringList{clean, gaps, list, mtgo}.join(u'|'));
    // Drops the messages recorded while the window opened, so the checks below see the import's
    // alone.
    e.t.env.prompts.messages.clear();
    e.click("cmdImport");

    ASSERT_FALSE(e.t.env.prompts.messages.isEmpty());
    // The summary names clean.xml and the text list, the latter with .xml appended. The deck with
    // the unknown card 90 and the one titled Beta, a title already in the database, are left out.
    EXPECT_EQ(e.t.env.prompts.messages.last(), QStringLiteral("8011 ") + clean + u'\n' + list + QStringLiteral(".xml"));
    EXPECT_TRUE(e.t.env.prompts.messages.contains(QStringLiteral("8022 Beta")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("8102 Nowhere"));
    EXPECT_EQ(e.shownDeck(), QStringLiteral("Listed Deck"));
    // One heading row, three Bears and one sideboard Shock make five rows, and the count label
    // splits the same cards as 3/1.
    EXPECT_EQ(e.w->core().deckCards().rows(), 5);
    EXPECT_EQ(e.w->core().countLabel(), QStringLiteral("3/1"));
    tavik::testlib::saveShot(*e.w, QStringLiteral("deck_import"));
}

TEST(DeckFileWindow, ExportOfTwoDecksStopsAtACancelledDialog)
{
    WindowEnv e;
    auto& decks = e.w->core().decks();
    // Row 0 is the heading, so rows 1 to 2 select both decks.
    decks.setRow(1);
    decks.setRowSel(2);
    const QString first = e.t.env.tmp.filePath(QStringLiteral("first.xml"));
    e.t.env.prompts.saves = {first, QString()};
    e.w->findChild<QAction*>(QStringLiteral("mnuMainDeckExport"))->trigger();
    // Both answers are used up, which shows that the second deck's dialog was reached and then
    // cancelled.
    EXPECT_TRUE(e.t.env.prompts.saves.empty());
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<title>Alpha</title>"));
    // The first deck's file stays and the cancelled one leaves nothing behind.
    EXPECT_EQ(QDir(e.t.env.tmp.path()).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 1);
}
