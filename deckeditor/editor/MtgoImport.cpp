/*
 * Imports a deck file of numbered cards as a new deck. It parses the file, loads the set and card
 * maps, turns numbers into titles with set codes and refuses a title already in use; only then
 * does it make an untitled deck and fill it inside one transaction. The maps are members shared
 * between the steps, so readMaps must succeed before a number is looked up. Cards can drop out at
 * two points: a number absent from the card map goes to saveUnknownCard, while a title not found
 * in the database is listed as missing.
 */
#include "deckeditor/editor/MtgoImport.h"

#include "deckeditor/db/Columns.h"
#include "deckeditor/db/DeckFileStatements.h"
#include "deckeditor/db/DeckStatements.h"
#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/DeckEditorView.h"
#include "deckeditor/editor/DeckFileContext.h"
#include "foundation/grids/GridOps.h"
#include "platform/Cp1252.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace tavik::deckeditor::editor {

using foundation::TextId;
namespace Statements = db::DeckStatements;
namespace FileStatements = db::DeckFileStatements;

namespace {

// The contact written into an imported deck, for reports of its missing cards.
const QString kContactEmail = QStringLiteral("missing-cards@tavik.invalid");
const QString kUnknownCards = QStringLiteral("Unknown Cards");

// A file of the folder by name, its letter case matched loosely; "" when there is none.
QString FileInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    // The listing is needed where the file system tells letter case apart: there a file
    // "csmap.txt" would not be found as "CSMap.txt".
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

std::optional<QString> ReadText(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return platform::Cp1252::decode(file.readAll());
}

struct Copy {
    files::MtgoMapEntry card;
    int sideboard = 0;
};

} // namespace

QString MtgoImport::mapFile(const QString& name, bool dbFirst) const
{
    const QString db = FileInFolder(m_context.services.dataFolder.resolve(platform::Folder::Db), name);
    const QString mtgo = FileInFolder(m_context.mtgoFolder(), name);
    // `dbFirst` only sets which folder wins when both have the file; the other still serves as
    // fallback, and "" comes back when neither has it.
    return dbFirst ? (db.isEmpty() ? mtgo : db) : (mtgo.isEmpty() ? db : mtgo);
}

bool MtgoImport::readMaps()
{
    // Empties both maps so that entries from an earlier import cannot mix with this one's.
    m_sets.clear();
    m_cards.clear();
    const auto sets = ReadText(mapFile(QStringLiteral("CSMap.txt"), false));
    if (!sets) {
        m_context.view.reportError(m_context.text(TextId(8062), {QStringLiteral("CSMap.txt")}), QString());
        return false;
    }
    m_sets = files::ReadMtgoSetMap(*sets);
    const auto cards = ReadText(mapFile(QStringLiteral("cardmap.txt"), true));
    if (!cards) {
        m_context.view.reportError(m_context.text(TextId(8063), {QStringLiteral("cardmap.txt")}), QString());
        return false;
    }
    files::ReadMtgoCardMap(*cards, m_cards);
    // This list is optional, so its absence is not reported; it is read into the same map after
    // the main one.
    if (const auto added = ReadText(mapFile(QStringLiteral("newcards.txt"), false)))
        files::ReadMtgoCardMap(*added, m_cards);
    return true;
}

// A failure here is at most reported and does not stop the import.
void MtgoImport::saveUnknownCard(qint32 number)
{
    const QString folder = m_context.services.dataFolder.ensureFolder(kUnknownCards);
    if (folder.isEmpty())
        return;
    const QString path = folder + u'/' + QString::number(number) + QStringLiteral(".dec");
    QFile::remove(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(files::MtgoUnknownCardFile(number, path)) < 0 || !file.commit())
        m_context.view.reportError(m_context.text(TextId(8028), {path}), file.errorString());
}

qint64 MtgoImport::newUntitledDeck()
{
    QSqlDatabase d = m_context.db();
    const QString title = files::MtgoUntitledTitle([&d](const QString& candidate) {
        const auto found = Statements::DeckIdByTitle(d, candidate);
        // A failed lookup counts as taken, so a database error cannot lead to a title that may
        // already exist.
        return !found.ok() || found.value.has_value();
    });
    const auto made = Statements::InsertDeck(d, title);
    if (!made.ok() || made.value <= 0) {
        m_context.view.reportError(m_context.text(TextId(8014)), made.error);
        return 0;
    }
    return made.value;
}

