/*
 * Builds and runs the chat theme editor, and re-themes the program's windows after it. The
 * controls write straight into the theme object in m_s, and preview() then repaints the editor
 * from that object. load() reads the theme file again and fills the controls, with the "Applying"
 * property holding back their change signals. OK saves the file, reloads it and themes the
 * windows; Cancel, Escape and the close box reload the file in force to drop the edits. Both ways
 * end in unload(). ChatThemeEditors creates the editor on demand and shows it as a modal or a
 * modeless window.
 */
#include "chat/ui/ChatThemeEditor.h"

#include "chat/settings/ChatSettings.h"
#include "chat/theme/ChatThemeFile.h"
#include "chat/ui/ChatLocalize.h"
#include "chat/ui/ChatThemeApply.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/ChooseThemeFont.h"
#include "chat/ui/main/MainWindow.h"
#include "foundation/Check.h"
#include "foundation/RegKeys.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/theme/ApplyTheme.h"
#include "lookfeel/widgets/GButton.h"
#include "lookfeel/windows/ThemeBarRow.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tavik::chat {

namespace {

const QString kFilter = QStringLiteral("Tavik Chat Theme|*.TavikCTheme");
const QString kExtension = QStringLiteral(".TavikCTheme");
constexpr int kLabelWidth = 170;

// The object name is more than a label here: the theme rules pick their case by it, and build()
// finds its buttons again through it. Renaming a control can change how it is themed.
template <typename T>
T* make(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A width of 0 leaves the label at its natural width, as the texts above the samples need.
QLabel* label(QWidget* parent, const QString& caption, int width = kLabelWidth)
{
    auto* l = new QLabel(caption, parent);
    if (width > 0)
        l->setFixedWidth(width);
    return l;
}

lookfeel::OleColor oleOf(const ChatRgb& c)
{
    return lookfeel::rgbColor(c.red, c.green, c.blue);
}

QColor qcolorOf(const ChatRgb& c)
{
    return QColor(c.red, c.green, c.blue);
}

// A digit readable on a colour box: white on dark boxes, black on light ones.
QColor digitColorOn(const ChatRgb& c)
{
    // The weights add up to 1000, so the result lies between 0 and 255 like a channel. Pure red
    // gives 255 * 299 / 1000 = 76 and a white digit; pure green gives 149 and a black one.
    return (c.red * 299 + c.green * 587 + c.blue * 114) / 1000 < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

// Both functions keep a reference to regKeys, which must outlive the returned chooser.
lookfeel::ColorChooserContext chatColorChooser(foundation::RegKeys& regKeys)
{
    lookfeel::ColorChooserContext chooser;
    // Read as stored: a settings text read the usual way ends at its first zero character.
    chooser.readCustomColors = [&regKeys] {
        // With nothing stored the chooser gets 64 zero characters and not an empty string.
        return regKeys.store()
            .read(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, QStringLiteral("CustomColors"))
            .value_or(QString(64, QChar(0)));
    };
    chooser.writeCustomColors = [&regKeys](const QString& value) {
        regKeys.SetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, QStringLiteral("CustomColors"),
                            value);
    };
    return chooser;
}

lookfeel::OleColor PickChatColor(lookfeel::OleColor start, lookfeel::ColorChooserContext& chooser)
{
    return lookfeel::PickColor(start, chooser, lookfeel::CustomColorsForm::Raw);
}

// The main window is left out of the second loop and themed last through its own applyChatTheme().
// Hidden top-level windows are passed over and keep their present look.
void themeEveryWindow(MainWindow& main, const ChatThemeHooks& theme)
{
    for (const ChatArea::Child& child : main.area().children()) {
        if (child.window)
            theme.apply(child.window);
    }
    // The program's own windows are named "frm..."; menus and tool tips are windows too.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &main && window->isVisible() && window->objectName().startsWith(QLatin1String("frm")))
            theme.apply(window);
    }
    main.applyChatTheme();
}

ChatThemeEditor::ChatThemeEditor(ChatThemeEditorServices services, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::WindowStaysOnTopHint)
    , m_s(std::move(services))
{
    setObjectName(QStringLiteral("frmTheme"));
    setWindowTitle(QStringLiteral("4083"));
    setProperty("Applying", false);
    // build() must come first, because load() writes into the rows, lists and boxes it creates.
    build();
    load();
}

ChatThemeEditor::~ChatThemeEditor() = default;

void ChatThemeEditor::build()
{
    auto* outer = new QVBoxLayout(this);
    // The window follows the size its layout asks for, so the user cannot resize it and a change
    // in the layout's needs resizes it at once.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    top->addLayout(left);

    // One row per edited role: its label, three bars and its colour button.
    auto* roles = new QGridLayout;
    roles->setHorizontalSpacing(6);
    roles->setVerticalSpacing(4);
    left->addLayout(roles);
    int row = 0;
    for (const ChatRole role : kEditedChatRoles) {
        // The caption is looked up by the role's number, which again relies on ChatRole and the
        // kit's ColorRole having the same order.
        roles->addWidget(label(this, QString::number(lookfeel::roleCaption(lookfeel::ColorRole(int(role))).value)), row,
                         0);
        lookfeel::ThemeBarRow::Binding binding;
        // The binding reads and writes the live theme at each call and keeps no colour of its own,
        // so a reloaded theme needs no new bindings.
        binding.color = [this, role] { return oleOf(m_s.theme.role(role)); };
        binding.setChannel = [this, role](int channel, int value) {
            // Channel 0 is red, 1 is green and any other number is blue; the bars below are
            // numbered 0 to 2.
            ChatRgb& c = m_s.theme.role(role);
            (channel == 0 ? c.red : channel == 1 ? c.green : c.blue) = value;
        };
        binding.preview = [this] { preview(); };
        binding.pick = [this](lookfeel::OleColor start) { return PickChatColor(start, m_s.chooser); };
        auto* bars = new lookfeel::ThemeBarRow(this, this, QString::fromLatin1(chatRoleName(role)), std::move(binding));
        for (int c = 0; c < 3; ++c) {
            bars->bar(c)->setFixedWidth(96);
            roles->addWidget(bars->bar(c), row, 1 + c);
        }
        bars->button()->setFixedSize(28, 18);
        bars->button()->setToolTip(QStringLiteral("Choose the colour"));
        roles->addWidget(bars->button(), row, 4);
        // The rows are kept in the order of kEditedChatRoles; load() pairs m_rows[r] with entry r
        // of that list.
        m_rows.push_back(bars);
        ++row;
    }
    top->addSpacing(12);
    top->addWidget(buildSamples(), 0, Qt::AlignTop);

    // Switches, pictures and fonts, under the colours.
    auto* options = new QGridLayout;
    options->setHorizontalSpacing(6);
    options->setVerticalSpacing(4);
    left->addLayout(options);
    left->addStretch(1);
    m_useThemes = make<QCheckBox>(this, "chkUseThemes");
    m_useThemes->setText(QStringLiteral("5124"));
    m_customText = make<QCheckBox>(this, "chkCustomtxt");
    m_customText->setText(QStringLiteral("Own text colours"));
    for (QCheckBox* box : {m_useThemes, m_customText})
        box->setFixedWidth(170);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_useThemes);
    checks->addWidget(m_customText);
    checks->addStretch(1);
    options->addLayout(checks, 0, 0, 1, 2);
    m_buttonStyle = make<QComboBox>(this, "cmdButtonStyle");
    m_buttonRollOver = make<QComboBox>(this, "cmdButtonRollOver");
    for (QComboBox* list : {m_buttonStyle, m_buttonRollOver})
        list->setMinimumWidth(200);
    options->addWidget(label(this, QStringLiteral("5005")), 1, 0);
    options->addWidget(m_buttonStyle, 1, 1);
    options->addWidget(label(this, QStringLiteral("5138")), 2, 0);
    options->addWidget(m_buttonRollOver, 2, 1);
    // Button, grid, text: load() and chooseBoxFont() list the theme's fonts in this same order and
    // match them to the boxes by position, so all three lists must change together.
    const std::pair<const char*, const char*> fonts[] = {
        {"txtButtonFont", "2089"}, {"txtGridFont", "2090"}, {"txtTextFont", "2091"}};
    for (size_t i = 0; i < m_fontBoxes.size(); ++i) {
        QLineEdit* box = make<QLineEdit>(this, fonts[i].first);
        box->setReadOnly(true);
        box->setCursor(Qt::PointingHandCursor);
        // A QLineEdit has no clicked signal, so eventFilter() catches the mouse press for this
        // box.
        box->installEventFilter(this);
        options->addWidget(label(this, QLatin1String(fonts[i].second)), int(3 + i), 0);
        options->addWidget(box, int(3 + i), 1);
        m_fontBoxes[i] = box;
    }

