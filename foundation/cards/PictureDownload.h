#pragma once

#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Missing.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace tavik::platform {
class HttpGet;
}

namespace tavik::foundation {

class CardInfoCache;
class RegKeys;
class TableServices;
class Texts;

// The two picture web sites. Their base addresses are the settings PictureSite1 and
// PictureSite2 under Tavik's key, empty by default (no site is built in); the paths below the
// bases are fixed.
namespace PictureSites {
inline const QString kSetting1 = QStringLiteral("PictureSite1");
inline const QString kSetting2 = QStringLiteral("PictureSite2");
inline const QString kPath1 = QStringLiteral("/global/images/magic/general/");
inline const QString kPath2 = QStringLiteral("/Img/X43Z/");
} // namespace PictureSites

// The first site's file name of a card: the title with " " as "_", "'" "," and the double quote
// removed, "-" as "_", "Æ" as "ae", "!" "." ":" removed, "\" and "/" as "_" (in this order); when
// it holds "(" and ")", every occurrence of the text from its first "_(" to the first ")" is
// removed; version B, C, D append 2, 3, 4; then ".jpg".
QString WebFileName(const CardInfo& record);
// The second site's code of a set name (any letter case): the table's code, else the first two
// characters in upper case.
QString SecondSiteSetCode(const QString& setName);
// The text with every space as "%20".
QString UrlEncodeSpaces(const QString& text);
// The addresses of a picture on the two sites; invalid when the base is empty or not http(s).
QUrl FirstSiteUrl(const QString& base, const QString& fileName);
QUrl SecondSiteUrl(const QString& base, const QString& setName, const QString& title);

// Works off the missing-picture lists: each entry is tried once on the web (first site, then
// second site), then asked of every other connected player at once. The web download never
// blocks: while one is in flight, DownloadMissingPictures returns at once; the download's end
// finishes its entry and calls DownloadMissingPictures again.
class PictureDownloader {
public:
    PictureDownloader(const RegKeys& settings, platform::HttpGet& http, const Texts& texts, TableServices& table,
                      CardInfoCache& cache, MissingPictures& missing);
    ~PictureDownloader();
    PictureDownloader(const PictureDownloader&) = delete;
    PictureDownloader& operator=(const PictureDownloader&) = delete;

    // How long one site may take to answer (15 s).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // The table timer's step and the continuation after a received picture.
    void DownloadMissingPictures();
    // Tries one entry with its next source.
    void DownloadPicture(const MissingPicturePtr& entry, bool large);

    bool webFetchInFlight() const { return m_inFlight; }

private:
    using Done = std::function<void(const QByteArray& body, bool usable)>;
    void fetch(const QUrl& url, Done done);
    void startWeb(const MissingPicturePtr& entry, bool large, const CardInfoPtr& record);
    void webDone(const MissingPicturePtr& entry, bool large, const QByteArray* body);
    void askPlayers(const MissingPicturePtr& entry, bool large);

    const RegKeys& m_settings;
    platform::HttpGet& m_http;
    const Texts& m_texts;
    TableServices& m_table;
    CardInfoCache& m_cache;
    MissingPictures& m_missing;
    std::chrono::milliseconds m_timeout;
    bool m_inFlight = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace tavik::foundation
