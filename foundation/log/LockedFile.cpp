/*
 * Opens a log file under an exclusive lock tied to the descriptor, and writes bytes to it
 * unbuffered.
 */
#include "foundation/log/LockedFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavik::foundation {

std::unique_ptr<LockedFile> LockedFile::open(const QString& path, Mode mode)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    // LOCK_NB makes a held lock fail at once instead of blocking the caller until the other holder
    // ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    // Done here and not with O_TRUNC, which would empty the file before the lock is known to be
    // ours.
    if (mode == Mode::Truncate && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<LockedFile>(new LockedFile(fd, path));
}

LockedFile::LockedFile(int fd, QString path)
    : m_fd(fd)
    , m_path(std::move(path))
{
}

LockedFile::~LockedFile()
{
    ::close(m_fd); // releases the lock
}

bool LockedFile::write(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // One call may take only part of the bytes, so the loop goes on with the rest; a signal's
        // interruption is simply retried.
        const ssize_t n = ::write(m_fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

qint64 LockedFile::size() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<qint64>(st.st_size);
}

} // namespace tavik::foundation