    // The actions.
    auto* actions = new QHBoxLayout;
    outer->addLayout(actions);
    actions->addStretch(1);
    // The captions in digits are text numbers of the kind m_s.texts takes: 2075 is also the title
    // loadClicked() asks for. load() passes the form to LocalizeChatForm when m_s.texts is set.
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdLoad", "2075"}, {"cmdDefault", "7009"}, {"cmdOK", "2042"}, {"cmdCancel", "2027"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = make<lookfeel::GButton>(this, name);
        b->setCaption(QLatin1String(caption));
        b->setFixedSize(104, 30);
        actions->addWidget(b);
    }

    // toggled also fires when load() sets the box, and the "Applying" test keeps that from
    // counting as an edit. The chkUseThemes box has no connection at all; okClicked() reads its
    // state.
    connect(m_customText, &QCheckBox::toggled, this, [this](bool on) {
        if (lookfeel::isApplying(this))
            return;
        m_s.theme.CustomText = on;
        preview();
    });
    for (QComboBox* list : {m_buttonStyle, m_buttonRollOver})
        connect(list, &QComboBox::currentIndexChanged, this, [this, list] { styleChanged(list); });
    // The names must match those in the list above. findChild gives null for a name it does not
    // find, and the button would then do nothing.
    connect(findChild<lookfeel::GButton*>(QStringLiteral("cmdLoad")), &QAbstractButton::clicked, this,
            &ChatThemeEditor::loadClicked);
    connect(findChild<lookfeel::GButton*>(QStringLiteral("cmdDefault")), &QAbstractButton::clicked, this,
            &ChatThemeEditor::defaultClicked);
    connect(findChild<lookfeel::GButton*>(QStringLiteral("cmdOK")), &QAbstractButton::clicked, this,
            &ChatThemeEditor::okClicked);
    connect(findChild<lookfeel::GButton*>(QStringLiteral("cmdCancel")), &QAbstractButton::clicked, this,
            &ChatThemeEditor::cancelClicked);
}

