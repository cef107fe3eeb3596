#pragma once

#include <QString>
#include <optional>

namespace tavik::platform {

// Values protected for the current user: libsodium secret boxes under a random key kept in
// $XDG_CONFIG_HOME/Velmar/protect.key (mode 0600, created once). Stored form: "PROT1:" +
// base64(nonce || box).
class Protect {
public:
    explicit Protect(QString keyFile);
    static QString defaultKeyFile();

    QString protect(const QString& clear) const;   // empty on failure
    // A value without the prefix is returned as stored (written in clear by an older copy).
    // A prefixed value that will not open gives nullopt.
    std::optional<QString> unprotect(const QString& stored) const;
    static bool isProtected(const QString& stored);

private:
    QString m_keyFile;
};

} // namespace tavik::platform
