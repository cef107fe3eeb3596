#pragma once

#include <QString>

namespace tavik::foundation {
class RegKeys;
struct ScreenScale;
}

namespace tavik::table::core {

// Who controls, sees revealed or sees the faces of each zone of a new seat: -2 nobody, -1 every
// seat, 0 the seat that owns the zone.
struct ZoneCodes {
    int graveyard = 0;
    int library = 0;
    int hand = 0;
    int tempStack = 0;
    int removed = 0;
    int sideboard = 0;
};

// The table's display and table options, read once when the table window loads. Number rows take
// the text's leading number (none: 0); flag rows "True"/"False" or a number.
struct TableDisplaySettings {
    int Tooltips = 1;
    int Counters = 1;
    int ZOrder = 0;
    int DefaultPlayArea = 0;
    int ResolutionLimit = 0;
    int SeparateLands = 0;
    int CutDeck = 0;
    int SplitShuffle = 0;
    int RandomShuffle = 1;
    int Download = 0;
    int DownloadFromInternet = 0;
    bool AutoShuffle = true;
    int DefaultLife = 20;
    ZoneCodes control{0, 0, 0, 0, 0, 0};
    ZoneCodes reveal{-1, 0, 0, 0, -1, 0};
    ZoneCodes visible{-1, -2, 0, 0, -1, -2};
    bool ShowPlayerDeckCount = true;
    bool ShowPlayerLibraryCount = true;
    bool ShowPlayerHandCount = false;
    bool ShowPlayerGraveCount = false;
    bool ShowFDCardNames = true;
    bool SnapToGrid = false;
    bool CardShowMyText = true;
    bool CardShowOthersText = true;
    bool CardShowMyColor = false;
    bool CardShowOthersColor = true;
    bool CardShowAction = true;
    bool ShowFaceDown = false;
    bool ChatShowColors = false;
    bool ShowTappedMessage = true;
    bool AutoUntap = false;
    QString Sentence1 = QStringLiteral("say predefined sentence 1");
    QString Sentence2 = QStringLiteral("say predefined sentence 2");
    bool AvatarsEnabled = true;
    bool AutoSave = false;
    // The stored "WindowMode" as the table starts in it (1 and 3 come back as 0).
    int WindowMode = 0;

    static TableDisplaySettings read(const foundation::RegKeys& reg);
};

// Adopts the host's virtual resolution width (a text's leading number): false, and nothing
// changes, for 0 or the width in force; otherwise the width and the scale are set afresh and every
// size is to be computed again from its design size.
bool SetRes(foundation::ScreenScale& screen, const QString& width);

} // namespace tavik::table::core
