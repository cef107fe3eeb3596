/*
 * Describes the controls of the search window as data and holds the state of a form without any
 * window. One table lists each control with its tag, kind and items; a new form gets one entry per
 * control from it, and the search later reads those entries by the same tags. Item positions are
 * part of that contract, since the search tests and even binds them. The lists start empty, are
 * filled by name in sorted order and keep their items when the form is reset.
 */
#include "deckeditor/search/SearchForm.h"

#include "foundation/db/SqlUtil.h"

#include <algorithm>

namespace tavik::deckeditor::search {

namespace {

// The blank item comes first so that position 0 means nothing chosen; digit d is therefore at
// position d + 1, and 9 at position 10.
QStringList Digits()
{
    QStringList items{QString()};
    for (int i = 0; i <= 9; ++i)
        items << QString::number(i);
    return items;
}

// Tags ending in S and V form a sign and value pair that the search looks up from their common
// stem, so both must keep the same stem.
std::vector<ControlSpec> MakeControls()
{
    // The search binds the position in this list as the legality value, so items must not be
    // reordered.
    const QStringList legality{QStringLiteral("Any"), QStringLiteral("Unlimited"), QStringLiteral("Legal"),
                               QStringLiteral("Restricted"), QStringLiteral("Banned")};
    const QStringList mana = Digits();
    // "X" lands at position 11, from where the search looks for the text instead of comparing a
    // number. The strength items below follow the same rule.
    const QStringList converted = mana + QStringList{QStringLiteral("X")};
    const QStringList strength = mana + QStringList{QStringLiteral("X"), QStringLiteral("*"), QStringLiteral("+"),
                                                    QStringLiteral("-")};
    std::vector<ControlSpec> c;
    c.push_back({QStringLiteral("Keyword"), QStringLiteral("txtSearch"), ControlKind::Text, {}, Fit::Nothing});
    for (const auto& [tag, name] : {std::pair{"Name", "chkName"}, {"Text", "chkText"}, {"Flavor", "chkFlavorText"},
                                    {"Creature", "chkCreatureType"}, {"Oracle", "chkOracleText"}})
        c.push_back({QLatin1String(tag), QLatin1String(name), ControlKind::Check, {}, Fit::Nothing});
    for (const char* colour : {"White", "Blue", "Green", "Land", "Red", "Black", "Multi", "Colorless"})
        c.push_back({QLatin1String(colour), QStringLiteral("chk") + QLatin1String(colour), ControlKind::Colour, {}, Fit::Nothing});
    for (const char* format : {"Classic", "Block", "Extended", "Standard"}) {
        const QString f = QLatin1String(format);
        c.push_back({f + u'S', QStringLiteral("cmb") + f + QStringLiteral("Sign"), ControlKind::DropDown, SignItems(), Fit::Nothing});
        c.push_back({f + u'V', QStringLiteral("cmb") + f, ControlKind::DropDown, legality, Fit::Nothing});
    }
    for (const char* colour : {"White", "Blue", "Green", "Red", "Black", "Colorless", "Converted"}) {
        const QString f = QLatin1String(colour);
        const bool total = f == QLatin1String("Converted");
        c.push_back({f + u'S', QStringLiteral("cmbMana") + f + QStringLiteral("Sign"), ControlKind::DropDown, SignItems(), Fit::Nothing});
        // The boxes for single colours accept only typed whole numbers because they are always
        // compared as numbers; the converted cost can also be searched as text.
        c.push_back({f + u'V', QStringLiteral("cmbMana") + f + QStringLiteral("Val"), ControlKind::Editable,
                     total ? converted : mana, total ? Fit::AnyText : Fit::WholeNumber});
    }
    for (const char* part : {"Power", "Toughness"}) {
        const QString f = QLatin1String(part);
        c.push_back({f + u'S', QStringLiteral("cmb") + f + QStringLiteral("Sign"), ControlKind::DropDown, SignItems(), Fit::Nothing});
        c.push_back({f + u'V', QStringLiteral("cmb") + f + QStringLiteral("Val"), ControlKind::Editable, strength,
                     Fit::AnyText});
    }
    c.push_back({QStringLiteral("Ownership"), QStringLiteral("cmbOwnership"), ControlKind::DropDown,
                 {QStringLiteral("Any"), QStringLiteral("Owned"), QStringLiteral("Not Owned")}, Fit::Nothing});
    c.push_back({QStringLiteral("Rarity"), QStringLiteral("cmbRarity"), ControlKind::DropDown,
                 {QStringLiteral("Any"), QStringLiteral("Common"), QStringLiteral("Uncommon"), QStringLiteral("Rare"),
                  QStringLiteral("Land"), QStringLiteral("Special"), QStringLiteral("Starter"),
                  QStringLiteral("Miscelaneous"), QStringLiteral("Other")},
                 Fit::Nothing});
    for (const auto& [tag, name] : {std::pair{"SpellTypes", "lstSpellTypes"}, {"CardSets", "lstCardSets"},
                                    {"CreatureTypes", "lstCreatureTypes"}})
        c.push_back({QLatin1String(tag), QLatin1String(name), ControlKind::List, {}, Fit::Nothing});
    return c;
}

// Names in order without regard to case, then with regard to it.
bool NameBefore(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

} // namespace

const std::vector<ControlSpec>& SearchControls()
{
    // Built on first use and never changed, so pointers into it, such as those ControlOfTag
    // returns, stay valid.
    static const std::vector<ControlSpec> controls = MakeControls();
    return controls;
}

// The tag must match exactly, including its case; an unknown tag gives a null pointer.
const ControlSpec* ControlOfTag(const QString& tag)
{
    for (const ControlSpec& c : SearchControls())
        if (c.tag == tag)
            return &c;
    return nullptr;
}

const QStringList& SignItems()
{
    static const QStringList items{QString(),          QStringLiteral("="),  QStringLiteral(">"), QStringLiteral("<"),
                                   QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
    return items;
}

QString SignSql(int position)
{
    // Position 0, negative positions and those past the end all give an empty text, which the
    // search takes as no sign chosen.
    return position >= 1 && position < SignItems().size() ? SignItems().at(position) : QString();
}

// Blanks around either text are ignored, and the first match wins. An empty text finds the blank
// item where a box has one; -1 means no match.
int ComboState::find(const QString& value) const
{
    const QString wanted = value.trimmed();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).trimmed() == wanted)
            return i;
    return -1;
}

int ListState::add(const QString& name, qint64 id)
{
    // Relies on the items being sorted already, so they should come in only through here. An equal
    // name goes after the existing ones: a second "Bear" added to Angel, Bear, Cat gets position
    // 2.
    const auto at = std::upper_bound(items.begin(), items.end(), name,
                                     [](const QString& n, const ListItem& item) { return NameBefore(n, item.name); });
    const int position = int(at - items.begin());
    items.insert(position, ListItem{name, id, false});
    return position;
}

// Unlike the sort order, which puts case second, this needs the exact name. With equal names the
// first one is returned.
int ListState::find(const QString& name) const
{
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).name == name)
            return i;
    return -1;
}

