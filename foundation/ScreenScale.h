#pragma once

namespace tavik::foundation {

// The scale between the table's virtual coordinates and screen pixels. Positions and sizes
// travel between machines in virtual units; a screen at least as wide as the virtual width shows
// them one to one. One instance belongs to the program's context.
struct ScreenScale {
    int virtualWidth = 1152;  // the virtual resolution width of the table
    int screenWidthPx = 1152; // the width of the screen in pixels
    double scale = 1.0;       // screen pixels per virtual unit
    bool scaled = false;      // the screen is narrower than the virtual width
    bool smallScreen = false; // set once the screen was narrower than both the virtual width and 900 px; never cleared

    // Sets scaled, scale and smallScreen from screenWidthPx and virtualWidth. Call at start-up
    // and whenever either width changes.
    void compute();

    // length × scale and length ÷ scale, rounded to the nearest whole number, halves to even.
    // Results beyond the range of int are clamped; a NaN gives 0.
    int virtualToScreen(double length) const;
    int screenToVirtual(double length) const;
};

// Rounds to the nearest whole number, halves to even, clamped to the range of int (NaN gives 0).
int roundHalfEven(double value);

} // namespace tavik::foundation
