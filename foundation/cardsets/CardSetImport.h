#pragma once

#include "foundation/cards/CardInfoCache.h"

#include <QMap>
#include <QString>
#include <functional>

namespace tavik::platform {
class ProgressReporter;
}

namespace tavik::foundation {
struct AppContext;
class TableServices;
namespace db {
class Database;
}
} // namespace tavik::foundation

namespace tavik::foundation::cardsets {

// Card records by card id, such as the token cards of the program context (TokenCards).
using CardTable = QMap<qint32, CardInfoPtr>;

// The picture paths of a card read from a "#NOSAVE" file: the file's folder followed by
// "\LargeJPG\" and "\SmallJPG\", the card id and ".jpg". The card goes into the cache (an id
// already there keeps its record); the returned record is the one with these paths.
CardInfoPtr CacheSetCard(CardInfoCache& cache, CardInfo card, const QString& setFileFolder);

// Reads card-set files and imports, removes or caches their cards; the new-cards action and the
// token list sit on top.
class CardSetImporter {
public:
    CardSetImporter(AppContext& context, db::Database& database, CardInfoCache& cache, TableServices& table,
                    platform::ProgressReporter* progress = nullptr);

    // Called with the folder of every "#NOSAVE" file read, so that the pictures beside it count as
    // a picture folder of the program.
    void setRegisterPictureFolder(std::function<void(const QString&)> registerFolder)
    {
        m_registerFolder = std::move(registerFolder);
    }

    // Reads the file and, after asking, imports or removes its set; "#NOSAVE" files go into the
    // card cache without a question. Every finished card is also put into cardTable when given
    // (a duplicate id keeps the first card). Everything is reported to the user.
    void ImportCardSet(const QString& path, CardTable* cardTable = nullptr);
    // The menu action: asks for a card-set file and imports it. busyPointer(true/false) brackets
    // the import (the window's hourglass).
    void LoadNewCards(const std::function<void(bool)>& busyPointer = {});
    // Empties the card cache and refills the token table from "tokens\token_spoiler.txt".
    void LoadTokens(CardTable& tokenCards);

private:
    AppContext& m_context;
    db::Database& m_database;
    CardInfoCache& m_cache;
    TableServices& m_table;
    platform::ProgressReporter* m_progress;
    std::function<void(const QString&)> m_registerFolder;
};

} // namespace tavik::foundation::cardsets
