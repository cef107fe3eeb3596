/*
 * Computes two window layouts as lists of property assignments without touching a control, then
 * applies such a list to real controls. Sim records each assignment and replays it on its own copy
 * of the starting boxes, so a later formula reads the positions that earlier steps produced. The
 * order of the steps is therefore part of the result: the picture is placed before what lines up
 * with it, and a top before the height that depends on it. ApplyAssignments plays the list back in
 * the same order.
 */
#include "deckeditor/layout/BuiltInLayouts.h"

#include "deckeditor/layout/LayoutControl.h"

#include <cmath>

namespace tavik::deckeditor::layout {

namespace {

// The controls as the assignments leave them: a length lands on whole pixels as the window
// keeps it, a marked one is at least 0, an unmarked negative width or height is refused.
class Sim {
public:
    // Keeps a reference to the input, which must outlive the Sim, but copies the boxes, so the
    // input itself is not changed.
    explicit Sim(const BuiltInInput& in)
        : m_in(in)
        , m_boxes(in.controls)
    {
    }

    Box box(const char* name) const { return get(ref(name)); }
    Box get(const QString& reference) const
    {
        // An unknown reference gives a default Box instead of an error, so the formulas run on
        // without that control.
        const auto it = m_boxes.find(reference);
        return it == m_boxes.end() ? Box{} : it->second;
    }
    // Assigns v (twips) to a property; "whole" lengths are cut to whole twips first.
    void set(const QString& reference, Property p, double v, bool atLeastZero = false, bool whole = false)
    {
        // 99.7 becomes 99 as a whole length and 100 otherwise; floor also takes -0.2 down to -1.
        const int value = whole ? int(std::floor(v)) : int(std::lround(v));
        // The list gets the value before clamping and pixel rounding, along with the mark, and it
        // gets it even if the simulated box refuses it below.
        m_out.assignments.push_back({reference, p, value, atLeastZero});
        int kept = atLeastZero && value < 0 ? 0 : value;
        // The simulated box keeps its old size here, and later formulas go on with that size.
        if ((p == Property::Width || p == Property::Height) && kept < 0)
            return;
        // At 15 twips per pixel, 100 twips are 6.67 pixels, so 7 are kept and the box holds 105.
        kept = int(std::lround(double(kept) / m_in.twipsPerPixel)) * m_in.twipsPerPixel;
        // Without this test the operator[] below would add a box for a control the input does not
        // have, and deckInfoBoxes would then walk over it too.
        if (!m_boxes.count(reference))
            return;
        Box& b = m_boxes[reference];
        switch (p) {
        case Property::Top:
            b.top = kept;
            break;
        case Property::Left:
            b.left = kept;
            break;
        case Property::Width:
            b.width = kept;
            break;
        case Property::Height:
            b.height = kept;
            break;
        default:
            break;
        }
    }
    void set(const char* name, Property p, double v, bool atLeastZero = false, bool whole = false)
    {
        set(ref(name), p, v, atLeastZero, whole);
    }
    void flag(const char* name, Property p, int v = 1) { m_out.assignments.push_back({ref(name), p, v, false}); }

    const std::map<QString, Box>& boxes() const { return m_boxes; }
    BuiltInLayout& out() { return m_out; }

private:
    // "imgCardB" becomes "imgCardB.-1". Controls with another index, such as "txtDeck.3", have to
    // be addressed by their full reference.
    static QString ref(const char* name) { return QString::fromLatin1(name) + QStringLiteral(".-1"); }

