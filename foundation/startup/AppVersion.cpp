/*
 * Builds the version text and measures files, creating a missing one on the way.
 */
#include "foundation/startup/AppVersion.h"

#include <QFile>
#include <QFileInfo>

namespace tavik::foundation::Startup {

QString AppVersion()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

qint64 FileLength(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The exists() test comes first because opening for writing would empty an existing file
        // that cannot be read.
        if (QFileInfo::exists(path) || !file.open(QIODevice::WriteOnly))
            return 0;
    }
    return file.size();
}

} // namespace tavik::foundation::Startup
