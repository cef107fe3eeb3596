/*
 * Runs each download as a reply object with its own timer and a state shared by three handlers.
 * Timeout and oversize only mark the state and abort; the finished handler is the one place that
 * reports a started request, so success, error and abort all end in the same single callback.
 */
#include "platform/HttpGet.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace tavik::platform {

HttpGet::HttpGet(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

HttpGet::~HttpGet() = default;

void HttpGet::get(const QUrl& url, Callback done, std::chrono::milliseconds timeout)
{
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        // Queued even though the answer is known, so the callback never runs inside get();
        // destroying this object drops it.
        QTimer::singleShot(0, this, [done = std::move(done)] { done({}, false); });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tavik"));
    QNetworkReply* reply = m_manager->get(request);

    struct State {
        QByteArray body;
        bool failed = false;
        bool finished = false;
    };
    auto state = std::make_shared<State>();
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, state] {
        // abort() emits finished before it returns, so the flag has to be set first.
        state->failed = true;
        reply->abort();
    });
    timer->start(timeout);

    // The cap is fixed per request; a later setMaxBody() affects only later requests.
    const qint64 maxBody = m_maxBody;
    connect(reply, &QNetworkReply::readyRead, reply, [reply, state, maxBody] {
        const QByteArray piece = reply->readAll();
        // The piece that would pass the cap is dropped whole: with a cap of 100 and 90 held, 20
        // more leave 90.
        if (state->body.size() + piece.size() > maxBody) {
            state->failed = true;
            reply->abort();
            return;
        }
        state->body += piece;
    });
    connect(reply, &QNetworkReply::finished, this, [reply, state, maxBody, done = std::move(done)] {
        if (state->finished)
            return;
        state->finished = true;
        if (!state->failed) {
            const QByteArray rest = reply->readAll();
            if (state->body.size() + rest.size() > maxBody)
                state->failed = true;
            else
                state->body += rest;
        }
        const bool ok = !state->failed && reply->error() == QNetworkReply::NoError;
        reply->deleteLater();
        // The callback may destroy this object (and so this lambda): call a copy.
        const Callback callback = done;
        callback(state->body, ok);
    });
}

} // namespace tavik::platform