    const BuiltInInput& m_in;
    std::map<QString, Box> m_boxes;
    BuiltInLayout m_out;
};

constexpr bool kAtLeast0 = true;
constexpr bool kWhole = true;

void scaleRows(Sim& sim, const BuiltInInput& in)
{
    sim.out().scaleRows = in.k != 1.0 && !in.rowsScaled;
}

// Puts the picture in the top right corner and its text below it. The label's left and top are set
// before its width and height, which are measured from them to the window's edges. With W 12000, a
// picture 3000 wide and margins of 60 and 30, the picture starts at 8940 and the label is 3030
// wide.
void picture(Sim& sim, const BuiltInInput& in, double margin, double textMargin)
{
    sim.set("imgCardB", Property::Top, 0);
    sim.set("imgCardB", Property::Left, in.W - sim.box("imgCardB").width - margin);
    const Box pic = sim.box("imgCardB");
    sim.set("lblCard3", Property::Left, pic.left);
    sim.set("lblCard3", Property::Width, in.W - sim.box("lblCard3").left - textMargin);
    sim.set("lblCard3", Property::Top, pic.top + pic.height);
    sim.set("lblCard3", Property::Height, in.H - sim.box("lblCard3").top, kAtLeast0, kWhole);
}

// Lays the panel over the picture's column at full height. The picture must already be in place,
// and deckInfoBoxes and commentsBox then read the width set here.
void deckInfoPanel(Sim& sim, const BuiltInInput& in)
{
    const Box pic = sim.box("imgCardB");
    sim.set("fraDeckInfo", Property::Left, pic.left);
    sim.set("fraDeckInfo", Property::Width, pic.width);
    sim.set("fraDeckInfo", Property::Height, in.H);
    sim.set("fraDeckInfo", Property::Top, in.T0);
}

void deckInfoBoxes(Sim& sim, double margin)
{
    const int panel = sim.box("fraDeckInfo").width;
    // Works on a copy, so the values the loop reads stay as they were while set() writes to the
    // Sim's own map.
    const std::map<QString, Box> boxes = sim.boxes();
    for (const auto& [reference, box] : boxes) {
        // Cuts the index off, so "txtDeck.3" is matched as "txtDeck" and all boxes of one name are
        // treated alike. In a panel 3000 wide, a box at left 900 with margin 60 gets a width of
        // 2040.
        const QString name = reference.section(QLatin1Char('.'), 0, 0);
        if (name == QLatin1String("txtDeck") || name == QLatin1String("cmbDeck") || name == QLatin1String("txtCard")
            || name == QLatin1String("cmbCard"))
            sim.set(reference, Property::Width, panel - box.left - margin, kAtLeast0);
    }
}

// Builds the row from left to right, each position coming from the box just placed, so the steps
// cannot be swapped. cmdCreateSpoiler takes the same left edge as cmdAddAll, and the search counts
// line up with the owned counts.
void topRow(Sim& sim, double searchLeft, double gap)
{
    sim.set("cmdSearch", Property::Left, searchLeft);
    const Box search = sim.box("cmdSearch");
    sim.set("cmdAddAll", Property::Left, search.left + search.width);
    const Box addAll = sim.box("cmdAddAll");
    sim.set("cmdCreateSpoiler", Property::Left, addAll.left);
    sim.set("lblNumberOwnedLabel", Property::Left, addAll.left + addAll.width + gap);
    const Box label = sim.box("lblNumberOwnedLabel");
    sim.set("lblNumberOwned", Property::Left, label.left + label.width);
    sim.set("lblCardsInSearch", Property::Left, label.left);
    sim.set("lblCardsInSearchText", Property::Left, sim.box("lblNumberOwned").left);
}

// Stacks two buttons in the height of cmdSelect: at a height of 300, cmdDEMode takes the upper 150
// and cmdColumnDefault the lower. The positions are measured leftwards from the picture, which
// must be placed first.
void modeSwitch(Sim& sim, double m)
{
    const Box select = sim.box("cmdSelect");
    sim.set("cmdDEMode", Property::Top, select.top);
    sim.set("cmdDEMode", Property::Height, select.height / 2.0);
    const Box pic = sim.box("imgCardB");
    sim.set("lblDEMode", Property::Left, pic.left - sim.box("lblDEMode").width - m);
    sim.set("lblDEMode", Property::Height, select.height / 2.0);
    sim.set("cmdDEMode", Property::Left, pic.left - sim.box("lblDEMode").width - sim.box("cmdDEMode").width - m);
    const Box mode = sim.box("cmdDEMode");
    sim.set("cmdColumnDefault", Property::Top, mode.top + mode.height);
    sim.set("cmdColumnDefault", Property::Height, select.height / 2.0);
    sim.set("cmdColumnDefault", Property::Left, mode.left);
}

void commentsBox(Sim& sim, const BuiltInInput& in)
{
    // Row 0 means there is no comments box to place.
    if (in.commentsRow == 0)
        return;
    const QString comments = QStringLiteral("txtDeck.") + QString::number(in.commentsRow);
    const Box panel = sim.box("fraDeckInfo");
    sim.set(comments, Property::Top, in.infoTop);
    sim.set(comments, Property::Left, 0);
    // Replaces the narrower width deckInfoBoxes gave this same box, so it has to run after that
    // function.
    sim.set(comments, Property::Width, panel.width);
    sim.set(comments, Property::Height, panel.height - in.infoTop);
}

void cardListBehind(Sim& sim, const BuiltInInput& in)
{
    if (!in.searchMode)
        sim.flag("gridCards", Property::SendToBack);
}

void unlockButton(Sim& sim, const BuiltInInput& in)
{
    // The width is fixed in pixels: 41 of them are 615 twips at 15 twips per pixel.
    sim.set("cmdUnlock", Property::Width, 41 * in.twipsPerPixel);
    sim.set("cmdUnlock", Property::Height, sim.box("cmdSearch").height);
    sim.set("cmdUnlock", Property::Top, in.T0);
    // Sits directly left of cmdDEMode, so modeSwitch must have run.
    sim.set("cmdUnlock", Property::Left, sim.box("cmdDEMode").left - sim.box("cmdUnlock").width);
}

void gridsVisible(Sim& sim)
{
    sim.flag("gridDecks", Property::Visible);
    sim.flag("gridCards", Property::Visible);
}

} // namespace

// Puts the deck list above the deck's cards on the left, the card list beside them at full height,
// and the picture on the right. Gaps grow with k.
BuiltInLayout LayoutMode0(const BuiltInInput& in)
{
    Sim sim(in);
    const double k = in.k;
    const double m = 60 * k;
    scaleRows(sim, in);
    // The deck list ends one margin above a third of the window. With H 9000, top 600 and k 1 its
    // height is 2340, it ends at 2940, and the buttons below start at 3000.
    sim.set("gridDecks", Property::Height, in.H / 3.0 - sim.box("gridDecks").top - m, kAtLeast0, kWhole);
    sim.set("gridCards", Property::Top, sim.box("gridDecks").top);
    sim.set("gridCards", Property::Height, in.H - sim.box("gridCards").top - m, kAtLeast0, kWhole);
    const Box decks = sim.box("gridDecks");
    sim.set("cmdDeck", Property::Top, decks.top + decks.height + m);
    sim.set("cmdOwned", Property::Top, decks.top + decks.height + m);
    sim.set("lblCount", Property::Top, sim.box("cmdDeck").top + m);
    sim.set("lblCardCount", Property::Top, sim.box("lblCount").top);
    const Box deck = sim.box("cmdDeck");
    sim.set("gridDeckCards", Property::Top, deck.top + deck.height);
    sim.set("gridDeckCards", Property::Height, in.H - sim.box("gridDeckCards").top - m, kAtLeast0, kWhole);
    picture(sim, in, m, 30 * k);
    // Shares out the width left of the picture, less one gap between the grids and one before the
    // picture. With the picture at 8940, the grids starting at 60 and k 1, u is 8760, giving 3504
    // and 5256.
    const double u = std::max(0.0, std::floor(sim.box("imgCardB").left - decks.left - 120 * k));
    sim.set("gridDecks", Property::Width, 0.4 * u);
    sim.set("gridDeckCards", Property::Width, 0.4 * u);
    // Reads the deck list's width afresh, since decks was taken before it changed. Pixel rounding
    // makes 3510 of 3504 at 15 twips per pixel, so the card list starts at 3630.
    sim.set("gridCards", Property::Left, decks.left + sim.box("gridDecks").width + m);
    sim.set("gridCards", Property::Width, 0.6 * u);
    deckInfoPanel(sim, in);
    deckInfoBoxes(sim, m);
    topRow(sim, sim.box("gridCards").left + 100 + 90 * k, 90 * k);
    modeSwitch(sim, m);
    commentsBox(sim, in);
    cardListBehind(sim, in);
    unlockButton(sim, in);
    gridsVisible(sim);
    return sim.out();
}

// Stacks the three grids at one common width, left of the picture. The gaps between them are a
// fixed 60 twips; k reaches just the row scaling, the information boxes and the mode switch.
BuiltInLayout LayoutMode1(const BuiltInInput& in)
{
    Sim sim(in);
    const double k = in.k;
    scaleRows(sim, in);
    sim.out().gridFonts = true;
    gridsVisible(sim);
    sim.set("imgCardB", Property::Top, 0);
    sim.set("imgCardB", Property::Left, in.W - sim.box("imgCardB").width - 60);
    const Box select = sim.box("cmdSelect");
    sim.set("gridDecks", Property::Top, select.top + select.height);
    sim.set("gridDecks", Property::Height, in.H / 6.0 - sim.box("gridDecks").top - 60, kAtLeast0, kWhole);
    const Box decks = sim.box("gridDecks");
    // The grids lie above one another, so a single gap before the picture is taken off: 8940 - 60
    // - 60 gives 8820.
    const double w = std::max(0.0, std::floor(sim.box("imgCardB").left - decks.left - 60));
    for (const char* grid : {"gridDecks", "gridDeckCards", "gridCards"})
        sim.set(grid, Property::Width, w);
    sim.set("gridCards", Property::Left, decks.left);
    sim.set("cmdDeck", Property::Top, decks.top + decks.height + 60);
    sim.set("cmdOwned", Property::Top, decks.top + decks.height + 60);
    const Box deck = sim.box("cmdDeck");
    sim.set("gridDeckCards", Property::Top, deck.top + deck.height + 60);
    // With H 9000 and cmdSelect at top 0 with height 450, the deck's cards get 3000 - 450 - 60 =
    // 2490.
    sim.set("gridDeckCards", Property::Height, in.H / 3.0 - select.top - select.height - 60, kAtLeast0, kWhole);
    const Box deckCards = sim.box("gridDeckCards");
    sim.set("gridCards", Property::Top, deckCards.top + deckCards.height + 60);
    // Takes all the height that remains below the other two grids, down to the window's edge.
    sim.set("gridCards", Property::Height, in.H - sim.box("gridCards").top);
    const Box pic = sim.box("imgCardB");
    sim.set("lblCard3", Property::Left, pic.left);
    sim.set("lblCard3", Property::Width, in.W - sim.box("lblCard3").left - 30);
    sim.set("lblCard3", Property::Top, pic.top + pic.height);
    sim.set("lblCard3", Property::Height, in.H - sim.box("lblCard3").top, kAtLeast0, kWhole);
    deckInfoPanel(sim, in);
    sim.set("lblCount", Property::Top, sim.box("cmdDeck").top + 60);
    sim.set("lblCardCount", Property::Top, sim.box("lblCount").top);
    deckInfoBoxes(sim, 60 * k);
    topRow(sim, in.W / 3.0 + 90, 90);
    modeSwitch(sim, 60 * k);
    commentsBox(sim, in);
    cardListBehind(sim, in);
    unlockButton(sim, in);
    return sim.out();
}

// Works through the list strictly in order, so where a property is assigned twice, as the width of
// the comments box is, the later value stays.
void ApplyAssignments(const std::vector<Assignment>& list, const std::function<LayoutControl*(const QString&)>& find)
{
    for (const Assignment& a : list) {
        LayoutControl* c = find(a.control);
        // A control that find does not know is skipped, so a list may name controls the window
        // does not have.
        if (!c)
            continue;
        // Repeats the clamp of Sim::set, because the list carries the value as computed, with its
        // mark.
        const int v = a.atLeastZero && a.value < 0 ? 0 : a.value;
        switch (a.property) {
        case Property::Top:
            c->setTop(v);
            break;
        case Property::Left:
            c->setLeft(v);
            break;
        case Property::Width:
            c->setWidth(v);
            break;
        case Property::Height:
            c->setHeight(v);
            break;
        case Property::Visible:
            c->setVisible(v != 0);
            break;
        case Property::SendToBack:
            c->lower();
            break;
        }
    }
}

} // namespace tavik::deckeditor::layout
