#include "LayerCheck.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace datagen {

namespace {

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
    const bool topLevel = dir.absolutePath() == root.absolutePath();
    for (const QFileInfo& sub :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
        if (!skippedFolder(sub.fileName(), topLevel))
            collectSources(root, sub.absoluteFilePath(), files);
    }
}

// The unit of a root-relative path; empty for a file at the top.
QString unitOf(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return {};
    if (parts.size() > 2 && (parts[0] == QLatin1String("session") || parts[1] == QLatin1String("ui")))
        return parts[0] + QLatin1Char('/') + parts[1];
    return parts[0];
}

struct Layers {
    QHash<QString, QSet<QString>> reach;     // unit -> every unit it may include
    QHash<QString, QSet<QString>> backLinks; // source file -> units it still includes against the layers
};

bool isSourceFile(const QString& name)
{
    return name.endsWith(QLatin1String(".cpp")) || name.endsWith(QLatin1String(".h"));
}

Layers readList(const QString& listPath, QStringList& report)
{
    Layers layers;
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) {
        report << QStringLiteral("%1: cannot read").arg(listPath);
        return layers;
    }
    QHash<QString, QSet<QString>> direct;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            report << QStringLiteral("%1:%2: not \"unit: units below it\"").arg(listPath).arg(i + 1);
            continue;
        }
        const QString unit = line.left(colon).trimmed();
        if (direct.contains(unit) || layers.backLinks.contains(unit))
            report << QStringLiteral("%1:%2: %3 is listed twice").arg(listPath).arg(i + 1).arg(unit);
        QSet<QString>& below = isSourceFile(unit) ? layers.backLinks[unit] : direct[unit];
        for (const QString& other : line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            below.insert(other);
    }
    // What each unit reaches through the links, walked from it.
    for (auto it = direct.cbegin(); it != direct.cend(); ++it) {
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
        layers.reach.insert(it.key(), seen);
    }
    return layers;
}

} // namespace

bool checkLayers(const QString& listPath, const QString& root, QStringList& report)
{
    const Layers layers = readList(listPath, report);
    const QDir base(QDir(root).absolutePath());
    QStringList files;
    collectSources(base, base.absolutePath(), files);

    QSet<QString> backLinksUsed;
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    for (const QString& path : files) {
        QFile file(base.filePath(path));
        if (!file.open(QIODevice::ReadOnly)) {
            report << QStringLiteral("%1: cannot read").arg(path);
            continue;
        }
        const QString unit = unitOf(path);
        const QString folder = QFileInfo(path).path();
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto m = include.match(lines[i]);
            if (!m.hasMatch())
                continue;
            const QString name = m.captured(1);
            const QString beside = QDir::cleanPath(folder + QLatin1Char('/') + name);
            const QString target = QFileInfo::exists(base.filePath(beside)) ? beside : QDir::cleanPath(name);
            const QString other = unitOf(target);
            if (other.isEmpty() || other == unit || other.startsWith(QLatin1String("..")))
                continue;
            // A header of a unit that is not in the tree (a system or generated header of
            // another kind) is nobody's layer.
            if (!QFileInfo::exists(base.filePath(other)) && !QFileInfo::exists(base.filePath(target.section(u'/', 0, 0))))
                continue;
            if (layers.backLinks.value(path).contains(other)) {
                backLinksUsed.insert(path + QLatin1Char(' ') + other);
                continue;
            }
            if (!layers.reach.value(unit).contains(other))
                report << QStringLiteral("%1:%2: %3 may not include %4 (%5)")
                              .arg(path)
                              .arg(i + 1)
                              .arg(unit.isEmpty() ? QStringLiteral("the top folder") : unit, target, other);
        }
    }
    // A back link that is gone leaves the list too.
    for (auto it = layers.backLinks.cbegin(); it != layers.backLinks.cend(); ++it) {
        for (const QString& other : it.value()) {
            if (!backLinksUsed.contains(it.key() + QLatin1Char(' ') + other))
                report << QStringLiteral("%1: %2 no longer includes %3; take it off the list").arg(listPath, it.key(), other);
        }
    }
    return report.isEmpty();
}

} // namespace datagen
