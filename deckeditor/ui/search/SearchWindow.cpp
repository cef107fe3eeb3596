/*
 * Builds the search window's widgets in code and moves their state to and from a SearchForm. Each
 * control is stored in m_controls under its tag, and search::SearchControls() gives the kind by
 * which form() reads it and showForm() writes it. The list and clear buttons, Enter in the keyword
 * box and a loaded file all work through that pair, and m_search takes the form that was read.
 * m_form also holds the items behind the combos and lists, so its rows must stay in the same order
 * as the widgets' rows. The constructor's order matters: build, theme, pictures, scaling, lists,
 * then a clear that shows them.
 */
#include "deckeditor/ui/search/SearchWindow.h"

#include "deckeditor/search/TvsFile.h"
#include "deckeditor/tools/CardToolsHost.h"
#include "foundation/ScreenScale.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/PictureLoader.h"
#include "lookfeel/WidgetPlacement.h"
#include "lookfeel/widgets/GButton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>

namespace tavik::deckeditor {

using foundation::TextId;
using search::ControlKind;

namespace {

// The name the window's position is both restored and saved under; the constructor and closeEvent
// must use the same one.
const QString kPlacement = QStringLiteral("SearchPosition");
// The fixed coordinates in build() are laid out for this size. scaleOnce() shrinks controls and
// window together, so a new control is placed in these units.
constexpr QSize kDesignSize(760, 680);
// Leaves 4 pixels between two boxes of kBoxHeight.
constexpr int kRow = 28;       // one row of a group
constexpr int kBoxHeight = 24; // combo and text boxes
// A search file is a few hundred bytes; anything far beyond is no search file.
constexpr qint64 kMaxSearchFileBytes = 1 << 20;

// The colour buttons: tag, caption, picture.
struct ColourButton {
    // Serves as the key in m_controls and m_colourPictures and must be a tag that
    // search::ControlOfTag knows.
    const char* tag;
    TextId caption;
    // The file's name in the Images folder, without ".bmp".
    const char* picture;
};
// Array order is the order from left to right. Each entry takes 90 pixels from x = 12, so the
// eighth ends at 12 + 8 * 90 = 732 inside the 740-wide group; a ninth would not fit.
const ColourButton kColourButtons[] = {
    {"White", TextId(14011), "ColorWhite"}, {"Blue", TextId(14012), "ColorBlue"},   {"Green", TextId(14013), "Colorgreen"},
    {"Land", TextId(14014), "ColorLand"},   {"Red", TextId(14015), "ColorRed"},     {"Black", TextId(14016), "ColorBlack"},
    {"Multi", TextId(14017), "ColorMulti"}, {"Colorless", TextId(14018), "ColorColorless"}};

// The mana rows: the tags' stem, caption, picture beside the row.
struct ManaRow {
    // Gets 'S' and 'V' appended for the sign and value combos. "Red" gives "RedS" and "RedV",
    // which keeps them apart from the colour button whose tag is plain "Red".
    const char* stem;
    TextId caption;
    const char* picture;
};
// Array order is the order from top to bottom; the group's height in build() counts on seven rows.
const ManaRow kManaRows[] = {{"Red", TextId(14015), "ColorRed"},       {"Green", TextId(14013), "ColorGreen"},
                             {"White", TextId(14011), "ColorWhite"},   {"Blue", TextId(14012), "ColorBlue"},
                             {"Black", TextId(14016), "ColorBlack"},   {"Colorless", TextId(14018), "ColorColorless"},
                             {"Converted", TextId(14021), "ColorAll"}};

// A colour button's face while it is down: its picture darkened inside a bright frame.
QImage DownFace(const QImage& picture)
{
    // Converting gives a picture of its own to paint on, so the caller's image, which is also the
    // button's normal face, stays as it was.
    QImage down = picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&down);
    p.fillRect(down.rect(), QColor(0, 0, 0, 80));
    // The frame grows with the picture but is never thinner than 2: a width of 48 gives 4, a width
    // of 20 gives 20 / 12 = 1, raised to 2.
    const int pen = std::max(2, down.width() / 12);
    p.setPen(QPen(QColor(255, 196, 0), pen));
    // A pen paints half its width on either side of the line, so the rectangle is moved in by half
    // a pen to keep the whole frame inside the picture.
    p.drawRect(QRectF(down.rect()).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0));
    return down;
}

