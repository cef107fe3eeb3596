// The token list, the new-cards action and the installed sample set.
#include "foundation/tests/test_cardset_env.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavik::foundation;
using namespace tavik::testcardsets;

namespace {

// Gives the test framework a type it prints as plain text when a comparison fails.
std::string S(const QString& text)
{
    return text.toStdString();
}

// Copies an installed folder into the program folder of the test.
void Install(const CardSetEnv& env, const QString& folder)
{
    const QString from = TAVIK_SHARE_DIR + QStringLiteral("/") + folder;
    // One call makes both the folder and its LargeJPG folder; QFile::copy creates no folders, so
    // this must come before the loops.
    QDir().mkpath(env.home() + u'/' + folder + QStringLiteral("/LargeJPG"));
    QDir source(from);
    // QDir::Files leaves subfolders out, so only the top level and LargeJPG are copied. The
    // assertion returns from this helper alone; the calling test goes on. QFile::copy does not
    // overwrite, so a second call with the same folder in one environment fails.
    for (const QString& name : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, env.home() + u'/' + folder + u'/' + name));
    for (const QString& name : QDir(from + QStringLiteral("/LargeJPG")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + QStringLiteral("/LargeJPG/") + name,
                                env.home() + u'/' + folder + QStringLiteral("/LargeJPG/") + name));
}

// The other fields keep their defaults, which is enough for entries the tests recognise by id.
CardInfo Record(qint32 id, const QString& title)
{
    CardInfo info;
    info.CardID = id;
    info.CardTitle = title;
    return info;
}

// Deletes an object later from inside the event it is sent.
class CloseOnEvent final : public QObject {
public:
    explicit CloseOnEvent(QObject* target) : m_target(target) {}
    bool event(QEvent* e) override
    {
        // Other event types go to QObject, so its normal handling still works.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Inside event delivery, deleteLater notes a deeper nesting level than that of the code
        // which sent the event. An event loop started after the delivery may therefore carry out
        // the deletion, which is the condition the reload test needs.
        m_target->deleteLater();
        return true;
    }

private:
    // Not owned; the object is deleted by Qt after the event has returned.
    QObject* m_target;
};

} // namespace

TEST(TokensTest, InstalledListFillsTokenCardsWithoutAnyPrompt)
{
    CardSetEnv env;
    Install(env, QStringLiteral("tokens"));
    // Card 42 in the cache and token 7 in the table are leftovers that the load has to clear out.
    env.cache.CacheCardInfo(Record(42, QStringLiteral("Cached before")));
    QStringList registered;
    env.importer.setRegisterPictureFolder([&registered](const QString& folder) { registered << folder; });
    cardsets::CardTable tokens;
    tokens.insert(7, std::make_shared<const CardInfo>(Record(7, QStringLiteral("Old token"))));

    env.importer.LoadTokens(tokens);

    EXPECT_TRUE(env.transcript().isEmpty());
    EXPECT_TRUE(env.table.lines.isEmpty());
    const QList<qint32> ids{2000000001, 2000000002, 2000000003, 2000000004, 2000000005, 2000000006};
    // The comparison is exact and ordered, so it also proves that the old token 7 has left the
    // table.
    ASSERT_EQ(tokens.keys(), ids);
    const QString folder = env.home() + QStringLiteral("/tokens");
    QStringList colours;
    for (qint32 id : ids) {
        const CardInfoPtr token = tokens.value(id);
        // Stops before the null pointer would be dereferenced below.
        ASSERT_TRUE(token);
        colours << token->ColorCode;
        // The folder keeps its forward slashes and the rest is joined with backslashes: for
        // 2000000001 the path ends in /tokens\LargeJPG\2000000001.jpg.
        EXPECT_EQ(S(token->LargeImagePath), S(folder + QStringLiteral("\\LargeJPG\\%1.jpg").arg(id)));
        EXPECT_EQ(S(token->SmallImagePath), S(folder + QStringLiteral("\\SmallJPG\\%1.jpg").arg(id)));
        EXPECT_EQ(S(token->CardSetName), "Tavik Tokens");
        EXPECT_TRUE(token->origin == CardOrigin::CardSetFile);
        // The cache must hold the same records as the table, under the same ids and with the same
        // paths and origin.
        const CardInfoPtr cached = env.cache.find(id);
        ASSERT_TRUE(cached);
        EXPECT_EQ(S(cached->LargeImagePath), S(token->LargeImagePath));
        EXPECT_TRUE(cached->origin == CardOrigin::CardSetFile);
    }
    // The colours were collected in id order, so 2000000001 is W and 2000000006 is X.
    EXPECT_EQ(colours, (QStringList{"W", "U", "B", "R", "G", "X"}));
    // Trimming the cache to the cards on the table (a dealer reset) keeps the token records.
    env.cache.trim({});
    // The trim was given no card to keep, so the six ids cannot have survived by being listed.
    EXPECT_EQ(env.cache.cachedIds(), ids);
    const CardInfoPtr spirit = tokens.value(2000000002);
    ASSERT_TRUE(spirit);
    EXPECT_EQ(S(spirit->SpellTypeName), "Token Creature");
    EXPECT_EQ(S(spirit->CreatureClassName), "Spirit");
    // Two of the tokens have a picture beside the list, at the path their records name.
    for (qint32 id : {2000000001, 2000000004}) {
        const CardInfoPtr token = tokens.value(id);
        ASSERT_TRUE(token) << id;
        // QString::replace changes the string in place, so it works on a copy. Outside Windows a
        // backslash is an ordinary character in a file name, and the path would not be found
        // without the change.
        QString local = token->LargeImagePath;
        EXPECT_TRUE(QFileInfo::exists(local.replace(u'\\', u'/'))) << id;
    }
    // The earlier cache is gone; nothing reached the database.
    EXPECT_FALSE(env.cache.IsCardInfoCached(42));
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards")), 0);
    // The folder is registered exactly once, without a trailing slash and without LargeJPG.
    EXPECT_EQ(registered, QStringList{folder});
}

