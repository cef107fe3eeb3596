/*
 * Stores, updates or deletes one card at a time in the database and looks after the picture files
 * that belong to the rows. Work is grouped: begin() opens a transaction when a step needs one, and
 * commit() ends it after a batch of cards or before the user is asked something. The first
 * database error is final: fail() rolls the open batch back, and ImportCard and RemoveSet then
 * return at once, so the caller has to check failed(). Counts wait in the tally's pending fields
 * until their rows are committed.
 */
#include "foundation/cardsets/CardStore.h"

#include "foundation/AppContext.h"
#include "foundation/TextId.h"
#include "foundation/cardsets/CardSetParser.h"
#include "foundation/cardsets/PictureFolder.h"
#include "foundation/cardsets/PicturePaths.h"
#include "foundation/db/Database.h"
#include "foundation/db/SqlUtil.h"
#include "foundation/db/SqliteStatement.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <optional>

namespace tavik::foundation::cardsets {
namespace {

struct LookupTable {
    const char* table;
    const char* idColumn;
    const char* nameColumn;
    TextId textId;
};
enum { kSets, kSpellTypes, kClasses, kArtists };
// The rows stand in the order of the enum above, which serves as the index. m_ids and the
// statement slots count by the same numbers.
const LookupTable kLookups[] = {{"tlkpCardSets", "CardSetID", "CardSetName", TextId(8074)},
                                {"tlkpSpellTypes", "SpellTypeID", "SpellTypeName", TextId(8075)},
                                {"tlkpCreatureClasses", "CreatureClassID", "CreatureClassName", TextId(8076)},
                                {"tlkpArtists", "ArtistID", "ArtistName", TextId(8090)}};

using Value = CardStore::Value;

// The bound form of a text that is stored as NULL when empty.
Value SqlQuoteOrNull(const QString& text)
{
    return text.isEmpty() ? Value() : Value(text);
}

QString NoBars(QString text)
{
    return text.replace(u'|', u'l');
}

} // namespace

CostCounts CountCost(const QString& cost)
{
    CostCounts counts;
    QString rest;
    int x = 0;
    int stars = 0;
    for (const QChar c : cost) {
        switch (c.unicode()) {
        case 'B':
            ++counts.black;
            continue;
        case 'U':
            ++counts.blue;
            continue;
        case 'G':
            ++counts.green;
            continue;
        case 'R':
            ++counts.red;
            continue;
        case 'W':
            ++counts.white;
            continue;
        case 'X':
            ++x;
            break;
        case '*':
            ++stars;
            break;
        default:
            break;
        }
        rest += c;
    }
    // "2GG" leaves "2" in rest and counts two green, so the total is 4. Each X or star counts as
    // one.
    counts.total = LeadingInteger(rest) + x + stars + counts.black + counts.blue + counts.green + counts.red
                   + counts.white;
    counts.gray = rest + QString(x, u'X') + QString(stars, u'*');
    if (counts.gray.isEmpty())
        counts.gray = QStringLiteral("0");
    return counts;
}

CardStore::CardStore(AppContext& context, db::Database& database, PictureFolder& pictures)
    : m_context(context)
    , m_database(database)
    , m_pictures(pictures)
    , m_db(database.connection())
{
}

CardStore::~CardStore()
{
    // Leaving without an explicit commit keeps the finished cards. commit() writes to the tally,
    // so the tally must outlive the store.
    commit();
}

void CardStore::resetAll()
{
    // A SELECT that stopped on a row keeps its read open until it is reset, so this runs before a
    // commit and before a rollback.
    for (auto& q : m_queries)
        if (q)
            q->reset();
}

namespace {
enum Slot {
    // Both groups take four numbers, one for each lookup table; a fifth table needs the later
    // slots moved up.
    kSelectLookup = 0, // + table
    kInsertLookup = 4, // + table
    kExists = 8,
    kInsertCard,
    kUpdateCard,
    kDeleteDeckRows,
    kDeleteCard,
    kSelectPaths,
    kPictureUsers,
    kRemoveSet,
};
} // namespace

db::SqliteStatement& CardStore::prepared(int slot, const QString& sql)
{
    std::unique_ptr<db::SqliteStatement>& q = m_queries[slot];
    // The SQL is used only the first time. A slot must therefore go with one text for good;
    // another text under the same slot would be ignored.
    if (!q)
        q = std::make_unique<db::SqliteStatement>(m_db, sql);
    return *q;
}

// Runs a statement with its values bound by position. It refuses to work after a failure, so
// callers can chain calls and test only the result. card serves only to name the card in a failure
// and may be null.
bool CardStore::run(db::SqliteStatement& q, std::initializer_list<Value> values, const CardInfo* card, bool* row)
{
    if (m_failed)
        return false;
    q.reset();
    int index = 1;
    for (const Value& v : values) {
        if (const auto* n = std::get_if<qint64>(&v))
            q.bind(index, *n);
        else if (const auto* text = std::get_if<QString>(&v))
            q.bind(index, *text); // a null text is NULL, as Qt's driver binds it
        else
            q.bindNull(index);
        ++index;
    }
    const int rc = q.step();
    if (rc == db::SqliteStatement::kRow || rc == db::SqliteStatement::kDone) {
        // A caller that passes row reads the columns itself and must reset the statement
        // afterwards; for the others it is reset here.
        if (row)
            *row = rc == db::SqliteStatement::kRow;
        else
            q.reset();
        return true;
    }
    fail(q.error(), card);
    return false;
}

void CardStore::fail(const ErrInfo& cause, const CardInfo* card)
{
    if (m_failed)
        return;
    m_failed = true;
    m_failure = cause;
    m_failedTitle = card ? card->CardTitle : QString();
    m_failedId = card ? card->CardID : 0;
    resetAll();
    // SQLite may have rolled the transaction back already (a full disk does); either way nothing
    // of it stays, and no id found inside it may be written again.
    if (m_open)
        m_db.rollback();
    m_open = false;
    for (auto& ids : m_ids)
        ids.clear();
    if (m_tally) {
        m_tally->pendingAdded = 0;
        m_tally->pendingUpdated = 0;
    }
    m_context.log.WriteLog(QStringLiteral("Card-set import stopped")
                           + (card ? QStringLiteral(" at card ") + QString::number(card->CardID) : QString())
                           + QStringLiteral(": ") + ErrorReporter::Compose(QString(), m_failure).trimmed());
}

void CardStore::begin()
{
    // Does nothing while a transaction is open, so each step can call it without knowing what ran
    // before. After a commit() the next call opens a new one.
    if (!m_open && !m_failed)
        m_open = m_db.transaction();
}

bool CardStore::commit()
{
    // Without an open transaction the result tells whether work may go on, which SaveCardRow
    // relies on before its question.
    if (!m_open)
        return !m_failed;
    resetAll();
    m_open = false;
    if (!m_db.commit()) {
        const QSqlError error = m_db.lastError();
        m_db.rollback();
        m_open = true; // fail() clears what the transaction held
        fail(db::SqlErrInfo(error), nullptr);
        return false;
    }
    m_sinceCommit = 0;
    if (m_tally) {
        // Only now are the rows stored for good, so the pending counts move over.
        m_tally->added += m_tally->pendingAdded;
        m_tally->updated += m_tally->pendingUpdated;
        m_tally->pendingAdded = 0;
        m_tally->pendingUpdated = 0;
    }
    return true;
}

void CardStore::report(const QString& message)
{
    // Ends the transaction before the error is reported, so that the database is not held while
    // the user reads the message.
    commit();
    QString text = message;
    m_context.errors.ReportError(text, false);
}

// Finds the id of a name and adds the name when it is missing; 0 means that there is no usable id
// and the card cannot be stored. Ids are remembered per table, so 300 cards of one set ask the
// database for the set name once.
qint64 CardStore::lookupId(int table, const QString& name)
{
    const auto known = m_ids[table].constFind(name);
    if (known != m_ids[table].constEnd())
        return *known;
    const LookupTable& t = kLookups[table];
    db::SqliteStatement& select =
        prepared(kSelectLookup + table,
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(QLatin1String(t.idColumn), QLatin1String(t.table), QLatin1String(t.nameColumn)));
    begin();
    // The id of the first row so named; nullopt when there is none or it is not a whole number.
    std::optional<qint64> found;
    bool named = false;
    const auto find = [&] {
        bool row = false;
        if (!run(select, {name}, nullptr, &row))
            return false;
        named = row;
        found = row && !select.isNull(0) ? std::optional<qint64>(select.int64(0)) : std::nullopt;
        select.reset();
        return true;
    };
    if (!find())
        return 0;
    // named and found are kept apart because a row with an unusable id must not lead to a second
    // row of the same name. After an insert the SELECT runs again to learn the new id.
    if (!named) {
        db::SqliteStatement& insert = prepared(
            kInsertLookup + table,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QLatin1String(t.table), QLatin1String(t.nameColumn)));
        if (!run(insert, {name}, nullptr) || !find())
            return 0;
    }
    const qint64 id = found.value_or(0);
    if (id == 0) {
        report(m_context.texts.text(t.textId, {db::SqlQuote(name)}));
        return 0;
    }
    m_ids[table].insert(name, id);
    return id;
}

