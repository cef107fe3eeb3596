/*
 * Checks that the text ids written as literal numbers in the C++ sources exist in the TSV table.
 * The ids are loaded into a set, the tree is walked for .cpp and .h files, and each line is
 * searched for single ids and for ranges, which are expanded id by id. Errors from the table go
 * into the report but do not stop the scan, so one run shows both kinds of problem.
 */
#include "TextIdCheck.h"

#include "Tsv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace datagen {

namespace {

// A range longer than this is reported rather than walked.
constexpr int kMaxRange = 10000;

// Fixtures are skipped at any depth, while build folders and dot folders are skipped only directly
// below root. Other test folders are read, so the ids they use must exist too.
bool skippedFolder(const QString& root, const QFileInfo& folder)
{
    const QString name = folder.fileName();
    if (name == QLatin1String("fixtures"))
        return true;
    const bool topLevel = QDir(root).absolutePath() == folder.absoluteDir().absolutePath();
    return topLevel && (name.startsWith(QLatin1String("build")) || name.startsWith(QLatin1Char('.')));
}

void collectSources(const QString& root, const QString& folder, QStringList& files)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QStringList{QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries)
        files << entry.absoluteFilePath();
    const QFileInfoList folders =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo& sub : folders) {
        if (!skippedFolder(root, sub))
            collectSources(root, sub.absoluteFilePath(), files);
    }
}

} // namespace

bool checkTextIds(const QString& tsvPath, const QString& root, QStringList& report)
{
    QStringList errors;
    const QList<TextRow> rows = readTexts(tsvPath, errors);
    for (const QString& error : errors)
        report << error;
    QSet<int> known;
    for (const TextRow& row : rows)
        known.insert(row.id);

    // The bracket must follow the word directly, apart from spaces, so this pattern does not match
    // TextIdRange. Only decimal digits match; an id passed as a variable or an expression is not
    // looked up.
    static const QRegularExpression single(QStringLiteral("\\bTextId\\s*\\(\\s*(\\d+)\\s*\\)"));
    static const QRegularExpression range(QStringLiteral("\\bTextIdRange\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)"));

    QStringList files;
    collectSources(QDir(root).absolutePath(), QDir(root).absolutePath(), files);
    const QDir base(root);
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            report << QStringLiteral("%1: cannot read").arg(path);
            continue;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Files are opened by absolute path, but messages show the path relative to root.
        const QString shown = base.relativeFilePath(path);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString where = QStringLiteral("%1:%2").arg(shown).arg(i + 1);
            auto missing = [&](int id) {
                if (!known.contains(id))
                    report << QStringLiteral("%1: text id %2 is not in %3").arg(where).arg(id).arg(tsvPath);
            };
            // One line may hold several ids, and each one missing gets its own entry. A number too
            // big for int converts to 0 and is looked up as id 0.
            for (auto it = single.globalMatch(lines[i]); it.hasNext();)
                missing(it.next().captured(1).toInt());
            for (auto it = range.globalMatch(lines[i]); it.hasNext();) {
                const auto m = it.next();
                const int first = m.captured(1).toInt();
                const int last = m.captured(2).toInt();
                // Both ends count, so 1 to 10000 differs by 9999 and passes, while 1 to 10001 is
                // reported. Neither number can be negative, so the subtraction cannot overflow.
                if (last < first || last - first >= kMaxRange) {
                    report << QStringLiteral("%1: text id range %2 to %3 is not a range of at most %4 ids")
                                  .arg(where)
                                  .arg(first)
                                  .arg(last)
                                  .arg(kMaxRange);
                    continue;
                }
                for (int id = first; id <= last; ++id)
                    missing(id);
            }
        }
    }
    // Entries the caller left in the report count as well, so it should be passed in empty.
    return report.isEmpty();
}

} // namespace datagen