QWidget* ChatThemeEditor::buildSamples()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        label(panel, QStringLiteral("Chat text: left click for its colour, right click for its font"), 0));

    // The twenty samples, two columns of ten.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    column->addLayout(grid);
    for (int i = 0; i < kChatTextTypes; ++i) {
        auto* sample = make<QLineEdit>(panel, "ChatText");
        // The samples all share the name "ChatText", so this number is what tells
        // chatThemeAssignments which text type's colour and font to use.
        sample->setProperty("index", i);
        sample->setText(chatTextTypeName(i));
        sample->setReadOnly(true);
        sample->setFixedSize(170, 24);
        sample->setCursor(Qt::PointingHandCursor);
        // The right button chooses the font, so the line edit's own context menu must not open as
        // well.
        sample->setContextMenuPolicy(Qt::NoContextMenu);
        sample->setFocusPolicy(Qt::NoFocus);
        sample->installEventFilter(this);
        // Fills downwards, ten to a column: sample 13 goes to row 3 of column 1.
        grid->addWidget(sample, i % 10, i / 10);
        m_samples[size_t(i)] = sample;
    }

    // The chooser of an IRC colour, shown while a sample is selected.
    m_chooser = make<QFrame>(panel, "FraColorChooser");
    m_chooser->setProperty("vbType", QStringLiteral("PictureBox"));
    auto* chooser = new QVBoxLayout(m_chooser);
    chooser->setContentsMargins(6, 4, 6, 6);
    chooser->setSpacing(4);
    QLabel* title = label(m_chooser, QStringLiteral("Colour of the chosen text:"), 0);
    title->setObjectName(QStringLiteral("ColorChooser"));
    chooser->addWidget(title);
    auto* boxes = new QGridLayout;
    boxes->setSpacing(3);
    chooser->addLayout(boxes);
    for (int n = 0; n < int(m_colorBoxes.size()); ++n) {
        auto* box = make<QLineEdit>(m_chooser, "txtColor");
        // All the colour boxes are named "txtColor", the name for which chatThemeAssignments sets
        // nothing. The colours given to them in load() therefore survive each preview().
        box->setProperty("index", n);
        box->setText(QString::number(n));
        box->setAlignment(Qt::AlignCenter);
        box->setReadOnly(true);
        box->setFixedSize(38, 22);
        box->setCursor(Qt::PointingHandCursor);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setFocusPolicy(Qt::NoFocus);
        box->installEventFilter(this);
        // Fills across, eight to a row: box 9 goes to row 1, column 1.
        boxes->addWidget(box, n / 8, n % 8);
        m_colorBoxes[size_t(n)] = box;
    }
    // Has to follow the filling of the frame, since the size hint counts the title and the boxes
    // already in its layout.
    m_chooser->setFixedHeight(m_chooser->sizeHint().height());
    column->addWidget(m_chooser);
    // The chooser keeps its place while hidden, so the window does not change its size.
    QSizePolicy keep = m_chooser->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_chooser->setSizePolicy(keep);
    m_chooser->hide();
    column->addStretch(1);
    return panel;
}

