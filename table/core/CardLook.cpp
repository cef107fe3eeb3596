/*
 * Computes a card's colours, label texts and label visibility from plain arguments. The functions
 * keep no state and touch no widget, so the caller applies the results. Card state bits come from
 * CardAttack.h, and seat numbers are compared with the local seat to pick between the "my" and
 * "others" options.
 */
#include "table/core/CardLook.h"

#include "table/core/CardAttack.h"

namespace tavik::table::core {

CaptionColors captionColors(const QString& colorCode)
{
    const QColor black(0, 0, 0);
    if (colorCode == u"R")
        return {QColor(255, 96, 96), black};
    if (colorCode == u"G")
        return {QColor(0, 224, 0), black};
    if (colorCode == u"U")
        return {QColor(160, 160, 255), black};
    if (colorCode == u"W")
        return {QColor(239, 239, 191), black};
    if (colorCode == u"B")
        return {black, QColor(170, 170, 170)};
    if (colorCode == u"Z")
        return {QColor(167, 157, 84), black};
    return {QColor(176, 176, 176), black};
}

CaptionText captionText(bool tapped, const QString& toolTip, const QString& power, const QString& toughness,
                        const QString& oldText)
{
    if (!tapped)
        return {toolTip, false};
    // "N/A/N/A" and "/" read as no power and toughness; so does any mix of "N/A" and nothing,
    // which the card database holds for spells ("N/A" and an empty toughness).
    const auto none = [](const QString& v) { return v.isEmpty() || v == u"N/A"; };
    // Both have to be blank for the old text to stay: power 3 with toughness "N/A" still gives
    // "3/N/A".
    if (none(power) && none(toughness))
        return {oldText, false};
    return {power + u'/' + toughness, true};
}

QString counterLabel(const QString& counter, const QString& text, const QString& countersText)
{
    const QChar nbsp(160);
    QString label;
    if (const QString c = counter.trimmed(); !c.isEmpty())
        label += nbsp + countersText + c + nbsp;
    if (const QString t = text.trimmed(); !t.isEmpty()) {
        // The break goes in only after a counter, so a text alone starts on the first line.
        if (!label.isEmpty())
            label += u'\r';
        label += nbsp + t + nbsp;
    }
    return label;
}

bool captionVisibleByOwner(bool faceDown, qint16 owner, qint16 localSeat, const TextOptions& o)
{
    return !faceDown && o.showTooltips && (owner == localSeat ? o.showMyText : o.showOthersText);
}

bool captionVisibleByController(bool faceDown, qint16 controller, qint16 localSeat, const TextOptions& o)
{
    return !faceDown && (controller == localSeat ? o.showMyText : o.showOthersText);
}

std::optional<QColor> actionBorderColor(qint32 state)
{
    // Face down, control given and flipped draw no border by themselves. Past this test at least
    // one branch below assigns c, which would otherwise be an invalid colour. State 9, targeted
    // and attacking, turns white first and ends red.
    if (!(state & (kAttacking | kBlocking | kEffect | kTargeted | kDoesNotUntap)))
        return std::nullopt;
    // The later test wins.
    QColor c;
    if (state & kDoesNotUntap)
        c = QColor(255, 0, 255);
    if (state & kBlocking)
        c = QColor(0, 0, 255);
    if (state & kTargeted)
        c = QColor(255, 255, 255);
    if (state & kAttacking)
        c = QColor(255, 0, 0);
    if (state & kEffect)
        c = QColor(0, 255, 0);
    return c;
}

QColor selectionColor()
{
    return QColor(204, 170, 204);
}

std::optional<QColor> controllerBorderColor(qint16 controller, qint16 localSeat, bool selected, const QColor& seatColor,
                                            const BorderOptions& o)
{
    // Tested before the selection, so a card with controller -1 has no border even while selected.
    if (controller == -1)
        return std::nullopt;
    if (selected)
        return selectionColor();
    if (controller == localSeat ? o.showMyColor : o.showOthersColor)
        return seatColor;
    return std::nullopt;
}

} // namespace tavik::table::core
