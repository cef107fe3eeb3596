/*
 * Creates a player's six zones once, sets their names and access rights, and finds them by word.
 * Init must run before Clear, because Clear empties the zones and calls Init again with the stored
 * index and size. The Zone objects themselves are kept, so pointers obtained from GetDeck still
 * refer to the seat's zones after a Clear.
 */
#include "session/model/Seats.h"

#include "foundation/ScreenScale.h"

namespace tavik::session::model {

PlayerSeat::PlayerSeat()
    : Library(std::make_shared<Zone>())
    , Hand(std::make_shared<Zone>())
    , Graveyard(std::make_shared<Zone>())
    , Removed(std::make_shared<Zone>())
    , TempStack(std::make_shared<Zone>())
    , Sideboard(std::make_shared<Zone>())
{
}

namespace {

// The three rights each take a seat index or one of the constants kNobody and kEveryone.
void setUp(Zone& zone, const char* name, qint16 visible, qint16 revealTo, qint16 controlTo)
{
    zone.Init(QString::fromLatin1(name));
    zone.Visible = visible;
    zone.RevealTo = revealTo;
    zone.ControlTo = controlTo;
}

} // namespace

void PlayerSeat::Init(qint16 index, qint32 w, qint32 h, const foundation::ScreenScale& screen)
{
    index_ = index;
    Controller = index;
    Width = w;
    Height = h;
    // Narrower than the virtual width: short names for the temporary stack and the sideboard;
    // moreover a small screen: for the graveyard and the removed pile too.
    const bool narrow = screen.scaled;
    // smallScreen counts only together with scaled; when scaled is false, all names stay long
    // whatever smallScreen says.
    const bool small = screen.scaled && screen.smallScreen;
    // The library starts visible to nobody, not even its owner, though reveal and control are the
    // owner's. Graveyard and removed pile are open to everyone, yet still controlled by the owner.
    setUp(*Library, "Library", kNobody, index, index);
    setUp(*Graveyard, small ? "Grave" : "Graveyard", kEveryone, kEveryone, index);
    setUp(*Hand, "Hand", index, index, index);
    setUp(*Removed, small ? "Rem." : "Removed", kEveryone, kEveryone, index);
    setUp(*TempStack, narrow ? "Temp" : "Temp Stack", index, index, index);
    setUp(*Sideboard, narrow ? "SB" : "Sideboard", index, index, index);
    AllowSaving = false;
}

void PlayerSeat::Clear(const foundation::ScreenScale& screen)
{
    for (Zone* zone : {Library.get(), Graveyard.get(), Hand.get(), Removed.get(), TempStack.get(), Sideboard.get()})
        zone->Clear();
    // Also takes back changes made during play: zone rights return to their defaults, Controller
    // to the seat's own index and AllowSaving to false.
    Init(index_, Width, Height, screen);
}

std::shared_ptr<Zone> PlayerSeat::GetDeck(const QString& zoneWord) const
{
    // Upper-casing makes the match ignore case, so "Temp Stack" and "temp" both find the temporary
    // stack.
    const QString word = zoneWord.toUpper();
    if (word == u"LIBRARY")
        return Library;
    if (word == u"GRAVE" || word == u"GRAVEYARD")
        return Graveyard;
    if (word == u"SIDEBOARD" || word == u"SB")
        return Sideboard;
    if (word == u"TEMPSTACK" || word == u"TEMP STACK" || word == u"TEMP")
        return TempStack;
    if (word == u"HAND")
        return Hand;
    if (word == u"REMOVED")
        return Removed;
    if (word == u"PLAY") {
        // The play area is not one of the seat's zones: each call makes a new one, and cards put
        // into it do not reach the seat.
        auto play = std::make_shared<Zone>();
        play->Visible = kEveryone;
        return play;
    }
    // An unknown word gives null, which callers must check for.
    return nullptr;
}

void SpectatorSeat::Init(qint16 index, qint32 w, qint32 h)
{
    index_ = index;
    Width = w;
    Height = h;
}

} // namespace tavik::session::model
