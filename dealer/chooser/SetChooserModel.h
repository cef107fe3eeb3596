#pragma once

#include "foundation/TextId.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::dealer::chooser {

// The line a set list shows when the database has no set of its kind.
inline constexpr QStringView kNoSets = u"No CardSets Installed!";
// The entry that stands for a product without a fixed set.
inline constexpr QStringView kAnySet = u"Any";
// The caption of the chooser in draft mode while starter sets exist.
inline constexpr QStringView kDraftCaption = u"Select Draft Boosters";

// What the chooser proposes: boosters of a draft (draft mode), or starters and boosters of a
// sealed play (sealed mode).
enum class ChooserMode { Draft = 1, Sealed = 2 };

// One side of the chooser: the sets offered and the products chosen, with their selected rows
// (-1: none) and what of the side can be used.
struct ChooserSide {
    QStringList sets;
    int setRow = -1;
    QStringList chosen;
    int chosenRow = -1;
    bool buttons = true; // add and remove
    bool lists = true;   // the set list and the chosen list
};

// The set chooser without widgets: its two sides, caption and OK. Draft mode hands OK's lists to
// propose(boosters, starters); sealed mode to request(starters, boosters). Lists travel joined by
// "," with no blanks; a set may be chosen several times.
class SetChooserModel {
public:
    enum class Side { Starter, Booster };
    enum class Via { Button, DoubleClick };
    enum class OkResult { Disabled, NothingChosen, Proposed };
    using Call = std::function<void(const QString& first, const QString& second)>;

    // starterSets and boosterSets as the database lists them (empty: none of that kind);
    // caption: the window's own caption (text 6015).
    SetChooserModel(ChooserMode mode, const QStringList& starterSets, const QStringList& boosterSets,
                    const QString& caption, Call call);

    ChooserMode mode() const { return mode_; }
    const ChooserSide& side(Side s) const { return s == Side::Starter ? starter_ : booster_; }
    const QString& caption() const { return caption_; }
    bool okEnabled() const { return okEnabled_; }

    void selectSet(Side s, int row);
    void selectChosen(Side s, int row);
    // The selected set line appended to the chosen list and selected; false when the control it
    // comes from is disabled or no line is selected.
    bool add(Side s, Via via);
    // The selected chosen line removed; the line before it selected (the first when the first
    // went, none when the list is empty). False when nothing was removed.
    bool remove(Side s, Via via);
    // Both chosen lists empty: NothingChosen (the window shows its notice and stays). Otherwise
    // the joined lists go to the call: Proposed (the window closes).
    OkResult ok();
    // The chosen lists as they travel.
    QString starterList() const;
    QString boosterList() const;

private:
    ChooserSide& sideOf(Side s) { return s == Side::Starter ? starter_ : booster_; }

    ChooserMode mode_;
    ChooserSide starter_;
    ChooserSide booster_;
    QString caption_;
    bool okEnabled_ = false;
    Call call_;
};

// frmSelectSet's caption text: 6011 for starters, 6010 for boosters.
foundation::TextId selectSetCaption(bool starters);

} // namespace tavik::dealer::chooser
