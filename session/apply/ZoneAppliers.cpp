#include "session/apply/ApplyCall.h"
#include "session/apply/TableCore.h"

namespace tavik::session::apply {

using view::ZoneKind;

ApplyResult applyZoneContents(ApplyCall& call)
{
    const proto::MessageFields& f = call.f;
    const QString word = f.Command.toUpper();
    const auto kind = TableCore::kindOfWord(word);
    const auto seat = f.number(u"P");
    // An unknown zone word or an absent P changes nothing. Seat 0 passes, because the test is for
    // a value being present.
    if (!kind || !seat)
        return {};
    call.core.DeckSetContents(*seat, *kind, f.value(QStringLiteral("CONTENTS")));
    return {};
}

ApplyResult applyHideRemoved(ApplyCall& call)
{
    call.core.HideRemovedZone(call.f.I);
    return {};
}

ApplyResult applyShowRemoved(ApplyCall& call)
{
    call.core.ShowZoneUpTo(call.f.I, ZoneKind::Removed);
    return {};
}

ApplyResult applyShowTempStack(ApplyCall& call)
{
    call.core.ShowZoneUpTo(call.f.I, ZoneKind::TempStack);
    return {};
}

ApplyResult applyShowSideboard(ApplyCall& call)
{
    call.core.ShowZoneUpTo(call.f.I, ZoneKind::Sideboard);
    return {};
}

} // namespace tavik::session::apply
