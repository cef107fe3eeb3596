/*
 * Edits the theme in force live: most controls write straight into kit.theme, and preview() shows
 * the result on the editor itself. build() creates and connects the controls once, and load()
 * fills them from the theme with "Applying" set, so that the handlers ignore changes made by code.
 * Picture paths, the random card back and the sounds stay in their controls until values()
 * collects them for SaveTheme(). OK saves and hides the editor; Cancel reads the theme file again
 * to drop the edits, then deletes the editor.
 */
#include "lookfeel/windows/ThemeEditor.h"

#include "foundation/RegKeys.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/color/PickColor.h"
#include "lookfeel/theme/ThemeSettings.h"
#include "lookfeel/widgets/GButton.h"
#include "lookfeel/windows/ChooseFont.h"
#include "lookfeel/windows/SoundsWindow.h"
#include "lookfeel/windows/ThemeBarRow.h"
#include "lookfeel/windows/ThemeWindows.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavik::lookfeel {

namespace {

const QString kFilter = QStringLiteral("Tavik Color Theme|*.rgb");

using foundation::TextId;

// The button styles that give the picture colour a matching tone (reloads by Load and Default).
struct StyleTone {
    TextId textId;
    std::optional<RoleColor> picture; // none: unchanged
};

template <typename T>
T* make(QWidget* parent, const char* name)
{
    // The parent owns the widget. The name is more than a label: build() finds its action buttons
    // again by it.
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel* label(QWidget* parent, const QString& caption, int width = 0)
{
    auto* l = new QLabel(caption, parent);
    // A width of 0 leaves the label at its natural size.
    if (width > 0)
        l->setFixedWidth(width);
    return l;
}

QString folderOf(const platform::DataFolder& data, const QString& relative)
{
    // Falls back to the place where the folder would be, with forward slashes: the root "C:/Data"
    // and "Images\CardBacks" give "C:/Data/Images/CardBacks". The returned folder therefore need
    // not exist.
    const QString found = data.resolve(relative);
    if (!found.isEmpty())
        return found;
    QString path = data.root() + QLatin1Char('/') + relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

ThemeEditor::ThemeEditor(ThemeWindows& windows, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("frmTheme"));
    setWindowTitle(QStringLiteral("4083"));
    setProperty("Applying", false);
    // load() uses the controls that build() creates, so the order is fixed. Passing false keeps
    // the picture colour as the theme has it.
    build();
    load(false);
}

ThemeEditor::~ThemeEditor()
{
    // The sound-set dialog outlives the editor.
    SoundsWindow& sounds = m_windows.sounds();
    // The cmdSounds button makes the dialog a child of the editor, and Qt deletes children with
    // their parent. It is released here, and the flags are passed along so that it remains a
    // dialog window.
    if (sounds.parentWidget() == this) {
        sounds.hide();
        sounds.setParent(nullptr, sounds.windowFlags());
    }
}

void ThemeEditor::build()
{
    KitServices& kit = m_windows.kit();
    // The lambdas below capture this reference and so work on kit.theme itself. That object has to
    // outlive the editor, and a new theme must be written into it, not put in its place.
    ThemeSettings& theme = kit.theme;
    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    // One row per colour role: its label, three bars and its colour button.
    auto* roles = new QGridLayout;
    roles->setHorizontalSpacing(6);
    roles->setVerticalSpacing(3);
    top->addLayout(roles);
    for (int r = 0; r < kColorRoles; ++r) {
        const auto role = ColorRole(r);
        // The caption is at first the number of the language text; load() hands the window to
        // localize.
        roles->addWidget(label(this, QString::number(roleCaption(role).value), 130), r, 0);
        ThemeBarRow::Binding binding;
        // Reads the role when the button is clicked, so the chooser starts from the colour as
        // edited so far.
        binding.color = [&theme, role] {
            const RoleColor& c = theme.role(role);
            return rgbColor(c.red, c.green, c.blue);
        };
        // The bars run from 0 to 255, so the conversion to qint16 loses nothing.
        binding.setChannel = [&theme, role](int channel, int value) {
            RoleColor& c = theme.role(role);
            (channel == 0 ? c.red : channel == 1 ? c.green : c.blue) = qint16(value);
        };
        binding.preview = [this] { preview(); };
        binding.pick = [this](OleColor start) { return PickColor(start, m_windows.services().colors); };
        auto* row = new ThemeBarRow(this, this, QString::fromLatin1(roleName(role)), std::move(binding));
        for (int c = 0; c < 3; ++c) {
            row->bar(c)->setFixedWidth(110);
            roles->addWidget(row->bar(c), r, 1 + c);
        }
        row->button()->setFixedSize(28, 18);
        roles->addWidget(row->button(), r, 4);
        // The position in m_rows equals the role's value. load() and values() use it as the index
        // into the roles, so the rows must be added in this order.
        m_rows.push_back(row);
    }

    m_useThemes = make<QCheckBox>(this, "chkUseThemes");
    m_useThemes->setText(QStringLiteral("5124"));
    m_customText = make<QCheckBox>(this, "chkCustomtxt");
    m_customText->setText(QStringLiteral("Own text colours"));
    m_randomCardBack = make<QCheckBox>(this, "chkRandomCardback");
    m_randomCardBack->setText(QStringLiteral("5137"));
    m_buttonStyle = make<QComboBox>(this, "cmdButtonStyle");
    m_buttonRollOver = make<QComboBox>(this, "cmdButtonRollOver");
    m_buttonFont = make<QLineEdit>(this, "txtButtonFont");
    m_gridFont = make<QLineEdit>(this, "txtGridFont");
    m_textFont = make<QLineEdit>(this, "txtTextFont");
    // The font boxes take no typing, so their text comes from a FontSpec. QLineEdit has no clicked
    // signal, hence the event filter that opens the chooser.
    for (QLineEdit* box : {m_buttonFont, m_gridFont, m_textFont}) {
        box->setReadOnly(true);
        box->setCursor(Qt::PointingHandCursor);
        box->installEventFilter(this);
    }
    m_background = make<QLineEdit>(this, "txtBackground");
    auto* backgroundButton = make<GButton>(this, "cmdBackgroundPath");
    m_cardBack = make<QLineEdit>(this, "txtLargeBlankPath");
    auto* cardBackButton = make<GButton>(this, "cmdLargeBlankPath");
    for (GButton* b : {backgroundButton, cardBackButton}) {
        b->setCaption(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("Background Image Path"));
        b->setFixedSize(32, 22);
    }

    // The samples, each with its label.
    auto* samples = new QVBoxLayout;
    top->addLayout(samples);
    m_grid = make<QTableWidget>(this, "MSHFlexGrid1");
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Heading"), QStringLiteral("Column")});
    m_grid->verticalHeader()->hide();
    m_grid->setFixedSize(230, 64);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    samples->addWidget(label(this, QStringLiteral("Grid")));
    samples->addWidget(m_grid);
    auto* text = make<QLineEdit>(this, "Text1");
    text->setReadOnly(true);
    text->setText(QStringLiteral("Text Box"));
    text->setFixedWidth(230);
    samples->addWidget(label(this, QStringLiteral("Text")));
    samples->addWidget(text);
    auto* frame = make<QGroupBox>(this, "fraTheme");
    frame->setFixedSize(230, 64);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(label(frame, QStringLiteral("5062")));
    samples->addWidget(frame);
    auto* picture = make<QFrame>(this, "Picture1");
    picture->setProperty("vbType", QStringLiteral("PictureBox"));
    picture->setFixedSize(230, 56);
    auto* pictureLayout = new QVBoxLayout(picture);
    pictureLayout->addWidget(label(picture, QStringLiteral("5128")));
    samples->addWidget(picture);
    samples->addStretch(1);

    // Switches, pictures, fonts and paths.
    auto* options = new QGridLayout;
    options->setHorizontalSpacing(6);
    outer->addLayout(options);
    auto* checks = new QHBoxLayout;
    for (QCheckBox* box : {m_useThemes, m_customText, m_randomCardBack})
        box->setMinimumWidth(170);
    checks->addWidget(m_useThemes);
    checks->addWidget(m_customText);
    checks->addWidget(m_randomCardBack);
    checks->addStretch(1);
    options->addLayout(checks, 0, 0, 1, 4);
    options->addWidget(label(this, QStringLiteral("5005"), 130), 1, 0);
    options->addWidget(m_buttonStyle, 1, 1);
    options->addWidget(label(this, QStringLiteral("5138"), 130), 1, 2);
    options->addWidget(m_buttonRollOver, 1, 3);
    options->addWidget(label(this, QStringLiteral("2089"), 130), 2, 0);
    options->addWidget(m_buttonFont, 2, 1, 1, 3);
    options->addWidget(label(this, QStringLiteral("2090"), 130), 3, 0);
    options->addWidget(m_gridFont, 3, 1, 1, 3);
    options->addWidget(label(this, QStringLiteral("2091"), 130), 4, 0);
    options->addWidget(m_textFont, 4, 1, 1, 3);
    options->addWidget(label(this, QStringLiteral("Background"), 130), 5, 0);
    options->addWidget(m_background, 5, 1, 1, 3);
    options->addWidget(backgroundButton, 5, 4);
    options->addWidget(label(this, QStringLiteral("Card back"), 130), 6, 0);
    options->addWidget(m_cardBack, 6, 1, 1, 3);
    options->addWidget(cardBackButton, 6, 4);

    // The actions.
    auto* actions = new QHBoxLayout;
    outer->addLayout(actions);
    actions->addStretch(1);
    // Object name and caption number of each action button; the connections further down look the
    // buttons up by these names, so the two must match.
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdSounds", "4034"}, {"cmdLoad", "2075"}, {"cmdDefault", "7009"}, {"cmdOK", "2042"}, {"cmdCancel", "2027"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = make<GButton>(this, name);
        b->setCaption(QLatin1String(caption));
        b->setFixedSize(104, 30);
        actions->addWidget(b);
    }

    // toggled is also sent when load() calls setChecked, hence the test for "Applying". The random
    // card back box has no such handler because only values() reads it.
    connect(m_useThemes, &QCheckBox::toggled, this, [this, &theme](bool on) {
        if (isApplying(this))
            return;
        theme.UseThemes = on;
        preview();
    });
    connect(m_customText, &QCheckBox::toggled, this, [this, &theme](bool on) {
        if (isApplying(this))
            return;
        theme.CustomText = on;
        preview();
    });
    // Both lists share one handler; the captured pointer tells it which of the two theme fields to
    // change.
    for (QComboBox* list : {m_buttonStyle, m_buttonRollOver})
        connect(list, &QComboBox::currentIndexChanged, this, [this, list] { styleChanged(list); });
    const KitServices& k = kit;
    connect(backgroundButton, &QAbstractButton::clicked, this, [this, &k] {
        browsePicture(m_background, folderOf(k.dataFolder, platform::Folder::Images), k.text(foundation::TextId(11009)));
    });
    connect(cardBackButton, &QAbstractButton::clicked, this, [this, &k] {
        browsePicture(m_cardBack, folderOf(k.dataFolder, QStringLiteral("Images\\CardBacks")), QStringLiteral("Large Blank"));
    });
    connect(findChild<GButton*>(QStringLiteral("cmdSounds")), &QAbstractButton::clicked, this, [this] {
        SoundsWindow& sounds = m_windows.sounds();
        // Makes the dialog belong to the editor while it is open over it. setParent without flags
        // would turn it into a plain child widget inside the editor.
        if (sounds.parentWidget() != this)
            sounds.setParent(this, sounds.windowFlags());
        // Nothing is copied when the dialog closes: its boxes keep the values until SaveTheme
        // reads them.
        sounds.exec();
    });
    connect(findChild<GButton*>(QStringLiteral("cmdLoad")), &QAbstractButton::clicked, this, &ThemeEditor::loadClicked);
    connect(findChild<GButton*>(QStringLiteral("cmdDefault")), &QAbstractButton::clicked, this, &ThemeEditor::defaultClicked);
    connect(findChild<GButton*>(QStringLiteral("cmdOK")), &QAbstractButton::clicked, this, &ThemeEditor::okClicked);
    connect(findChild<GButton*>(QStringLiteral("cmdCancel")), &QAbstractButton::clicked, this, &ThemeEditor::cancelClicked);
}

// Fills the editor from the theme file in force. The constructor passes false; Load and Default
// pass true after they have set a new ThemePath. Any unsaved edits are lost, because the theme is
// read again first and the controls follow it.
void ThemeEditor::load(bool reload)
{
    KitServices& kit = m_windows.kit();
    ThemeServices& services = m_windows.services();
    ThemeSettings& theme = kit.theme;

    // 1. Language, the theme of the file in force, on the editor; the editor owns the colour chooser.
    if (kit.localize)
        kit.localize(this);
    // preview() does nothing while "Applying" is true, so the flag has to be down for the first
    // preview of the theme just read.
    setProperty("Applying", false);
    if (services.loadTheme)
        services.loadTheme(theme.ThemePath);
    preview();
    services.colors.OwnerWindow = this;
    // From here on the controls are set by code. Without the flag, refilling the picture lists
    // would run styleChanged and replace the theme's ButtonStyle with "No Image" before it is
    // looked up below.
    setProperty("Applying", true);

    // 2.-5. Switch, picture lists, grid sample, the styles.
    m_useThemes->setChecked(theme.UseThemes);
    fillPictureLists({m_buttonStyle, m_buttonRollOver}, kit.dataFolder);
    m_grid->clearContents();
    m_grid->setRowCount(1);
    m_grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Hi")));
    m_grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("There")));
    // MatchFixedString ignores case. A picture that is not in the folder gives -1, which leaves
    // the list without a selection.
    m_buttonStyle->setCurrentIndex(m_buttonStyle->findText(theme.ButtonStyle, Qt::MatchFixedString));
    m_buttonRollOver->setCurrentIndex(m_buttonRollOver->findText(theme.ButtonRollOver, Qt::MatchFixedString));

    // 6. A reload gives the picture colour the tone of the chosen button style.
    if (reload)
        mapStyleToPicture();

    // 7. The colours, switches, paths and fonts.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        // Comes after the step for the button style, so the bars show the picture colour that step
        // may have set.
        const RoleColor& c = theme.roles[r];
        m_rows[r]->setColor(rgbColor(c.red, c.green, c.blue));
    }
    m_customText->setChecked(theme.CustomText);
    m_background->setText(theme.BackgroundPath);
    m_cardBack->setText(theme.CardBackPath);
    m_randomCardBack->setChecked(theme.RandomCardBack);
    // The default locale is also the one chooseFont passes on, so the text written here can be
    // read back there with the same decimal separator.
    const QLocale locale;
    m_buttonFont->setText(theme.ButtonFont ? theme.ButtonFont->text(locale) : QString());
    m_gridFont->setText(theme.GridFont ? theme.GridFont->text(locale) : QString());
    m_textFont->setText(theme.TextFont ? theme.TextFont->text(locale) : QString());

    // 8. The sound set.
    m_windows.sounds().fill(theme);

    // 9.
    setProperty("Applying", false);
}