// Stores one card. A false result means skipped, cancelled or failed; the caller tells these apart
// by failed() and by an overwriteAnswer of -1. The lookups come first because the card row holds
// their ids.
bool CardStore::SaveCardRow(const CardInfo& card, ImportTally& tally, bool& isNew)
{
    isNew = false;
    m_tally = &tally;
    if (m_failed)
        return false;
    const QString power = card.Power.isEmpty() ? QStringLiteral("N/A") : card.Power;
    const QString toughness = card.Toughness.isEmpty() ? QStringLiteral("N/A") : card.Toughness;

    const qint64 setId = lookupId(kSets, card.CardSetName);
    if (setId == 0)
        return false;
    const qint64 typeId = lookupId(kSpellTypes, card.SpellTypeName);
    if (typeId == 0)
        return false;
    const qint64 classId = lookupId(kClasses, card.CreatureClassName);
    if (classId == 0)
        return false;
    // Stays unset for a card without an artist, which run() binds as NULL.
    Value artistId;
    if (!card.Artist.isEmpty()) {
        const qint64 id = lookupId(kArtists, card.Artist);
        if (id == 0)
            return false;
        artistId = id;
    }
    const CostCounts cost = CountCost(card.CastingCost);
    // NoBars() would turn a bar into the letter l. The parser counts version letters up from A, so
    // the sixtieth equal basic land in a row reaches the bar, 65 + 59 = 124, and is stored with a
    // closing brace.
    const QString version = card.version == QLatin1String("|") ? QStringLiteral("}") : card.version;

    // A new card is one INSERT; the row of a card that is there already is left alone by it and
    // read for the question below.
    begin();
    // The values below must keep the order of the columns. Only a clash of CardID is passed over;
    // a breach of another constraint still fails the statement.
    db::SqliteStatement& insert = prepared(
        kInsertCard,
        QStringLiteral(
            "INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, Power, "
            "Toughness, RulesText, FlavorText, OracleText, SmallImagePath, LargeImagePath, RarityCode, SpellTypeID, "
            "CreatureClassID, ArtistID, TournTypeIID, TournType1_5ID, TournTypeExtendedID, TournTypeIIID, "
            "CastCostBlack, CastCostBlue, CastCostGreen, CastCostRed, CastCostWhite, CastCostGray, CastCostTotal) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (CardID) DO NOTHING"));
    if (!run(insert,
             {qint64(card.CardID),
              NoBars(card.CardTitle),
              setId,
              NoBars(version),
              NoBars(card.ColorCode),
              SqlQuoteOrNull(NoBars(card.CastingCost)),
              NoBars(power),
              NoBars(toughness),
              NoBars(card.RulesText),
              NoBars(card.FlavorText),
              NoBars(card.OracleText),
              NoBars(card.SmallImagePath),
              NoBars(card.LargeImagePath),
              NoBars(card.RarityCode),
              typeId,
              classId,
              artistId,
              LeadingInteger(card.TournClassic),
              LeadingInteger(card.TournBlock),
              LeadingInteger(card.TournExtended),
              LeadingInteger(card.TournStandard),
              qint64(cost.black),
              qint64(cost.blue),
              qint64(cost.green),
              qint64(cost.red),
              qint64(cost.white),
              NoBars(cost.gray),
              cost.total},
             &card))
        return false;
    if (insert.changes() > 0) {
        isNew = true;
        ++tally.pendingAdded;
        return true;
    }
    db::SqliteStatement& exists =
        prepared(kExists, QStringLiteral("SELECT CardID, LargeImagePath FROM tblCards WHERE CardID = ?"));
    bool present = false;
    if (!run(exists, {qint64(card.CardID)}, &card, &present))
        return false;
    const QString existingId = present ? exists.text(0) : QString();
    const QString existingLarge = present ? exists.text(1) : QString();
    // Both texts are copied by now, and the statement must not stay on its row while the question
    // is open.
    exists.reset();

    // A reference into the tally, so an answer outlives this card: 3 and 4 hold for the rest of
    // the import, while after 1 or 2 the next card is asked about again. 1 and 3 overwrite, 2 and
    // 4 skip, and other values cancel as -1.
    int& overwrite = tally.overwriteAnswer;
    if (overwrite != 3 && overwrite != 4) {
        if (!commit()) // never hold the file while a question is open
            return false;
        overwrite = m_context.prompts.question(
            m_context.texts.text(TextId(10011), {db::SqlQuote(card.CardTitle), existingId}),
            m_context.texts.text(TextId(10006)), QString());
    }
    if (overwrite == 2 || overwrite == 4)
        return false;
    if (overwrite != 1 && overwrite != 3) {
        overwrite = -1;
        return false;
    }
    // Comes before the UPDATE, because a cancel here must leave the row unchanged. It may commit
    // before its question, hence the check of m_failed afterwards.
    AskMovePicture(card, existingLarge, card.LargeImagePath, tally.pictureAnswer);
    if (m_failed)
        return false;
    if (tally.pictureAnswer == -1) {
        overwrite = -1;
        return false;
    }
    // The tournament columns are not in this list, so an update keeps what they hold. CardID is
    // bound last because the WHERE has the last placeholder.
    db::SqliteStatement& update = prepared(
        kUpdateCard,
        QStringLiteral(
            "UPDATE tblCards SET CardTitle = ?, CardSetID = ?, CardVersion = ?, ColorCode = ?, CastingCost = ?, "
            "Power = ?, Toughness = ?, RulesText = ?, FlavorText = ?, OracleText = ?, SmallImagePath = ?, "
            "LargeImagePath = ?, RarityCode = ?, SpellTypeID = ?, CreatureClassID = ?, ArtistID = ?, "
            "CastCostBlack = ?, CastCostBlue = ?, CastCostGreen = ?, CastCostRed = ?, CastCostWhite = ?, "
            "CastCostGray = ?, CastCostTotal = ? WHERE CardID = ?"));
    begin();
    if (!run(update,
             {card.CardTitle,
              setId,
              version,
              card.ColorCode,
              SqlQuoteOrNull(card.CastingCost),
              power,
              toughness,
              card.RulesText,
              NoBars(card.FlavorText),
              card.OracleText,
              card.SmallImagePath,
              card.LargeImagePath,
              card.RarityCode,
              typeId,
              classId,
              artistId,
              qint64(cost.black),
              qint64(cost.blue),
              qint64(cost.green),
              qint64(cost.red),
              qint64(cost.white),
              cost.gray,
              cost.total,
              qint64(card.CardID)},
             &card))
        return false;
    ++tally.pendingUpdated;
    return true;
}

