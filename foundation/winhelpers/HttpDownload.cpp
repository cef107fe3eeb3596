#include "foundation/winhelpers/HttpDownload.h"

#include "foundation/winhelpers/WinText.h"

namespace tavik::foundation::WinTools {

void HttpGet(platform::HttpGet& http, const QUrl& url, HttpDone done, std::chrono::milliseconds timeout)
{
    http.get(
        url,
        [done = std::move(done)](const QByteArray& body, bool ok) { done(ok && HttpBodyUsable(body), body); },
        timeout);
}

} // namespace tavik::foundation::WinTools
