/*
 * Names, builds and reads the stored texts that keep chat windows in their places. placementToSave
 * merges a window's present state into the old text, and planPlacement turns such a text into a
 * plan for the caller to carry out; neither touches a window or the store.
 */
#include "chat/shell/ChatPlacement.h"

#include "foundation/startup/Placement.h"

#include <QStringList>

namespace tavik::chat {

QString placementValueName(PlacementOwner owner, const QString& networkName, const QString& channel,
                           const QString& caption)
{
    const QString suffix = QStringLiteral("_Position");
    switch (owner) {
    case PlacementOwner::ServerMessages:
    case PlacementOwner::Query:
        return networkName + QLatin1Char(':') + channel + suffix;
    case PlacementOwner::Channel:
        // The ":C:" keeps a channel's value apart from that of a query window with the same text.
        return networkName + QStringLiteral(":C:") + channel + suffix;
    case PlacementOwner::DccChat:
        return networkName + QStringLiteral(":DCC:") + channel + suffix;
    case PlacementOwner::Other:
        break;
    }
    return caption + suffix;
}

QString placementToSave(const QString& oldValue, const PlacementSnapshot& window)
{
    QStringList fields = oldValue.isEmpty() ? QStringList() : oldValue.split(QLatin1Char(';'));
    // A window that is not normally shown has no useful rectangle, so only its state is updated:
    // "10;20;300;400;0" with a stored state of 2 becomes "10;20;300;400;2".
    const bool normalShown = window.state == ShowState::Normal && window.visible;
    const QString state = QString::number(int(normalShown ? window.state : window.storedState));
    const QStringList five{QString::number(window.twips.left()), QString::number(window.twips.top()),
                           QString::number(window.twips.width()), QString::number(window.twips.height()), state};
    // An older form such as "Max" has no rectangle to keep and is replaced whole, even for a
    // hidden window.
    if (fields.size() < 5)
        return five.join(QLatin1Char(';'));
    if (normalShown) {
        for (int i = 0; i < 5; ++i)
            fields[i] = five[i];
    } else {
        fields[4] = state;
    }
    return fields.join(QLatin1Char(';'));
}

PlacementPlan planPlacement(const QString& value, QSize limitsTwips)
{
    PlacementPlan plan;
    if (value == QLatin1String("Max")) {
        plan.kind = PlacementPlan::Kind::Maximize;
        return plan;
    }
    if (value == QLatin1String("Min")) {
        plan.kind = PlacementPlan::Kind::Minimize;
        return plan;
    }
    if (!value.contains(QLatin1Char(';')))
        return plan;
    const QStringList fields = value.split(QLatin1Char(';'));
    if (fields.size() < 4)
        return plan;
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double d = fields[i].trimmed().toDouble(&ok);
        // The bound keeps larger numbers away from qRound, which returns an int. Fractions are
        // accepted: "12.6" becomes 13.
        if (!ok || d < -1e9 || d > 1e9)
            return plan;
        n[i] = qRound(d);
    }
    plan.kind = PlacementPlan::Kind::Place;
    plan.twips = foundation::Startup::ClampPlacement(QRect(n[0], n[1], n[2], n[3]), limitsTwips);
    if (fields.size() >= 5) {
        bool ok = false;
        const int s = fields[4].trimmed().toInt(&ok);
        // Only 0 to 2 are ShowState values; any other fifth field leaves state unset, but the
        // rectangle still applies.
        if (ok && s >= 0 && s <= 2)
            plan.state = ShowState(s);
    }
    return plan;
}

} // namespace tavik::chat
