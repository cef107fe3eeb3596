// The title a card is named by, and the database size line.
#include "TableHarness.h"

#include "session/exchange/CardTitle.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::session;

namespace {

TEST(CardTitle, FaceDownGivesTheFaceDownText)
{
    // The records a face-down card must hide are passed in full, so each expectation shows that
    // the choice rests on the card's State.
    foundation::PlainTexts texts;
    auto record = std::make_shared<foundation::CardInfo>();
    record->CardTitle = QStringLiteral("Cinder Maw");
    model::Card card(1001, 1, 0);
    struct Case {
        qint16 state;
        const char* title;
    };
    // Bit 16 alone picks the face-down text: 16 and 16 | 128 = 144 both give "1163", while 128
    // without it keeps the record's title.
    for (const Case& c : {Case{0, "Cinder Maw"}, Case{16, "1163"}, Case{16 | 128, "1163"}, Case{128, "Cinder Maw"}}) {
        card.State = c.state;
        EXPECT_EQ(exchange::GetCardTitle(card, record, texts), QString::fromLatin1(c.title)) << c.state;
    }
    // The loop leaves State at 128, so it is reset first; a face-up card with no record then gives
    // an empty string.
    card.State = 0;
    EXPECT_EQ(exchange::GetCardTitle(card, nullptr, texts), QString());
}

TEST(CardTitle, ShowCardsDecksLogsBothCounts)
{
    // QCoreApplication keeps a reference to argc, so argc must live as long as the application,
    // which is never deleted here.
    static int argc = 0;
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cards.mdb"));
    ASSERT_TRUE(QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/Cards.mdb"), path));
    const QString name = QStringLiteral("title_test");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Count(*) FROM tblCards")));
        ASSERT_TRUE(q.next());
        const qint64 cards = q.value(0).toLongLong();
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Count(*) FROM tblDecks")));
        ASSERT_TRUE(q.next());
        const qint64 decks = q.value(0).toLongLong();
        // Ends the active SELECT before ShowCardsDecks runs its own queries on the same
        // connection.
        q.finish();

        session::testing::TableHarness h;
        exchange::ShowCardsDecks(h.core(), db);
        ASSERT_FALSE(h.view.lines.isEmpty());
        EXPECT_EQ(h.view.lines.last().textId, 9008);
        EXPECT_EQ(h.view.lines.last().args, (QStringList{QString::number(cards), QString::number(decks)}));
        EXPECT_FALSE(h.view.lines.last().playSound);

        // An invalid database gives -1, which can't be mistaken for the 0 of an empty table.
        const exchange::CardsDecks none = exchange::CountCardsDecks(QSqlDatabase());
        EXPECT_EQ(none.cards, -1);
        db.close();
    }
    // removeDatabase needs every QSqlDatabase and QSqlQuery on the connection gone, which is why
    // db and q live in the block above.
    QSqlDatabase::removeDatabase(name);
}

} // namespace
