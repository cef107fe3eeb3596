/*
 * Loads the table's options from the stored settings into one plain structure, and applies a new
 * virtual width to the screen scale. Reading starts from a default-built structure whose member
 * values serve as the defaults for the lookups, so a default is changed in the header and not
 * here. Three small helpers convert numbers, flags and groups of zone codes. SetRes is separate
 * from this and touches only the scale passed to it.
 */
#include "table/core/TableDisplaySettings.h"

#include "table/core/WindowModes.h"

#include "foundation/RegKeys.h"
#include "foundation/ScreenScale.h"
#include "foundation/startup/SettingValue.h"

namespace tavik::table::core {

using foundation::Startup::BoolSetting;
using foundation::Startup::WholeNumber;

TableDisplaySettings TableDisplaySettings::read(const foundation::RegKeys& reg)
{
    TableDisplaySettings s;
    // The field is both input and output: its present value goes in as the default, then the
    // result replaces it. DefaultLife therefore offers "20" when nothing is stored, and each field
    // may be read only once from its initial state.
    auto number = [&](const char* name, int& field) {
        field = WholeNumber(reg.get(QString::fromLatin1(name), QString::number(field)));
    };
    auto flag = [&](const char* name, bool& field) {
        // A stored text that cannot be read leaves the option off.
        field = BoolSetting(reg.get(QString::fromLatin1(name), field ? QStringLiteral("True") : QStringLiteral("False")),
                            false);
    };
    // The setting's name is the prefix joined to a zone's short name, so "Vis" and "Lib" look up
    // "VisLib" with the default -2. Changing either part would cut off values already stored.
    auto codes = [&](const char* prefix, ZoneCodes& c) {
        const QString p = QString::fromLatin1(prefix);
        auto one = [&](const char* zone, int& field) {
            field = WholeNumber(reg.get(p + QString::fromLatin1(zone), QString::number(field)));
        };
        one("Grave", c.graveyard);
        one("Lib", c.library);
        one("Hand", c.hand);
        one("Temp", c.tempStack);
        one("Rem", c.removed);
        one("Side", c.sideboard);
    };
    number("Tooltips", s.Tooltips);
    number("Counters", s.Counters);
    number("ZOrder", s.ZOrder);
    number("DefaultPlayArea", s.DefaultPlayArea);
    number("ResolutionLimit", s.ResolutionLimit);
    number("SeparateLands", s.SeparateLands);
    number("CutDeck", s.CutDeck);
    number("SplitShuffle", s.SplitShuffle);
    number("RandomShuffle", s.RandomShuffle);
    number("Download", s.Download);
    number("DownloadFromInternet", s.DownloadFromInternet);
    flag("AutoShuffle", s.AutoShuffle);
    number("DefaultLife", s.DefaultLife);
    codes("Control", s.control);
    codes("Reveal", s.reveal);
    codes("Vis", s.visible);
    flag("ShowPlayerDeckCount", s.ShowPlayerDeckCount);
    flag("ShowPlayerLibraryCount", s.ShowPlayerLibraryCount);
    flag("ShowPlayerHandCount", s.ShowPlayerHandCount);
    flag("ShowPlayerGraveCount", s.ShowPlayerGraveCount);
    flag("ShowFDCardNames", s.ShowFDCardNames);
    flag("SnapToGrid", s.SnapToGrid);
    flag("CardShowMyText", s.CardShowMyText);
    flag("CardShowOthersText", s.CardShowOthersText);
    flag("CardShowMyColor", s.CardShowMyColor);
    flag("CardShowOthersColor", s.CardShowOthersColor);
    flag("CardShowAction", s.CardShowAction);
    flag("ShowFaceDown", s.ShowFaceDown);
    flag("ChatShowColors", s.ChatShowColors);
    flag("ShowTappedMessage", s.ShowTappedMessage);
    flag("AutoUntap", s.AutoUntap);
    // The sentences are plain text and skip the converting helpers.
    s.Sentence1 = reg.get(QStringLiteral("Sentence1"), s.Sentence1);
    s.Sentence2 = reg.get(QStringLiteral("Sentence2"), s.Sentence2);
    flag("AvatarsEnabled", s.AvatarsEnabled);
    flag("AutoSave", s.AutoSave);
    // The stored mode is filtered before use, so the field may differ from the setting; writing it
    // back would lose a stored 1 or 3.
    s.WindowMode = startWindowMode(WholeNumber(reg.get(QStringLiteral("WindowMode"), QStringLiteral("0"))));
    return s;
}

bool SetRes(foundation::ScreenScale& screen, const QString& width)
{
    const int w = foundation::Startup::WholeNumber(width);
    // Text without a leading number also arrives as 0 and so leaves the scale alone.
    if (w == 0 || w == screen.virtualWidth)
        return false;
    // The width has to be in place before compute() works out the scale.
    screen.virtualWidth = w;
    screen.compute();
    return true;
}

} // namespace tavik::table::core
