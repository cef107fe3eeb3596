/*
 * Compares the link graph of the build with the layer list and with the includes found in the
 * sources. Includes are first folded from units into pairs of targets, then each graph edge is
 * translated from node ids to labels and judged against both. Problems with the edges are gathered
 * apart from the reading errors, so they can be sorted before they join the report.
 */
#include "LinkCheck.h"

#include "LayerList.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace datagen {

namespace {

// Edges hold node ids, not names; both tables are needed to turn an end of an edge into a target
// and its shape.
struct LinkGraph {
    QHash<QString, QString> labelOf; // node id -> target or library name
    QHash<QString, QString> shapeOf; // node id -> shape
    QList<QPair<QString, QString>> edges;
};

LinkGraph readGraph(const QString& path, QStringList& report)
{
    LinkGraph graph;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report << QStringLiteral("%1: cannot read; the build writes it when it configures").arg(path);
        return graph;
    }
    // Only quoted node ids: the legend's nodes are written without quotes.
    static const QRegularExpression node(
        QStringLiteral("^\\s*\"([^\"]+)\"\\s*\\[\\s*label\\s*=\\s*\"([^\"]*)\"\\s*,\\s*shape\\s*=\\s*(\\w+)"));
    static const QRegularExpression edge(QStringLiteral("^\\s*\"([^\"]+)\"\\s*->\\s*\"([^\"]+)\""));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Edges and nodes may come in any order, because ids are resolved only after the whole
        // graph is read.
        if (const auto m = edge.match(line); m.hasMatch()) {
            graph.edges.append({m.captured(1), m.captured(2)});
        } else if (const auto n = node.match(line); n.hasMatch()) {
            graph.labelOf.insert(n.captured(1), n.captured(2));
            graph.shapeOf.insert(n.captured(1), n.captured(3));
        }
    }
    if (graph.labelOf.isEmpty())
        report << QStringLiteral("%1: holds no targets").arg(path);
    return graph;
}

bool fromOutside(const QString& name, const QString& shape)
{
    return name.contains(QLatin1String("::")) || shape == QLatin1String("septagon");
}

} // namespace

bool checkLinks(const QString& listPath, const QString& root, const QString& graphPath, QStringList& report)
{
    const LayerList list = readLayerList(listPath, report);
    const LinkGraph graph = readGraph(graphPath, report);

    // The targets whose headers each target's sources include.
    QHash<QString, QSet<QString>> included;
    for (const UnitInclude& inc : scanIncludes(root, list, report)) {
        const QString from = list.targetOfUnit.value(inc.unit);
        const QString to = list.targetOfUnit.value(inc.other);
        // Units outside any target are left out, and so are includes between two units of one
        // target, which need no link.
        if (!from.isEmpty() && !to.isEmpty() && from != to)
            included[from].insert(to);
    }

    QStringList found;
    for (const auto& [fromNode, toNode] : graph.edges) {
        const QString from = graph.labelOf.value(fromNode);
        const QString to = graph.labelOf.value(toNode);
        // An edge is skipped when its source target is not in the list, when it leads to an
        // outside library, or when both ends carry the same label.
        if (!list.targetUnits.contains(from) || fromOutside(to, graph.shapeOf.value(toNode)) || from == to)
            continue;
        if (!list.targetUnits.contains(to)) {
            found << QStringLiteral("%1 links %2, which has no \"target = units\" line in %3").arg(from, to, listPath);
            continue;
        }
        // One permitted pair is enough: if a target of units a and b links one of unit c, it
        // passes when b may include c, even if a may not.
        bool allowed = false;
        for (const QString& a : list.targetUnits.value(from))
            for (const QString& b : list.targetUnits.value(to))
                allowed = allowed || list.allows(a, b);
        // The layers are judged first, so a forbidden link gets this message alone and not the one
        // about missing includes as well.
        if (!allowed)
            found << QStringLiteral("%1 may not link %2: the layers let no unit of %1 include one of %2").arg(from, to);
        else if (!included.value(from).contains(to))
            found << QStringLiteral("%1 links %2, but none of its sources includes a header of it").arg(from, to);
    }
    found.sort();
    // Sorting has put equal messages side by side, and an edge that occurs twice is reported once.
    found.removeDuplicates();
    report << found;
    return report.isEmpty();
}

} // namespace datagen
