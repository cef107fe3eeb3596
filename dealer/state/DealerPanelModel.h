#pragma once

#include <QList>
#include <QString>

namespace tavik::dealer {

// One pile of the dealer panel: the label's name, the count it shows and its colour.
struct PanelDeck {
    QString name;
    qint32 count = 0;
    qint32 labelColor = 0;
    bool operator==(const PanelDeck&) const = default;
};

// One entry of the dealer's state menu.
struct StateMenuEntry {
    QString caption;
    QString tag;
    bool operator==(const StateMenuEntry&) const = default;
};

// Everything the dealer panel shows, as the dealer keeps it: the panel widget only renders it,
// and scripts, joiners and tests read it here. Lengths are virtual units.
struct DealerPanelModel {
    static constexpr qint32 kWidth = 2250;
    static constexpr qint32 kHeight = 8400;
    static constexpr qint32 kDefaultColor = 0x404040; // dark grey
    static constexpr qint32 kUnofficialColor = 192;

    bool visible = false;
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = kWidth;
    qint32 height = kHeight;
    qint32 color = kDefaultColor;
    QString dealerName;
    QString timeLife;        // the time or life caption
    qint32 decksShown = 0;   // piles shown, from pile 0
    QList<PanelDeck> decks;  // one per dealer deck
    QList<StateMenuEntry> stateMenu{StateMenuEntry{}};
    bool dealItem = false;   // the menu's Deal entry is shown
    QString drawCaption;     // the Draw entry's caption and tag
    QString drawTag;

    // A state item shown in the state menu: it takes the place of the hidden empty entry, and a
    // new hidden empty entry follows it.
    void addStateEntry(const QString& caption, const QString& tag)
    {
        const qsizetype at = !stateMenu.isEmpty() && stateMenu.last() == StateMenuEntry{} ? stateMenu.size() - 1 : stateMenu.size();
        stateMenu.insert(at, {caption, tag});
        if (!(stateMenu.last() == StateMenuEntry{}))
            stateMenu.append(StateMenuEntry{});
    }

    // The pile of a deck index; null outside the panel.
    PanelDeck* deck(qint64 index)
    {
        return index >= 0 && index < decks.size() ? &decks[static_cast<qsizetype>(index)] : nullptr;
    }
};

} // namespace tavik::dealer