// The ids come in list order, not in the order of selection.
QList<qint64> ListState::selectedIds() const
{
    QList<qint64> ids;
    for (const ListItem& item : items)
        if (item.selected)
            ids << item.id;
    return ids;
}

QStringList ListState::selectedNames() const
{
    QStringList names;
    for (const ListItem& item : items)
        if (item.selected)
            names << item.name;
    return names;
}

void ListState::clearSelection()
{
    for (ListItem& item : items)
        item.selected = false;
}

SearchForm NewSearchForm()
{
    SearchForm form;
    for (const ControlSpec& c : SearchControls()) {
        switch (c.kind) {
        case ControlKind::Text: form.texts.insert(c.tag, QString()); break;
        case ControlKind::Check:
        case ControlKind::Colour: form.ticks.insert(c.tag, 0); break;
        case ControlKind::DropDown:
        // The form gets its own copy of the items, so texts typed later extend this form and not
        // the shared control table.
        case ControlKind::Editable: form.combos.insert(c.tag, ComboState{c.items, 0}); break;
        case ControlKind::List: form.lists.insert(c.tag, ListState{}); break;
        }
    }
    // The loop above leaves every tick at 0; the reset adds the default Name tick, so new and
    // cleared forms start alike.
    ResetForm(form);
    return form;
}

// Only choices are cleared. Items typed into a combo box stay available, and the lists keep their
// names and ids.
void ResetForm(SearchForm& form)
{
    for (QString& text : form.texts)
        text.clear();
    for (int& tick : form.ticks)
        tick = 0;
    for (ComboState& combo : form.combos)
        combo.position = 0;
    for (ListState& list : form.lists)
        list.clearSelection();
    // Has to follow the loop that clears the ticks. Keywords then search card titles unless the
    // user ticks something else.
    form.ticks[QStringLiteral("Name")] = 1;
}

// An existing item is preferred, so typing "3" selects the 3 already there and adds no second one.
// Otherwise the text is appended if the box allows it: "12" in a white mana box with its original
// 11 items becomes position 11. A refused text returns -1 and leaves the box as it was.
int ChooseComboText(ComboState& combo, const ControlSpec& spec, const QString& text)
{
    const int found = combo.find(text);
    if (found >= 0) {
        combo.position = found;
        return found;
    }
    const QString value = text.trimmed();
    qint64 number = 0;
    // Only boxes that can be edited grow. The parsed number is not kept, because the search reads
    // it again from the item's text.
    const bool fits = spec.kind == ControlKind::Editable && !value.isEmpty()
                      && (spec.fit == Fit::AnyText
                          || (spec.fit == Fit::WholeNumber && foundation::db::ParseStrictInt(value, number)));
    if (!fits)
        return -1;
    combo.items << value;
    combo.position = int(combo.items.size()) - 1;
    return combo.position;
}

} // namespace tavik::deckeditor::search
