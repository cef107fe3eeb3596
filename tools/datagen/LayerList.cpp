/*
 * Parses the layer list into lookup tables and finds the quoted includes that cross from one unit
 * to another. Reading comes first: unitOf consults the units the list names, so scanIncludes needs
 * a filled LayerList to place paths correctly. The direct links exist only while reading; what
 * callers query through allows is the full reach computed from them at the end. Problems are added
 * to the report and work goes on with what could be read.
 */
#include "LayerList.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace datagen {

namespace {

// The name alone decides for the first group at any depth; the second group and the two prefixes
// count only directly below root, so "chat/data" is still scanned while "data" is not.
bool skippedFolder(const QString& name, bool topLevel)
{
    static const QStringList anywhere{QStringLiteral("tests"), QStringLiteral("fixtures"), QStringLiteral("fuzz")};
    static const QStringList atTop{QStringLiteral("tools"), QStringLiteral("bench"), QStringLiteral("data"),
                                   QStringLiteral("cmake"), QStringLiteral("scripts")};
    if (anywhere.contains(name))
        return true;
    return topLevel
           && (atTop.contains(name) || name.startsWith(QLatin1String("build")) || name.startsWith(QLatin1Char('.')));
}

// Paths relative to root, "/"-separated.
void collectSources(const QDir& root, const QString& folder, QStringList& files)
{
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QStringList{QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                                                    QDir::Files | QDir::NoSymLinks, QDir::Name))
        files << root.relativeFilePath(entry.absoluteFilePath());
    // Both paths are absolute here, which makes the comparison hold only for the first call of the
    // recursion.
    const bool topLevel = dir.absolutePath() == root.absolutePath();
    for (const QFileInfo& sub :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
        if (!skippedFolder(sub.fileName(), topLevel))
            collectSources(root, sub.absoluteFilePath(), files);
    }
}

bool isSourceFile(const QString& name)
{
    return name.endsWith(QLatin1String(".cpp")) || name.endsWith(QLatin1String(".h"));
}

// "target = units"
void readTargetLine(LayerList& list, const QString& where, const QString& line, QStringList& report)
{
    // The caller has already found a "=" in the line, so the index is never -1.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    const QString target = line.left(equals).trimmed();
    if (target.isEmpty() || target.contains(QLatin1Char(' '))) {
        report << QStringLiteral("%1: not \"target = units\"").arg(where);
        return;
    }
    if (list.targetUnits.contains(target))
        report << QStringLiteral("%1: target %2 is listed twice").arg(where, target);
    // A target listed twice is reported, yet its second line adds to the units of the first.
    QStringList& units = list.targetUnits[target];
    for (const QString& unit : line.mid(equals + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (list.targetOfUnit.contains(unit))
            report
                << QStringLiteral("%1: unit %2 is already part of %3").arg(where, unit, list.targetOfUnit.value(unit));
        // For a unit claimed by two targets the later one replaces the earlier here, while
        // targetUnits keeps the unit under both.
        list.targetOfUnit.insert(unit, target);
        units << unit;
    }
}

} // namespace

QString LayerList::unitOf(const QString& path) const
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return {};
    // With three parts or more, parts[1] is surely a folder and not the file name.
    // "session/net/A.h" gives "session/net", "session/A.h" gives "session", and "chat/core/A.h"
    // gives "chat" unless the list names "chat/core".
    if (parts.size() > 2) {
        const QString two = parts[0] + QLatin1Char('/') + parts[1];
        if (parts[0] == QLatin1String("session") || parts[1] == QLatin1String("ui") || units.contains(two))
            return two;
    }
    return parts[0];
}

bool LayerList::allows(const QString& from, const QString& to) const
{
    // A unit without a line has no reach entry, so it gets an empty set and may include only
    // itself.
    return from == to || reach.value(from).contains(to);
}

LayerList readLayerList(const QString& listPath, QStringList& report)
{
    LayerList list;
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) {
        report << QStringLiteral("%1: cannot read").arg(listPath);
        return list;
    }
    QHash<QString, QSet<QString>> direct;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("%1:%2").arg(listPath).arg(i + 1);
        // The "=" is looked for before the ":", so a line holding both is read as a target line.
        if (line.contains(QLatin1Char('='))) {
            readTargetLine(list, where, line, report);
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Refuses a line without a colon and also one that begins with it, which would name no
        // unit.
        if (colon <= 0) {
            report << QStringLiteral("%1: not \"unit: units below it\"").arg(where);
            continue;
        }
        const QString unit = line.left(colon).trimmed();
        if (direct.contains(unit) || list.backLinks.contains(unit))
            report << QStringLiteral("%1: %2 is listed twice").arg(where, unit);
        // The ending of the name picks the table: a source file goes to the back links, anything
        // else is a unit. Back links stay out of direct, so they never widen what a unit reaches.
        QSet<QString>& below = isSourceFile(unit) ? list.backLinks[unit] : direct[unit];
        if (!isSourceFile(unit))
            list.units.insert(unit);
        for (const QString& other : line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            below.insert(other);
    }
    // What each unit reaches through the links, walked from it.
    for (auto it = direct.cbegin(); it != direct.cend(); ++it) {
        // The unit itself is not put into seen at the start, so finding it there afterwards proves
        // a cycle. With "a: b" and "b: c", a reaches b and c; adding "c: a" brings a into its own
        // set. Skipping units already seen is what ends the walk on such a cycle.
        QSet<QString> seen;
        QStringList todo(it.value().cbegin(), it.value().cend());
        while (!todo.isEmpty()) {
            const QString next = todo.takeLast();
            if (seen.contains(next))
                continue;
            seen.insert(next);
            for (const QString& further : direct.value(next))
                todo << further;
        }
        if (seen.contains(it.key()))
            report << QStringLiteral("%1: %2 reaches itself through its links").arg(listPath, it.key());
        list.reach.insert(it.key(), seen);
    }
    return list;
}

QList<UnitInclude> scanIncludes(const QString& root, const LayerList& list, QStringList& report)
{
    const QDir base(QDir(root).absolutePath());
    QStringList files;
    collectSources(base, base.absolutePath(), files);

    QList<UnitInclude> out;
    // Only the quoted form matches; an include in angle brackets is never taken for a link between
    // units.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    for (const QString& path : files) {
        QFile file(base.filePath(path));
        if (!file.open(QIODevice::ReadOnly)) {
            report << QStringLiteral("%1: cannot read").arg(path);
            continue;
        }
        const QString unit = list.unitOf(path);
        const QString folder = QFileInfo(path).path();
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto m = include.match(lines[i]);
            if (!m.hasMatch())
                continue;
            const QString name = m.captured(1);
            // Cleaning resolves the dots: "../ui/B.h" in "session/net/A.cpp" becomes
            // "session/ui/B.h". If no such file exists, the name is taken as relative to root.
            const QString beside = QDir::cleanPath(folder + QLatin1Char('/') + name);
            const QString target = QFileInfo::exists(base.filePath(beside)) ? beside : QDir::cleanPath(name);
            const QString other = list.unitOf(target);
            // Drops headers at the top of the tree, which have no unit, headers of the same unit,
            // and paths that lead out of root.
            if (other.isEmpty() || other == unit || other.startsWith(QLatin1String("..")))
                continue;
            // A header of a unit that is not in the tree (a system or generated header of
            // another kind) is nobody's layer.
            if (!QFileInfo::exists(base.filePath(other))
                && !QFileInfo::exists(base.filePath(target.section(u'/', 0, 0))))
                continue;
            out.append(UnitInclude{path, i + 1, unit, target, other});
        }
    }
    return out;
}

} // namespace datagen
