#pragma once

// What a card in play looks like, decided from the card and the table's options: the caption's
// colours and text, the counter-and-text label, which text labels show, and the colours of the
// action and controller borders.

#include <QColor>
#include <QString>

#include <optional>

namespace tavik::table::core {

struct CaptionColors {
    QColor back;
    QColor fore;
};
// The caption label's colours by the record's colour code (R, G, U, W, B, Z, anything else).
CaptionColors captionColors(const QString& colorCode);

// The caption's text and place: the tool-tip text on an upright card; power "/" toughness on a
// tapped one, in the tapped picture, unless both are "N/A" or empty, when the label keeps its
// text and stays in the (hidden) upright picture.
struct CaptionText {
    QString text;
    bool inTappedPicture = false;
};
CaptionText captionText(bool tapped, const QString& toolTip, const QString& power, const QString& toughness,
                        const QString& oldText);

// The counter-and-text label: the counter after the counters text, then on a second line the
// card's text, each between no-break spaces; empty (no label) when both are blank.
QString counterLabel(const QString& counter, const QString& text, const QString& countersText);

// The caption options of the table window.
struct TextOptions {
    bool showTooltips = true; // Tooltips
    bool showMyText = true;   // CardShowMyText
    bool showOthersText = true; // CardShowOthersText
};
// The caption's visibility when a card is placed or redrawn: by the card's owner and the tool-tip
// option; never on a face-down card.
bool captionVisibleByOwner(bool faceDown, qint16 owner, qint16 localSeat, const TextOptions& o);
// The same after a text option changed: by the controller, without the tool-tip option.
bool captionVisibleByController(bool faceDown, qint16 controller, qint16 localSeat, const TextOptions& o);

// The action border's colour of a state: none without attacking, blocking, effect, targeted or
// does-not-untap; effect over attacking over targeted over blocking over does-not-untap.
std::optional<QColor> actionBorderColor(qint32 state);

// The controller border's colour: the selection colour on a selected card, else the controller
// seat's colour under the two colour options; none for a dealer's card.
struct BorderOptions {
    bool showMyColor = false;    // CardShowMyColor
    bool showOthersColor = true; // CardShowOthersColor
};
std::optional<QColor> controllerBorderColor(qint16 controller, qint16 localSeat, bool selected, const QColor& seatColor,
                                            const BorderOptions& o);

// RGB 204, 170, 204.
QColor selectionColor();

} // namespace tavik::table::core
