#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

namespace tavik::platform {
class HttpGet;
}

namespace tavik::session::net::PublicAddress {

// The address-echo service whose answer puts one more colon before the address.
inline const QString kAlternativeSite = QStringLiteral("http://ipecho.tavik.example.org:8080/");
inline constexpr std::chrono::milliseconds kTimeout{10000};

struct Result {
    QString text;    // "Public IP:" and what followed the colon: the table-log line
    QString address; // the trimmed address; empty when none was found or it is no address
};

// Reads an echo service's answer: the part after the first colon (the second for the
// alternative service) up to the first "<". The address is kept only when it is a plain host
// address (letters, digits, dots, colons, hyphens; at most 255 characters), since it goes into
// files other programs read field by field.
Result parse(const QByteArray& body, const QString& site);

// Fetches the site with the time limit and calls done once with the parsed answer; a failed
// fetch gives the answer of an empty page.
void lookup(platform::HttpGet& http, const QString& site, std::function<void(const Result&)> done);

} // namespace tavik::session::net::PublicAddress
