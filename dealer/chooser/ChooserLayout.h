#pragma once

#include <QRect>
#include <QSize>

namespace tavik::dealer::chooser {

// Where the set chooser's controls go for a size of its inside, in pixels. The three columns
// share the width: the set lists of starters and boosters, then the chosen starters above the
// chosen boosters; the set frames take the whole height, OK and Cancel sit at the bottom right.
// The chosen frames keep their designed tops and heights.
struct ChooserDesign {
    int setListTop = 32;     // the set lists' top inside their frames
    int starterDecksTop = 4; // the chosen frames' tops and heights
    int starterDecksHeight = 168;
    int boosterPacksTop = 178;
    int boosterPacksHeight = 196;
    QSize okay{75, 25};
    QSize cancel{75, 25};
};

struct ChooserLayout {
    QRect starter;         // fraStarter
    QRect booster;         // fraBooster
    QRect starterDecks;    // fraStarterDecks
    QRect boosterPacks;    // fraBoosterPacks
    int listWidth = 0;     // every list
    int setListHeight = 0; // lstStarterSet and lstBoosterSet
    QRect okay;
    QRect cancel;
};

ChooserLayout layoutChooser(QSize inside, const ChooserDesign& design = {});

} // namespace tavik::dealer::chooser