// Looks the chosen button style up among the texts of the current language and gives the Picture
// role that style's tone. load() calls it between selecting the style and filling the bars,
// because it reads the list and changes the theme that the bars are filled from. A style equal to
// text 7010, for example, sets 174, 87, 100.
void ThemeEditor::mapStyleToPicture()
{
    static const StyleTone tones[] = {
        {TextId(7009), std::nullopt},
        {TextId(7012), std::nullopt},
        {TextId(7010), RoleColor{174, 87, 100}},
        {TextId(7011), RoleColor{137, 179, 224}},
        {TextId(7019), RoleColor{97, 112, 114}},
        {TextId(7020), RoleColor{120, 182, 123}},
        {TextId(7021), RoleColor{239, 239, 241}},
    };
    const KitServices& kit = m_windows.kit();
    const QString style = m_buttonStyle->currentText();
    for (const StyleTone& tone : tones) {
        // The whole text has to match, including case. A style that matches no entry leaves the
        // colour alone.
        if (style != kit.text(tone.textId))
            continue;
        if (tone.picture)
            m_windows.kit().theme.role(ColorRole::Picture) = *tone.picture;
        return;
    }
}

void ThemeEditor::preview()
{
    // Lets the handlers call this freely: while load() fills the controls, no half-filled state is
    // shown.
    if (isApplying(this))
        return;
    // Applies the edited theme to the editor alone; the other windows get it through
    // applyThemeToAll in okClicked.
    if (m_windows.kit().applyTheme)
        m_windows.kit().applyTheme(this);
}

