/*
 * Finds the text after a colon in a fetched page and keeps it twice: raw for the log line, and
 * trimmed as the address if its characters pass. lookup gives parse an empty body when the site is
 * unusable or the fetch failed, so callers get one form of result.
 */
#include "session/net/PublicAddress.h"

#include "platform/Cp1252.h"
#include "platform/HttpGet.h"

#include <QUrl>

namespace tavik::session::net::PublicAddress {

namespace {

bool plainAddress(const QString& text)
{
    if (text.isEmpty() || text.size() > 255)
        return false;
    for (const QChar c : text) {
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.'
            || c == u':' || c == u'-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

Result parse(const QByteArray& body, const QString& site)
{
    const QString page = platform::Cp1252::decode(body);
    const bool alternative = site.compare(kAlternativeSite, Qt::CaseInsensitive) == 0;
    // For "IP: a.b<br>" the part is " a.b", the text "Public IP: a.b" and the address "a.b". With
    // the alternative site, a page of just one colon ends at -1 and gives an empty part.
    qsizetype at = page.indexOf(u':');
    if (alternative && at >= 0)
        at = page.indexOf(u':', at + 1);
    QString part;
    if (at >= 0) {
        part = page.mid(at + 1);
        const qsizetype lt = part.indexOf(u'<');
        if (lt >= 0)
            part.truncate(lt);
    }
    Result r;
    r.text = QStringLiteral("Public IP:") + part;
    const QString trimmed = part.trimmed();
    if (plainAddress(trimmed))
        r.address = trimmed;
    return r;
}

void lookup(platform::HttpGet& http, const QString& site, std::function<void(const Result&)> done)
{
    const QUrl url(site);
    if (!url.isValid() || site.isEmpty()) {
        // Here done runs before lookup itself returns, so a caller must be ready for that.
        if (done)
            done(parse(QByteArray(), site));
        return;
    }
    http.get(
        url,
        [site, done = std::move(done)](const QByteArray& body, bool ok) {
            if (done)
                done(parse(ok ? body : QByteArray(), site));
        },
        kTimeout);
}

} // namespace tavik::session::net::PublicAddress