// The token reload of a table reset runs inside other work (a dialog's handler): without a progress
// window it runs no event loop, so nothing waiting for deletion goes under that work.
TEST(TokensTest, ASilentReloadRunsNoEventLoop)
{
    CardSetEnv env;
    Install(env, QStringLiteral("tokens"));
    // As the program's reload makes it (no progress window), in a handler of the running loop.
    cardsets::CardSetImporter silent{env.ctx, env.database, env.cache, env.table};
    cardsets::CardTable tokens;
    // QPointer becomes null when its object is destroyed, so it can be tested later without
    // touching freed memory.
    QPointer<QObject> pending = new QObject;
    bool pendingAfterReload = false;
    QEventLoop loop;
    // The zero timer fires only once exec is running, which puts the handler inside a live event
    // loop.
    QTimer::singleShot(0, &loop, [&] {
        // Closed from inside an event, as a dialog closes itself when its button is clicked.
        CloseOnEvent closer(pending);
        QEvent close(QEvent::User);
        // sendEvent delivers at once, so the deletion is already waiting when LoadTokens starts.
        QCoreApplication::sendEvent(&closer, &close);
        silent.LoadTokens(tokens);
        // Must be read here: once the handler returns, the outer loop is free to delete the
        // object.
        pendingAfterReload = !pending.isNull();
        loop.quit();
    });
    loop.exec();
    // Shows that the reload really read the list; one that stopped early would keep the object
    // alive too.
    EXPECT_FALSE(tokens.isEmpty());
    EXPECT_TRUE(pendingAfterReload);
}

TEST(TokensTest, WithoutTheListTokenCardsIsEmptyAndTheCacheStillEmptied)
{
    CardSetEnv env;
    env.cache.CacheCardInfo(Record(42, QStringLiteral("Cached before")));
    cardsets::CardTable tokens;
    tokens.insert(7, std::make_shared<const CardInfo>(Record(7, QStringLiteral("Old token"))));
    // No tokens folder was installed, so there is nothing to read, yet both leftovers must go.
    env.importer.LoadTokens(tokens);
    EXPECT_TRUE(tokens.isEmpty());
    EXPECT_EQ(env.cache.size(), 0);
    EXPECT_TRUE(env.transcript().isEmpty());
}

TEST(TokensTest, AListWithoutTheMarkerIsAskedAbout)
{
    CardSetEnv env;
    env.writeSet(QStringLiteral("home/tokens/token_spoiler.txt"),
                 QStringLiteral("Plain Tokens Spoiler\n1 Cards Total\nCard Name:\tWisp\nCard ID:\t2000000001\n"));
    cardsets::CardTable tokens;
    // The answer has to be queued before the load, which asks while it runs.
    env.answer({QStringLiteral("Cancel")});
    env.importer.LoadTokens(tokens);
    const QStringList transcript = env.transcript();
    ASSERT_EQ(transcript.size(), 1);
    // The name is the first line without its last word, and the final 1 is the card count. The
    // list gives no date, so 0 00 00 stands where the sample set's message has 2006 06 15.
    EXPECT_TRUE(transcript.at(0).startsWith(QStringLiteral("message: 8086 Plain Tokens 0 00 00 1 -> Cancel")));
    EXPECT_TRUE(tokens.isEmpty());
}

