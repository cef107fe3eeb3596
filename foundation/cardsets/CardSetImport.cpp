/*
 * Takes one card-set file from disk to its end result. The text is read and parsed, the user is
 * asked whether to import or remove the set, and the cards then go one by one through a CardStore
 * into the database. A cache-only file skips the question and the database and fills the card
 * cache instead. The tally carries counts, skipped ids and the user's standing answers from card
 * to card, and the closing message is built from it. The menu action and the token reload both end
 * in ImportCardSet.
 */
#include "foundation/cardsets/CardSetImport.h"

#include "foundation/AppContext.h"
#include "foundation/TableServices.h"
#include "foundation/TextId.h"
#include "foundation/cardsets/CardSetParser.h"
#include "foundation/cardsets/CardStore.h"
#include "foundation/cardsets/PictureFolder.h"
#include "foundation/db/ConnectionString.h"
#include "foundation/db/Database.h"
#include "foundation/db/Patch.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tavik::foundation::cardsets {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// At most kBoxListCap entries of a list for a box, then "and N more"; the box stays on the screen
// whatever the file holds.
constexpr qsizetype kBoxListCap = 20;

QString BoundedList(const QStringList& items, const QString& separator, const Texts& texts)
{
    // With 23 items the first 20 are joined and the tail names the other 3; with exactly 20 there
    // is no tail.
    QString out = items.mid(0, kBoxListCap).join(separator);
    if (items.size() > kBoxListCap)
        out += separator + texts.text(TextId(8151), {QString::number(items.size() - kBoxListCap)});
    return out;
}

QString TwoDigits(int value)
{
    // Width 2, base 10 and a zero as fill: 7 gives "07" and 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The picture folder on this machine, made when missing.
QString ImageFolder(AppContext& context, const db::Database& database)
{
    QString stored = database.location().imageDir;
    if (stored.isEmpty())
        stored = context.dataFolder.root() + QStringLiteral("\\db");
    QString local = db::LocalPath(context.dataFolder, stored);
    if (local.isEmpty())
        local = stored.replace(u'\\', u'/');
    QDir().mkpath(local);
    return local;
}

} // namespace

CardInfoPtr CacheSetCard(CardInfoCache& cache, CardInfo card, const QString& setFileFolder)
{
    const QString name = QString::number(card.CardID) + QStringLiteral(".jpg");
    card.LargeImagePath = setFileFolder + QStringLiteral("\\LargeJPG\\") + name;
    card.SmallImagePath = setFileFolder + QStringLiteral("\\SmallJPG\\") + name;
    card.origin = CardOrigin::CardSetFile;
    // The cache gets its copy first, because the move below takes the content out of card.
    cache.CacheCardInfo(card);
    return std::make_shared<const CardInfo>(std::move(card));
}

CardSetImporter::CardSetImporter(AppContext& context, db::Database& database, CardInfoCache& cache,
                                 TableServices& table, platform::ProgressReporter* progress)
    : m_context(context)
    , m_database(database)
    , m_cache(cache)
    , m_table(table)
    , m_progress(progress)
{
}

