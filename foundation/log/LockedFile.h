#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace tavik::foundation {

// A file written by one running copy only: opened for writing and held with an exclusive
// flock() for as long as the object lives. A second copy (or a second object in this process)
// that tries to open the same file fails instead of writing into it. Each write goes straight
// to the file, so nothing is lost when the program dies.
class LockedFile {
public:
    enum class Mode {
        Truncate, // empty the file, but only once the lock is held
        Append,   // keep the content and write at its end
    };

    // Creates the file when missing. Null when the file cannot be opened or another holder
    // has it.
    static std::unique_ptr<LockedFile> open(const QString& path, Mode mode);

    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool write(const QByteArray& bytes);
    qint64 size() const;
    const QString& path() const { return m_path; }

private:
    LockedFile(int fd, QString path);
    int m_fd;
    QString m_path;
};

} // namespace tavik::foundation