TEST(SampleSetTest, InstalledSampleImportsWithItsIdsAndPictures)
{
    CardSetEnv env(QStringLiteral("Cards.mdb"));
    const int before = env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards"));
    // A filled table makes the later count a real test of adding to existing cards.
    ASSERT_GT(before, 0);
    Install(env, QStringLiteral("Samples"));
    cardsets::CardTable cards;
    env.answer({QStringLiteral("Yes")});
    env.importer.ImportCardSet(env.home() + QStringLiteral("/Samples/Sample Cards.TavikSet"), &cards);

    // Twenty ids in ascending order, so 777 comes first. The run has gaps at 60615002 and
    // 60615009.
    const QList<qint32> ids{777,      60615001, 60615003, 60615004, 60615005, 60615006, 60615007,
                            60615008, 60615010, 60615011, 60615012, 60615013, 60615014, 60615015,
                            60615016, 60615017, 60615018, 60615019, 60615020, 60615021};
    EXPECT_EQ(cards.keys(), ids);
    // Exactly 20 more rows means each sample card was inserted and none replaced a card already
    // there.
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards")), before + 20);
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards x JOIN tlkpCardSets s ON s.CardSetID = "
                                       "x.CardSetID WHERE s.CardSetName = 'Velmar Samples'")),
              20);
    // The inner query sorts first, so the versions join in id order; the id limit keeps other
    // Forest cards out.
    EXPECT_EQ(S(env.scalar(QStringLiteral("SELECT group_concat(CardVersion, ',') FROM (SELECT CardVersion FROM tblCards "
                                          "WHERE CardTitle = 'Forest' AND CardID > 60615000 ORDER BY CardID)"))),
              "A,B");
    for (qint32 id : {60615003, 60615004, 60615005, 60615019})
        ASSERT_TRUE(cards.value(id)) << id;
    EXPECT_EQ(S(cards.value(60615004)->CardTitle), "Cinder Acolyte");
    // Line breaks within the rules text are stored as CR LF.
    EXPECT_EQ(S(cards.value(60615005)->RulesText),
              "Whenever Duskmire Leech deals damage, you gain that much life.\r\nIt can't block.");
    EXPECT_EQ(S(cards.value(60615019)->CastingCost), "");
    EXPECT_EQ(S(cards.value(60615003)->CreatureClassName), "Merfolk Wizard");
    // Pictures found by title, by id and by padded id.
    for (const char* file : {"60615XXX/60615001.jpg", "60615XXX/60615014.jpg", "60615XXX/60615005.jpg",
                             "60615XXX/60615013.jpg", "00XXX/00777.jpg"})
        EXPECT_TRUE(QFileInfo::exists(env.dbDir() + QStringLiteral("/largejpg/") + QString::fromLatin1(file))) << file;
    const QStringList transcript = env.transcript();
    ASSERT_EQ(transcript.size(), 2);
    EXPECT_TRUE(transcript.at(0).startsWith(QStringLiteral("message: 8086 Velmar Samples 2006 06 15 20 -> Yes")))
        << S(transcript.at(0));
    // The five pictures are the files checked above. Their folder is the id with its last three
    // digits replaced by XXX; 777 is first padded to 00777, giving 00XXX/00777.jpg.
    EXPECT_TRUE(transcript.at(1).startsWith(QStringLiteral("message: Added 20 cards, updated 0 cards, 5 large pictures!")))
        << S(transcript.at(1));
}

TEST(LoadNewCardsTest, CancelDoesNothingAndAChosenFileIsImportedUnderTheBusyPointer)
{
    CardSetEnv env;
    QStringList busy;
    auto pointer = [&busy](bool on) { busy << (on ? QStringLiteral("busy") : QStringLiteral("normal")); };
    // An empty path is what a cancelled file dialog returns.
    env.answer({QString()});
    env.importer.LoadNewCards(pointer);
    // The pointer must not change before a file has been chosen.
    EXPECT_TRUE(busy.isEmpty());
    ASSERT_EQ(env.transcript().size(), 1);
    EXPECT_TRUE(env.transcript().at(0).startsWith(QStringLiteral("openFile: 11012 -> ")));

    const QString path = env.writeSet(QStringLiteral("sets/new.TavikSet"),
                                      QStringLiteral("New Spoiler\n1 Cards Total\nCard Name:\tFresh\nCard #:\t1\n"));
    // Answers are used in order: the path for the file dialog, then Yes for the import question.
    env.answer({path, QStringLiteral("Yes")});
    env.importer.LoadNewCards(pointer);
    // Once on and once off, in that order, so the pointer is back to normal after the import.
    EXPECT_EQ(busy, (QStringList{"busy", "normal"}));
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM tblCards WHERE CardTitle = 'Fresh'")), 1);
}
