#pragma once

#include "foundation/ErrInfo.h"
#include "foundation/cards/CardInfo.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <variant>

namespace tavik::foundation {
struct AppContext;
namespace db {
class Database;
class SqliteStatement;
} // namespace db
} // namespace tavik::foundation

namespace tavik::foundation::cardsets {

class PictureFolder;

// The colour counts of a casting cost as the card table stores them. Only upper-case letters
// count; the gray text is the cost without the five colour letters, followed by one more "X" per
// "X" and one more "*" per "*" of the cost ("0" when that is empty).
struct CostCounts {
    int black = 0;
    int blue = 0;
    int green = 0;
    int red = 0;
    int white = 0;
    qint64 total = 0;
    QString gray;
};
CostCounts CountCost(const QString& cost);

// Answers kept for one import: 0 not asked yet; 1 and 3 overwrite (copy) this one or all;
// 2 and 4 keep (move) this one or all; -1 cancelled.
// added and updated count committed rows only; the rows of the open transaction count in the
// pending figures until the commit succeeds (a failed write rolls them back with it).
struct ImportTally {
    int added = 0; // or removed
    int updated = 0;
    int pendingAdded = 0;
    int pendingUpdated = 0;
    int pictures = 0;
    QStringList missingPictures; // "title: picture name", every one (the box shows the first few)
    QStringList skippedIds;
    int overwriteAnswer = 0;
    int pictureAnswer = 0;
};

// Stores and removes the cards of one card-set import. Writes run in one transaction that is
// committed before every question or report to the user and at the end (commit()), so rows
// written before a cancel stay and the other program is never locked out while a box is open;
// a large import also commits every kCommitEvery cards. Statements are prepared once per import
// (through SQLite's own interface on the connection) and run with bound values; a new card is one
// INSERT, the existing row is read only when the card is there already.
//
// A write or commit that fails stops the store: the open transaction is rolled back (SQLite may
// have done so itself), the lookup ids found inside it are forgotten, its cards leave the pending
// counts, and failed() / failure() / failedCard() tell why. Nothing is written after that.
class CardStore {
public:
    CardStore(AppContext& context, db::Database& database, PictureFolder& pictures);
    ~CardStore();
    // A bound value: NULL, a whole number or a text.
    using Value = std::variant<std::monostate, qint64, QString>;
    CardStore(const CardStore&) = delete;
    CardStore& operator=(const CardStore&) = delete;

    // One card: its default picture paths (a path from the file that would leave the picture
    // folder is refused and logged), its large picture copied from the file's "LargeJPG" folder,
    // then its row saved, or removed with its pictures.
    void ImportCard(CardInfo& card, const QString& setFileFolder, bool remove, ImportTally& tally);
    // Inserts or updates the card's row; isNew tells which. False when nothing was written.
    bool SaveCardRow(const CardInfo& card, ImportTally& tally, bool& isNew);
    // Deletes the card's deck rows and its row.
    bool DeleteCardRow(const CardInfo& card);
    // Offers to copy or move the picture of an overwritten card to its new path.
    void AskMovePicture(const CardInfo& card, const QString& oldPath, const QString& newPath, int& pictureAnswer);
    // Removes the set row when no card of it is left, and the set's two picture folders when
    // they are empty.
    void RemoveSet(const QString& setName, const QString& pictureFolderName);

    // Ends the open transaction; false when its commit failed (the store has then failed).
    bool commit();

    bool failed() const { return m_failed; }
    // SQLite's reason of the failure, for the error report.
    const ErrInfo& failure() const { return m_failure; }
    // The title and id of the card whose write failed ("" and 0 for a commit).
    const QString& failedTitle() const { return m_failedTitle; }
    qint32 failedId() const { return m_failedId; }

private:
    void begin();
    void report(const QString& message);
    // Prepares a statement once; the same statement is run for every card.
    db::SqliteStatement& prepared(int slot, const QString& sql);
    // Runs a prepared statement with these values; false on failure (the store fails). A
    // statement that returns rows is left on its first row (or past the end) for the caller,
    // which resets it.
    bool run(db::SqliteStatement& q, std::initializer_list<Value> values, const CardInfo* card, bool* row = nullptr);
    void fail(const ErrInfo& cause, const CardInfo* card);
    void resetAll();
    // The id of the named lookup row, made when missing; 0 after a reported failure.
    qint64 lookupId(int table, const QString& name);
    void removeUnusedPicture(const QString& stored);
    // A picture of the card-set file's "LargeJPG" folder by name, found without regard to case.
    QString sourcePicture(const QString& setFileFolder, const QString& name);

    AppContext& m_context;
    db::Database& m_database;
    PictureFolder& m_pictures;
    QSqlDatabase m_db;
    bool m_open = false;
    QHash<QString, qint64> m_ids[4]; // lookup ids found during this import, by table
    std::unique_ptr<db::SqliteStatement> m_queries[16];
    // Rows are committed in steps of this many cards, so that a failure late in a large file
    // keeps what came before it and the other program is not locked out for the whole import.
    static constexpr int kCommitEvery = 250;
    int m_sinceCommit = 0;
    ImportTally* m_tally = nullptr; // the tally whose pending counts the open transaction holds
    bool m_failed = false;
    ErrInfo m_failure;
    QString m_failedTitle;
    qint32 m_failedId = 0;
    QString m_sourceFolder;
    bool m_sourcesListed = false;
    QHash<QString, QString> m_sources; // lower-case name to file of the file's "LargeJPG" folder
};

} // namespace tavik::foundation::cardsets
