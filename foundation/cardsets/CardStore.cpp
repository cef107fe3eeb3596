#include "foundation/cardsets/CardStore.h"

#include "foundation/AppContext.h"
#include "foundation/TextId.h"
#include "foundation/cardsets/CardSetParser.h"
#include "foundation/cardsets/PicturePaths.h"
#include "foundation/cardsets/PictureFolder.h"
#include "foundation/db/Database.h"
#include "foundation/db/SqlUtil.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace tavik::foundation::cardsets {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct LookupTable {
    const char* table;
    const char* idColumn;
    const char* nameColumn;
    int textId;
};
enum { kSets, kSpellTypes, kClasses, kArtists };
const LookupTable kLookups[] = {{"tlkpCardSets", "CardSetID", "CardSetName", TextId(8074).value},
                                {"tlkpSpellTypes", "SpellTypeID", "SpellTypeName", TextId(8075).value},
                                {"tlkpCreatureClasses", "CreatureClassID", "CreatureClassName", TextId(8076).value},
                                {"tlkpArtists", "ArtistID", "ArtistName", TextId(8090).value}};

QVariant NullInt()
{
    return QVariant(QMetaType::fromType<qint64>());
}

QVariant NullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

// The bound form of a text that is stored as NULL when empty.
QVariant SqlQuoteOrNull(const QString& text)
{
    return text.isEmpty() ? NullText() : QVariant(text);
}

QString NoBars(QString text)
{
    return text.replace(u'|', u'l');
}

// The first row of a query as field name to value; a field without a name is "#" and its
// position. Empty when there is no row or the query fails.
QHash<QString, QVariant> SqlFirstRow(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    QHash<QString, QVariant> row;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return row;
    for (const QVariant& value : binds)
        q.addBindValue(value);
    if (!q.exec() || !q.next())
        return row;
    const QSqlRecord record = q.record();
    for (int c = 0; c < record.count(); ++c) {
        const QString name = record.fieldName(c).isEmpty() ? QStringLiteral("#") + QString::number(c) : record.fieldName(c);
        row.insert(name, q.value(c));
    }
    return row;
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
    commit();
}

void CardStore::begin()
{
    if (!m_open)
        m_open = m_db.transaction();
}

void CardStore::commit()
{
    if (m_open && !m_db.commit())
        m_db.rollback();
    m_open = false;
}

void CardStore::report(const QString& message)
{
    commit();
    QString text = message;
    m_context.errors.ReportError(text, false);
}

qint64 CardStore::lookupId(int table, const QString& name)
{
    const auto known = m_ids[table].constFind(name);
    if (known != m_ids[table].constEnd())
        return *known;
    const LookupTable& t = kLookups[table];
    const QString select =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(QLatin1String(t.idColumn), QLatin1String(t.table), QLatin1String(t.nameColumn));
    begin();
    db::SqlResult<QString> found = db::SqlScalar(m_db, select, {name});
    if (found.ok() && found.value.isEmpty()) {
        db::SqlExec(m_db,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QLatin1String(t.table), QLatin1String(t.nameColumn)),
                    {name});
        found = db::SqlScalar(m_db, select, {name});
    }
    qint64 id = 0;
    if (!found.ok() || !db::ParseStrictInt(found.value, id) || id == 0) {
        report(m_context.texts.text(t.textId, {db::SqlQuote(name)}));
        return 0;
    }
    m_ids[table].insert(name, id);
    return id;
}

