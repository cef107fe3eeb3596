/*
 * Lists the games of a folder as menu entries and turns a chosen entry into its load message. The
 * path travels inside the entry's tag, which the first function builds and the second takes apart
 * again.
 */
#include "dealer/panel/GameEntries.h"

#include "dealer/game/GameFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tavik::dealer::panel {

QList<GameEntry> gameEntries(const QString& folder)
{
    QList<GameEntry> out;
    if (folder.isEmpty())
        return out;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo& f : files) {
        QString name = f.fileName();
        // ".game" is five characters long, so a file named just that is skipped: it would leave an
        // empty caption.
        if (!name.endsWith(QStringLiteral(".game"), Qt::CaseInsensitive) || name.size() <= 5)
            continue;
        name.chop(5);
        out.append({name, f.absoluteFilePath() + QLatin1Char('\t') + QString::number(f.size())});
    }
    // Stable, so captions that differ only in case keep the directory listing's order.
    std::stable_sort(out.begin(), out.end(), [](const GameEntry& a, const GameEntry& b) {
        return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
    });
    return out;
}

foundation::Expected<QString> gameEntryMessage(const GameEntry& entry, qint16 localSeat)
{
    const QString path = entry.tag.section(QLatin1Char('\t'), 0, 0);
    // Opened only to prove the file readable now, since it may have gone after the listing.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return foundation::fail(
            QStringLiteral("Dealer game not loaded, cannot read %1: %2").arg(path, f.errorString()));
    f.close();
    return loadGameMessage(path, localSeat);
}

} // namespace tavik::dealer::panel