void CardStore::AskMovePicture(const CardInfo& card, const QString& oldPath, const QString& newPath,
                               int& pictureAnswer)
{
    // The same path either holds the picture already or has none to move.
    if (pictureAnswer == -1 || oldPath.compare(newPath, Qt::CaseInsensitive) == 0 || m_pictures.fileExists(newPath)
        || !m_pictures.fileExists(oldPath))
        return;
    // 3 and 4 are standing answers that repeat 1 and 2 for later cards without asking. The commit
    // keeps the database free while the question is open.
    if (pictureAnswer != 3 && pictureAnswer != 4) {
        commit();
        pictureAnswer = m_context.prompts.question(
            m_context.texts.text(TextId(10012), {db::SqlQuote(card.CardTitle), QString::number(card.CardID), oldPath, newPath}),
            m_context.texts.text(TextId(10007)), QString());
    }
    if (pictureAnswer == 1 || pictureAnswer == 3)
        m_pictures.CopyOrMovePicture(oldPath, newPath, false);
    else if (pictureAnswer == 2 || pictureAnswer == 4)
        m_pictures.CopyOrMovePicture(oldPath, newPath, true);
    else
        pictureAnswer = -1;
}

bool CardStore::DeleteCardRow(const CardInfo& card)
{
    begin();
    // Deck entries go first, so none is left pointing to a missing card. If the second DELETE
    // fails, the rollback in fail() brings the entries back.
    return run(prepared(kDeleteDeckRows, QStringLiteral("DELETE FROM trelDecks_Cards WHERE CardID = ?")),
               {qint64(card.CardID)}, &card)
           && run(prepared(kDeleteCard, QStringLiteral("DELETE FROM tblCards WHERE CardID = ?")), {qint64(card.CardID)},
                  &card);
}

