#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace tavik::lookfeel {

struct KitServices;

// The folder chooser ("Select  Folder"): a list of the mounted volumes (drvDrive) and their
// folders (dirDirectory). OK writes the highlighted folder into PathTextBox and closes; without
// a target box OK only hides the window. Cancel closes and changes nothing. pathBox names the
// setting being chosen (callers set it; the window does not use it).
class SelectFolderWindow final : public QDialog {
    Q_OBJECT
public:
    explicit SelectFolderWindow(KitServices& kit, QWidget* owner = nullptr);

    QPointer<QLineEdit> PathTextBox;
    QString pathBox;

    // Moves both lists to a folder (its volume in the drive list).
    void setFolder(const QString& path);
    QString selectedFolder() const;

    QComboBox* drives() const { return m_drives; }
    QTreeView* folders() const { return m_folders; }

private:
    void driveChanged(int index);
    void ok();

    KitServices& m_kit;
    QComboBox* m_drives = nullptr;
    QTreeView* m_folders = nullptr;
    QFileSystemModel* m_model = nullptr;
    QString m_currentDrive;
};

} // namespace tavik::lookfeel
