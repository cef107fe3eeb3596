/*
 * Lets the user choose a folder from a drive list and a tree that share the volumes' root paths,
 * and writes it into a line edit supplied by the caller. setFolder moves both controls from code,
 * driveChanged moves the tree after the user picks a drive, and ok reads the tree's current item.
 * m_currentDrive holds the drive to go back to when a newly picked one cannot be read. PathTextBox
 * has to be set before OK is clicked for the choice to be written.
 */
#include "lookfeel/windows/SelectFolderWindow.h"

#include "lookfeel/KitServices.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

namespace tavik::lookfeel {

SelectFolderWindow::SelectFolderWindow(KitServices& kit, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_kit(kit)
{
    setObjectName(QStringLiteral("frmSelectFolder"));
    setWindowTitle(QStringLiteral("Select  Folder"));
    // Wider than the old design so that folder names stay readable.
    setFixedSize(twips(4455), twips(4425));
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("drvDrive"));
    m_drives->setGeometry(twips(120), twips(120), twips(4215), twips(330));
    // The volumes are read once, here. A listed volume may still be not ready, which driveChanged
    // checks when it is picked.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid())
            m_drives->addItem(volume.rootPath(), volume.rootPath());
    }
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The empty path makes the model start above the drives, so one model can give an index for a
    // folder on each listed volume.
    m_model->setRootPath(QString());
    m_folders = new QTreeView(this);
    m_folders->setObjectName(QStringLiteral("dirDirectory"));
    m_folders->setModel(m_model);
    // Column 0 holds the name; size, type and date are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->header()->hide();
    m_folders->setGeometry(twips(120), twips(570), twips(4215), twips(3180));
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOKButton"));
    okButton->setGeometry(twips(1800), twips(3870), twips(1215), twips(375));
    okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelButton"));
    cancel->setGeometry(twips(3120), twips(3870), twips(1215), twips(375));
    connect(okButton, &QPushButton::clicked, this, &SelectFolderWindow::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the list is filled: the first addItem moves the current index from -1 to 0
    // and would otherwise call driveChanged while m_model is still null.
    connect(m_drives, &QComboBox::currentIndexChanged, this, &SelectFolderWindow::driveChanged);

    SetTopMost(this, true);
    CentreOnScreen(this);
    if (m_kit.applyTheme)
        m_kit.applyTheme(this);
    // Needs the filled drive list and the model, so it comes last; a caller can move to another
    // folder afterwards.
    setFolder(QDir::homePath());
}

void SelectFolderWindow::setFolder(const QString& path)
{
    // The volume holding the folder: the longest root that starts it.
    int best = -1;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = m_drives->itemData(i).toString();
        // With the roots "/" and "/home", the path "/home/music" starts with both and takes
        // "/home". The comparison is plain text, so the path needs the same slashes and case as
        // the root.
        if (path.startsWith(root) && (best < 0 || root.size() > m_drives->itemData(best).toString().size()))
            best = i;
    }
    if (best >= 0 && best != m_drives->currentIndex()) {
        // Without the blocker driveChanged would run and move the tree to the root of the drive.
        const QSignalBlocker block(m_drives);
        m_drives->setCurrentIndex(best);
        m_currentDrive = m_drives->itemData(best).toString();
    }
    const QModelIndex index = m_model->index(path);
    // A path the model does not know leaves the tree where it was.
    if (index.isValid()) {
        m_folders->setCurrentIndex(index);
        m_folders->scrollTo(index);
    }
}

QString SelectFolderWindow::selectedFolder() const
{
    const QModelIndex index = m_folders->currentIndex();
    return index.isValid() ? m_model->filePath(index) : QString();
}

void SelectFolderWindow::driveChanged(int index)
{
    const QString root = m_drives->itemData(index).toString();
    // Covers a drive without a medium as well as a root that cannot be listed; the tree has not
    // been touched at this point.
    if (!QStorageInfo(root).isReady() || !QDir(root).isReadable()) {
        m_kit.prompts.message(QStringLiteral("Drive ") + root + QStringLiteral(" is not ready\r\n")
                                  + QStringLiteral("Please Insert Disk, if the Drive is a removable media drive"),
                              platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Critical,
                              QStringLiteral("Error"));
        // Going back to the earlier drive must not count as a new choice, or driveChanged would
        // run a second time from inside itself.
        const QSignalBlocker block(m_drives);
        const int back = m_drives->findData(m_currentDrive);
        if (back >= 0)
            m_drives->setCurrentIndex(back);
        return;
    }
    m_currentDrive = root;
    const QModelIndex rootIndex = m_model->index(root);
    m_folders->setCurrentIndex(rootIndex);
    m_folders->scrollTo(rootIndex);
}

void SelectFolderWindow::ok()
{
    // PathTextBox is a QPointer, so a box deleted in the meantime counts as no box. This way out
    // does not reach accept(), so the accepted signal is not sent.
    if (!PathTextBox) {
        hide();
        return;
    }
    const QString folder = selectedFolder();
    // With nothing highlighted the dialog still accepts, and the box keeps its old text. On
    // Windows "C:/Data" is written as "C:\Data".
    if (!folder.isEmpty())
        PathTextBox->setText(QDir::toNativeSeparators(folder));
    accept();
}

} // namespace tavik::lookfeel