MtgoImport::Result MtgoImport::import(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::NotThisFormat;
    const files::MtgoParse parse = files::ParseMtgoDeck(file.readAll());
    if (parse.kind == files::MtgoParse::Kind::NotThisFormat)
        return Result::NotThisFormat;
    if (parse.kind == files::MtgoParse::Kind::TooShort) {
        m_context.view.reportError(m_context.text(TextId(8116), {path}), QStringLiteral("too short for its counts"));
        return Result::Failed;
    }
    if (!readMaps())
        return Result::Failed;

    QList<Copy> copies;
    for (const qint32 number : parse.deck.main) {
        if (!files::IsMtgoCardNumber(number))
            continue;
        if (m_cards.contains(number))
            copies.append({m_cards.value(number), 0});
        else
            saveUnknownCard(number);
    }
    for (const qint32 number : parse.deck.sideboard) {
        if (!files::IsMtgoCardNumber(number))
            continue;
        if (m_cards.contains(number)) {
            copies.append({m_cards.value(number), 1});
            continue;
        }
        m_context.services.prompts.message(m_context.text(TextId(8064), {QString::number(number)}),
                                           platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Warning,
                                           m_context.text(TextId(8065)));
        saveUnknownCard(number);
        break;
    }
    const QString title = parse.deck.title.isEmpty() ? QFileInfo(path).absoluteFilePath() : parse.deck.title;
    QSqlDatabase d = m_context.db();
    const auto taken = Statements::DeckIdByTitle(d, title);
    // A failed lookup is treated like a used title. The check comes before saveDeck and
    // newUntitledDeck, so a refused import leaves no new deck behind.
    if (!taken.ok() || taken.value) {
        m_context.inform(m_context.text(TextId(8022), {title}));
        return Result::Failed;
    }
    m_context.core.saveDeck(false);
    // Made before the transaction starts, so a later rollback undoes the columns and cards but
    // leaves this row in place under its untitled name.
    const qint64 deckId = newUntitledDeck();
    if (deckId <= 0)
        return Result::Failed;

    QStringList missing;
    QString error;
    if (!d.transaction()) {
        error = QStringLiteral("no transaction");
    } else {
        const std::pair<const char*, QString> columns[] = {
            {"DeckTitle", title},
            {"Creator", QStringLiteral("MTGO Dec Importer")},
            {"Version", QStringLiteral("1.0")},
            {"Description", title},
            {"Email", kContactEmail},
            {"Comments", m_context.text(TextId(8107), {m_context.services.dataFolder.root()})},
        };
        for (const auto& [column, value] : columns) {
            // Only the first error is kept; the later columns are still tried, but the error
            // blocks the card inserts and the commit.
            if (auto set = Statements::UpdateDeckColumn(d, deckId, QString::fromLatin1(column), value);
                error.isEmpty() && !set.ok())
                error = set.error;
        }
        // Must run before the inserts below, or it would remove the cards just added.
        if (auto gone = Statements::DeleteDeckCards(d, deckId); error.isEmpty() && !gone.ok())
            error = gone.error;
        for (const Copy& copy : copies) {
            if (!error.isEmpty())
                break;
            const auto card = FileStatements::CardIdInSet(d, copy.card.title, m_sets.value(copy.card.setCode));
            if (!card.ok()) {
                error = card.error;
            } else if (!card.value) {
                // A card not found is no error: the import goes on and the title is noted once per
                // copy, so four copies give four entries.
                missing << copy.card.title;
            } else if (auto put = Statements::InsertDeckCard(d, deckId, *card.value, copy.sideboard); !put.ok()) {
                error = put.error;
            }
        }
        if (error.isEmpty() && !d.commit())
            error = QStringLiteral("commit failed");
        if (!error.isEmpty())
            d.rollback();
    }
    DeckEditorCore& core = m_context.core;
    // The grid must be reloaded before the search, or the new deck's row would not be found. This
    // runs after a rollback too, since the row exists then as well.
    core.refreshDecks();
    foundation::grids::GridOps::SelectGridRow(
        core.decks(), foundation::grids::GridOps::FindGridRow(core.decks(), db::col(db::DeckCol::DeckID), QString::number(deckId)));
    if (!error.isEmpty()) {
        m_context.view.reportError(m_context.text(TextId(8005)), error);
        return Result::Failed;
    }
    m_context.reportGaps(missing, {});
    // Missing titles do not undo the deck; they only turn the result into Incomplete.
    return missing.isEmpty() ? Result::Imported : Result::Incomplete;
}

} // namespace tavik::deckeditor::editor