// Brings the editor back to the stored state, at the start and after Load and Default. The theme
// must be read first, because the later steps copy from it into the controls.
void ChatThemeEditor::load()
{
    ChatTheme& theme = m_s.theme;
    // 1. The file in force, previewed; the editor owns the colour chooser.
    setProperty("Applying", false);
    reloadTheme();
    m_s.chooser.OwnerWindow = this;
    // Needs "Applying" off, as preview() returns at once while it is on.
    preview();
    // From here to the end of load() the setters' signals must not write back. Refilling the
    // lists, for one, can change the current entry, and styleChanged() would store that as the
    // theme's picture before the right one is selected.
    setProperty("Applying", true);

    // 2. The switch and the picture lists.
    m_useThemes->setChecked(theme.UseThemes);
    lookfeel::fillPictureLists({m_buttonStyle, m_buttonRollOver}, m_s.data);
    // The match ignores case. A picture no longer in the list gives -1, which leaves the list
    // without a selection while the theme keeps the stored name.
    m_buttonStyle->setCurrentIndex(m_buttonStyle->findText(theme.ButtonStyle, Qt::MatchFixedString));
    m_buttonRollOver->setCurrentIndex(m_buttonRollOver->findText(theme.ButtonRollOver, Qt::MatchFixedString));

    // 3. The colours and the own text colours.
    for (size_t r = 0; r < m_rows.size(); ++r)
        m_rows[r]->setColor(oleOf(theme.role(kEditedChatRoles[r])));
    m_customText->setChecked(theme.CustomText);

    // 4. The language.
    if (m_s.texts)
        LocalizeChatForm(this, m_s.texts, theme.ButtonFont ? lookfeel::toQFont(*theme.ButtonFont) : QFont());

    // 5. The colour boxes in their IRC colours.
    for (size_t n = 0; n < m_colorBoxes.size(); ++n) {
        QPalette p = m_colorBoxes[n]->palette();
        p.setColor(QPalette::Base, qcolorOf(m_s.colors[n]));
        // Box 1 writes its digit in colour 0 whatever its own brightness; the other boxes go by
        // digitColorOn().
        p.setColor(QPalette::Text, n == 1 ? qcolorOf(m_s.colors[0]) : digitColorOn(m_s.colors[n]));
        m_colorBoxes[n]->setPalette(p);
    }

    // 6. The fonts' text forms.
    const QLocale locale;
    const ChatTheme::Font* fonts[] = {&theme.ButtonFont, &theme.GridFont, &theme.TextFont};
    // A font the theme does not set leaves its box empty.
    for (size_t i = 0; i < m_fontBoxes.size(); ++i)
        m_fontBoxes[i]->setText(*fonts[i] ? (*fonts[i])->text(locale) : QString());
    setProperty("Applying", false);
}