// Called after the card's own row is deleted, so that the count does not include that card. When
// the query fails, the file is kept.
void CardStore::removeUnusedPicture(const QString& stored)
{
    if (stored.isEmpty() || !m_pictures.contains(stored))
        return;
    // Another card may still show the same file.
    db::SqliteStatement& users = prepared(
        kPictureUsers, QStringLiteral("SELECT COUNT(*) FROM tblCards WHERE SmallImagePath = ? OR LargeImagePath = ?"));
    bool row = false;
    if (!run(users, {stored, stored}, nullptr, &row))
        return;
    const bool unused = row && users.int64(0) == 0;
    users.reset();
    if (unused)
        m_pictures.removeFile(stored);
}

QString CardStore::sourcePicture(const QString& setFileFolder, const QString& name)
{
    if (!m_sourcesListed || setFileFolder != m_sourceFolder) {
        // The folder is read once per import; names match without regard to case.
        m_sources.clear();
        m_sourceFolder = setFileFolder;
        // Set even when the folder turns out to be missing, so the disk is not asked again for
        // each card.
        m_sourcesListed = true;
        const QString folder = platform::DataFolder(setFileFolder).resolve(QStringLiteral("LargeJPG"));
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
                m_sources.insert(file.fileName().toLower(), file.filePath());
        }
    }
    if (name.contains(u'/') || name.contains(u'\\'))
        return {};
    const auto exact = m_sources.constFind(name.toLower());
    if (exact == m_sources.constEnd())
        return {};
    // Prefer the exact spelling when the folder holds several spellings of one name.
    const QString same = QFileInfo(*exact).path() + u'/' + name;
    return QFileInfo(same).isFile() ? same : *exact;
}

