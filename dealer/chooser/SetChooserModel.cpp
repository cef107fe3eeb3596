/*
 * Keeps the chooser's state apart from its widgets: per side, the sets offered, the lines chosen
 * and the selected row of each. The constructor decides from the mode and the two set lists what
 * is enabled. Selecting a row comes first, because add and remove act on the stored rows; ok then
 * hands the joined choices to the call.
 */
#include "dealer/chooser/SetChooserModel.h"

#include <algorithm>

namespace tavik::dealer::chooser {

namespace {

// "Any" and the sets, or the single line that says there are none.
QStringList offered(const QStringList& sets)
{
    if (sets.isEmpty())
        return {kNoSets.toString()};
    return QStringList{kAnySet.toString()} + sets;
}

} // namespace

SetChooserModel::SetChooserModel(ChooserMode mode, const QStringList& starterSets, const QStringList& boosterSets,
                                 const QString& caption, Call call)
    : mode_(mode)
    , caption_(caption)
    , call_(std::move(call))
{
    starter_.sets = offered(starterSets);
    booster_.sets = offered(boosterSets);
    starter_.setRow = 0;
    booster_.setRow = 0;
    // Without starter sets only the buttons go off and the given caption stays, even in draft
    // mode. The draft branch also turns the lists off, so neither way of adding a starter is left.
    if (starterSets.isEmpty()) {
        starter_.buttons = false;
    } else if (mode_ == ChooserMode::Draft) {
        starter_.buttons = false;
        starter_.lists = false;
        caption_ = kDraftCaption.toString();
    }
    // OK needs a booster set, whatever the starters.
    if (boosterSets.isEmpty())
        booster_.buttons = false;
    okEnabled_ = !boosterSets.isEmpty();
}

void SetChooserModel::selectSet(Side s, int row)
{
    ChooserSide& side = sideOf(s);
    // A row outside the list is stored as -1, which lets add and remove index with it after
    // testing only for a negative value.
    side.setRow = row >= 0 && row < side.sets.size() ? row : -1;
}

void SetChooserModel::selectChosen(Side s, int row)
{
    ChooserSide& side = sideOf(s);
    side.chosenRow = row >= 0 && row < side.chosen.size() ? row : -1;
}

bool SetChooserModel::add(Side s, Via via)
{
    ChooserSide& side = sideOf(s);
    // A double-click in the set list adds even the line that says there are no sets.
    if (!(via == Via::Button ? side.buttons : side.lists) || side.setRow < 0)
        return false;
    side.chosen.append(side.sets.at(side.setRow));
    side.chosenRow = static_cast<int>(side.chosen.size()) - 1;
    return true;
}

bool SetChooserModel::remove(Side s, Via via)
{
    ChooserSide& side = sideOf(s);
    if (!(via == Via::Button ? side.buttons : side.lists) || side.chosenRow < 0)
        return false;
    side.chosen.removeAt(side.chosenRow);
    if (side.chosen.isEmpty())
        side.chosenRow = -1;
    else
        side.chosenRow = std::max(0, side.chosenRow - 1);
    return true;
}

QString SetChooserModel::starterList() const
{
    return starter_.chosen.join(QLatin1Char(','));
}

QString SetChooserModel::boosterList() const
{
    return booster_.chosen.join(QLatin1Char(','));
}

SetChooserModel::OkResult SetChooserModel::ok()
{
    if (!okEnabled_)
        return OkResult::Disabled;
    if (starter_.chosen.isEmpty() && booster_.chosen.isEmpty())
        return OkResult::NothingChosen;
    // An empty call is skipped, and the result is still Proposed.
    if (call_) {
        if (mode_ == ChooserMode::Draft)
            call_(boosterList(), starterList());
        else
            call_(starterList(), boosterList());
    }
    return OkResult::Proposed;
}

foundation::TextId selectSetCaption(bool starters)
{
    return starters ? foundation::TextId(6011) : foundation::TextId(6010);
}

} // namespace tavik::dealer::chooser
