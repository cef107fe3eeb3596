#pragma once

#include <QString>

namespace tavik::foundation::cardsets {

// The card picture folder as the card-set import touches it. Every file operation goes through
// here and refuses a path that would leave the folder: stored paths are relative ("\" or "/"
// separators), never absolute, hold no "..", and no symbolic link on the way may lead out.
// Components match existing entries without regard to letter case.
class PictureFolder {
public:
    // root: the folder's path on this machine.
    explicit PictureFolder(QString root);

    const QString& root() const { return m_root; }

    // The path on this machine of a stored relative path, or empty when it would leave the folder.
    QString confine(const QString& stored) const;
    bool contains(const QString& stored) const { return !confine(stored).isEmpty(); }
    // Whether a file exists at the stored path (inside the folder).
    bool fileExists(const QString& stored) const;

    // Creates the folders above the target, deletes an existing target, then copies (or moves)
    // the source file there. The source is any file; the target a stored path. True on success.
    bool ReplaceFile(const QString& sourceFile, const QString& targetStored, bool move);
    // Copies (or moves) one picture inside the folder, over an existing target. True on success.
    bool CopyOrMovePicture(const QString& sourceStored, const QString& targetStored, bool move);
    // Deletes the file at the stored path. True when it is gone.
    bool removeFile(const QString& stored);
    // Deletes the folder at the stored path when it holds nothing. True when it was removed.
    bool removeFolderIfEmpty(const QString& stored);

private:
    bool EnsureParentFolder(const QString& localPath) const;

    QString m_root;
};

} // namespace tavik::foundation::cardsets
