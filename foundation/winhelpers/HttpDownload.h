#pragma once

#include "platform/HttpGet.h"

#include <QByteArray>
#include <QUrl>

namespace tavik::foundation::WinTools {

// Downloads an address through the program's one HTTP getter; the callback's flag tells whether a
// usable body arrived (the transfer worked and HttpBodyUsable accepts the bytes). Never blocks;
// gives up after the timeout (15 s unless told otherwise).
void GetUsableBody(platform::HttpGet& http, const QUrl& url, platform::HttpGet::Callback done,
                   std::chrono::milliseconds timeout = platform::HttpGet::kDefaultTimeout);

} // namespace tavik::foundation::WinTools
