/*
 * Decides how a button looks and how its toggle value advances, using plain values only, so
 * GButton can paint a face or render one for another state by the same rules.
 */
#include "lookfeel/widgets/ButtonFace.h"

namespace tavik::lookfeel {

FaceLook faceLook(int state, const FaceProps& props)
{
    FaceLook look;
    look.fill = props.backColor;
    // A stretched picture covers the whole face, so only then is the bevel dropped.
    const bool faceBevel = !props.hasPicture || !props.stretch;
    switch (state) {
    case 1:
        if (props.rollOverMode == 2) {
            // Hovered: the normal face on the hover colour, without bevel.
            look.fill = hoverColor(props.backColor);
            look.picture = props.hasPicture ? FacePicture::Face : FacePicture::None;
            look.bevel = Bevel::None;
            return look;
        }
        // In this mode a missing roll-over picture leaves the pressed face without any picture;
        // the normal one is not used instead.
        if (props.rollOverMode == 1) {
            look.picture = props.hasRollOverPic ? FacePicture::RollOver : FacePicture::None;
            look.bevel = (!props.hasRollOverPic || !props.stretch) ? Bevel::Sunken : Bevel::None;
        } else {
            look.picture = props.hasPicture ? FacePicture::Face : FacePicture::None;
            look.bevel = faceBevel ? Bevel::Sunken : Bevel::None;
        }
        // The one pixel shift makes the content look pushed in.
        look.pictureOffset = props.stretch ? 0 : 1;
        look.captionOffset = 1;
        return look;
    case 2:
        if (props.rollOverMode == 1 && props.hasRollOverPic)
            look.picture = FacePicture::RollOver;
        else
            look.picture = props.hasPicture ? FacePicture::Face : FacePicture::None;
        look.captionOffset = 1;
        look.fillStyle = 7;
        look.bevel = (!props.hasRollOverPic || !props.stretch) ? Bevel::Sunken : Bevel::None;
        return look;
    default:
        look.picture = props.hasPicture ? FacePicture::Face : FacePicture::None;
        look.bevel = faceBevel ? Bevel::Raised : Bevel::None;
        return look;
    }
}

CaptionText captionText(const QString& caption)
{
    CaptionText out;
    bool seen = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (!seen) {
                seen = true;
                // The length so far is the index the next kept character will get: "Save &As"
                // gives "Save As" with 5, the "A".
                out.underlined = int(out.text.size());
            }
            continue;
        }
        out.text += caption.at(i);
    }
    // An "&" with nothing after it underlines nothing: "OK&" gives index 2 in a text of length 2,
    // so -1.
    if (out.underlined >= out.text.size())
        out.underlined = -1;
    return out;
}

int nextToggleValue(int value, bool tristate)
{
    const int last = tristate ? 2 : 1;
    // A 2 left over from three values goes to 0 once tristate is off, and so does a negative
    // value.
    return (value >= last || value < 0) ? 0 : value + 1;
}

} // namespace tavik::lookfeel