// Handles one card for import and removal alike. card is changed on the way: picture paths that
// are empty or outside the picture folder become the defaults, and the caller uses the record
// afterwards.
void CardStore::ImportCard(CardInfo& card, const QString& setFileFolder, bool remove, ImportTally& tally)
{
    m_tally = &tally;
    if (m_failed)
        return;
    // Picture paths from the file are used only inside the picture folder.
    for (QString* path : {&card.SmallImagePath, &card.LargeImagePath}) {
        if (!path->isEmpty() && !m_pictures.contains(*path)) {
            m_context.log.WriteLog(QStringLiteral("Card-set import: picture path refused for card ")
                                   + QString::number(card.CardID) + QStringLiteral(": ") + *path);
            path->clear();
        }
    }
    if (card.SmallImagePath.isEmpty())
        card.SmallImagePath = DefaultSmallImagePath(card.CardID);
    if (card.LargeImagePath.isEmpty())
        card.LargeImagePath = DefaultLargeImagePath(card.CardID);

    const QString sourceName = SourcePictureName(card.CardTitle);
    // Three names are tried in turn: one made from the title, the id, and the padded id when that
    // differs from the id.
    QString source = sourcePicture(setFileFolder, sourceName);
    if (source.isEmpty())
        source = sourcePicture(setFileFolder, QString::number(card.CardID) + QStringLiteral(".jpg"));
    if (source.isEmpty() && PaddedId(card.CardID) != QString::number(card.CardID))
        source = sourcePicture(setFileFolder, PaddedId(card.CardID) + QStringLiteral(".jpg"));

    bool copied = false;
    if (!source.isEmpty() && !remove) {
        copied = m_pictures.ReplaceFile(source, card.LargeImagePath, false);
        if (copied)
            ++tally.pictures;
    }
    if (!copied)
        tally.missingPictures.append(card.CardTitle + QStringLiteral(": ") + sourceName);

    if (!remove) {
        bool isNew = false;
        // A false result without a failure counts as skipped, while a stored card counts towards
        // the next commit. After a failure commit() finds no open transaction and changes nothing.
        if (!SaveCardRow(card, tally, isNew) && !m_failed)
            tally.skippedIds.append(QString::number(card.CardID));
        else if (++m_sinceCommit >= kCommitEvery)
            commit();
        return;
    }
    // The paths have to be read before the DELETE takes the row away.
    db::SqliteStatement& paths =
        prepared(kSelectPaths, QStringLiteral("SELECT SmallImagePath, LargeImagePath FROM tblCards WHERE CardID = ?"));
    begin();
    bool row = false;
    if (!run(paths, {qint64(card.CardID)}, &card, &row))
        return;
    QString small, large;
    if (row) {
        small = paths.text(0);
        large = paths.text(1);
    }
    paths.reset();
    if (DeleteCardRow(card)) {
        // A removal uses the added count too; the closing message names it as removed.
        ++tally.pendingAdded;
        if (++m_sinceCommit >= kCommitEvery)
            commit();
        removeUnusedPicture(small);
        removeUnusedPicture(large);
    }
}

// Drops the set's name only when no card refers to it any more, so cards of the set that are in
// the database but not in the file keep their set.
void CardStore::RemoveSet(const QString& setName, const QString& pictureFolderName)
{
    if (m_failed)
        return;
    begin();
    run(prepared(kRemoveSet, QStringLiteral("DELETE FROM tlkpCardSets WHERE CardSetName = ? AND NOT EXISTS(SELECT * FROM "
                                            "tblCards WHERE CardSetID = tlkpCardSets.CardSetID)")),
        {setName}, nullptr);
    commit();
    m_pictures.removeFolderIfEmpty(QStringLiteral("smalljpg\\") + pictureFolderName);
    m_pictures.removeFolderIfEmpty(QStringLiteral("largejpg\\") + pictureFolderName);
}

} // namespace tavik::foundation::cardsets