QComboBox* AsCombo(QWidget* w)
{
    return qobject_cast<QComboBox*>(w);
}

} // namespace

// The parameter parts is moved from here, so m_search must take its query from m_parts. That works
// because the header declares m_parts before m_search, and members are initialised in the order of
// declaration.
SearchWindow::SearchWindow(tools::CardToolsHost& host, editor::DeckEditorCore& core, editor::DeckEditorView& view,
                           SearchWindowParts parts, QWidget* owner)
    : QWidget(owner, Qt::Window)
    , m_host(host)
    , m_parts(std::move(parts))
    , m_search({host.database, m_parts.allCardsQuery, host.context.log}, core, view)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(text(TextId(14001)));
    build();
    setFixedSize(kDesignSize);
    lookfeel::WidgetPlacement placement(*this, true);
    foundation::Startup::RestoreFormPlacement(m_host.context.regKeys, kPlacement, placement);
    if (m_parts.theme)
        m_parts.theme(this);
    // After the theme, which gives skinned buttons its own pictures.
    showColourPictures();
    lookfeel::SetTopMost(this, true);
    // Must follow build(), as it scales the children that exist at that moment.
    scaleOnce();
    // Fills m_form only. The showForm() inside cmdClear() is what first carries its rows to the
    // widgets, so the two calls keep this order.
    fillLists();
    cmdClear();
    // A window of the editor's: it goes when the editor closes.
    if (owner)
        owner->installEventFilter(this);
}

SearchWindow::~SearchWindow() = default;

QString SearchWindow::text(TextId id) const
{
    return m_host.context.texts.text(id);
}