// Reads the file named by ThemePath into the same theme object the controls edit. Since edits live
// in that object alone until they are saved, this is also how Cancel undoes them.
void ChatThemeEditor::reloadTheme()
{
    LoadChatTheme(m_s.theme, ChatThemeEnv{m_s.regKeys, m_s.data, QLocale()}, m_s.settings.ThemePath);
}

// Repaints the editor's own window only. The other windows wait for themeEveryWindow(), which
// okClicked() calls.
void ChatThemeEditor::preview()
{
    if (lookfeel::isApplying(this))
        return;
    ApplyChatTheme(this, m_s.theme, m_s.data, m_s.colors);
}

// Serves both lists; the sender decides whether the button picture or the roll-over picture is
// stored.
void ChatThemeEditor::styleChanged(QComboBox* list)
{
    if (lookfeel::isApplying(this))
        return;
    (list == m_buttonStyle ? m_s.theme.ButtonStyle : m_s.theme.ButtonRollOver) = list->currentText();
    preview();
}

// Turns mouse presses on the read-only boxes into actions. Returning true swallows the press, so
// the line edit never sees it. Font and colour boxes react to the left button alone, while a
// sample takes any button and sampleClicked() sorts them out.
bool ChatThemeEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    for (QLineEdit* box : m_fontBoxes) {
        if (watched == box && button == Qt::LeftButton) {
            chooseBoxFont(box);
            return true;
        }
    }
    for (size_t i = 0; i < m_samples.size(); ++i) {
        if (watched == m_samples[i]) {
            sampleClicked(int(i), button);
            return true;
        }
    }
    for (size_t n = 0; n < m_colorBoxes.size(); ++n) {
        if (watched == m_colorBoxes[n] && button == Qt::LeftButton) {
            colorBoxClicked(int(n));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChatThemeEditor::chooseBoxFont(QLineEdit* box)
{
    static const char* const titles[] = {"Choose Button / Label Font", "Choose Grid Font",
                                         "Choose Text / ComboBox Font"};
    ChatTheme::Font* fields[] = {&m_s.theme.ButtonFont, &m_s.theme.GridFont, &m_s.theme.TextFont};
    // The box's position picks both the title and the theme's font field. The box must be one of
    // m_fontBoxes, as eventFilter() ensures, or the index would run past the arrays.
    const auto at = size_t(std::find(m_fontBoxes.begin(), m_fontBoxes.end(), box) - m_fontBoxes.begin());
    ChatTheme::Font& field = *fields[at];
    box->setProperty("tag", QLatin1String(titles[at]));
    // The dialog works on a copy, so the theme's font stays as it is until the assignment after
    // it.
    std::optional<foundation::FontSpec> font = field ? std::optional(*field) : std::nullopt;
    QFontDialog dialog(this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    ChooseThemeFont(dialog, *box, font);
    // The font object itself changes: in the built-in theme the text font is the types' font too.
    if (field)
        *field = *font;
    else
        field = std::make_shared<foundation::FontSpec>(*font);
    preview();
}

// A left click only marks the sample and shows the colour boxes; the colour is set by the next
// click, in colorBoxClicked(). A right click runs the whole font choice at once.
void ChatThemeEditor::sampleClicked(int type, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        m_selected = type;
        m_chooser->show();
        return;
    }
    if (button != Qt::RightButton)
        return;
    QLineEdit* sample = m_samples[size_t(type)];
    sample->setProperty("tag", QStringLiteral("Choose ") + sample->text());
    // A reference to the theme's own slot, so a new font object created below lands in the theme.
    // If the slot already holds one, its content is overwritten, and every other holder of that
    // object changes with it.
    ChatTheme::Font& field = m_s.theme.ChatTextFonts[size_t(type)];
    std::optional<foundation::FontSpec> font = field ? std::optional(*field) : std::nullopt;
    QFontDialog dialog(this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    ChooseThemeFont(dialog, *sample, font);
    if (field)
        *field = *font;
    else
        field = std::make_shared<foundation::FontSpec>(*font);
    preview();
}

void ChatThemeEditor::colorBoxClicked(int number)
{
    // A negative m_selected means that no sample is waiting for a colour.
    if (m_selected < 0)
        return;
    QLineEdit* sample = m_samples[size_t(m_selected)];
    QPalette p = sample->palette();
    p.setColor(QPalette::Text, qcolorOf(m_s.colors[size_t(number)]));
    sample->setPalette(p);
    sample->setProperty("tag", QString::number(number));
    // The theme stores the colour's number and not its red, green and blue. preview() looks the
    // number up again through chatThemeAssignments and sets the same text colour and tag on the
    // sample.
    m_s.theme.ChatTextColors[size_t(m_selected)] = number;
    // One choice per selection: the next colour needs a new click on a sample.
    m_selected = -1;
    m_chooser->hide();
    preview();
}

// Gives the file boxes a starting name: the local path of the theme in force, or an empty string
// if none is set or the file is gone.
QString ChatThemeEditor::existingThemeFile() const
{
    const QString& stored = m_s.settings.ThemePath;
    const QString local = stored.isEmpty() ? QString() : chatThemeLocalPath(stored, m_s.data);
    return !local.isEmpty() && QFileInfo(local).isFile() ? local : QString();
}

void ChatThemeEditor::loadClicked()
{
    platform::Prompts::FileOptions options;
    options.initialName = existingThemeFile();
    options.mustExist = true;
    const QString file =
        m_s.prompts.openFile(m_s.texts ? m_s.texts(2075) : QStringLiteral("Load"),
                             m_s.data.ensureFolder(platform::Folder::Themes), kExtension, kFilter, options);
    // An empty name means the user cancelled; a name that leads to no file is dropped in the same
    // way, with the theme unchanged.
    if (file.isEmpty() || !QFileInfo(chatThemeLocalPath(file, m_s.data)).isFile())
        return;
    // The file is the theme for this run; the setting changes only when OK saves.
    m_s.settings.ThemePath = file;
    // Written before reloadTheme(), which hands the same regKeys to LoadChatTheme.
    m_s.regKeys.SetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, QStringLiteral("UseThemes"),
                            QStringLiteral("True"));
    reloadTheme();
    preview();
    load();
}

void ChatThemeEditor::defaultClicked()
{
    // The settings keep the path in its backslash form, and chatThemeLocalPath() turns it into the
    // one used for work on the disk. SaveTheme() makes the same split between file and local.
    const QString path = m_s.data.root() + QStringLiteral("\\Themes\\Default.TavikCTheme");
    m_s.settings.setThemePath(path);
    const QString local = chatThemeLocalPath(path, m_s.data);
    // A theme saved earlier under the default name is deleted, so that load() does not read it
    // back as the default.
    if (QFileInfo(local).isFile())
        QFile::remove(local);
    load();
}

// False covers both a cancelled file box and a failed write, and okClicked() then leaves the
// editor open with the edits in place.
bool ChatThemeEditor::SaveTheme()
{
    platform::Prompts::FileOptions options;
    options.initialName = existingThemeFile();
    options.mustExist = false;
    options.overwriteCheck = true;
    const QString file =
        m_s.prompts.saveFile(m_s.texts ? m_s.texts(2042) : QStringLiteral("Save"),
                             m_s.data.ensureFolder(platform::Folder::Themes), kExtension, kFilter, options);
    if (file.isEmpty())
        return false;
    const QString local = chatThemeLocalPath(file, m_s.data);
    // QSaveFile does not create folders, so a missing one must be made before open().
    QDir().mkpath(QFileInfo(local).absolutePath());
    // One replacing step: a failed write leaves the old file (or none), never half a file.
    QSaveFile out(local);
    const QByteArray bytes = writeChatThemeFile(m_s.theme, QLocale());
    // The tests run from left to right, so commit() is reached only after every byte was accepted.
    // Without a commit QSaveFile throws its temporary file away.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        m_s.prompts.message(QStringLiteral("The chat theme could not be saved in ") + local + QStringLiteral(": ")
                                + out.errorString(),
                            platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Warning, windowTitle());
        return false;
    }
    // Stored after the commit, so a failed write does not leave the setting naming a file that was
    // not written.
    m_s.settings.setThemePath(file);
    return true;
}