void ThemeEditor::styleChanged(QComboBox* list)
{
    if (isApplying(this))
        return;
    ThemeSettings& theme = m_windows.kit().theme;
    const QString text = list->currentText();
    // The picture is loaded together with the name, so that the theme's name and picture change as
    // a pair. It may be empty, and an empty result also clears the earlier picture.
    const std::optional<QImage> picture = themeButtonPicture(text, m_windows.kit().dataFolder);
    if (list == m_buttonStyle) {
        theme.ButtonStyle = text;
        theme.ButtonPicture = picture;
    } else {
        theme.ButtonRollOver = text;
        theme.RollOverPicture = picture;
    }
    preview();
}

bool ThemeEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, as only mouse events may be treated as QMouseEvent.
    // Acting on the release means that the click is over before the dialog opens.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (QLineEdit* box : {m_buttonFont, m_gridFont, m_textFont}) {
            if (watched == box) {
                chooseFont(box);
                // Returning true keeps the release from the box itself; other events and other
                // buttons go on as usual.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ThemeEditor::chooseFont(QLineEdit* box)
{
    ThemeSettings& theme = m_windows.kit().theme;
    // Points at the optional font inside the theme, so an accepted choice is in force as soon as
    // ChooseFont returns and only the preview is left to do.
    std::optional<foundation::FontSpec>* field = nullptr;
    if (box == m_buttonFont) {
        // ChooseFont takes the dialog's title from this property, so it has to be set before the
        // call.
        box->setProperty("tag", QStringLiteral("Choose Button / Label Font"));
        field = &theme.ButtonFont;
    } else if (box == m_gridFont) {
        box->setProperty("tag", QStringLiteral("Choose Grid Font"));
        field = &theme.GridFont;
    } else {
        box->setProperty("tag", QStringLiteral("Choose Text / ComboBox Font"));
        field = &theme.TextFont;
    }
    if (ChooseFont(box, *field, QLocale(), this))
        preview();
}

void ThemeEditor::browsePicture(QLineEdit* box, const QString& folder, const QString& title)
{
    const KitServices& kit = m_windows.kit();
    platform::Prompts::FileOptions options;
    options.initialName = box->text();
    options.mustExist = true;
    const QString file = kit.prompts.openFile(title, folder, QStringLiteral(".jpg"), QStringLiteral("*.jpg|*.jpg"), options);
    // A file for which themeLocalFile returns nothing is dropped and the box keeps its text. The
    // path goes only into the box; the theme gets it when OK has saved.
    if (!themeLocalFile(file, kit.dataFolder.root(), kit.dataFolder).isEmpty())
        box->setText(file);
}

void ThemeEditor::loadClicked()
{
    KitServices& kit = m_windows.kit();
    ThemeServices& services = m_windows.services();
    platform::Prompts::FileOptions options;
    options.initialName = kit.theme.ThemePath;
    options.mustExist = true;
    const QString file = kit.prompts.openFile(kit.text(foundation::TextId(2075)),
                                              folderOf(kit.dataFolder, platform::Folder::Themes),
                                              QStringLiteral(".rgb"), kFilter, options);
    // Comes before the first change, so a rejected file leaves the theme and the settings as they
    // were.
    if (themeLocalFile(file, kit.dataFolder.root(), kit.dataFolder).isEmpty())
        return;
    kit.theme.UseThemes = true;
    // The switch is written to the settings at once, unlike the path.
    services.regKeys.set(QStringLiteral("UseThemes"), QStringLiteral("True"));
    // The file is the theme for this run; the setting changes only when OK saves.
    kit.theme.ThemePath = file;
    if (services.loadTheme)
        services.loadTheme(file);
    preview();
    load(true);
}

void ThemeEditor::defaultClicked()
{
    KitServices& kit = m_windows.kit();
    ThemeServices& services = m_windows.services();
    kit.theme.UseThemes = true;
    for (int i = 0; i < m_buttonStyle->count(); ++i) {
        if (m_buttonStyle->itemText(i).compare(QLatin1String("White.bmp"), Qt::CaseInsensitive) == 0) {
            // "Applying" is false here, so a change of index runs styleChanged, which stores the
            // name and picture in the theme and previews them. Without a White.bmp in the list the
            // selection stays.
            m_buttonStyle->setCurrentIndex(i);
            break;
        }
    }
    services.regKeys.set(QStringLiteral("UseThemes"), QStringLiteral("True"));
    const QString existing = kit.dataFolder.resolve(QStringLiteral("Themes\\default.rgb"));
    if (!existing.isEmpty() && QFileInfo(existing).isFile())
        QFile::remove(existing);
    m_useThemes->setChecked(true);
    const QString path = kit.dataFolder.root() + QStringLiteral("\\Themes\\default.rgb");
    kit.theme.ThemePath = path;
    // Stored without waiting for OK, in contrast to loadClicked, which sets the path only for this
    // run.
    services.regKeys.set(QStringLiteral("ThemePath"), path);
    load(true);
    // The host is optional; without one there are no other buttons to reload.
    if (m_host)
        m_host->loadButtons();
}

// Collects what the theme file will hold from the controls and not from kit.theme, because the
// paths, the random card back and the sounds exist only there until the save. The UseThemes switch
// is left out, since okClicked writes it to the settings.
ThemeFileValues ThemeEditor::values() const
{
    ThemeFileValues out;
    // Row r is role r, and bars 0, 1 and 2 are red, green and blue.
    for (size_t r = 0; r < m_rows.size(); ++r)
        out.roles[r] = RoleColor{qint16(m_rows[r]->bar(0)->value()), qint16(m_rows[r]->bar(1)->value()),
                                 qint16(m_rows[r]->bar(2)->value())};
    out.customText = m_customText->isChecked();
    out.randomCardBack = m_randomCardBack->isChecked();
    out.buttonStyle = m_buttonStyle->currentText();
    out.buttonRollOver = m_buttonRollOver->currentText();
    out.buttonFont = m_buttonFont->text();
    out.gridFont = m_gridFont->text();
    out.textFont = m_textFont->text();
    out.background = m_background->text();
    out.cardBack = m_cardBack->text();
    // Works whether or not the sound dialog was opened, as load() has filled its boxes.
    const SoundSetValues sounds = m_windows.sounds().values();
    out.enableSounds = sounds.enableSounds;
    out.sounds = sounds.sounds;
    return out;
}

// Asks for a file name and writes the theme there. False means either that no name was chosen or
// that the write failed; only a failure is reported. The theme path and its setting change after
// the file is in place, so they do not point at a file that was not written.
bool ThemeEditor::SaveTheme()
{
    KitServices& kit = m_windows.kit();
    ThemeServices& services = m_windows.services();
    platform::Prompts::FileOptions options;
    options.initialName = kit.theme.ThemePath;
    options.overwriteCheck = true;
    const QString file = kit.prompts.saveFile(kit.text(foundation::TextId(2042)),
                                              folderOf(kit.dataFolder, platform::Folder::Themes),
                                              QStringLiteral(".rgb"), kFilter, options);
    if (file.isEmpty())
        return false;
    // The file is opened through a copy with forward slashes, while ThemePath and the setting keep
    // the name as the dialog returned it.
    QString local = file;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One replacing step: a failed write leaves the old file (or none), never half a file.
    QSaveFile out(local);
    const QByteArray bytes = writeThemeFile(values(), kit.dataFolder.root());
    // The order of the tests matters: commit() runs only after the full count of bytes was
    // written, and a write error returns -1, which differs from the size too. Without a commit
    // QSaveFile throws its temporary file away.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (services.reportError)
            services.reportError(QStringLiteral("The theme could not be saved in ") + local + QStringLiteral(": ")
                                 + out.errorString());
        return false;
    }
    kit.theme.ThemePath = file;
    services.regKeys.set(QStringLiteral("ThemePath"), file);
    return true;
}

