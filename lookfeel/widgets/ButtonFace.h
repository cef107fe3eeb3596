#pragma once

#include "lookfeel/color/OleColor.h"

#include <QString>

namespace tavik::lookfeel {

// What the skinned button shows in one face state, worked out without painting.
enum class FacePicture { None, Face, RollOver };
enum class Bevel { None, Raised, Sunken };

struct FaceProps {
    OleColor backColor = kSystemButtonFace;
    bool hasPicture = false;
    bool hasRollOverPic = false;
    bool stretch = false;
    int rollOverMode = 0; // 0 none, 1 roll-over picture, 2 hover highlight
};

struct FaceLook {
    OleColor fill = kSystemButtonFace;
    FacePicture picture = FacePicture::None;
    int pictureOffset = 0; // pixels right and down; a stretched picture never moves
    int captionOffset = 0;
    Bevel bevel = Bevel::Raised;
    int fillStyle = 0;
};

// The face of state 0 (normal), 1 (pressed, or hovered with roll-over mode 2) or 2 (a toggle's
// third value). A picture that is missing, or not stretched, leaves room for the bevel.
FaceLook faceLook(int state, const FaceProps& props);

// A caption as the face draws it: every "&" removed, and the index (in the shown text) of the
// character after the first "&" that is underlined, -1 when there is none.
struct CaptionText {
    QString text;
    int underlined = -1;
};
CaptionText captionText(const QString& caption);

// The next value of a toggle: 0 -> 1 -> 2 -> 0 with three values, 0 -> 1 -> 0 with two; any
// value at or above the last goes to 0.
int nextToggleValue(int value, bool tristate);

} // namespace tavik::lookfeel
