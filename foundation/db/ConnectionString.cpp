/*
 * Fills connection-string templates, reads such strings back into a file and a password, and maps
 * stored paths to paths of this machine. A parsed file name keeps its backslashes until LocalPath
 * converts it. FindFileIn and FolderExists both go through LocalPath and then check the kind of
 * entry found.
 */
#include "foundation/db/ConnectionString.h"

#include "platform/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace tavik::foundation::db {

QString BuildConnectionString(const QString& templ, const QString& folder, const QString& dbName,
                              const QString& password)
{
    QString out = templ;
    // Each replacement also scans the text put in by the ones before it. With the password last, a
    // password that contains "{FOLDER}" stays as it is.
    out.replace(QStringLiteral("{FOLDER}"), folder, Qt::CaseSensitive);
    out.replace(QStringLiteral("{DBNAME}"), dbName, Qt::CaseSensitive);
    out.replace(QStringLiteral("{PASSWORD}"), password, Qt::CaseSensitive);
    return out;
}

ConnectionTarget ParseConnectionString(const QString& text)
{
    ConnectionTarget target;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        qsizetype semi = text.indexOf(u';', i);
        // In "Mode;Pwd=x" the ";" at 4 comes before the "=" at 8, so reading goes on at 5.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A field without "=": skipped.
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        qsizetype valueStart = eq + 1;
        while (valueStart < n && text.at(valueStart) == u' ')
            ++valueStart;
        QString value;
        qsizetype next = -1;
        if (valueStart < n && text.at(valueStart) == u'{') {
            // A braced value ends at a "}" followed by ";" or the end of the text.
            qsizetype close = text.indexOf(u'}', valueStart + 1);
            // In "PWD={a}b};" the first "}" is followed by "b", so the search moves on and the
            // value is "a}b".
            while (close >= 0 && close + 1 < n && text.at(close + 1) != u';')
                close = text.indexOf(u'}', close + 1);
            if (close >= 0) {
                value = text.mid(valueStart + 1, close - valueStart - 1);
                // Steps over the "}" and the ";". At the end of the text this is one past n, which
                // still ends the loop.
                next = close + 2;
            }
        }
        if (next < 0) {
            semi = text.indexOf(u';', eq + 1);
            // Taken from just after the "=", so a password keeps its outer spaces; the file name
            // is trimmed below.
            value = text.mid(eq + 1, (semi < 0 ? n : semi) - eq - 1);
            next = semi < 0 ? n : semi + 1;
        }
        if (key == QLatin1String("data source") || key == QLatin1String("database")
            || key == QLatin1String("dbq")) {
            // The first file name that is not empty wins, whereas a later password replaces an
            // earlier one.
            if (!target.valid) {
                target.file = value.trimmed();
                target.valid = !target.file.isEmpty();
            }
        } else if (key == QLatin1String("jet oledb:database password") || key == QLatin1String("pwd")
                   || key == QLatin1String("password")) {
            target.password = value;
        }
        i = next;
    }
    return target;
}

QString LocalPath(const platform::DataFolder& folder, const QString& stored)
{
    QString path = stored;
    path.replace(u'\\', u'/');
    if (path.isEmpty())
        return {};
    const QString root = folder.root();
    if (!root.isEmpty() && root != QLatin1String("/")) {
        if (path.compare(root, Qt::CaseSensitive) == 0)
            return root;
        // The added "/" keeps a sibling out: "/opt/app2" is not inside "/opt/app".
        if (path.startsWith(root + u'/'))
            return folder.resolve(path.mid(root.size() + 1));
    }
    if (!path.startsWith(u'/'))
        return folder.resolve(path);
    // Elsewhere on this machine: the same loose matching from the file system's root.
    const platform::DataFolder top{QStringLiteral("/")};
    const QString found = top.resolve(path.mid(1));
    return found.isEmpty() ? QString() : QDir::cleanPath(found);
}

QString FindFileIn(const platform::DataFolder& folder, const QString& storedFolder, const QString& name)
{
    // The name must be a single path component, so it cannot lead into another folder.
    if (storedFolder.isEmpty() || name.isEmpty() || name.contains(u'/') || name.contains(u'\\'))
        return {};
    const QString path = LocalPath(folder, storedFolder + u'\\' + name);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool FolderExists(const platform::DataFolder& folder, const QString& storedFolder)
{
    const QString path = LocalPath(folder, storedFolder);
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace tavik::foundation::db
