#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace tavik::platform {

// Downloads the body of an address without blocking the thread: direct connection (no proxy),
// agent "Tavik". The callback runs once, later, from the event loop, with the body bytes and
// whether the transfer worked (false on a network error, an HTTP error status, the timeout or a
// body over the cap; the bytes that arrived are still given). Whether the bytes are usable is the
// caller's rule. Requests still running when the object is destroyed are dropped without a call.
class HttpGet : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const QByteArray& body, bool ok)>;
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
    static constexpr qint64 kDefaultMaxBody = 64 * 1024 * 1024;

    explicit HttpGet(QObject* parent = nullptr);
    ~HttpGet() override;

    void get(const QUrl& url, Callback done, std::chrono::milliseconds timeout = kDefaultTimeout);
    void setMaxBody(qint64 bytes) { m_maxBody = bytes; }

private:
    QNetworkAccessManager* m_manager;
    qint64 m_maxBody = kDefaultMaxBody;
};

} // namespace tavik::platform
