#pragma once

#include "foundation/cards/CardInfo.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace tavik::foundation {
struct AppContext;
namespace db {
class Database;
}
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
struct ImportTally {
    int added = 0; // or removed
    int updated = 0;
    int pictures = 0;
    QString missingPictures;
    QString skippedIds;
    int overwriteAnswer = 0;
    int pictureAnswer = 0;

    static constexpr int kMissingListCap = 32000;
};

// Stores and removes the cards of one card-set import. Writes run in one transaction that is
// committed before every question or report to the user and at the end (commit()), so rows
// written before a cancel stay and the other program is never locked out while a box is open.
class CardStore {
public:
    CardStore(AppContext& context, db::Database& database, PictureFolder& pictures);
    ~CardStore();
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

    // Ends the open transaction.
    void commit();

private:
    void begin();
    void report(const QString& message);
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
    QString m_sourceFolder;
    bool m_sourcesListed = false;
    QHash<QString, QString> m_sources; // lower-case name to file of the file's "LargeJPG" folder
};

} // namespace tavik::foundation::cardsets
