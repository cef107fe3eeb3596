#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavik::deckeditor::search {

// The controls of the card search window, each keyed by its tag (the key of search files).
enum class ControlKind {
    Text,     // a text box
    Check,    // a check box: 0 unticked, 1 ticked, 2 greyed
    Colour,   // a two-state picture button: 0 up, 1 down (never in search files)
    DropDown, // a drop-down list of fixed items
    Editable, // an editable combo box: fixed items, and further items that fit
    List,     // a sorted multi-select list of names with their ids
};

// What text an editable combo box takes as a new item.
enum class Fit { Nothing, WholeNumber, AnyText };

struct ControlSpec {
    QString tag;
    QString name; // the control's object name
    ControlKind kind;
    QStringList items; // the fixed items of a combo box, as the window shows them
    Fit fit = Fit::Nothing;
};

// Every control with a tag, in the window's order (the order of search files).
const std::vector<ControlSpec>& SearchControls();
// The control of a tag (exact spelling); null when there is none.
const ControlSpec* ControlOfTag(const QString& tag);

// The comparison items of the sign lists, from position 0 (no comparison) to 6.
const QStringList& SignItems();
// The SQL comparison of a sign position 1 to 6; empty for any other position.
QString SignSql(int position);

// A combo box: its items (the fixed ones, then any added) and the position chosen (-1 none).
struct ComboState {
    QStringList items;
    int position = 0;
    QString text() const { return position >= 0 && position < items.size() ? items.at(position) : QString(); }
    // The position of the item whose text without surrounding spaces is the given text; -1.
    int find(const QString& text) const;
};

// One name of a list and the id kept with it (0 for a name no table row has).
struct ListItem {
    QString name;
    qint64 id = 0;
    bool selected = false;
    friend bool operator==(const ListItem&, const ListItem&) = default;
};

// A sorted list: names in order without regard to case (then with regard to it), so that a
// name added later takes its sorted place.
struct ListState {
    QList<ListItem> items;
    // Inserts the item at its sorted place; the value is its position.
    int add(const QString& name, qint64 id);
    // The position of the item with exactly this name; -1.
    int find(const QString& name) const;
    QList<qint64> selectedIds() const;
    QStringList selectedNames() const;
    void clearSelection();
};

// The search window's state as plain data keyed by tag.
struct SearchForm {
    QMap<QString, QString> texts;      // text boxes
    QMap<QString, int> ticks;          // check boxes and colour buttons
    QMap<QString, ComboState> combos;  // drop-down lists and editable combo boxes
    QMap<QString, ListState> lists;    // the three lists

    QString text(const QString& tag) const { return texts.value(tag); }
    int tick(const QString& tag) const { return ticks.value(tag); }
    int position(const QString& tag) const { return combos.contains(tag) ? combos[tag].position : -1; }
    QString comboText(const QString& tag) const { return combos.value(tag).text(); }
};

// A form with every control at rest (the lists empty) and the title box ticked.
SearchForm NewSearchForm();
// Resets every field as the Clear buttons do: boxes and buttons unticked, combo boxes at
// position 0, lists without selection, texts empty; then the title box ticked. Items added to
// combo boxes and lists stay.
void ResetForm(SearchForm& form);

// Makes a text the editable combo box's choice: the item of that text (without surrounding
// spaces) when there is one, else a new item when the text fits the control, else nothing.
// The value is the position chosen, -1 when the text was refused.
int ChooseComboText(ComboState& combo, const ControlSpec& spec, const QString& text);

} // namespace tavik::deckeditor::search