void ChatThemeEditor::okClicked()
{
    if (SaveTheme()) {
        m_s.theme.UseThemes = m_useThemes->isChecked();
        // Stored before reloadTheme(), so that the reload finds the new switch among the settings.
        m_s.regKeys.SetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey,
                                QStringLiteral("UseThemes"),
                                m_s.theme.UseThemes ? QStringLiteral("True") : QStringLiteral("False"));
        reloadTheme();
        preview();
        unload();
    }
    // Also after a cancelled save: the edited theme on every window.
    TAVIK_CHECK(m_s.themeEveryWindow, return );
    // Runs after unload() too. That is possible because unload() only schedules the deletion, so
    // this object and m_s still exist until control returns to the event loop.
    m_s.themeEveryWindow();
}

void ChatThemeEditor::cancelClicked()
{
    // Once unload() has begun, a further cancel or close must not reload the theme or schedule the
    // deletion again.
    if (m_unloading)
        return;
    reloadTheme();
    unload();
}

void ChatThemeEditor::unload()
{
    // Set before done(), so a cancel or close that arrives while the dialog is ending already
    // finds it.
    m_unloading = true;
    // Ends a running exec(). The result is Rejected after OK as well, so a caller cannot tell from
    // it whether the theme was saved.
    done(QDialog::Rejected);
    deleteLater();
}

