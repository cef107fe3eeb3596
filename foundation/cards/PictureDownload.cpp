/*
 * Fetches missing card pictures, first from two configurable web sites and then from the other
 * players. DownloadMissingPictures picks an entry and DownloadPicture chooses its source; a web
 * try runs through startWeb and fetch and ends in webDone, which hands over the bytes or turns to
 * askPlayers, then starts the next round. Two flags hold the rounds back: m_inFlight during a web
 * try and the shared PictureRequestPending while players are asked. An entry notes a source before
 * the request goes out, so a source that fails is not asked for it again.
 */
#include "foundation/cards/PictureDownload.h"

#include "foundation/RegKeys.h"
#include "foundation/TableServices.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/winhelpers/HttpDownload.h"
#include "platform/HttpGet.h"

#include <QTimer>

namespace tavik::foundation {
namespace {

struct SetCode {
    const char* name;
    const char* code;
};
// The second site's set codes, by set name in upper case.
constexpr SetCode kSetCodes[] = {
    {"TORMENT", "TR"},
    {"MERCADIAN MASQUES", "MM"},
    {"SEVENTH EDITION", "7E"},
    {"7TH EDITION", "7E"},
    {"SIXTH EDITION", "6E"},
    {"CLASSIC 6TH EDITION", "6E"},
    {"FIFTH EDITION", "5E"},
    {"5TH EDITION", "5E"},
    {"FOURTH EDITION", "4E"},
    {"4TH EDITION", "4E"},
    {"PLANESHIFT", "PS"},
    {"URZA'S DESTINY", "UD"},
    {"URZA'S LEGACY", "UL"},
    {"URZA'S SAGA", "US"},
    {"STRONGHOLD", "SH"},
    {"TEMPEST", "TP"},
    {"WEATHERLIGHT", "WL"},
    {"MIRAGE", "MR"},
    {"HOMELANDS", "HL"},
    {"ICE AGE", "IA"},
    {"FALLEN EMPIRES", "FE"},
    {"THE DARK", "DK"},
    {"LEGENDS", "LG"},
    {"REVISED", "RV"},
    {"ANTIQUITIES", "AQ"},
    {"ARABIAN NIGHTS", "AN"},
    {"BETA", "b"},
    {"ALPHA", "a"},
    {"PROMOTIONAL CARDS", "P"},
    {"TOKENS", "TO"},
    {"VANGUARD", "VG"},
    {"ANTHOLOGIES", "AT"},
    {"UNGLUED", "UG"},
    {"PORTAL THREE KINGDOMS", "P3K"},
    {"PORTAL SECOND AGE", "PO2"},
};

// The base address with the fixed path and the (decoded) rest below it.
QUrl SiteUrl(const QString& base, const QString& rest)
{
    QUrl url(base.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (base.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // The rest begins with a slash, so the trailing ones of the base go: a base path "/pics//" and
    // a rest "/Img/X43Z/" join as "/pics/Img/X43Z/".
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + rest, QUrl::DecodedMode);
    // A query or fragment that came with the base would otherwise follow the picture's path.
    url.setQuery(QString());
    url.setFragment(QString());
    return url.isValid() ? url : QUrl();
}

const QString kImage = QStringLiteral("Image");

} // namespace

QString WebFileName(const CardInfo& record)
{
    QString name = record.CardTitle;
    // Spaces must turn into underscores before the bracket step below, which looks for "_(".
    name.replace(u' ', u'_');
    name.remove(u'\'');
    name.remove(u',');
    name.remove(u'"');
    name.replace(u'-', u'_');
    name.replace(QChar(0x00C6), QStringLiteral("ae"));
    name.remove(u'!');
    name.remove(u'.');
    name.remove(u':');
    name.replace(u'\\', u'_');
    name.replace(u'/', u'_');
    // "Forest (1)" has become "Forest_(1)" by now; the cut leaves "Forest", and version B then
    // makes it "Forest2.jpg". A bracket without a space or underscore before it stays in the name,
    // and so does everything when the first ")" stands ahead of the first "_(".
    if (name.contains(u'(') && name.contains(u')')) {
        const qsizetype open = name.indexOf(QStringLiteral("_("));
        const qsizetype close = name.indexOf(u')');
        if (open >= 0 && close > open)
            name.remove(name.mid(open, close - open + 1));
    }
    if (record.version == QLatin1String("B"))
        name += u'2';
    else if (record.version == QLatin1String("C"))
        name += u'3';
    else if (record.version == QLatin1String("D"))
        name += u'4';
    return name + QStringLiteral(".jpg");
}

QString SecondSiteSetCode(const QString& setName)
{
    // "Tempest" finds "TP" in the table and "Alpha" the lower-case "a"; a name that is not listed,
    // such as "Invasion", gives "IN".
    const QString upper = setName.toUpper();
    for (const SetCode& entry : kSetCodes) {
        if (upper == QLatin1String(entry.name))
            return QString::fromLatin1(entry.code);
    }
    return upper.left(2);
}

QString UrlEncodeSpaces(const QString& text)
{
    QString out = text;
    return out.replace(u' ', QStringLiteral("%20"));
}

QUrl FirstSiteUrl(const QString& base, const QString& fileName)
{
    return SiteUrl(base, PictureSites::kPath1 + fileName);
}

QUrl SecondSiteUrl(const QString& base, const QString& setName, const QString& title)
{
    // Decoded mode writes every space as "%20" (UrlEncodeSpaces) and keeps "?", "#" and "%" of
    // a title inside the path.
    return SiteUrl(base, PictureSites::kPath2 + SecondSiteSetCode(setName) + u'/' + title + QStringLiteral(".jpeg"));
}

PictureDownloader::PictureDownloader(const RegKeys& settings, platform::HttpGet& http, const Texts& texts,
                                     TableServices& table, CardInfoCache& cache, MissingPictures& missing)
    : m_settings(settings)
    , m_http(http)
    , m_texts(texts)
    , m_table(table)
    , m_cache(cache)
    , m_missing(missing)
    , m_timeout(platform::HttpGet::kDefaultTimeout)
{
}

PictureDownloader::~PictureDownloader() = default;

void PictureDownloader::DownloadMissingPictures()
{
    if (!m_table.downloadMissingEnabled() || m_missing.isEmpty() || m_missing.PictureRequestPending || m_inFlight)
        return;
    for (const bool large : {true, false}) {
        // entries returns a copy of the list, so the loop stays valid when DownloadPicture or
        // events it runs change the lists.
        for (const MissingPicturePtr& entry : m_missing.entries(large)) {
            if (!m_missing.contains(entry, large))
                continue; // finished meanwhile
            DownloadPicture(entry, large);
            // An entry with no source left to ask sets neither flag, so the loop moves on and such
            // an entry does not hold up those behind it.
            if (m_missing.PictureRequestPending || m_inFlight)
                return;
        }
    }
}

void PictureDownloader::DownloadPicture(const MissingPicturePtr& entry, bool large)
{
    if (!entry)
        return;
    if (m_table.optionsDownloadPicturesFromInternet() && !entry->HasTriedWeb()) {
        if (m_inFlight)
            return; // one web download at a time; the entry comes round again
        // Marked before the record is loaded: a card whose record cannot be had goes straight to
        // the players, and later rounds skip the web for it.
        entry->AddTriedWeb();
        m_inFlight = true; // loading the record may run events; nothing else starts meanwhile
        const CardInfoPtr record = m_cache.GetCardInfo(entry->cardId());
        m_inFlight = false;
        if (record) {
            startWeb(entry, large, record);
            return;
        }
    }
    askPlayers(entry, large);
}

void PictureDownloader::fetch(const QUrl& url, Done done)
{
    if (!url.isValid() || url.isEmpty()) {
        // No site configured: fails without a request, after the caller has returned.
        std::weak_ptr<int> alive = m_alive;
        QTimer::singleShot(0, [alive, done = std::move(done)] {
            if (!alive.expired())
                done({}, false);
        });
        return;
    }
    // The time limit covers one request, so an entry that tries both sites can take up to twice as
    // long.
    WinTools::GetUsableBody(m_http, url, std::move(done), m_timeout);
}

void PictureDownloader::startWeb(const MissingPicturePtr& entry, bool large, const CardInfoPtr& record)
{
    m_table.addText(m_texts.text(TextId(9088), {kImage}), false);
    m_inFlight = true;
    // Expires when the downloader is destroyed. The callbacks hold its bare address, so they must
    // test this before they touch a member.
    std::weak_ptr<int> alive = m_alive;
    // Read here rather than in the callback, so both bases come from the settings as they stood
    // when the try began.
    const QString base2 = m_settings.get(PictureSites::kSetting2);
    fetch(FirstSiteUrl(m_settings.get(PictureSites::kSetting1), WebFileName(*record)),
          [this, alive, entry, large, record, base2](const QByteArray& body, bool usable) {
              if (alive.expired())
                  return;
              if (usable) {
                  webDone(entry, large, &body);
                  return;
              }
              // The second site's path has a folder made from the set name; without a name the web
              // try ends after the first site.
              if (record->CardSetName.isEmpty()) {
                  webDone(entry, large, nullptr);
                  return;
              }
              fetch(SecondSiteUrl(base2, record->CardSetName, record->CardTitle),
                    [this, alive, entry, large](const QByteArray& body2, bool usable2) {
                        if (!alive.expired())
                            webDone(entry, large, usable2 ? &body2 : nullptr);
                    });
          });
}

void PictureDownloader::webDone(const MissingPicturePtr& entry, bool large, const QByteArray* body)
{
    // Must be cleared before the call at the end, because DownloadMissingPictures returns at once
    // while it is set.
    m_inFlight = false;
    if (body) {
        m_table.executeImage2(entry->cardId(), large, *body);
    } else {
        m_table.addText(m_texts.text(TextId(9089), {kImage}), false);
        askPlayers(entry, large);
    }
    // If askPlayers has just sent a request, the pending flag makes this call return without
    // effect; otherwise the next entry gets its turn.
    DownloadMissingPictures();
}

void PictureDownloader::askPlayers(const MissingPicturePtr& entry, bool large)
{
    if (!m_table.optionsDownloadMissing())
        return;
    const int local = m_table.localSeat();
    for (int seat = 0; seat <= m_table.maxPlayerIndex(); ++seat) {
        if (seat == local)
            continue;
        const TableServices::SeatInfo info = m_table.playerSeat(seat);
        // Tries are kept by name, not by seat: a player who changes seats is not asked twice,
        // while one who joins later can still be asked in a later round.
        if (!info.occupied || info.connection < 0 || entry->HasTried(info.name))
            continue;
        entry->AddTried(info.name);
        m_missing.PictureRequestPending = true;
        // For card 42, large, with the local user in seat 0, the message reads
        // "=SENDIMAGE;I=0;ID=42;LARGE=-1"; a small picture ends in "LARGE=0".
        m_table.send(seat, QStringLiteral("=SENDIMAGE;I=") + QString::number(local) + QStringLiteral(";ID=")
                               + entry->CardID() + QStringLiteral(";LARGE=") + (large ? QStringLiteral("-1")
                                                                                        : QStringLiteral("0")));
    }
}

} // namespace tavik::foundation
