#pragma once

#include "platform/HttpGet.h"

#include <QByteArray>
#include <QUrl>
#include <functional>

namespace tavik::foundation::WinTools {

// Downloads an address and tells the callback whether a usable body arrived (the transfer
// worked and HttpBodyUsable accepts the bytes). Never blocks; gives up after the timeout
// (15 s unless told otherwise).
using HttpDone = std::function<void(bool usable, const QByteArray& body)>;
void HttpGet(platform::HttpGet& http, const QUrl& url, HttpDone done,
             std::chrono::milliseconds timeout = platform::HttpGet::kDefaultTimeout);

} // namespace tavik::foundation::WinTools
