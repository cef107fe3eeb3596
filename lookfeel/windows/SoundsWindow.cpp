/*
 * Edits the sound set of a theme in rows generated from soundSet(). Entry i supplies the caption,
 * the object names and the theme field of row i, and the same i indexes m_boxes and
 * SoundSetValues::sounds, so all of them depend on one order. Data goes from the theme through
 * fill() into the controls and out again through values(); browse() changes a single box. Nothing
 * here writes to the theme, so the caller has to take the values over.
 */
#include "lookfeel/windows/SoundsWindow.h"

#include "lookfeel/KitServices.h"
#include "lookfeel/theme/SoundSet.h"
#include "lookfeel/theme/ThemeFile.h"
#include "lookfeel/theme/ThemeSettings.h"
#include "lookfeel/widgets/GButton.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tavik::lookfeel {

namespace {

QString suffixOf(const SoundEntry& entry)
{
    // "txtSoundPhase" -> "Phase"
    return QString::fromLatin1(entry.fileKey).mid(8);
}

} // namespace

SoundsWindow::SoundsWindow(KitServices& kit, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_kit(kit)
{
    setObjectName(QStringLiteral("frmSounds"));
    setWindowTitle(QStringLiteral("4034"));
    auto* grid = new QGridLayout(this);
    // The dialog takes its size from the layout and cannot be resized by the user.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(twips(90));
    grid->setVerticalSpacing(twips(60));
    m_enable = new QCheckBox(QStringLiteral("3037"), this);
    m_enable->setObjectName(QStringLiteral("chkEnableSounds"));
    grid->addWidget(m_enable, 0, 0, 1, 3);
    const auto& set = soundSet();
    // m_boxes has nine slots and is written without a range check, so the set must not hold more
    // than nine entries.
    for (size_t i = 0; i < set.size(); ++i) {
        const QString suffix = suffixOf(set[i]);
        auto* label = new QLabel(QString::number(set[i].captionId), this);
        label->setObjectName(QStringLiteral("lblSound") + suffix);
        label->setMinimumWidth(twips(2550)); // the longest caption fits without shrinking
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtSound") + suffix);
        box->setReadOnly(set[i].kind != SoundKind::Slap);
        box->setMinimumWidth(twips(6000));
        label->setBuddy(box);
        auto* button = new GButton(this);
        button->setObjectName(QStringLiteral("cmdSound") + suffix);
        button->setCaption(QStringLiteral("..."));
        button->setFixedSize(twips(450), twips(315));
        // The index is captured by value, which gives each button its own row after the loop has
        // ended.
        connect(button, &QAbstractButton::clicked, this, [this, i] { browse(int(i)); });
        m_boxes[i] = box;
        const int row = int(i) + 1;
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(button, row, 2);
    }
    fill(m_kit.theme);
    if (m_kit.localize)
        m_kit.localize(this);
    if (m_kit.applyTheme)
        m_kit.applyTheme(this);
}

void SoundsWindow::fill(const ThemeSettings& theme)
{
    // Any value other than 0 checks the box, and values() returns 1 for it: a stored 2 comes back
    // as 1.
    m_enable->setChecked(theme.EnableSounds != 0);
    const auto& set = soundSet();
    // Each entry holds a pointer to a member of ThemeSettings, which selects the string to show.
    for (size_t i = 0; i < set.size(); ++i)
        m_boxes[i]->setText(theme.*set[i].field);
}

SoundSetValues SoundsWindow::values() const
{
    // Reads the controls as they stand, so it also works while the dialog is hidden.
    SoundSetValues out;
    out.enableSounds = m_enable->isChecked() ? 1 : 0;
    for (size_t i = 0; i < m_boxes.size(); ++i)
        out.sounds[i] = m_boxes[i]->text();
    return out;
}

void SoundsWindow::showEvent(QShowEvent* e)
{
    // Every showing starts from the theme in force. Not on activation: a modal dialog becomes
    // active again when its own file dialog closes, and that would drop the file just chosen.
    fill(m_kit.theme);
    QDialog::showEvent(e);
}

void SoundsWindow::closeEvent(QCloseEvent* e)
{
    // Ignoring the event stops Qt from carrying out the close. The hide() that follows also ends a
    // running exec().
    e->ignore();
    hide();
}

void SoundsWindow::browse(int index)
{
    QLineEdit* box = m_boxes.at(size_t(index));
    const platform::DataFolder& data = m_kit.dataFolder;
    // When the folder does not resolve, the path is put together from the data root so that the
    // file dialog still gets a starting folder.
    QString folder = data.resolve(platform::Folder::Sounds);
    if (folder.isEmpty())
        folder = data.root() + QLatin1Char('/') + platform::Folder::Sounds;
    platform::Prompts::FileOptions options;
    options.initialName = box->text();
    options.mustExist = true;
    const QString file = m_kit.prompts.openFile(m_kit.text(foundation::TextId(11008)), folder,
                                                QStringLiteral(".wav"), QStringLiteral("Sound File|*.wav"), options);
    // themeLocalFile serves only as a test here: an empty result leaves the box unchanged,
    // otherwise the box gets the path just as the file dialog returned it.
    if (!themeLocalFile(file, data.root(), data).isEmpty())
        box->setText(file);
}

} // namespace tavik::lookfeel