// No card is stored or removed until the file has been read, parsed and confirmed, so a return
// before that leaves the database as it was. When a later question about a single card is
// cancelled, the cards handled before it stay stored.
void CardSetImporter::ImportCardSet(const QString& path, CardTable* cardTable)
{
    platform::NullProgress noProgress;
    platform::ProgressReporter& progress = m_progress ? *m_progress : noProgress;
    const Texts& texts = m_context.texts;
    auto report = [this](const QString& message) {
        QString text = message;
        m_context.errors.ReportError(text, false);
    };

    progress.setText(QStringLiteral("Reading: ") + path);
    progress.setMax(1);
    progress.setProgress(0);
    progress.show();
    // Lets the progress window paint. A silent import (the token reload of a table reset) runs
    // inside other work, such as a dialog's handler: running the event loop there would delete
    // objects that work still uses.
    if (m_progress && QCoreApplication::instance())
        QCoreApplication::processEvents();
    const std::optional<QString> content = platform::TextFile::read(path, platform::TextFile::Encoding::Cp1252);
    if (!content) {
        progress.hide();
        report(texts.text(TextId(8078), {path}));
        return;
    }
    progress.incProgress();

    ParsedCardSet parsed = ParseCardSet(*content);
    if (!parsed.ok()) {
        progress.hide();
        report(texts.text(TextId(parsed.error.textId), parsed.error.args));
        return;
    }
    const CardSetHeader& header = parsed.header;
    const QString setFolder = QFileInfo(path).absolutePath();

    // Yes imports, No removes and Cancel leaves; a cache-only file is not asked about and keeps
    // false.
    bool remove = false;
    if (!header.cacheOnly) {
        const platform::Prompts::Answer answer = m_context.prompts.message(
            texts.text(TextId(8086), {header.setName, QString::number(header.year), TwoDigits(header.month),
                                      TwoDigits(header.day), QString::number(header.count)}),
            platform::Prompts::Buttons::YesNoCancel, platform::Prompts::Icon::Question, QStringLiteral("Tavik"));
        if (answer == platform::Prompts::Answer::Cancel) {
            progress.hide();
            return;
        }
        remove = answer == platform::Prompts::Answer::No;
        m_table.addText(texts.text(remove ? TextId(9091) : TextId(9090), {path}), false);
    }
    progress.setText(texts.text(remove ? TextId(9091) : TextId(9090), {path}));
    progress.setMax(int(qMin<qint64>(header.count, std::numeric_limits<int>::max())));
    progress.setProgress(0);

    auto addToTable = [cardTable](const CardInfoPtr& record) {
        if (cardTable && !cardTable->contains(record->CardID))
            cardTable->insert(record->CardID, record);
    };

    if (header.cacheOnly) {
        if (m_registerFolder)
            m_registerFolder(setFolder);
        for (CardInfo& card : parsed.cards) {
            progress.incProgress();
            addToTable(CacheSetCard(m_cache, std::move(card), setFolder));
        }
        progress.hide();
        return;
    }

    // Made only after the answer, since ImageFolder creates the directory.
    PictureFolder pictures(ImageFolder(m_context, m_database));
    // Declared outside the block because the store keeps a pointer to it and may still commit into
    // it from its destructor.
    ImportTally tally;
    {
        // The block ends the store's life, and with it its prepared statements, before the patch
        // engine below uses the same database.
        CardStore store(m_context, m_database, pictures);
        for (CardInfo& card : parsed.cards) {
            progress.incProgress();
            // ImportCard fills in default picture paths in card itself, so the table record made
            // below carries the final ones.
            store.ImportCard(card, setFolder, remove, tally);
            if (store.failed())
                break;
            if (cardTable) // a record is made only for a table that keeps it
                addToTable(std::make_shared<const CardInfo>(card));
            // -1 is a cancelled question. It ends the loop but not the summary, because earlier
            // cards may be stored already.
            if (tally.overwriteAnswer == -1)
                break;
        }
        // Moves the counts of the last, unfinished batch from pending to added and updated;
        // without it the message would leave these cards out. A failure here shows in
        // store.failed() below.
        store.commit();

        QString message;
        if (remove) {
            // On removal tally.added counts the deleted cards. The set's own row can go only after
            // its cards have.
            store.RemoveSet(header.setName, header.pictureFolderName());
            message = QStringLiteral("Removed ") + QString::number(tally.added) + QStringLiteral(" cards!");
        } else {
            message = QStringLiteral("Added ") + QString::number(tally.added) + QStringLiteral(" cards, updated ")
                      + QString::number(tally.updated) + QStringLiteral(" cards, ") + QString::number(tally.pictures)
                      + QStringLiteral(" large pictures!");
        }
        progress.hide();
        if (store.failed()) {
            // The counts above are the committed rows; the card that failed and the rest were not stored.
            const QString stopped = store.failedId() != 0
                                        ? texts.text(TextId(8150), {store.failedTitle(), QString::number(store.failedId())})
                                        : texts.text(TextId(8152));
            message += kCrLf + kCrLf + ErrorReporter::Compose(stopped, store.failure());
        }
        if (!tally.skippedIds.isEmpty())
            message += kCrLf + kCrLf + QStringLiteral("Skipped the following card IDs: ")
                       + BoundedList(tally.skippedIds, QStringLiteral(","), texts);
        if (!tally.missingPictures.isEmpty()) {
            message += kCrLf + kCrLf + QStringLiteral("Missing pictures: ") + kCrLf
                       + BoundedList(tally.missingPictures, kCrLf, texts);
            // The whole list goes to the log, one picture a line.
            m_context.log.WriteLog(QStringLiteral("Missing pictures (%1):").arg(tally.missingPictures.size()) + kCrLf
                                   + tally.missingPictures.join(kCrLf));
        }
        m_table.showCardsDecks();
        m_context.prompts.message(message, platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Information,
                                  texts.text(TextId(8089)));
    }

    db::PatchEngine patch(m_database, m_table, m_progress);
    patch.ApplyPatch(m_context.dataFolder.resolve(QStringLiteral("db\\patch.Tavik")), false);
}

void CardSetImporter::LoadNewCards(const std::function<void(bool)>& busyPointer)
{
    const QString chosen =
        m_context.prompts.openFile(m_context.texts.text(TextId(11012)), m_context.dataFolder.root(),
                                   QStringLiteral(".TavikSet"), QStringLiteral("*.txt;*.TavikSet|*.txt;*.TavikSet"));
    // An empty choice, or a path that is not a file, ends the action before the busy pointer is
    // turned on.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    if (busyPointer)
        busyPointer(true);
    ImportCardSet(chosen);
    if (busyPointer)
        busyPointer(false);
}

void CardSetImporter::LoadTokens(CardTable& tokenCards)
{
    // Cache and table are emptied even when the token file is missing. The token ids then become
    // an empty set, so no id of an earlier load stays behind.
    m_cache.clear();
    tokenCards = CardTable();
    const QString path = m_context.dataFolder.resolve(QStringLiteral("tokens\\token_spoiler.txt"));
    if (!path.isEmpty() && QFileInfo(path).isFile())
        ImportCardSet(path, &tokenCards);
    m_cache.setTokenIds(QSet<qint32>(tokenCards.keyBegin(), tokenCards.keyEnd()));
}

} // namespace tavik::foundation::cardsets
