#include "foundation/Check.h"

#include <QByteArray>

namespace tavik::foundation {

Q_LOGGING_CATEGORY(checkCategory, "tavik.check")

void checkFailed(std::atomic_bool& reported, const char* condition, const char* file, int line)
{
    if (reported.exchange(true))
        return;
    // Only the file's name below the tree: a build folder's absolute path says nothing here.
    QByteArray where(file);
    for (const char* top : {"/foundation/", "/platform/", "/session/", "/dealer/", "/table/", "/chat/",
                            "/lookfeel/", "/deckeditor/", "/directory/", "/apps/", "/tools/"}) {
        const qsizetype at = where.lastIndexOf(top);
        if (at >= 0) {
            where = where.mid(at + 1);
            break;
        }
    }
    qCWarning(checkCategory, "check failed: %s, %s:%d", condition, where.constData(), line);
}

} // namespace tavik::foundation