// QDialog calls this for Escape. Without the override the dialog would just hide, with the unsaved
// edits still in the theme.
void ChatThemeEditor::reject()
{
    cancelClicked();
}

void ChatThemeEditor::closeEvent(QCloseEvent* event)
{
    // The close box cancels: the live edits must not outlive the editor.
    event->accept();
    cancelClicked();
}

void ChatThemeEditor::centreOnOwner()
{
    // Gives the window its final size first; the centring below depends on the width and height of
    // the frame.
    adjustSize();
    QWidget* owner = parentWidget();
    // A missing or hidden owner has no useful position, so the screen is used instead.
    if (!owner || !owner->isVisible()) {
        lookfeel::CentreOnScreen(this);
        return;
    }
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    // A main window narrower than the editor must not push it off the screen.
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. With a room of 0..1919 and a
        // frame 800 wide the left edge may go up to 1120. In a room only 600 wide that limit would
        // be -200; the inner max raises it to 0, since std::clamp needs its upper bound not below
        // the lower, and the left edge stays visible.
        frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())));
        frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height())));
    }
    move(frame.topLeft());
}

ChatThemeEditors::ChatThemeEditors(ChatThemeEditorServices services, QWidget* owner)
    : m_services(std::move(services))
    , m_owner(owner)
{
}

void ChatThemeEditors::showChatThemeEditor(const QString& tag)
{
    // An editor that is still there is used again and keeps its edits and its place; only a new
    // one is centred.
    if (!m_editor) {
        m_editor = new ChatThemeEditor(m_services, m_owner);
        // Closing must not delete the editor by itself, since unload() already does so through
        // deleteLater().
        m_editor->setAttribute(Qt::WA_DeleteOnClose, false);
        m_editor->centreOnOwner();
    }
    m_editor->setProperty("tag", tag);
    // The tag "1" asks for a modal editor: exec() comes back only when unload() calls done(). Any
    // other tag shows it modeless and returns at once, with raise() and activateWindow() bringing
    // an already open editor to the front.
    if (tag == QLatin1String("1")) {
        m_editor->exec();
        return;
    }
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
}

} // namespace tavik::chat