bool CardStore::SaveCardRow(const CardInfo& card, ImportTally& tally, bool& isNew)
{
    isNew = false;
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
    QVariant artistId = NullInt();
    if (!card.Artist.isEmpty()) {
        const qint64 id = lookupId(kArtists, card.Artist);
        if (id == 0)
            return false;
        artistId = id;
    }
    const CostCounts cost = CountCost(card.CastingCost);
    const QString version = card.version == QLatin1String("|") ? QStringLiteral("}") : card.version;

    begin();
    const QHash<QString, QVariant> existing = SqlFirstRow(
        m_db, QStringLiteral("SELECT CardID, LargeImagePath FROM tblCards WHERE CardID = ?"), {card.CardID});
    if (existing.isEmpty()) {
        const QVariantList values{card.CardID,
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
                                  cost.black,
                                  cost.blue,
                                  cost.green,
                                  cost.red,
                                  cost.white,
                                  NoBars(cost.gray),
                                  cost.total};
        const QString insert = QStringLiteral(
            "INSERT INTO tblCards (CardID, CardTitle, CardSetID, CardVersion, ColorCode, CastingCost, Power, "
            "Toughness, RulesText, FlavorText, OracleText, SmallImagePath, LargeImagePath, RarityCode, SpellTypeID, "
            "CreatureClassID, ArtistID, TournTypeIID, TournType1_5ID, TournTypeExtendedID, TournTypeIIID, "
            "CastCostBlack, CastCostBlue, CastCostGreen, CastCostRed, CastCostWhite, CastCostGray, CastCostTotal) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const db::SqlResult<qint64> done = db::SqlExec(m_db, insert, values);
        if (!done.ok()) {
            m_context.log.WriteLog(QStringLiteral("Card insert failed: ") + done.error);
            report(m_context.texts.text(TextId(8091), {db::SqlQuote(card.CardTitle)}));
            return false;
        }
        isNew = true;
        return true;
    }

    int& overwrite = tally.overwriteAnswer;
    if (overwrite != 3 && overwrite != 4) {
        commit(); // never hold the file while a question is open
        overwrite = m_context.prompts.question(
            m_context.texts.text(TextId(10011), {db::SqlQuote(card.CardTitle), existing.value(QStringLiteral("CardID")).toString()}),
            m_context.texts.text(TextId(10006)), QString());
    }
    if (overwrite == 2 || overwrite == 4)
        return false;
    if (overwrite != 1 && overwrite != 3) {
        overwrite = -1;
        return false;
    }
    AskMovePicture(card, existing.value(QStringLiteral("LargeImagePath")).toString(), card.LargeImagePath,
                   tally.pictureAnswer);
    if (tally.pictureAnswer == -1) {
        overwrite = -1;
        return false;
    }
    const QVariantList values{card.CardTitle,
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
                              cost.black,
                              cost.blue,
                              cost.green,
                              cost.red,
                              cost.white,
                              cost.gray,
                              cost.total,
                              card.CardID};
    const QString update = QStringLiteral(
        "UPDATE tblCards SET CardTitle = ?, CardSetID = ?, CardVersion = ?, ColorCode = ?, CastingCost = ?, "
        "Power = ?, Toughness = ?, RulesText = ?, FlavorText = ?, OracleText = ?, SmallImagePath = ?, "
        "LargeImagePath = ?, RarityCode = ?, SpellTypeID = ?, CreatureClassID = ?, ArtistID = ?, CastCostBlack = ?, "
        "CastCostBlue = ?, CastCostGreen = ?, CastCostRed = ?, CastCostWhite = ?, CastCostGray = ?, "
        "CastCostTotal = ? WHERE CardID = ?");
    begin();
    const db::SqlResult<qint64> done = db::SqlExec(m_db, update, values);
    if (!done.ok()) {
        m_context.log.WriteLog(QStringLiteral("Card update failed: ") + done.error);
        report(m_context.texts.text(TextId(8091), {db::SqlQuote(card.CardTitle)}));
        return false;
    }
    return true;
}

void CardStore::AskMovePicture(const CardInfo& card, const QString& oldPath, const QString& newPath,
                               int& pictureAnswer)
{
    // The same path either holds the picture already or has none to move.
    if (pictureAnswer == -1 || oldPath.compare(newPath, Qt::CaseInsensitive) == 0 || m_pictures.fileExists(newPath)
        || !m_pictures.fileExists(oldPath))
        return;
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
    db::SqlExec(m_db, QStringLiteral("DELETE FROM trelDecks_Cards WHERE CardID = ?"), {card.CardID});
    return db::SqlExec(m_db, QStringLiteral("DELETE FROM tblCards WHERE CardID = ?"), {card.CardID}).ok();
}

void CardStore::removeUnusedPicture(const QString& stored)
{
    if (stored.isEmpty() || !m_pictures.contains(stored))
        return;
    // Another card may still show the same file.
    const db::SqlResult<QString> users = db::SqlScalar(
        m_db, QStringLiteral("SELECT COUNT(*) FROM tblCards WHERE SmallImagePath = ? OR LargeImagePath = ?"),
        {stored, stored});
    if (users.ok() && users.value == QLatin1String("0"))
        m_pictures.removeFile(stored);
}

QString CardStore::sourcePicture(const QString& setFileFolder, const QString& name)
{
    if (!m_sourcesListed || setFileFolder != m_sourceFolder) {
        // The folder is read once per import; names match without regard to case.
        m_sources.clear();
        m_sourceFolder = setFileFolder;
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

void CardStore::ImportCard(CardInfo& card, const QString& setFileFolder, bool remove, ImportTally& tally)
{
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
    if (!copied && tally.missingPictures.size() < ImportTally::kMissingListCap)
        tally.missingPictures += card.CardTitle + QStringLiteral(": ") + sourceName + kCrLf;

    if (!remove) {
        bool isNew = false;
        if (SaveCardRow(card, tally, isNew)) {
            if (isNew)
                ++tally.added;
            else
                ++tally.updated;
        } else {
            tally.skippedIds += QString::number(card.CardID) + u',';
        }
        return;
    }
    begin();
    const QHash<QString, QVariant> row = SqlFirstRow(
        m_db, QStringLiteral("SELECT SmallImagePath, LargeImagePath FROM tblCards WHERE CardID = ?"), {card.CardID});
    if (DeleteCardRow(card)) {
        ++tally.added;
        removeUnusedPicture(row.value(QStringLiteral("SmallImagePath")).toString());
        removeUnusedPicture(row.value(QStringLiteral("LargeImagePath")).toString());
    }
}

void CardStore::RemoveSet(const QString& setName, const QString& pictureFolderName)
{
    begin();
    db::SqlExec(m_db,
                QStringLiteral("DELETE FROM tlkpCardSets WHERE CardSetName = ? AND NOT EXISTS(SELECT * FROM tblCards "
                               "WHERE CardSetID = tlkpCardSets.CardSetID)"),
                {setName});
    commit();
    m_pictures.removeFolderIfEmpty(QStringLiteral("smalljpg\\") + pictureFolderName);
    m_pictures.removeFolderIfEmpty(QStringLiteral("largejpg\\") + pictureFolderName);
}

} // namespace tavik::foundation::cardsets
