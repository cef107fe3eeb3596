/*
 * Sorts every include between units into one of three outcomes: a listed back link, an include the
 * layers allow, or a reported violation. The first loop remembers which back links it met, and the
 * second reports those left over, so it has to run after the scan is complete.
 */
#include "LayerCheck.h"

#include "LayerList.h"

#include <QSet>

namespace datagen {

bool checkLayers(const QString& listPath, const QString& root, QStringList& report)
{
    const LayerList list = readLayerList(listPath, report);
    QSet<QString> backLinksUsed;
    for (const UnitInclude& inc : scanIncludes(root, list, report)) {
        // Tested before the layers, so a back link counts as used even where the layers would
        // allow it.
        if (list.backLinks.value(inc.path).contains(inc.other)) {
            backLinksUsed.insert(inc.path + QLatin1Char(' ') + inc.other);
            continue;
        }
        if (!list.allows(inc.unit, inc.other))
            report << QStringLiteral("%1:%2: %3 may not include %4 (%5)")
                          .arg(inc.path)
                          .arg(inc.line)
                          .arg(inc.unit.isEmpty() ? QStringLiteral("the top folder") : inc.unit, inc.target, inc.other);
    }
    // A back link that is gone leaves the list too.
    for (auto it = list.backLinks.cbegin(); it != list.backLinks.cend(); ++it) {
        for (const QString& other : it.value()) {
            if (!backLinksUsed.contains(it.key() + QLatin1Char(' ') + other))
                report << QStringLiteral("%1: %2 no longer includes %3; take it off the list").arg(listPath, it.key(), other);
        }
    }
    return report.isEmpty();
}

} // namespace datagen
