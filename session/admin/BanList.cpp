#include "session/admin/BanList.h"

#include "platform/DataFolder.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QRegularExpression>

namespace tavik::session::admin {

namespace {
const QString kBanFile = QStringLiteral("BannedIps.txt");
}

QString BanList::filePath(const platform::DataFolder& folder)
{
    const QString db = folder.ensureFolder(platform::Folder::Db);
    if (db.isEmpty())
        return {};
    // The file itself is looked up without regard to case, as every file the system names.
    return folder.resolve(platform::Folder::Db + QLatin1Char('/') + kBanFile);
}

bool BanList::append(const QString& address)
{
    if (address.isEmpty() || address.contains(QLatin1Char('\r')) || address.contains(QLatin1Char('\n'))
        || address.contains(QChar(0)))
        return false;
    entries_.append(address);
    return true;
}

int BanList::load(const QString& path)
{
    if (path.isEmpty() || !QFile::exists(path))
        return 0;
    const auto text = platform::TextFile::read(path, platform::TextFile::Encoding::Cp1252);
    if (!text)
        return 0;
    int added = 0;
    static const QRegularExpression kLineEnd(QStringLiteral("\r?\n"));
    for (const QString& line : text->split(kLineEnd)) {
        // A stray CR (a line that ended in CR alone) is no part of an address.
        QString entry = line;
        entry.remove(QLatin1Char('\r'));
        if (entry.isEmpty())
            continue;
        entries_.append(entry);
        ++added;
    }
    return added;
}

bool BanList::save(const QString& path) const
{
    if (path.isEmpty())
        return false;
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    if (entries_.isEmpty())
        return true;
    return platform::TextFile::write(path, platform::TextFile::joinLines(entries_), platform::TextFile::Encoding::Cp1252);
}

} // namespace tavik::session::admin
