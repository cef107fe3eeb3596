/*
 * Turns text into authenticated secret boxes and back, under a key that lives in one file.
 * Protecting loads that key, creating the file first when it will not load, and puts a fresh nonce
 * in front of the box. Unprotecting takes the nonce from there and needs a key file that already
 * exists. The key is not kept between calls: it is read from disk into a stack buffer, so the path
 * is the only state an object holds.
 */
#include "platform/Protect.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavik::platform {

namespace {

const QString kPrefix = QStringLiteral("PROT1:");
constexpr qsizetype kKeySize = crypto_secretbox_KEYBYTES;
constexpr qsizetype kMaxStored = 1 << 20;

// A read may return fewer bytes than asked for, so this loops until size is reached; end of file
// before that counts as failure.
bool readAll(int fd, unsigned char* buffer, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool writeAll(int fd, const unsigned char* buffer, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads the key; the file must hold exactly the key's bytes.
bool loadKey(const QByteArray& path, unsigned char* key)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st {};
    // The checks use the open descriptor, so they describe the same file the bytes are then read
    // from.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == kKeySize
        && readAll(fd, key, kKeySize);
    ::close(fd);
    return ok;
}

// Creates the key file once: the key is written to a private temporary file that is then linked
// under the final name, so a second process either wins the link or reads the first one's key.
bool createKey(const QString& keyFile)
{
    const QFileInfo info(keyFile);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // The temporary file sits in the key's own directory because a hard link cannot cross file
    // systems.
    QByteArray tmpl = QFile::encodeName(info.absolutePath() + QStringLiteral("/.protect.key.XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    unsigned char key[kKeySize];
    crypto_secretbox_keygen(key);
    // The bytes are synced before the link gives them their final name, so that name does not
    // appear on a half-written key.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, key, kKeySize) && ::fsync(fd) == 0;
    sodium_memzero(key, sizeof key);
    ok = ::close(fd) == 0 && ok;
    // EEXIST counts as success: another process was first, and the caller then loads that key
    // rather than the one made here.
    if (ok && ::link(tmpl.constData(), QFile::encodeName(keyFile).constData()) != 0 && errno != EEXIST)
        ok = false;
    ::unlink(tmpl.constData());
    return ok;
}

} // namespace

Protect::Protect(QString keyFile)
    : m_keyFile(std::move(keyFile))
{
}

QString Protect::defaultKeyFile()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Velmar/protect.key");
}

bool Protect::isProtected(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

QString Protect::protect(const QString& clear) const
{
    if (sodium_init() < 0 || m_keyFile.isEmpty())
        return {};
    unsigned char key[kKeySize];
    const QByteArray path = QFile::encodeName(m_keyFile);
    // A key file that exists but has the wrong size is not replaced: createKey() meets EEXIST and
    // reports success, then the second load fails and the result is empty.
    if (!loadKey(path, key)) {
        if (!createKey(m_keyFile) || !loadKey(path, key))
            return {};
    }
    const QByteArray message = clear.toUtf8();
    // With a 24-byte nonce and a 16-byte tag, a 5-byte text gives 45 bytes, which become 60 base64
    // characters after the prefix.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    const int rc = crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                                         reinterpret_cast<const unsigned char*>(message.constData()),
                                         static_cast<unsigned long long>(message.size()), nonce, key);
    sodium_memzero(key, sizeof key);
    if (rc != 0)
        return {};
    return kPrefix + QString::fromLatin1(out.toBase64());
}

std::optional<QString> Protect::unprotect(const QString& stored) const
{
    if (!isProtected(stored))
        return stored;
    if (stored.size() > kMaxStored || sodium_init() < 0 || m_keyFile.isEmpty())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray& box = *decoded;
    // An empty text gives exactly this size and passes; anything shorter would make the message
    // length below negative.
    if (box.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    unsigned char key[kKeySize];
    if (!loadKey(QFile::encodeName(m_keyFile), key))
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const qsizetype cipherSize = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray message(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                              nonce + crypto_secretbox_NONCEBYTES,
                                              static_cast<unsigned long long>(cipherSize), nonce, key);
    sodium_memzero(key, sizeof key);
    if (rc != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

} // namespace tavik::platform