// Saves, brings the theme in line with the file and updates the host. The theme is read back
// through loadTheme, so what is in force comes from the saved file. After a failed or cancelled
// save the editor stays open with its edits.
void ThemeEditor::okClicked()
{
    KitServices& kit = m_windows.kit();
    ThemeServices& services = m_windows.services();
    if (SaveTheme()) {
        kit.theme.UseThemes = m_useThemes->isChecked();
        services.regKeys.set(QStringLiteral("UseThemes"), kit.theme.UseThemes ? QStringLiteral("True") : QStringLiteral("False"));
        // The two paths have no live handler, so they reach the theme here, before the host is
        // asked to load its background.
        kit.theme.BackgroundPath = m_background->text();
        kit.theme.CardBackPath = m_cardBack->text();
        if (m_host)
            m_host->loadBackground();
        // SaveTheme has already moved ThemePath to the new file, so this reads what was just
        // written.
        if (services.loadTheme)
            services.loadTheme(kit.theme.ThemePath);
        preview();
        if (m_host)
            m_host->loadButtons();
        done(QDialog::Accepted); // hidden, kept as it is
    }
    // Also after a cancelled save: the edited theme on every window.
    if (services.applyThemeToAll)
        services.applyThemeToAll();
}

// Ends the editor without saving. The edits went into kit.theme directly, so they are undone by
// reading the file at ThemePath again; after a Load that is the file loaded last.
void ThemeEditor::cancelClicked()
{
    // reject() and closeEvent() both lead here, and one can arrive while the first call is still
    // running or before the deletion. The flag is not reset because the editor is about to go.
    if (m_cancelling)
        return;
    m_cancelling = true;
    KitServices& kit = m_windows.kit();
    if (m_windows.services().loadTheme)
        m_windows.services().loadTheme(kit.theme.ThemePath);
    m_windows.sounds().hide();
    done(QDialog::Rejected);
    // Deletion waits for the event loop, since this may be running inside the Cancel button's own
    // signal or inside closeEvent.
    deleteLater();
}

void ThemeEditor::reject()
{
    // Escape reaches a QDialog through reject(), so it has to take the same way as the Cancel
    // button or the live edits would stay.
    cancelClicked();
}

void ThemeEditor::closeEvent(QCloseEvent* event)
{
    // The close box cancels: the live edits must not outlive the editor.
    event->accept();
    cancelClicked();
}

void ThemeEditor::centreOnOwner()
{
    // The size must be final before the position is worked out from it.
    adjustSize();
    QWidget* owner = parentWidget();
    if (!owner) {
        CentreOnScreen(this);
        return;
    }
    // Uses the outer frame, title bar included, because move() places the frame's corner. An
    // editor of 300 by 200 over an owner centred on 500, 400 goes to about 350, 300.
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    move(frame.topLeft());
}

} // namespace tavik::lookfeel