// Runs once, from the constructor. Every control that a SearchControls() entry names must be put
// in m_controls here with the widget type of its kind, because form() and showForm() cast without
// checking. Each control also needs an object name: scaleOnce() passes over unnamed widgets.
// Positions are relative to the parent, so those in a group count from the group's corner.
void SearchWindow::build()
{
    const auto label = [](QWidget* parent, const QString& caption, const QRect& at, const QString& name) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(name);
        l->setGeometry(at);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    const auto group = [this](const char* name, const QString& title, const QRect& at) {
        auto* g = new QGroupBox(title, this);
        g->setObjectName(QLatin1String(name));
        g->setGeometry(at);
        return g;
    };
    const QString signTip = text(TextId(14032));
    // Takes name, items and kind from the tag's spec, which is used directly, so the tag must be
    // one that ControlOfTag knows.
    const auto combo = [this, &signTip](QWidget* parent, const QString& tag, const QRect& at) {
        const search::ControlSpec* spec = search::ControlOfTag(tag);
        auto* c = new QComboBox(parent);
        c->setObjectName(spec->name);
        c->setGeometry(at);
        c->addItems(spec->items);
        // One row more than the items, which leaves room for a typed value that form() adds later.
        c->setMaxVisibleItems(int(spec->items.size()) + 1);
        if (spec->items == search::SignItems())
            c->setToolTip(signTip);
        if (spec->kind == ControlKind::Editable) {
            c->setEditable(true);
            // Enter in the box must not add a row by itself. form() adds typed texts to the combo
            // and to m_form together, and a row in only one of them would shift the positions.
            c->setInsertPolicy(QComboBox::NoInsert);
            // A typed text that is an item's text chooses that item.
            connect(c, &QComboBox::editTextChanged, c, [c](const QString& typed) {
                // Case counts, spaces around the text do not. Choosing the item sets the edit text
                // and brings this handler back once more; the comparison with currentIndex() ends
                // that.
                const int at = c->findText(typed.trimmed(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
                if (at >= 0 && at != c->currentIndex())
                    c->setCurrentIndex(at);
            });
        }
        m_controls.insert(tag, c);
        return c;
    };
    // A row of a group: its caption, then a sign list and a value list.
    const auto compared = [&](QGroupBox* g, int row, int left, const QString& stem, TextId caption, int captionWidth,
                              int valueWidth) {
        // Across, with left 12, caption 100 and value 164: the sign box runs from 118 to 178 and
        // the value box from 184 to 348, inside the 360-wide group. Down, row 2 starts at 24 + 2 *
        // 28 = 80.
        const int y = 24 + row * kRow;
        label(g, text(caption), {left, y, captionWidth, kBoxHeight}, QStringLiteral("lbl") + stem);
        combo(g, stem + u'S', {left + captionWidth + 6, y, 60, kBoxHeight});
        combo(g, stem + u'V', {left + captionWidth + 72, y, valueWidth, kBoxHeight});
    };

    // Keywords over the whole width, the fields they are matched in, and how to write them.
    label(this, text(TextId(14002)), {10, 10, 90, kBoxHeight}, QStringLiteral("lblKeyword"));
    m_keywords = new QLineEdit(this);
    m_keywords->setObjectName(QStringLiteral("txtSearch"));
    m_keywords->setGeometry(100, 10, 650, kBoxHeight);
    m_keywords->setToolTip(text(TextId(14009)));
    connect(m_keywords, &QLineEdit::returnPressed, this, &SearchWindow::cmdList);
    m_controls.insert(QStringLiteral("Keyword"), m_keywords);
    label(this, text(TextId(14003)), {10, 40, 90, 20}, QStringLiteral("lblFields"));
    const std::pair<const char*, TextId> fields[] = {{"Name", TextId(14004)}, {"Text", TextId(14005)},
                                                     {"Flavor", TextId(14006)}, {"Creature", TextId(14007)},
                                                     {"Oracle", TextId(14008)}};
    int i = 0;
    for (const auto& [tag, caption] : fields) {
        const QString t = QLatin1String(tag);
        auto* box = new QCheckBox(text(caption), this);
        box->setObjectName(search::ControlOfTag(t)->name);
        box->setGeometry(100 + i * 130, 40, 126, 20);
        m_controls.insert(t, box);
        ++i;
    }
    auto* hint = label(this, text(TextId(14009)), {10, 64, 740, 32}, QStringLiteral("lblKeywordHint"));
    hint->setWordWrap(true);
    QFont small = hint->font();
    // One point smaller than the other labels, but not below 6. A font set in pixels reports -1
    // here and so gets 6 as well.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    hint->setFont(small);

    // Colour buttons over the whole width: two-state picture buttons with their names below.
    QGroupBox* colours = group("fraColours", text(TextId(14010)), {10, 100, 740, 86});
    i = 0;
    for (const ColourButton& c : kColourButtons) {
        const QString tag = QLatin1String(c.tag);
        auto* button = new lookfeel::GButton(colours);
        button->setObjectName(search::ControlOfTag(tag)->name);
        button->setMode(1);
        button->setToolTip(text(c.caption));
        // Centres the 36-pixel button in its 90-pixel column: (90 - 36) / 2 = 27.
        button->setGeometry(12 + i * 90 + 27, 22, 36, 36);
        m_controls.insert(tag, button);
        auto* name = label(colours, text(c.caption), {12 + i * 90, 60, 90, 20}, QStringLiteral("lblColour"));
        // The captions share one object name; the index tells them apart.
        name->setProperty("index", i);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        ++i;
    }

    // Left: legality in the four formats, and power and toughness.
    QGroupBox* legality = group("fraLegality", text(TextId(14019)), {10, 192, 360, 30 + 4 * kRow});
    const std::pair<const char*, TextId> formats[] = {{"Classic", TextId(12013)}, {"Block", TextId(12014)},
                                                      {"Extended", TextId(12015)}, {"Standard", TextId(12016)}};
    i = 0;
    for (const auto& [format, caption] : formats)
        compared(legality, i++, 12, QLatin1String(format), caption, 100, 164);
    QGroupBox* strength = group("fraStrength", text(TextId(14022)), {10, 340, 360, 30 + 2 * kRow});
    compared(strength, 0, 12, QStringLiteral("Power"), TextId(12008), 100, 164);
    compared(strength, 1, 12, QStringLiteral("Toughness"), TextId(12009), 100, 164);

    // Right: mana costs, a picture beside each colour's sign and number.
    QGroupBox* mana = group("fraMana", text(TextId(14020)), {380, 192, 370, 30 + 7 * kRow + 8});
    i = 0;
    for (const ManaRow& row : kManaRows) {
        const QString stem = QLatin1String(row.stem);
        auto* picture = new QLabel(mana);
        picture->setObjectName(QStringLiteral("picMana") + stem);
        picture->setProperty("vbType", QStringLiteral("PictureBox"));
        picture->setGeometry(12, 24 + i * kRow + 1, 22, 22);
        const QImage image = lookfeel::LoadPicture(m_host.context.dataFolder.resolve(
            QStringLiteral("Images\\") + QLatin1String(row.picture) + QStringLiteral(".bmp")));
        // Without its picture file the row keeps an empty square and works as before.
        if (!image.isNull())
            picture->setPixmap(QPixmap::fromImage(lookfeel::FitPicture(image, picture->size(), false)));
        compared(mana, i, 42, stem, row.caption, 120, 124);
        ++i;
    }

    // Ownership and rarity.
    label(this, text(TextId(14023)), {22, 434, 100, kBoxHeight}, QStringLiteral("lblOwnership"));
    combo(this, QStringLiteral("Ownership"), {128, 434, 230, kBoxHeight});
    label(this, text(TextId(12020)), {392, 434, 120, kBoxHeight}, QStringLiteral("lblRarity"));
    combo(this, QStringLiteral("Rarity"), {518, 434, 220, kBoxHeight});

    // The three lists: any chosen name matches.
    const std::pair<const char*, TextId> lists[] = {{"SpellTypes", TextId(14024)}, {"CardSets", TextId(14025)},
                                                    {"CreatureTypes", TextId(14026)}};
    i = 0;
    for (const auto& [tag, caption] : lists) {
        const QString t = QLatin1String(tag);
        const int x = 10 + i * 250;
        label(this, text(caption), {x, 466, 240, 20}, QStringLiteral("lbl") + t);
        auto* list = new QListWidget(this);
        list->setObjectName(search::ControlOfTag(t)->name);
        // Each click turns one row on or off without Ctrl, and setSelected() in showForm() can
        // mark several rows without clearing the others.
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setGeometry(x, 488, 240, 140);
        list->setToolTip(text(TextId(14031)));
        m_controls.insert(t, list);
        ++i;
    }

    // The commands.
    const struct {
        const char* name;
        TextId caption;
        // A pointer to the member function, so the loop below can connect each button to its
        // command straight from the table.
        void (SearchWindow::*command)();
    } buttons[] = {{"cmdList", TextId(2061), &SearchWindow::cmdList},
                   {"cmdlistallcards", TextId(14027), &SearchWindow::cmdListAll},
                   {"cmdClear", TextId(14028), &SearchWindow::cmdClear},
                   {"cmdSearchSave", TextId(14029), &SearchWindow::cmdSearchSave},
                   {"cmdSearchLoad", TextId(14030), &SearchWindow::cmdSearchLoad},
                   {"cmdClearSelection", TextId(14028), &SearchWindow::cmdClear}};
    i = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(text(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(10 + i * 150, 640, 140, 30);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.command);
        ++i;
    }
    // The second clear button of the design does what the first does; one is shown.
    findChild<QPushButton*>(QStringLiteral("cmdClearSelection"))->hide();
}

// Works from the constructor and again at each showForSearch(). Loaded pictures stay in
// m_colourPictures; one that could not be loaded stays null there, so it is tried again at the
// next call and the button keeps its present face meanwhile.
void SearchWindow::showColourPictures()
{
    for (const ColourButton& c : kColourButtons) {
        auto* button = static_cast<lookfeel::GButton*>(m_controls.value(QLatin1String(c.tag)));
        QImage& picture = m_colourPictures[QLatin1String(c.tag)];
        if (picture.isNull())
            picture = lookfeel::LoadPicture(m_host.context.dataFolder.resolve(QStringLiteral("Images\\")
                                                                              + QLatin1String(c.picture)
                                                                              + QStringLiteral(".bmp")));
        // Copies of a QImage that share their data have the same cache key, so equal keys mean the
        // button still holds our picture and nothing needs setting.
        if (picture.isNull() || button->Picture().cacheKey() == picture.cacheKey())
            continue;
        button->setStretch(true);
        button->setRollOverMode(1);
        button->setPicture(picture);
        button->setRollOverPic(DownFace(picture));
    }
}

// Scales at most once, because the sizes are changed in place: a second pass at 0.75 would leave
// 0.5625 of the design. Without a screen, or with one not marked as scaled, m_scaled stays false
// and the design size stands.
void SearchWindow::scaleOnce()
{
    if (m_scaled || !m_parts.screen || !m_parts.screen->scaled)
        return;
    m_scaled = true;
    const double s = m_parts.screen->scale;
    for (QWidget* w : findChildren<QWidget*>()) {
        // Leaves out Qt's own inner widgets, which are unnamed or have names starting with "qt_",
        // such as a list's viewport; their owners lay them out.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            lookfeel::ScaleControl(w, s, s);
            QFont font = w->font();
            // Keeps small text readable. A font set in pixels reports a negative point size and is
            // left alone.
            if (font.pointSizeF() > 0 && font.pointSizeF() < 6) {
                font.setPointSizeF(6);
                w->setFont(font);
            }
        }
    }
    // The size is fixed, so it has to be set anew for the scaled controls: at 0.75 the window
    // becomes 570 by 510.
    setFixedSize(int(kDesignSize.width() * s), int(kDesignSize.height() * s));
}

// Reads the database rows into m_form without touching a widget; they appear at the next
// showForm(). A failure is only logged, and the window still opens.
void SearchWindow::fillLists()
{
    if (auto loaded = search::LoadSearchLists(m_host.database(), m_form); !loaded)
        m_host.context.log.WriteLog(QStringLiteral("Search lists: ") + loaded.error().text);
}

// Does not reset the controls, so the user finds the previous search as it was left.
void SearchWindow::showForSearch()
{
    // A theme applied to every window since may have taken the colour pictures away.
    showColourPictures();
    show();
    raise();
    activateWindow();
    m_keywords->setFocus();
    m_keywords->selectAll();
}

// Updates m_form from the widgets and returns a copy. It is not const for that reason, and because
// a typed combo text may add an item to both the form and the combo.
search::SearchForm SearchWindow::form()
{
    for (const search::ControlSpec& spec : search::SearchControls()) {
        QWidget* w = m_controls.value(spec.tag);
        switch (spec.kind) {
        case ControlKind::Text: m_form.texts[spec.tag] = static_cast<QLineEdit*>(w)->text(); break;
        case ControlKind::Check: {
            const Qt::CheckState state = static_cast<QCheckBox*>(w)->checkState();
            // 1 is ticked, 2 the half-ticked state, 0 off; showForm() maps the same numbers back.
            m_form.ticks[spec.tag] = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
            break;
        }
        case ControlKind::Colour: m_form.ticks[spec.tag] = static_cast<lookfeel::GButton*>(w)->Value() != 0 ? 1 : 0; break;
        case ControlKind::DropDown: m_form.combos[spec.tag].position = AsCombo(w)->currentIndex(); break;
        case ControlKind::Editable: {
            QComboBox* c = AsCombo(w);
            search::ComboState& state = m_form.combos[spec.tag];
            state.position = c->currentIndex();
            // A typed text that is no item: an item of its own when it fits, else nothing.
            if (c->currentText() != state.text()) {
                // Example: with 10 items and a typed text that fits as a new one, ChooseComboText
                // makes the list 11 long, the combo gets the same eleventh item, and both end on
                // the same position. If the text matches an item already there, the count stays 10
                // and only the position is set.
                const qsizetype before = state.items.size();
                if (search::ChooseComboText(state, spec, c->currentText()) >= 0) {
                    if (state.items.size() > before)
                        c->addItem(state.items.last());
                    c->setCurrentIndex(state.position);
                } else {
                    state.position = -1;
                }
            }
            break;
        }
        case ControlKind::List: {
            auto* list = static_cast<QListWidget*>(w);
            search::ListState& state = m_form.lists[spec.tag];
            // Rows are matched by number, not by name or id. The double bound covers the first
            // call from the constructor, when m_form may already have rows and the widget is still
            // empty; their flags are then left as they are.
            for (int r = 0; r < list->count() && r < state.items.size(); ++r)
                state.items[r].selected = list->item(r)->isSelected();
            break;
        }
        }
    }
    return m_form;
}

// Makes the given form the current one and brings each control in line with it. Combos and lists
// are refilled only when their rows differ from the form's, so a plain change of choice leaves the
// rows in place.
void SearchWindow::showForm(const search::SearchForm& form)
{
    m_form = form;
    for (const search::ControlSpec& spec : search::SearchControls()) {
        QWidget* w = m_controls.value(spec.tag);
        switch (spec.kind) {
        case ControlKind::Text: static_cast<QLineEdit*>(w)->setText(form.text(spec.tag)); break;
        case ControlKind::Check: {
            const int tick = form.tick(spec.tag);
            auto* box = static_cast<QCheckBox*>(w);
            // Set both ways: after a form with 2 the box would otherwise keep its third state, and
            // clicks would go on stepping through it.
            box->setTristate(tick == 2);
            box->setCheckState(tick == 1 ? Qt::Checked : tick == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
            break;
        }
        case ControlKind::Colour: {
            auto* button = static_cast<lookfeel::GButton*>(w);
            const int value = form.tick(spec.tag) != 0 ? 1 : 0;
            if (button->Value() != value)
                button->setValue(value);
            break;
        }
        case ControlKind::DropDown:
        case ControlKind::Editable: {
            QComboBox* c = AsCombo(w);
            const search::ComboState state = form.combos.value(spec.tag);
            QStringList shown;
            for (int r = 0; r < c->count(); ++r)
                shown << c->itemText(r);
            if (shown != state.items) {
                c->clear();
                c->addItems(state.items);
            }
            // Has to follow the refill, because adding items to an empty combo selects the first
            // one by itself.
            c->setCurrentIndex(state.position);
            // With no item chosen, an editable combo can still show text typed earlier, which the
            // next form() would read as a choice; hence the explicit clearing.
            if (state.position < 0 && c->isEditable())
                c->setEditText(QString());
            break;
        }
        case ControlKind::List: {
            auto* list = static_cast<QListWidget*>(w);
            const search::ListState state = form.lists.value(spec.tag);
            // A different count ends the comparison at once, which also keeps items.at(r) within
            // range in the loop.
            bool same = list->count() == state.items.size();
            for (int r = 0; same && r < list->count(); ++r)
                same = list->item(r)->text() == state.items.at(r).name;
            if (!same) {
                list->clear();
                for (const search::ListItem& item : state.items) {
                    auto* row = new QListWidgetItem(item.name, list);
                    row->setData(Qt::UserRole, item.id);
                }
            }
            // The rows now equal the form's items in number and order, whether refilled or not, so
            // the row number is a valid index. Selections are written for all rows, which also
            // clears those of the previous form.
            for (int r = 0; r < list->count(); ++r)
                list->item(r)->setSelected(state.items.at(r).selected);
            break;
        }
        }
    }
}

// The window hides only after a successful search. On an error it stays open with its controls
// unchanged, so the user can correct the search and try again.
void SearchWindow::cmdList()
{
    if (auto shown = m_search.run(form()); !shown) {
        report(TextId(8020), QString(), shown.error().text);
        return;
    }
    hide();
}

// Does not read the controls, so what is entered in them is still there when the window is next
// shown.
void SearchWindow::cmdListAll()
{
    (void)m_search.listAll();
    hide();
}

// Starts from form() rather than m_form, so the copy being reset already includes items typed into
// the combos.
void SearchWindow::cmdClear()
{
    search::SearchForm cleared = form();
    search::ResetForm(cleared);
    showForm(cleared);
}

// An unset function and an empty answer both lead to the data folder's "search". Backslashes
// become slashes, so "D:\Decks" is returned as "D:/Decks".
QString SearchWindow::searchFolder() const
{
    QString folder = m_parts.searchFolder ? m_parts.searchFolder() : QString();
    if (folder.isEmpty())
        folder = m_host.context.dataFolder.root() + QStringLiteral("/search");
    return folder.replace(u'\\', u'/');
}

void SearchWindow::cmdSearchSave()
{
    platform::Prompts::FileOptions options;
    options.initialName = QStringLiteral("search");
    options.overwriteCheck = true;
    const QString path = m_host.context.prompts.saveFile(text(TextId(11006)), searchFolder(), QStringLiteral(".tvs"),
                                                         QStringLiteral("Tavik search File|*.tvs"), options);
    // An empty path means the dialog was cancelled; nothing is written or reported.
    if (!path.isEmpty())
        saveFile(path);
}

void SearchWindow::cmdSearchLoad()
{
    platform::Prompts::FileOptions options;
    options.mustExist = true;
    const QString path = m_host.context.prompts.openFile(text(TextId(11005)), searchFolder(), QStringLiteral(".tvs"),
                                                         QStringLiteral("Tavik Search File|*.tvs"), options);
    if (!path.isEmpty())
        loadFile(path);
}

bool SearchWindow::saveFile(const QString& path)
{
    QSaveFile file(path);
    // The steps run in order and stop at the first failure. QSaveFile writes to a temporary file
    // and replaces the target only in commit(), so an existing search file survives a failed save.
    if (!file.open(QIODevice::WriteOnly) || file.write(search::TvsFile::write(form())) < 0 || !file.commit()) {
        report(TextId(8028), path);
        return false;
    }
    return true;
}

bool SearchWindow::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The limit is 1,048,576 bytes; a file of exactly that size is still read. The check comes
    // before reading, so a huge file picked by mistake is not taken into memory.
    if (file.size() > kMaxSearchFileBytes) {
        m_host.context.log.WriteLog(QStringLiteral("Search file: ") + path + QStringLiteral(" is too large to be a search"));
        return false;
    }
    const QByteArray bytes = file.read(kMaxSearchFileBytes);
    // The file is read onto a reset copy of the current form, so a setting the file does not
    // mention does not carry over from the previous search.
    search::SearchForm loaded = form();
    search::ResetForm(loaded);
    // The lines returned go to the log and do not stop the load; the form is shown and searched
    // with what was read.
    for (const QString& line : search::TvsFile::read(bytes, loaded))
        m_host.context.log.WriteLog(line);
    showForm(loaded);
    cmdList();
    // True means that the file was read. A search that then fails is reported by cmdList() and
    // does not change the result.
    return true;
}

// Shows the text with this id, with the argument put in when there is one. The detail, such as a
// search error's own text, follows after a blank line.
void SearchWindow::report(TextId id, const QString& argument, const QString& detail)
{
    QString message = m_host.context.texts.text(id, argument.isEmpty() ? QStringList() : QStringList{argument});
    if (!detail.isEmpty())
        message += QStringLiteral("\r\r") + detail;
    m_host.context.errors.ReportError(message, false);
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only a hide made by the program counts. A spontaneous one comes from the window system, for
    // instance when the editor is minimised, and leaves this window's state alone.
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous())
        hide();
    return QWidget::eventFilter(watched, event);
}

// Ignoring the event after hiding keeps the object and its controls alive, so the next
// showForSearch() finds them as they were. The position is saved before hide() and only while the
// window is visible, so closing a hidden window does not overwrite the stored one.
void SearchWindow::closeEvent(QCloseEvent* event)
{
    if (isVisible()) {
        lookfeel::WidgetPlacement placement(*this, true);
        foundation::Startup::SaveFormPlacement(m_host.context.regKeys, kPlacement, placement);
    }
    hide();
    event->ignore();
}

} // namespace tavik::deckeditor
