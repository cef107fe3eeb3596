/*
 * Starts a download and narrows its success flag: a failed transfer skips the body check, and a
 * refused body still reaches the callback, with false.
 */
#include "foundation/winhelpers/HttpDownload.h"

#include "foundation/winhelpers/WinText.h"

namespace tavik::foundation::WinTools {

void GetUsableBody(platform::HttpGet& http, const QUrl& url, platform::HttpGet::Callback done,
                   std::chrono::milliseconds timeout)
{
    http.get(
        url,
        [done = std::move(done)](const QByteArray& body, bool ok) { done(body, ok && HttpBodyUsable(body)); },
        timeout);
}

} // namespace tavik::foundation::WinTools
